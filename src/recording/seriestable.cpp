/*
 * Stores one equipment's readings column by column: one x vector and one float vector per column.
 * A column gets storage on its first non-NaN value and is back-filled with NaN, so every used
 * column has as many rows as x. sorted_ records whether x never went down, generation_ rises on
 * every change other than an append, and lastIsGap_ folds consecutive gaps into one. growFor sets
 * how vectors grow.
 */
#include "recording/seriestable.h"

#include "recording/decimate.h"

#include <cmath>
#include <limits>

namespace {

constexpr float NoPoint = std::numeric_limits<float>::quiet_NaN();

// A day of ticks at a time, or a sixteenth of what is held: a month of readings never
// carries the doubling a plain push_back would leave behind.
template <typename T> void growFor(std::vector<T> &v, std::size_t needed) {
    if (needed <= v.capacity())
        return;
    // Grows by at least 2880 rows (a day of 30-second ticks) or a sixteenth of the size: at 100000
    // rows the next reserve is 106250.
    v.reserve(std::max(needed, v.size() + std::max<std::size_t>(2880, v.size() / 16)));
}

template <typename T> void pushBack(std::vector<T> &v, T value) {
    // Reserving before push_back when full means push_back itself never has to grow, so its own
    // doubling never happens.
    if (v.size() == v.capacity()) [[unlikely]]
        growFor(v, v.size() + 1);
    v.push_back(value);
}

} // namespace

// A negative column count gives a table with no columns.
SeriesTable::SeriesTable(int columns) : columns_(std::size_t(std::max(columns, 0))) {}

int SeriesTable::usedColumnCount() const {
    int used = 0;
    for (const auto &c : columns_)
        used += c.empty() ? 0 : 1;
    return used;
}

void SeriesTable::clear() {
    ++generation_;
    x_ = {};
    for (auto &c : columns_)
        c = {};
    // The row hint goes too, so reserveRows must be called again before a new load.
    rowHint_ = 0;
    sorted_ = true;
    lastIsGap_ = false;
}

void SeriesTable::reserveRows(qsizetype rows) {
    rowHint_ = std::size_t(std::max<qsizetype>(rows, 0));
    x_.reserve(rowHint_);
    for (auto &c : columns_) {
        // Unused columns are not reserved, so a column that never gets a point keeps no storage;
        // appendRow reserves from the hint when one is first used.
        if (!c.empty())
            c.reserve(rowHint_);
    }
}

void SeriesTable::clearColumn(int column) {
    auto &col = columns_.at(std::size_t(column));
    if (col.empty())
        return; // the usual case (a family without that column, every tick): nothing changes
    ++generation_;
    col = {};
}

void SeriesTable::appendRow(qint64 x, std::span<const float> values) {
    // sorted_ only ever turns false here; clear() and transformX() are what set it again.
    if (!x_.empty() && x < x_.back())
        sorted_ = false;
    pushBack(x_, x);
    const std::size_t rows = x_.size();
    // Fewer values than columns leave the rest NaN; extra values are ignored.
    const std::size_t n = std::min(values.size(), columns_.size());
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        auto &col = columns_[c];
        const float v = c < n ? values[c] : NoPoint;
        if (col.empty()) {
            if (std::isnan(v))
                continue;
            col.reserve(std::max(rows, rowHint_));
            growFor(col, rows);
            // The first point of a column at row count 5 gets 4 NaN rows before it, so the column
            // lines up with x.
            col.assign(rows - 1, NoPoint);
        }
        pushBack(col, v);
    }
    lastIsGap_ = false;
}

void SeriesTable::appendGap(qint64 x) {
    // A gap with nothing before it, or right after a gap, adds no row.
    if (x_.empty() || lastIsGap_)
        return;
    if (x < x_.back())
        sorted_ = false;
    pushBack(x_, x);
    for (auto &col : columns_) {
        // Unused columns get no NaN, so they stay without storage; value() reads NaN for them
        // anyway.
        if (!col.empty())
            pushBack(col, NoPoint);
    }
    lastIsGap_ = true;
}

float SeriesTable::value(int column, qsizetype row) const {
    const auto &col = columns_.at(std::size_t(column));
    // A used column's row is not range-checked.
    return col.empty() ? NoPoint : col[std::size_t(row)];
}

QList<QPointF> SeriesTable::points(int column) const {
    QList<QPointF> out;
    const auto &col = columns_.at(std::size_t(column));
    out.reserve(qsizetype(col.size()));
    for (std::size_t i = 0; i < col.size(); ++i)
        out.append(QPointF(double(x_[i]), double(col[i])));
    return out;
}

QList<QPointF> SeriesTable::decimated(int column, double x0, double x1, int widthPx) const {
    return DecimateMinMax(x_, columns_.at(std::size_t(column)), x0, x1, widthPx, sorted_);
}

std::size_t SeriesTable::memoryBytes() const {
    // Capacity is counted rather than size, so reserved but unused room shows in the total.
    std::size_t bytes = x_.capacity() * sizeof(qint64);
    for (const auto &c : columns_)
        bytes += c.capacity() * sizeof(float);
    return bytes;
}
