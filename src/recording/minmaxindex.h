#pragma once

#include <QtGlobal>

#include <span>
#include <vector>

// Where the lowest and the highest value of any stretch of a column lie, kept up to date as
// values are appended, so a chart can decimate a month of readings in a few thousand steps
// instead of reading every one of them on each tick.
//
// Blocks of 16, 32, 64, ... rows each hold the row of their lowest and highest value (the
// earliest on a tie) and whether a NaN is among them; a stretch is read as a few whole blocks
// and at most two short ends. About 1.2 bytes a value.
class MinMaxIndex {
public:
    struct Extremes {
        qsizetype low = -1;  // row of the lowest value; -1 when every value is NaN
        qsizetype high = -1; // row of the highest value
        bool hasNaN = false;
    };

    void clear() {
        levels_.clear();
        rows_ = 0;
    }
    // Takes in the values appended since the last call (values only ever grow at the end,
    // or are cleared together with the index).
    void catchUp(std::span<const float> values);
    // Rows [begin, end) of the values the index was built over.
    Extremes extremes(std::span<const float> values, qsizetype begin, qsizetype end) const;
    std::size_t memoryBytes() const;

private:
    static constexpr int BaseShift = 4; // blocks of 16 rows at the lowest level
    struct Block {
        qint32 low = -1;
        qint32 high = -1;
        bool hasNaN = false;
    };
    static void take(std::span<const float> values, Extremes &into, qsizetype low, qsizetype high,
                     bool hasNaN);

    std::vector<std::vector<Block>> levels_;
    qsizetype rows_ = 0;
};
