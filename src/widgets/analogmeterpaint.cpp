// Painting of TAnalogMeter: the static layer (background and zone ring), the dynamic layer
// (face, ticks, labels, caption, needle, knob, value, frame) and the combination with a
// background picture. Everything here reads the meter through its public interface.

#include "widgets/analogmeter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kMaskOn(Qt::white);
const QColor kMaskOff(Qt::black);

bool drawable(QSize radii) {
    return radii.width() > 0 && radii.height() > 0;
}

QRectF ellipseRect(QPointF c, QSize r) {
    return {c.x() - r.width(), c.y() - r.height(), 2.0 * r.width(), 2.0 * r.height()};
}

// The ellipse's sector between two directions, so that its edges meet the ticks.
QPainterPath sectorPath(QPointF c, QSize r, float a0, float a1) {
    QPainterPath path(c);
    path.arcTo(ellipseRect(c, r), meter::qtArcAngle(r.width(), r.height(), a0),
               meter::qtArcSpan(r.width(), r.height(), a0, a1));
    path.closeSubpath();
    return path;
}

QPainterPath arcPath(QPointF c, QSize r, float a0, float a1) {
    QPainterPath path;
    const QRectF rect = ellipseRect(c, r);
    const double start = meter::qtArcAngle(r.width(), r.height(), a0);
    path.arcMoveTo(rect, start);
    path.arcTo(rect, start, meter::qtArcSpan(r.width(), r.height(), a0, a1));
    return path;
}

// Paints one buffer: either the picture itself or, with a background picture, the mask that
// says which pixels of the picture cover the background (white) and which let it through
// (black). The mask is strictly black and white, so it is drawn without antialiasing.
class LayerPainter {
public:
    LayerPainter(const TAnalogMeter &meter, QImage &target, bool mask)
        : m(meter), g(meter.Geometry()), p(&target), mask_(mask),
          // Antialiased edges would not match a black-and-white mask: with a background the
          // picture is drawn as crisply as its mask.
          smooth_(!meter.ShowBackground()), c(g.CenterX, g.CenterY) {
        p.setRenderHint(QPainter::Antialiasing, smooth_);
        font_ = meter.font();
        if (!smooth_)
            font_.setStyleStrategy(QFont::NoAntialias);
        // The old value text is removed by drawing it again in the face colour; that only
        // leaves nothing behind when the glyphs have no blended edges.
        valueFont_ = meter.font();
        valueFont_.setStyleStrategy(QFont::NoAntialias);
        p.setFont(font_);
    }

    void staticLayer() {
        p.fillRect(m.rect(), ink(m.Color(), kMaskOff));
        if (!m.ShowZones() || !drawable(g.OuterRadii))
            return;
        // The mask gets the same three sectors in white, so that its edges are exactly the
        // picture's.
        p.setPen(QPen(ink(outlineColor(), kMaskOn), 2));
        const float low = m.LowZoneValue();
        const float high = m.HighZoneValue();
        auto sector = [&](float from, float to, const QColor &fill) {
            p.setBrush(ink(fill, kMaskOn));
            p.drawPath(sectorPath(c, g.OuterRadii, m.ValueToAngle(from), m.ValueToAngle(to)));
        };
        if (low > m.Min())
            sector(m.Min(), low, m.LowZoneColor());
        if (high > low)
            sector(low, high, m.OKZoneColor());
        if (high < m.Max())
            sector(high, m.Max(), m.HighZoneColor());
    }

    void dynamicLayer() {
        face();
        ticks();
        tickLabels();
        caption();
        if (m.ShowValue())
            valueText(m.PreviousValue(), ink(m.Color(), kMaskOff));
        if (m.NeedleVisible())
            needle();
        knob();
        // A hidden needle takes its value text with it: the text is drawn out in the face
        // colour, as an old value is.
        if (m.ShowValue())
            valueText(m.Value(),
                      m.NeedleVisible() ? ink(m.FontColor(), kMaskOn) : ink(m.Color(), kMaskOff));
        frame();
    }

private:
    QColor ink(const QColor &picture, const QColor &onMask) const {
        return mask_ ? onMask : picture;
    }

    QColor outlineColor() const {
        const QPalette &pal = m.palette();
        return m.Color() == pal.color(QPalette::Dark) ? pal.color(QPalette::Midlight)
                                                      : pal.color(QPalette::Dark);
    }

    // Offsets a one-pixel line onto pixel centres so it stays one pixel wide when smoothed.
    QPointF crisp(QPoint pt) const { return smooth_ ? QPointF(pt) + QPointF(0.5, 0.5) : pt; }

    int tickLength() const { return meter::tickLength(m.width(), m.height()); }

    void face() {
        // The fill reaches the middle of the ring's inner edge and the edge is drawn over it,
        // so no sliver of a sector or of an old needle survives between the two.
        const QSize r = g.InnerRadii;
        if (drawable(r)) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink(m.Color(), kMaskOff));
            p.drawEllipse(QPointF(c), r.width(), r.height());
        }
        if (m.ShowZones() && drawable(r)) {
            p.setPen(QPen(ink(outlineColor(), kMaskOn), 2));
            p.setBrush(Qt::NoBrush);
            const float start = m.StartAngle();
            p.drawPath(arcPath(c, r, start, start + static_cast<float>(m.AngularRange())));
        }
    }

    void ticks() {
        const int count = m.TickCount();
        if (!m.ShowTicks() || count < 2)
            return;
        const int len = tickLength();
        const QSize r = g.InnerRadii;
        p.setPen(QPen(ink(m.TickColor(), kMaskOn), 1));
        for (int i = 0; i < count; ++i) {
            const double e = meter::linearAngle(m.Scale(), meter::tickValue(m.Scale(), i, count));
            const QPoint outer = c + meter::pointOffset(r.width(), r.height(), e);
            const QPoint inner = c + meter::pointOffset(r.width() - len, r.height() - len, e);
            p.drawLine(crisp(outer), crisp(inner));
        }
    }

    void tickLabels() {
        const int count = m.TickCount();
        if (!m.ShowTicksScale() || count < 2)
            return;
        const int len = tickLength();
        const QSize r = g.InnerRadii;
        const QFontMetrics fm(p.font());
        p.setPen(ink(m.TickColor(), kMaskOn));
        for (int i = 0; i < count; ++i) {
            const QString text = m.TickText(meter::tickLabelValue(m.Scale(), i, count));
            const float e = meter::linearAngle(m.Scale(), meter::tickValue(m.Scale(), i, count));
            const int inset = len + meter::TickLabelGap;
            const QPoint anchor = c + meter::pointOffset(r.width() - inset, r.height() - inset, e);
            const QSize size(fm.horizontalAdvance(text), fm.height());
            const QPoint topLeft = meter::tickLabelTopLeft(anchor, size, e);
            p.drawText(topLeft + QPoint(0, fm.ascent()), text);
        }
    }

    void caption() {
        const QString text = m.Caption();
        if (text.isEmpty())
            return;
        const QFontMetrics fm(p.font());
        const int w = fm.horizontalAdvance(text);
        const int h = fm.height();
        const int top =
            m.CaptionPosition() == TAnalogMeter::cpBottom
                ? meter::captionTopBottom(g, m.height(), m.LineHeight(), h, m.CaptionVertAdj())
                : meter::captionTopTop(g, m.CaptionVertAdj());
        const int left = g.CenterX - w / 2;
        p.fillRect(QRect(left, top, w, h), ink(m.Color(), kMaskOff));
        p.setPen(ink(m.FontColor(), kMaskOn));
        p.drawText(QPoint(left, top + fm.ascent()), text);
    }

    void valueText(float v, const QColor &color) {
        const QString text = m.ValueText(v);
        p.save();
        p.setFont(valueFont_);
        const QFontMetrics fm(valueFont_);
        const int left = g.CenterX - fm.horizontalAdvance(text) / 2;
        const int top = m.height() - g.Margin - m.LineHeight() - 1;
        p.setPen(color);
        p.drawText(QPoint(left, top + fm.ascent()), text);
        p.restore();
    }

    void needle() {
        const int w = m.NeedleWidth();
        const QSize r = g.InnerRadii - QSize(w + 1, w + 1);
        const QPoint tip = c + meter::pointOffset(r.width(), r.height(), m.ValueToAngle(m.Value()));
        p.setPen(QPen(ink(m.TickColor(), kMaskOn), w, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, tip);
    }

    void knob() {
        const int k = meter::knobRadius(m.KnobSize(), m.width(), m.height());
        if (k <= 0)
            return;
        const QColor shadow = m.palette().color(QPalette::Dark);
        // A thick outline one pixel to the right, then the knob itself over it: a small
        // shadow that makes the knob stand out of the face.
        p.setPen(QPen(ink(shadow, kMaskOn), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(c.x() - k + 1, c.y() - k, 2 * k, 2 * k));
        p.setPen(QPen(ink(shadow, kMaskOn), 1));
        p.setBrush(
            ink(m.NeedleVisible() ? m.ZoneColorOf(m.Value()) : m.palette().color(QPalette::Mid),
                kMaskOn));
        p.drawEllipse(QRect(c.x() - k, c.y() - k, 2 * k, 2 * k));
    }

    void frame() {
        if (!m.ShowFrame())
            return;
        const int w = m.width();
        const int h = m.height();
        const QColor shadow = ink(m.palette().color(QPalette::Dark), kMaskOn);
        const QColor light = ink(m.palette().color(QPalette::Light), kMaskOn);
        p.fillRect(QRect(0, 0, w, 1), shadow);
        p.fillRect(QRect(0, 0, 1, h), shadow);
        p.fillRect(QRect(w - 1, 0, 1, h), light);
        p.fillRect(QRect(0, h - 1, w, 1), light);
    }

    const TAnalogMeter &m;
    const meter::Geometry &g;
    QPainter p;
    bool mask_;
    bool smooth_;
    QPoint c;
    QFont font_;
    QFont valueFont_;
};

} // namespace

void TAnalogMeter::drawStaticLayer() {
    LayerPainter(*this, faceBuffer_, false).staticLayer();
    if (!showBackground_)
        return;
    LayerPainter(*this, maskBuffer_, true).staticLayer();
    // The picture keeps its own size: laid at the top left, the rest in the control's colour.
    backgroundFitted_ = QImage(faceBuffer_.size(), QImage::Format_RGB32);
    backgroundFitted_.setDevicePixelRatio(faceBuffer_.devicePixelRatio());
    QPainter bp(&backgroundFitted_);
    bp.fillRect(rect(), color_);
    if (!background_.isNull())
        bp.drawImage(QPoint(0, 0), background_);
}

void TAnalogMeter::drawDynamicLayer() {
    LayerPainter(*this, faceBuffer_, false).dynamicLayer();
    if (showBackground_)
        LayerPainter(*this, maskBuffer_, true).dynamicLayer();
}

void TAnalogMeter::present() {
    if (showBackground_)
        composeBackground();
    update();
}

// Picture where the mask is white, background where it is black:
// (BackGround AND NOT mask) OR (face AND mask).
void TAnalogMeter::composeBackground() {
    if (backgroundFitted_.size() != faceBuffer_.size())
        return; // not laid out yet; the next full redraw builds it
    const int w = faceBuffer_.width();
    for (int y = 0; y < faceBuffer_.height(); ++y) {
        const auto *face = reinterpret_cast<const quint32 *>(faceBuffer_.constScanLine(y));
        const auto *mask = reinterpret_cast<const quint32 *>(maskBuffer_.constScanLine(y));
        const auto *back = reinterpret_cast<const quint32 *>(backgroundFitted_.constScanLine(y));
        auto *out = reinterpret_cast<quint32 *>(compositeBuffer_.scanLine(y));
        for (int x = 0; x < w; ++x)
            out[x] = (back[x] & ~mask[x]) | (face[x] & mask[x]);
    }
}
