/*
 * Paints three simplified flags with QPainter into a transparent pixmap, so no picture file is
 * needed. flagPixmap makes a pixmap of the logical size times the device pixel ratio, sets up an
 * antialiased painter and passes the logical rectangle to the painting function of the chosen
 * flag. It then draws a thin grey frame over whatever flag was painted.
 */
#include "widgets/flags.h"

#include <QPainter>
#include <QPolygonF>

namespace {

void brazil(QPainter &p, QRectF r) {
    p.fillRect(r, QColor(0x00, 0x9c, 0x3b));
    const QPointF c = r.center();
    // The diamond's half-widths are 0.42 of the width and 0.38 of the height; on 48 x 32 the
    // centre is (24, 16) and the points are at x 3.84 and 44.16, y 3.84 and 28.16.
    const qreal dx = r.width() * 0.42, dy = r.height() * 0.38;
    p.setBrush(QColor(0xff, 0xdf, 0x00));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(c.x() - dx, c.y()), QPointF(c.x(), c.y() - dy),
                             QPointF(c.x() + dx, c.y()), QPointF(c.x(), c.y() + dy)}));
    p.setBrush(QColor(0x00, 0x27, 0x76));
    // The disc's radius is 0.21 of the height, 6.72 on a 32-pixel flag.
    const qreal radius = r.height() * 0.21;
    p.drawEllipse(c, radius, radius);
}

void spain(QPainter &p, QRectF r) {
    // Three bands of a quarter, a half and a quarter of the height.
    const qreal h = r.height();
    p.fillRect(QRectF(r.left(), r.top(), r.width(), h / 4), QColor(0xaa, 0x15, 0x1b));
    p.fillRect(QRectF(r.left(), r.top() + h / 4, r.width(), h / 2), QColor(0xf1, 0xbf, 0x00));
    p.fillRect(QRectF(r.left(), r.top() + 3 * h / 4, r.width(), h / 4), QColor(0xaa, 0x15, 0x1b));
}

void unitedStates(QPainter &p, QRectF r) {
    // Thirteen stripes; even indexes are red, so the first and the last stripe are red.
    const qreal stripe = r.height() / 13;
    for (int i = 0; i < 13; ++i)
        p.fillRect(QRectF(r.left(), r.top() + i * stripe, r.width(), stripe),
                   i % 2 == 0 ? QColor(0xb2, 0x22, 0x34) : QColor(Qt::white));
    // The canton covers the top seven stripes and 0.4 of the width.
    const QRectF canton(r.left(), r.top(), r.width() * 0.4, stripe * 7);
    p.fillRect(canton, QColor(0x3c, 0x3b, 0x6e));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The dot radius is a fourteenth of the canton height but at least 0.8; on 32 pixels the
    // canton is about 17.2 high, giving about 1.23. The dots sit at the centres of a 4 x 5 grid of
    // cells.
    const qreal dot = qMax<qreal>(0.8, canton.height() / 14);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            p.drawEllipse(QPointF(canton.left() + canton.width() * (col + 0.5) / 5,
                                  canton.top() + canton.height() * (row + 0.5) / 4),
                          dot, dot);
}

} // namespace

QPixmap flagPixmap(Flag flag, QSize size, qreal devicePixelRatio) {
    // The pixmap is sized in device pixels (48 x 32 at ratio 2.0 gives 96 x 64), while
    // setDevicePixelRatio lets the painter work in logical units.
    QPixmap pm(size * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    switch (flag) {
    case Flag::Brazil:
        brazil(p, r);
        break;
    case Flag::Spain:
        spain(p, r);
        break;
    case Flag::UnitedStates:
        unitedStates(p, r);
        break;
    }
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(Qt::NoBrush);
    // Insetting by half a pixel keeps the one-pixel frame inside the pixmap instead of half of it
    // being clipped.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    return pm;
}
