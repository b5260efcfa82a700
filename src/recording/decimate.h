#pragma once

#include <QList>
#include <QPointF>

#include <algorithm>
#include <limits>
#include <span>

// The pixel column a point falls in, as DecimateMinMax counts them for the view [x0, x1] at
// widthPx columns: 0 .. widthPx - 1 inside the view, LeftOfView and RightOfView outside it.
// With widthPx < 1 or x1 <= x0 every point inside is its own column (everyPoint()), and of()
// gives 0 for them.
class PixelColumns {
public:
    static constexpr qint64 LeftOfView = -1;
    static constexpr qint64 RightOfView = std::numeric_limits<qint64>::max();

    PixelColumns(double x0, double x1, int widthPx)
        : x0_(x0), x1_(x1), width_(widthPx), everyPoint_(widthPx < 1 || !(x1 > x0)),
          scale_(everyPoint_ ? 0 : double(widthPx) / (x1 - x0)) {}

    bool everyPoint() const { return everyPoint_; }
    qint64 of(double x) const {
        if (x < x0_)
            return LeftOfView;
        if (x > x1_)
            return RightOfView;
        if (everyPoint_)
            return 0;
        // truncation is floor here (x >= x0), and avoids a library call per point
        return std::min<qint64>(qint64((x - x0_) * scale_), width_ - 1);
    }
    // The column of row i of a series: of(x), except that with everyPoint() every row inside
    // the view is a column of its own.
    qint64 ofRow(qsizetype i, double x) const {
        const qint64 c = of(x);
        return everyPoint_ && c == 0 ? qint64(i) : c;
    }

private:
    double x0_, x1_;
    int width_;
    bool everyPoint_;
    double scale_;
};

// The points of one series that draw the same picture as all of them over [x0, x1] at
// widthPx pixel columns, for QXYSeries::replace().
//
// Points are taken in their order. Each run of points falling into one pixel column gives
// at most four: its first, its lowest, its highest and its last, in their order, so the
// envelope of every column and the joins between columns are kept exactly. A NaN ends the
// run and is kept once (consecutive NaN collapse), so a gap stays a gap and no line is drawn
// across it. The nearest point on each side outside the range is kept too, so the line
// runs on to the edges of the view. Points farther out are left out when xs is sorted; when
// it is not (a clock set back), they are folded into the two outside columns the same way.
//
// With widthPx < 1 or x1 <= x0 every point in [x0, x1] plus the two neighbours is returned.
QList<QPointF> DecimateMinMax(std::span<const qint64> xs, std::span<const float> ys, double x0,
                              double x1, int widthPx, bool xsSorted = true);
