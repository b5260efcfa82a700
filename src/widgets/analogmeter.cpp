#include "widgets/analogmeter.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QMetaMethod>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <functional>

// Merges the redraws requested by a compound change (a new range moves the zones and the
// value) into one.
class TAnalogMeter::Batch {
public:
    explicit Batch(TAnalogMeter *meter) : m_meter(meter) { ++m_meter->m_batchDepth; }
    ~Batch() {
        if (--m_meter->m_batchDepth > 0)
            return;
        const bool full = m_meter->m_pendingFull;
        const bool dynamic = m_meter->m_pendingDynamic;
        m_meter->m_pendingFull = m_meter->m_pendingDynamic = false;
        if (full)
            m_meter->requestFull();
        else if (dynamic)
            m_meter->requestDynamic();
    }
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

private:
    TAnalogMeter *m_meter;
};

namespace {

int clampByte(int v) {
    return std::clamp(v, 0, 255);
}

} // namespace

TAnalogMeter::TAnalogMeter(QWidget *parent) : QWidget(parent) {
    // Every pixel comes from the buffer: nothing for Qt to clear first, so nothing flickers.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMinimumSize(MinimumWidth, MinimumHeight);

    const QPalette &pal = palette();
    m_lowZoneColor = QColor(Qt::yellow);
    m_okZoneColor = pal.color(QPalette::Midlight);
    m_highZoneColor = QColor(Qt::red);
    m_tickColor = QColor(Qt::black);
    m_color = pal.color(QPalette::Button);
    m_caption = QStringLiteral("mV");
    // A Qt widget always carries a font, so the line height is measured from the start.
    m_lineHeight = QFontMetrics(font()).height();

    resize(121, 117);
    layoutGeometry();
}

TAnalogMeter::~TAnalogMeter() = default;

int TAnalogMeter::LowZone() const {
    if (m_scale.Max == m_scale.Min)
        return 0;
    return meter::RoundHalfEven(double(m_lowZoneValue - m_scale.Min) * 100.0 /
                                double(m_scale.Max - m_scale.Min));
}

int TAnalogMeter::HighZone() const {
    if (m_scale.Max == m_scale.Min)
        return 0;
    return meter::RoundHalfEven(double(m_highZoneValue - m_scale.Min) * 100.0 /
                                double(m_scale.Max - m_scale.Min));
}

QColor TAnalogMeter::FontColor() const {
    return palette().color(QPalette::WindowText);
}

QColor TAnalogMeter::ZoneColorOf(float v) const {
    if (m_lowZoneValue > m_scale.Min && v <= m_lowZoneValue)
        return m_lowZoneColor;
    if (m_highZoneValue < m_scale.Max && v >= m_highZoneValue)
        return m_highZoneColor;
    return m_okZoneColor;
}

QString TAnalogMeter::ValueText(float v) const {
    return meter::FormatNumber(v, m_valuePrecision, m_valueDigits, false, QLocale().decimalPoint());
}

QString TAnalogMeter::TickText(float v) const {
    return meter::FormatNumber(v, m_tickPrecision, m_tickDigits, m_tickValAbbr,
                               QLocale().decimalPoint());
}

void TAnalogMeter::Redraw() {
    requestFull();
}

// ---- range and value ----------------------------------------------------------------------

void TAnalogMeter::setMin(float v) {
    if (std::isnan(v))
        return;
    if (m_scale.LogScale && v <= 0)
        v = 1;
    v = std::min(v, m_scale.Max);
    if (v == m_scale.Min)
        return;
    storeRange(v, m_scale.Max);
}

void TAnalogMeter::setMax(float v) {
    if (std::isnan(v))
        return;
    if (m_scale.LogScale && v <= 0)
        v = 1;
    v = std::max(v, m_scale.Min);
    if (v == m_scale.Max)
        return;
    storeRange(m_scale.Min, v);
}

void TAnalogMeter::storeRange(float min, float max) {
    Batch batch(this);
    // The zones are kept as shares of the range, not as values.
    const int lowPercent = std::clamp(LowZone(), 0, 100);
    const int highPercent = std::clamp(HighZone(), 0, 100);
    m_scale.Min = min;
    m_scale.Max = max;
    const float span = max - min;
    const float low = min + span * static_cast<float>(lowPercent) / 100.0f;
    const float high = min + span * static_cast<float>(highPercent) / 100.0f;
    // Move the limits in the order that never makes one push the other.
    if (low > m_highZoneValue) {
        setHighZoneValue(high);
        setLowZoneValue(low);
    } else {
        setLowZoneValue(low);
        setHighZoneValue(high);
    }
    setValue(m_value);
    requestFull();
}

void TAnalogMeter::setValue(float v) {
    if (std::isnan(v))
        return;
    v = std::clamp(v, m_scale.Min, m_scale.Max);
    if (v == m_value)
        return;
    m_previousValue = m_value;
    m_value = v;
    emit onChange();
    requestDynamic();
    if (!m_enableZoneEvents)
        return;
    const float prev = m_previousValue;
    bool fired = false;
    if (prev >= m_lowZoneValue && m_lowZoneValue > v)
        fired |= fire(&TAnalogMeter::onFallBelowLow);
    if (prev < m_highZoneValue && m_highZoneValue <= v)
        fired |= fire(&TAnalogMeter::onRiseAboveHigh);
    // A jump across both limits is reported once, as the farthest zone someone listens for.
    if (fired)
        return;
    if (prev >= m_highZoneValue && m_highZoneValue > v)
        fire(&TAnalogMeter::onFallBelowHigh);
    if (prev < m_lowZoneValue && m_lowZoneValue <= v)
        fire(&TAnalogMeter::onRiseAboveLow);
}

bool TAnalogMeter::fire(void (TAnalogMeter::*signal)()) {
    if (!isSignalConnected(QMetaMethod::fromSignal(signal)))
        return false;
    std::invoke(signal, this); // emits it
    return true;
}

void TAnalogMeter::setLogScale(bool on) {
    if (on == m_scale.LogScale)
        return;
    Batch batch(this);
    m_scale.LogScale = on;
    if (on) {
        const float min = m_scale.Min <= 0 ? 1.0f : m_scale.Min;
        const float max = std::max(m_scale.Max <= 0 ? 1.0f : m_scale.Max, min);
        if (min != m_scale.Min || max != m_scale.Max)
            storeRange(min, max);
    }
    requestFull();
}

void TAnalogMeter::setAngularRange(int degrees) {
    degrees = std::clamp(degrees, 10, 360);
    if (degrees == m_scale.AngularRange)
        return;
    m_scale.AngularRange = degrees;
    layoutGeometry();
    requestFull();
}

// ---- zones --------------------------------------------------------------------------------

void TAnalogMeter::setLowZoneValue(float v) {
    if (std::isnan(v))
        return;
    v = std::clamp(v, m_scale.Min, m_scale.Max);
    const float old = m_lowZoneValue;
    m_lowZoneValue = v;
    if (v > m_highZoneValue)
        setHighZoneValue(v);
    requestFull();
    if (!m_enableZoneEvents)
        return;
    if (m_value >= old && m_value < v)
        emit onFallBelowLow();
    if (m_value < old && m_value >= v)
        emit onRiseAboveLow();
}

void TAnalogMeter::setHighZoneValue(float v) {
    if (std::isnan(v))
        return;
    v = std::clamp(v, m_scale.Min, m_scale.Max);
    const float old = m_highZoneValue;
    m_highZoneValue = v;
    if (v < m_lowZoneValue)
        setLowZoneValue(v);
    requestFull();
    if (!m_enableZoneEvents)
        return;
    if (m_value >= old && m_value < v)
        emit onFallBelowHigh();
    if (m_value < old && m_value >= v)
        emit onRiseAboveHigh();
}

void TAnalogMeter::setLowZone(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == LowZone())
        return;
    setLowZoneValue(m_scale.Min +
                    (m_scale.Max - m_scale.Min) * static_cast<float>(percent) / 100.0f);
}

void TAnalogMeter::setHighZone(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == HighZone())
        return;
    setHighZoneValue(m_scale.Min +
                     (m_scale.Max - m_scale.Min) * static_cast<float>(percent) / 100.0f);
}

// ---- plain properties ---------------------------------------------------------------------

namespace {

// Stores v into field and says whether anything changed.
template <typename T> bool assign(T &field, const T &v) {
    if (field == v)
        return false;
    field = v;
    return true;
}

} // namespace

void TAnalogMeter::setTickCount(int count) {
    if (assign(m_tickCount, std::clamp(count, 0, 100)))
        requestDynamic();
}

void TAnalogMeter::setLowZoneColor(const QColor &c) {
    if (assign(m_lowZoneColor, c))
        requestFull();
}

void TAnalogMeter::setOKZoneColor(const QColor &c) {
    if (assign(m_okZoneColor, c))
        requestFull();
}

void TAnalogMeter::setHighZoneColor(const QColor &c) {
    if (assign(m_highZoneColor, c))
        requestFull();
}

void TAnalogMeter::setTickColor(const QColor &c) {
    if (assign(m_tickColor, c))
        requestDynamic();
}

void TAnalogMeter::setColor(const QColor &c) {
    if (assign(m_color, c))
        requestFull();
}

void TAnalogMeter::setFontColor(const QColor &c) {
    if (c == FontColor())
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal); // redrawn from changeEvent
}

void TAnalogMeter::setCaption(const QString &text) {
    if (assign(m_caption, text.trimmed()))
        requestDynamic();
}

void TAnalogMeter::setCaptionPosition(TCaptionPos pos) {
    if (assign(m_captionPosition, pos))
        requestFull();
}

void TAnalogMeter::setCaptionVertAdj(int pixels) {
    if (pixels < -30 || pixels > 30)
        return;
    if (assign(m_captionVertAdj, pixels))
        requestFull();
}

void TAnalogMeter::setShowValue(bool on) {
    if (assign(m_showValue, on))
        requestFull();
}

void TAnalogMeter::setValuePrecision(int digits) {
    if (assign(m_valuePrecision, clampByte(digits)))
        requestFull();
}

void TAnalogMeter::setValueDigits(int digits) {
    if (assign(m_valueDigits, clampByte(digits)))
        requestFull();
}

void TAnalogMeter::setShowTicks(bool on) {
    if (assign(m_showTicks, on))
        requestFull();
}

void TAnalogMeter::setShowTicksScale(bool on) {
    if (assign(m_showTicksScale, on))
        requestFull();
}

void TAnalogMeter::setTickPrecision(int digits) {
    if (assign(m_tickPrecision, clampByte(digits)))
        requestDynamic();
}

void TAnalogMeter::setTickDigits(int digits) {
    if (assign(m_tickDigits, clampByte(digits)))
        requestDynamic();
}

void TAnalogMeter::setTickValAbbr(bool on) {
    if (assign(m_tickValAbbr, on))
        requestFull();
}

void TAnalogMeter::setShowZones(bool on) {
    if (assign(m_showZones, on))
        requestFull();
}

void TAnalogMeter::setShowFrame(bool on) {
    if (assign(m_showFrame, on))
        requestFull();
}

void TAnalogMeter::setKnobSize(int size) {
    if (assign(m_knobSize, clampByte(size)))
        requestDynamic();
}

void TAnalogMeter::setNeedleWidth(int width) {
    if (assign(m_needleWidth, clampByte(width)))
        requestDynamic();
}

void TAnalogMeter::setBackGround(const QImage &picture) {
    m_background = picture;
    m_backgroundFitted = QImage();
    requestFull();
}

void TAnalogMeter::setShowBackground(bool on) {
    if (assign(m_showBackground, on))
        requestFull();
}

void TAnalogMeter::setEnableZoneEvents(bool on) {
    m_enableZoneEvents = on;
}

// ---- size, font and buffers ---------------------------------------------------------------

void TAnalogMeter::layoutGeometry() {
    m_geometry = meter::ComputeGeometry(width(), height(), m_lineHeight, m_scale.StartAngle());
}

bool TAnalogMeter::buffersStale() const {
    const qreal dpr = devicePixelRatioF();
    return m_faceBuffer.isNull() || m_faceBuffer.devicePixelRatio() != dpr ||
           m_faceBuffer.size() != (QSizeF(size()) * dpr).toSize();
}

void TAnalogMeter::allocateBuffers() {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    for (QImage *buffer : {&m_faceBuffer, &m_maskBuffer, &m_compositeBuffer}) {
        *buffer = QImage(pixels, QImage::Format_RGB32);
        buffer->setDevicePixelRatio(dpr);
    }
    m_backgroundFitted = QImage();
}

void TAnalogMeter::requestFull() {
    if (m_batchDepth > 0) {
        m_pendingFull = true;
        return;
    }
    if (buffersStale()) {
        layoutGeometry();
        allocateBuffers();
    }
    drawStaticLayer();
    drawDynamicLayer();
    present();
    ++m_fullRedraws;
}

void TAnalogMeter::requestDynamic() {
    if (m_batchDepth > 0) {
        m_pendingDynamic = true;
        return;
    }
    if (buffersStale()) {
        requestFull(); // a fresh buffer has no static layer to draw on
        return;
    }
    drawDynamicLayer();
    present();
    ++m_dynamicRedraws;
}

void TAnalogMeter::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Qt also sends resize events without a change of size (each render of a hidden widget
    // does); those are no resize for the meter's listeners and cost no redraw.
    if (size() == m_resizedTo)
        return;
    m_resizedTo = size();
    emit onResize();
    layoutGeometry();
    allocateBuffers();
    requestFull();
}

void TAnalogMeter::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_lineHeight = QFontMetrics(font()).height();
        // The dial leaves room for one text line below it: a new font moves the dial now,
        // not at some later resize.
        const meter::Geometry before = m_geometry;
        layoutGeometry();
        const bool moved =
            before.CenterY != m_geometry.CenterY || before.OuterRadii != m_geometry.OuterRadii;
        if (moved || m_showValue || m_showTicksScale || !m_caption.isEmpty())
            requestFull();
    } else if (event->type() == QEvent::PaletteChange) {
        requestFull();
    }
}

void TAnalogMeter::paintEvent(QPaintEvent *) {
    if (buffersStale())
        requestFull();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_showBackground ? m_compositeBuffer : m_faceBuffer);
}
