/*
 * Implements min-max decimation in a single pass. When xs is sorted, DecimateMinMax first narrows
 * the rows to the view plus one neighbour on each side. It then maps each row to a pixel column
 * and feeds the rows in order to a Decimator. The Decimator keeps one open Run, tracking its
 * first, lowest, highest and last rows. It writes that run to the output when the column changes,
 * on a NaN, and at the end.
 */
#include "recording/decimate.h"

#include <algorithm>
#include <cmath>

namespace {

// One run of consecutive points in one pixel column.
struct Run {
    // A run is open only while active; key is its pixel column.
    bool active = false;
    qint64 key = 0;
    qsizetype first = 0, low = 0, high = 0, last = 0;
    float lowY = 0, highY = 0;
};

class Decimator {
public:
    Decimator(std::span<const qint64> xs, std::span<const float> ys, QList<QPointF> &out)
        : xs_(xs), ys_(ys), out_(out) {}

    // A NaN closes the open run and appends one NaN point at its x, unless the output is empty or
    // already ends in NaN. So NaN, 5, NaN, NaN gives 5 followed by a single NaN.
    void add(qsizetype i, qint64 key) {
        const float y = ys_[std::size_t(i)];
        if (std::isnan(y)) {
            flush();
            if (!out_.isEmpty() && !std::isnan(out_.last().y()))
                out_.append(QPointF(double(xs_[std::size_t(i)]), qQNaN()));
            return;
        }
        // The comparisons are strict, so on ties the earliest low and high are kept.
        if (run_.active && run_.key == key) {
            if (y < run_.lowY) {
                run_.low = i;
                run_.lowY = y;
            } else if (y > run_.highY) {
                run_.high = i;
                run_.highY = y;
            }
            run_.last = i;
            return;
        }
        flush();
        // A new run starts with all four picks at row i and both bounds at y.
        run_ = {true, key, i, i, i, i, y, y};
    }

    void flush() {
        if (!run_.active)
            return;
        run_.active = false;
        // Sorting puts the picks back in row order, and equal neighbours are skipped. A one-row
        // run gives one point, and a two-row run gives at most two.
        qsizetype picks[4] = {run_.first, run_.low, run_.high, run_.last};
        std::sort(std::begin(picks), std::end(picks));
        for (int k = 0; k < 4; ++k) {
            if (k > 0 && picks[k] == picks[k - 1])
                continue;
            const auto i = std::size_t(picks[k]);
            out_.append(QPointF(double(xs_[i]), double(ys_[i])));
        }
    }

private:
    std::span<const qint64> xs_;
    std::span<const float> ys_;
    QList<QPointF> &out_;
    Run run_;
};

} // namespace

QList<QPointF> DecimateMinMax(std::span<const qint64> xs, std::span<const float> ys, double x0,
                              double x1, int widthPx, bool xsSorted) {
    QList<QPointF> out;
    // When the spans differ in length, the extra entries of the longer one are ignored.
    const auto n = qsizetype(std::min(xs.size(), ys.size()));
    if (n == 0)
        return out;
    const PixelColumns columns(x0, x1, widthPx);
    const bool everyPoint = columns.everyPoint();

    qsizetype begin = 0;
    qsizetype end = n;
    if (xsSorted) {
        const auto first = xs.begin();
        const auto last = xs.begin() + n;
        // lower_bound finds the first x at or above x0, and upper_bound the first x above x1.
        // Widening by one row each way keeps the neighbours. For xs 10,20,30,40,50 and view
        // [25,35]: lo is index 2 and hi index 3, so begin is 1 and end is 4, which gives rows 20,
        // 30 and 40.
        const auto lo =
            std::lower_bound(first, last, x0, [](qint64 a, double b) { return double(a) < b; });
        const auto hi =
            std::upper_bound(first, last, x1, [](double a, qint64 b) { return a < double(b); });
        begin = std::max<qsizetype>(0, (lo - first) - 1);
        end = std::min<qsizetype>(n, (hi - first) + 1);
    }

    // When decimating, the reserve is at most four points per column plus a small slack, never
    // more than the rows in range.
    out.reserve(everyPoint ? end - begin : std::min<qsizetype>(end - begin, 4 * widthPx + 8));
    Decimator decimator(xs, ys, out);
    for (qsizetype i = begin; i < end; ++i)
        decimator.add(i, columns.ofRow(i, double(xs[std::size_t(i)])));
    // The last run is open until this call writes it out.
    decimator.flush();
    return out;
}
