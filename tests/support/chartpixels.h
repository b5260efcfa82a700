#pragma once

#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLineSeries>

#include <cstdlib>

// Pixels of the series' colour drawn on screen between two x values of the chart (edges
// left out), over the whole plot height.
inline int pixelsOfSeriesBetween(QChart *chart, const QLineSeries *s, double x0, double x1) {
    QGraphicsView *view = chart->scene()->views().constFirst();
    const QImage image = view->grab().toImage();
    const QColor want = s->pen().color();
    const QRectF plot = chart->plotArea();
    const int left =
        int(chart->mapToPosition(QPointF(x0, 0), const_cast<QLineSeries *>(s)).x()) + 3;
    const int right =
        int(chart->mapToPosition(QPointF(x1, 0), const_cast<QLineSeries *>(s)).x()) - 3;
    const qreal ratio = image.devicePixelRatio();
    int n = 0;
    for (int x = left; x < right; ++x) {
        for (int y = int(plot.top()); y < int(plot.bottom()); ++y) {
            const QColor c = image.pixelColor(int(x * ratio), int(y * ratio));
            n += std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                     std::abs(c.blue() - want.blue()) <
                 60;
        }
    }
    return n;
}
