#pragma once

#include <QList>
#include <QPointF>

#include <optional>
#include <span>

// The time range a live chart shows while it follows a run: from its first reading to a
// little past the last one (a minute at least). It moves on in steps of a sixteenth of the
// run and stays put between them, so the curves' pixel columns stay where they are and a tick
// only changes the newest end of each curve.
struct FollowedRange {
    qint64 from = 0;
    qint64 to = 0;
    bool operator==(const FollowedRange &) const = default;
};
FollowedRange followRun(qint64 first, qint64 last, const std::optional<FollowedRange> &shown);

// The decimated points (see DecimateMinMax) of one curve that grows at its end, kept in two
// parts so that a new reading costs what the newest pixel columns cost, not the whole curve:
// the body (every column before the one the newest reading fell in when it was last settled)
// and the tail (the rest). Drawn one after the other they give the picture of the whole
// decimation: the tail starts with the body's last point when the line runs on from one to
// the other. Once the tail holds more than TailLimit points its settled columns join the body.
class LiveCurve {
public:
    static constexpr qsizetype TailLimit = 64;
    enum Change { Unchanged = 0, TailChanged = 1, BodyChanged = 2 };

    // Every point again, for the view [x0, x1] at widthPx columns.
    void layOut(std::span<const qint64> xs, std::span<const float> ys, double x0, double x1,
                int widthPx, bool xsSorted);
    // The same readings with rows appended (or, failing that, anything else: laid out again).
    // A full tail settles only when maySettle, so a caller can spread that work over ticks.
    // Returns the parts that changed, as Change flags.
    int grow(std::span<const qint64> xs, std::span<const float> ys, bool maySettle);

    const QList<QPointF> &body() const { return body_; }
    const QList<QPointF> &tail() const { return tail_; }
    // Body and tail as one list that draws the same lines: the point they share once, a gap
    // written out where they are drawn apart.
    QList<QPointF> points() const;

private:
    qsizetype splitRow(std::span<const qint64> xs, qsizetype rows) const;
    void settle(std::span<const qint64> xs, std::span<const float> ys);
    void makeTail(std::span<const qint64> xs, std::span<const float> ys);

    double x0_ = 0;
    double x1_ = 0;
    int width_ = 0;
    bool sorted_ = true;
    qsizetype rows_ = 0;
    qsizetype split_ = 0;
    bool joined_ = false;
    QList<QPointF> body_;
    QList<QPointF> tail_;
};
