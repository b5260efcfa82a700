#include "recording/livecurve.h"

#include "recording/decimate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Bit for bit, so that a NaN (a gap) equals itself.
bool samePoints(const QList<QPointF> &a, const QList<QPointF> &b) {
    return a.size() == b.size() &&
           (a.isEmpty() || std::memcmp(a.constData(), b.constData(),
                                       std::size_t(a.size()) * sizeof(QPointF)) == 0);
}

} // namespace

FollowedRange followRun(qint64 first, qint64 last, const std::optional<FollowedRange> &shown) {
    if (shown && shown->from == first && last <= shown->to)
        return *shown;
    constexpr qint64 MinSpan = 60 * 1000; // a lone point still gets a readable axis
    const qint64 span = std::max(last - first, MinSpan);
    return {first, first + span + span / 16};
}

void LiveCurve::layOut(std::span<const qint64> xs, std::span<const float> ys, double x0, double x1,
                       int widthPx, bool xsSorted) {
    x0_ = x0;
    x1_ = x1;
    width_ = widthPx;
    sorted_ = xsSorted;
    rows_ = qsizetype(std::min(xs.size(), ys.size()));
    settle(xs, ys);
}

int LiveCurve::grow(std::span<const qint64> xs, std::span<const float> ys, bool maySettle) {
    const auto rows = qsizetype(std::min(xs.size(), ys.size()));
    if (rows == rows_)
        return Unchanged;
    if (rows < rows_ || !sorted_) {
        rows_ = rows;
        settle(xs, ys);
        return BodyChanged | TailChanged;
    }
    rows_ = rows;
    const QList<QPointF> before = tail_;
    makeTail(xs, ys);
    if (maySettle && tail_.size() > TailLimit) {
        settle(xs, ys);
        return BodyChanged | TailChanged;
    }
    return samePoints(before, tail_) ? Unchanged : TailChanged;
}

QList<QPointF> LiveCurve::points() const {
    QList<QPointF> all = body_;
    if (joined_) {
        all.append(tail_.mid(1));
        return all;
    }
    // Drawn apart (a gap between them): one list needs the gap written out.
    if (!all.isEmpty() && !tail_.isEmpty() && !std::isnan(all.last().y()) &&
        !std::isnan(tail_.first().y()))
        all.append(QPointF(tail_.first().x(), qQNaN()));
    all.append(tail_);
    return all;
}

// The first row of the pixel column the last row falls in. Columns never go down along
// sorted rows, so the rows before it belong to columns that are complete.
qsizetype LiveCurve::splitRow(std::span<const qint64> xs, qsizetype rows) const {
    if (rows == 0)
        return 0;
    const PixelColumns columns(x0_, x1_, width_);
    const qint64 last = columns.ofRow(rows - 1, double(xs[std::size_t(rows - 1)]));
    qsizetype split = rows - 1;
    while (split > 0 && columns.ofRow(split - 1, double(xs[std::size_t(split - 1)])) == last)
        --split;
    return split;
}

void LiveCurve::settle(std::span<const qint64> xs, std::span<const float> ys) {
    if (!sorted_) {
        // Columns are not in row order: only the whole decimation is right.
        split_ = rows_;
        body_ = DecimateMinMax(xs.first(std::size_t(rows_)), ys.first(std::size_t(rows_)), x0_, x1_,
                               width_, false);
        tail_.clear();
        joined_ = false;
        return;
    }
    split_ = splitRow(xs, rows_);
    body_ = DecimateMinMax(xs.first(std::size_t(split_)), ys.first(std::size_t(split_)), x0_, x1_,
                           width_);
    makeTail(xs, ys);
}

void LiveCurve::makeTail(std::span<const qint64> xs, std::span<const float> ys) {
    const auto from = std::size_t(split_);
    const auto count = std::size_t(rows_ - split_);
    tail_ = DecimateMinMax(xs.subspan(from, count), ys.subspan(from, count), x0_, x1_, width_);
    // The body's last row is its last point (a run keeps its last point), and the tail's first
    // row its first: the whole decimation draws the line between them unless either is a gap.
    joined_ = split_ > 0 && split_ < rows_ && !std::isnan(ys[from - 1]) && !std::isnan(ys[from]) &&
              !tail_.isEmpty();
    if (joined_)
        tail_.prepend(QPointF(double(xs[from - 1]), double(ys[from - 1])));
}
