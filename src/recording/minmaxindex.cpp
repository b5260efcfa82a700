#include "recording/minmaxindex.h"

#include <cmath>

void MinMaxIndex::take(std::span<const float> values, Extremes &into, qsizetype low, qsizetype high,
                       bool hasNaN) {
    into.hasNaN = into.hasNaN || hasNaN;
    // Stretches are taken left to right: a later one wins only when strictly lower (higher),
    // so a tie keeps the earliest row.
    if (low >= 0 && (into.low < 0 || values[std::size_t(low)] < values[std::size_t(into.low)]))
        into.low = low;
    if (high >= 0 && (into.high < 0 || values[std::size_t(high)] > values[std::size_t(into.high)]))
        into.high = high;
}

void MinMaxIndex::catchUp(std::span<const float> values) {
    const auto rows = qsizetype(values.size());
    if (rows_ >= rows)
        return;
    if (levels_.empty())
        levels_.emplace_back();
    // The lowest level takes the new rows one by one; each level above recomputes only the
    // blocks over what changed below it.
    std::vector<Block> &bottom = levels_[0];
    bottom.resize(std::size_t((rows - 1) >> BaseShift) + 1);
    std::size_t changed = std::size_t(rows_ >> BaseShift);
    for (qsizetype r = rows_; r < rows; ++r) {
        Block &b = bottom[std::size_t(r >> BaseShift)];
        Extremes e{b.low, b.high, b.hasNaN};
        const bool nan = std::isnan(values[std::size_t(r)]);
        take(values, e, nan ? -1 : r, nan ? -1 : r, nan);
        b = {qint32(e.low), qint32(e.high), e.hasNaN};
    }
    rows_ = rows;
    for (std::size_t level = 1; levels_[level - 1].size() > 1; ++level) {
        if (level == levels_.size())
            levels_.emplace_back();
        const std::vector<Block> &below = levels_[level - 1];
        std::vector<Block> &blocks = levels_[level];
        const std::size_t from = std::min(changed / 2, blocks.size());
        blocks.resize((below.size() + 1) / 2);
        for (std::size_t p = from; p < blocks.size(); ++p) {
            Extremes merged;
            for (std::size_t c = 2 * p; c < std::min(2 * p + 2, below.size()); ++c)
                take(values, merged, below[c].low, below[c].high, below[c].hasNaN);
            blocks[p] = {qint32(merged.low), qint32(merged.high), merged.hasNaN};
        }
        changed = from;
    }
}

MinMaxIndex::Extremes MinMaxIndex::extremes(std::span<const float> values, qsizetype begin,
                                            qsizetype end) const {
    Extremes e;
    qsizetype row = begin;
    const auto single = [&](qsizetype r) {
        const bool nan = std::isnan(values[std::size_t(r)]);
        take(values, e, nan ? -1 : r, nan ? -1 : r, nan);
    };
    const qsizetype base = qsizetype(1) << BaseShift;
    // The short end before the first whole block.
    while (row < end && (row % base != 0 || end - row < base))
        single(row++);
    while (row < end) {
        // The largest block that starts here and ends within the stretch.
        int level = 0;
        while (std::size_t(level + 1) < levels_.size() && row % (base << (level + 1)) == 0 &&
               row + (base << (level + 1)) <= end)
            ++level;
        const qsizetype size = base << level;
        if (levels_.empty() || row + size > end) {
            single(row++); // the short end after the last whole block
            continue;
        }
        const Block &b = levels_[std::size_t(level)][std::size_t(row >> (BaseShift + level))];
        take(values, e, b.low, b.high, b.hasNaN);
        row += size;
    }
    return e;
}

std::size_t MinMaxIndex::memoryBytes() const {
    std::size_t bytes = 0;
    for (const auto &level : levels_)
        bytes += level.capacity() * sizeof(Block);
    return bytes;
}
