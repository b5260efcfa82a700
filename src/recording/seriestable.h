#pragma once

#include <QList>
#include <QPointF>

#include <span>
#include <vector>

// Readings of one equipment over time: one shared x axis (milliseconds) and any number of
// value columns kept as floats. NaN is "no point at this x": a chart given the points
// draws a gap there. A column that has never had a point holds no storage at all.
//
// Every point is kept; what a chart shows is a decimated copy for its current range
// (decimated()), because Qt Charts slows to seconds per repaint with a month of points.
class SeriesTable {
public:
    explicit SeriesTable(int columns = 0);

    int columnCount() const { return int(columns_.size()); }
    qsizetype rowCount() const { return qsizetype(x_.size()); }
    bool isEmpty() const { return x_.empty(); }
    // A column with at least one row stored (possibly all NaN since).
    bool columnUsed(int column) const { return !columns_.at(std::size_t(column)).empty(); }
    int usedColumnCount() const;
    // False once an x came out lower than the one before (a clock set back).
    bool isSorted() const { return sorted_; }
    // Changes whenever rows change other than by appending (clear, clearColumn, transformX):
    // a view that keeps what it drew from the rows so far must then draw them all again.
    quint64 generation() const { return generation_; }

    void clear();
    void clearColumn(int column);
    // Room for rows rows in x and in every column once it is used: a reader that knows
    // about how many rows are coming saves the copies of growing.
    void reserveRows(qsizetype rows);

    // values holds columnCount() values; NaN is no point. A column that has never had a
    // point stays empty until it gets one.
    void appendRow(qint64 x, std::span<const float> values);
    // A tick without readings: one row of NaN in every used column, so the line breaks
    // there. A gap right after a gap, or in an empty table, adds nothing.
    void appendGap(qint64 x);

    qint64 x(qsizetype row) const { return x_[std::size_t(row)]; }
    // NaN for a column that is not used.
    float value(int column, qsizetype row) const;
    std::span<const qint64> xs() const { return x_; }
    std::span<const float> column(int column) const { return columns_.at(std::size_t(column)); }

    // Every point of a column, NaN gaps included: what a chart would be given whole.
    QList<QPointF> points(int column) const;
    // The points a chart needs for [x0, x1] at widthPx pixel columns: see DecimateMinMax.
    QList<QPointF> decimated(int column, double x0, double x1, int widthPx) const;

    // Replaces every x by f(x), for a caller that wants another time base.
    template <typename F> void transformX(F f) {
        ++generation_;
        sorted_ = true;
        for (std::size_t i = 0; i < x_.size(); ++i) {
            x_[i] = f(x_[i]);
            if (i > 0 && x_[i] < x_[i - 1])
                sorted_ = false;
        }
    }

    // Bytes held for the readings (capacity included, container headers not).
    std::size_t memoryBytes() const;

private:
    std::vector<qint64> x_;
    std::vector<std::vector<float>> columns_;
    std::size_t rowHint_ = 0;
    bool sorted_ = true;
    bool lastIsGap_ = false;
    quint64 generation_ = 0;
};
