/*
 * Paints a round lamp whose diameter defaults to the font's line height. setColor schedules a
 * repaint, and paintEvent fills a circle centred in the widget with a dark outline.
 */
#include "console/ui/lamp.h"

#include <QPainter>

Lamp::Lamp(QWidget *parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Lamp::setColor(const QColor &c) {
    // Setting the same colour again skips the repaint.
    if (c == color_)
        return;
    color_ = c;
    update();
}

QSize Lamp::sizeHint() const {
    const int d = fontMetrics().height();
    return {d, d};
}

void Lamp::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::Dark), 1));
    p.setBrush(color_);
    // The diameter leaves 2 pixels for the outline. A widget 20 wide and 14 high gets d = 12,
    // drawn at (4, 1).
    const qreal d = qMin(width(), height()) - 2;
    p.drawEllipse(QRectF((width() - d) / 2, (height() - d) / 2, d, d));
}
