#pragma once

#include <QList>
#include <QPointF>

#include <cmath>
#include <utility>

// What a line series draws from its points: a segment between each two neighbours, none
// across a gap (NaN). Two lists of points draw the same picture when their segments are equal.
using DrawnSegments = QList<std::pair<QPointF, QPointF>>;

inline DrawnSegments drawnSegments(const QList<QPointF> &points) {
    DrawnSegments out;
    for (qsizetype i = 1; i < points.size(); ++i) {
        if (!std::isnan(points[i - 1].y()) && !std::isnan(points[i].y()))
            out.append({points[i - 1], points[i]});
    }
    return out;
}
