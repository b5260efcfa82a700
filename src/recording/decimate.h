#pragma once

#include <QList>
#include <QPointF>

#include <span>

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
