/*
 * Implements the meter's range, value, zone and display properties and its buffered redraw. Each
 * setter normalises its input (NaN ignored, values clamped), stores it and asks for either a full
 * redraw of both layers or a dynamic-only one. Compound changes open a Batch, so the requests made
 * inside it collapse into one redraw when the outermost Batch ends. requestFull and requestDynamic
 * draw at once into off-screen buffers and present the result, while paintEvent only copies a
 * buffer to the screen. Zone limits are kept inside the range with low never above high. setValue
 * and the limit setters emit crossing signals while zone events are enabled.
 */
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
    // Batches nest: only the destructor that brings batchDepth_ back to zero turns the merged
    // requests into one redraw.
    explicit Batch(TAnalogMeter *meter) : meter_(meter) { ++meter_->batchDepth_; }
    ~Batch() {
        if (--meter_->batchDepth_ > 0)
            return;
        // A full request wins over a dynamic one, since requestFull redraws the dynamic layer too;
        // both flags are cleared first so the next batch starts clean.
        const bool full = meter_->pendingFull_;
        const bool dynamic = meter_->pendingDynamic_;
        meter_->pendingFull_ = meter_->pendingDynamic_ = false;
        if (full)
            meter_->requestFull();
        else if (dynamic)
            meter_->requestDynamic();
    }
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

private:
    TAnalogMeter *meter_;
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
    lowZoneColor_ = QColor(Qt::yellow);
    okZoneColor_ = pal.color(QPalette::Midlight);
    highZoneColor_ = QColor(Qt::red);
    tickColor_ = QColor(Qt::black);
    color_ = pal.color(QPalette::Button);
    caption_ = QStringLiteral("mV");
    // A Qt widget always carries a font, so the line height is measured from the start.
    lineHeight_ = QFontMetrics(font()).height();

    // Starts at the sizeHint size and lays out the dial for it before any resize event arrives.
    resize(121, 117);
    layoutGeometry();
}

TAnalogMeter::~TAnalogMeter() = default;

// The low limit as a percentage of the range, 0 for an empty range: Min 0, Max 200 and a limit of
// 30 give 15.
int TAnalogMeter::LowZone() const {
    if (scale_.Max == scale_.Min)
        return 0;
    return meter::roundHalfEven(double(lowZoneValue_ - scale_.Min) * 100.0 /
                                double(scale_.Max - scale_.Min));
}

int TAnalogMeter::HighZone() const {
    if (scale_.Max == scale_.Min)
        return 0;
    return meter::roundHalfEven(double(highZoneValue_ - scale_.Min) * 100.0 /
                                double(scale_.Max - scale_.Min));
}

QColor TAnalogMeter::FontColor() const {
    return palette().color(QPalette::WindowText);
}

// A zone counts only while its limit lies inside the range, and a value on the limit belongs to
// the zone. With Min 0 and a low limit of 10, a value of 10 is low, but a low limit at Min leaves
// no low zone. The low zone is tested first.
QColor TAnalogMeter::ZoneColorOf(float v) const {
    if (lowZoneValue_ > scale_.Min && v <= lowZoneValue_)
        return lowZoneColor_;
    if (highZoneValue_ < scale_.Max && v >= highZoneValue_)
        return highZoneColor_;
    return okZoneColor_;
}

QString TAnalogMeter::ValueText(float v) const {
    return meter::formatNumber(v, valuePrecision_, valueDigits_, false, QLocale().decimalPoint());
}

QString TAnalogMeter::TickText(float v) const {
    return meter::formatNumber(v, tickPrecision_, tickDigits_, tickValAbbr_,
                               QLocale().decimalPoint());
}

void TAnalogMeter::Redraw() {
    requestFull();
}

// ---- range and value ----------------------------------------------------------------------

void TAnalogMeter::setMin(float v) {
    // NaN is ignored; on a log scale a non-positive bound becomes 1, and Min never exceeds Max:
    // with LogScale and Max 50, setMin(-3) stores 1.
    if (std::isnan(v))
        return;
    if (scale_.LogScale && v <= 0)
        v = 1;
    v = std::min(v, scale_.Max);
    if (v == scale_.Min)
        return;
    storeRange(v, scale_.Max);
}

void TAnalogMeter::setMax(float v) {
    if (std::isnan(v))
        return;
    if (scale_.LogScale && v <= 0)
        v = 1;
    // Mirror of setMin: Max never falls below Min.
    v = std::max(v, scale_.Min);
    if (v == scale_.Max)
        return;
    storeRange(scale_.Min, v);
}

void TAnalogMeter::storeRange(float min, float max) {
    // The Batch turns the zone, value and redraw requests below into one full redraw.
    Batch batch(this);
    // The zones are kept as shares of the range, not as values.
    const int lowPercent = std::clamp(LowZone(), 0, 100);
    const int highPercent = std::clamp(HighZone(), 0, 100);
    scale_.Min = min;
    scale_.Max = max;
    const float span = max - min;
    const float low = min + span * static_cast<float>(lowPercent) / 100.0f;
    const float high = min + span * static_cast<float>(highPercent) / 100.0f;
    // Move the limits in the order that never makes one push the other.
    if (low > highZoneValue_) {
        // Here the new low lies above the old high, so setting low first would have raised high to
        // it through setLowZoneValue.
        setHighZoneValue(high);
        setLowZoneValue(low);
    } else {
        setLowZoneValue(low);
        setHighZoneValue(high);
    }
    // Re-clamps the current value into the new range, e.g. 150 becomes 100 when Max drops to 100,
    // and reports any crossing against the new limits.
    setValue(value_);
    requestFull();
}

void TAnalogMeter::setValue(float v) {
    if (std::isnan(v))
        return;
    // Clamped before the comparison, so a value past the end the needle already rests on changes
    // nothing and emits nothing; previousValue_ moves only on a real change.
    v = std::clamp(v, scale_.Min, scale_.Max);
    if (v == value_)
        return;
    previousValue_ = value_;
    value_ = v;
    Q_EMIT onChange();
    requestDynamic();
    if (!enableZoneEvents_)
        return;
    const float prev = previousValue_;
    bool fired = false;
    // A value equal to a limit counts as at or above it. With limits 10 and 90, a drop from 95 to
    // 5 emits onFallBelowLow if it is connected; only when nobody listens does onFallBelowHigh
    // follow.
    if (prev >= lowZoneValue_ && lowZoneValue_ > v)
        fired |= fire(&TAnalogMeter::onFallBelowLow);
    if (prev < highZoneValue_ && highZoneValue_ <= v)
        fired |= fire(&TAnalogMeter::onRiseAboveHigh);
    // A jump across both limits is reported once, as the farthest zone someone listens for.
    if (fired)
        return;
    if (prev >= highZoneValue_ && highZoneValue_ > v)
        fire(&TAnalogMeter::onFallBelowHigh);
    if (prev < lowZoneValue_ && lowZoneValue_ <= v)
        fire(&TAnalogMeter::onRiseAboveLow);
}

bool TAnalogMeter::fire(void (TAnalogMeter::*signal)()) {
    // Emits only when a slot is connected and says whether it did, so setValue can tell whether
    // the farther crossing was heard.
    if (!isSignalConnected(QMetaMethod::fromSignal(signal)))
        return false;
    std::invoke(signal, this); // emits it
    return true;
}

void TAnalogMeter::setLogScale(bool on) {
    if (on == scale_.LogScale)
        return;
    // Turning the log scale on replaces non-positive bounds by 1 and keeps Max not below Min:
    // -5..50 becomes 1..50, -10..0 becomes 1..1. The batch merges the range and scale redraws.
    Batch batch(this);
    scale_.LogScale = on;
    if (on) {
        const float min = scale_.Min <= 0 ? 1.0f : scale_.Min;
        const float max = std::max(scale_.Max <= 0 ? 1.0f : scale_.Max, min);
        if (min != scale_.Min || max != scale_.Max)
            storeRange(min, max);
    }
    requestFull();
}

void TAnalogMeter::setAngularRange(int degrees) {
    // Limited to 10..360 degrees; layoutGeometry runs again because the geometry is computed from
    // the scale's StartAngle.
    degrees = std::clamp(degrees, 10, 360);
    if (degrees == scale_.AngularRange)
        return;
    scale_.AngularRange = degrees;
    layoutGeometry();
    requestFull();
}

// ---- zones --------------------------------------------------------------------------------

void TAnalogMeter::setLowZoneValue(float v) {
    if (std::isnan(v))
        return;
    // Clamped into the range, and a low limit above the high one raises the high limit with it.
    // That call reaches setHighZoneValue with v equal to the low limit, so it does not call back
    // here.
    v = std::clamp(v, scale_.Min, scale_.Max);
    const float old = lowZoneValue_;
    lowZoneValue_ = v;
    if (v > highZoneValue_)
        setHighZoneValue(v);
    requestFull();
    if (!enableZoneEvents_)
        return;
    // Crossings come from the limit moving past the unchanged value and are emitted without the
    // listener check setValue uses: with value 50, moving the limit from 40 to 60 emits
    // onFallBelowLow.
    if (value_ >= old && value_ < v)
        Q_EMIT onFallBelowLow();
    if (value_ < old && value_ >= v)
        Q_EMIT onRiseAboveLow();
}

void TAnalogMeter::setHighZoneValue(float v) {
    if (std::isnan(v))
        return;
    v = std::clamp(v, scale_.Min, scale_.Max);
    const float old = highZoneValue_;
    highZoneValue_ = v;
    // Mirror of the low setter: a high limit below the low one pulls low down to it.
    if (v < lowZoneValue_)
        setLowZoneValue(v);
    requestFull();
    if (!enableZoneEvents_)
        return;
    if (value_ >= old && value_ < v)
        Q_EMIT onFallBelowHigh();
    if (value_ < old && value_ >= v)
        Q_EMIT onRiseAboveHigh();
}

void TAnalogMeter::setLowZone(int percent) {
    // Compared with the rounded current percentage, then turned into a value: 25 on 0..200 sets
    // the low limit to 50.
    percent = std::clamp(percent, 0, 100);
    if (percent == LowZone())
        return;
    setLowZoneValue(scale_.Min + (scale_.Max - scale_.Min) * static_cast<float>(percent) / 100.0f);
}

void TAnalogMeter::setHighZone(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == HighZone())
        return;
    setHighZoneValue(scale_.Min + (scale_.Max - scale_.Min) * static_cast<float>(percent) / 100.0f);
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
    // Like every assign-based setter, an unchanged value draws nothing; the count is kept within
    // 0..100.
    if (assign(tickCount_, std::clamp(count, 0, 100)))
        requestDynamic();
}

void TAnalogMeter::setLowZoneColor(const QColor &c) {
    if (assign(lowZoneColor_, c))
        requestFull();
}

void TAnalogMeter::setOKZoneColor(const QColor &c) {
    if (assign(okZoneColor_, c))
        requestFull();
}

void TAnalogMeter::setHighZoneColor(const QColor &c) {
    if (assign(highZoneColor_, c))
        requestFull();
}

void TAnalogMeter::setTickColor(const QColor &c) {
    if (assign(tickColor_, c))
        requestDynamic();
}

void TAnalogMeter::setColor(const QColor &c) {
    if (assign(color_, c))
        requestFull();
}

void TAnalogMeter::setFontColor(const QColor &c) {
    // Read back from the palette, so a colour equal to the current WindowText is no change.
    if (c == FontColor())
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal); // redrawn from changeEvent
}

void TAnalogMeter::setCaption(const QString &text) {
    // Trimmed before comparing, so added blanks alone are no change and a blank caption is stored
    // empty.
    if (assign(caption_, text.trimmed()))
        requestDynamic();
}

void TAnalogMeter::setCaptionPosition(TCaptionPos pos) {
    if (assign(captionPosition_, pos))
        requestFull();
}

void TAnalogMeter::setCaptionVertAdj(int pixels) {
    // Values outside -30..30 are ignored, not clamped.
    if (pixels < -30 || pixels > 30)
        return;
    if (assign(captionVertAdj_, pixels))
        requestFull();
}

void TAnalogMeter::setShowValue(bool on) {
    if (assign(showValue_, on))
        requestFull();
}

void TAnalogMeter::setValuePrecision(int digits) {
    // Digit counts and sizes are clamped to 0..255 by clampByte.
    if (assign(valuePrecision_, clampByte(digits)))
        requestFull();
}

void TAnalogMeter::setValueDigits(int digits) {
    if (assign(valueDigits_, clampByte(digits)))
        requestFull();
}

void TAnalogMeter::setShowTicks(bool on) {
    if (assign(showTicks_, on))
        requestFull();
}

void TAnalogMeter::setShowTicksScale(bool on) {
    if (assign(showTicksScale_, on))
        requestFull();
}

void TAnalogMeter::setTickPrecision(int digits) {
    if (assign(tickPrecision_, clampByte(digits)))
        requestDynamic();
}

void TAnalogMeter::setTickDigits(int digits) {
    if (assign(tickDigits_, clampByte(digits)))
        requestDynamic();
}

void TAnalogMeter::setTickValAbbr(bool on) {
    if (assign(tickValAbbr_, on))
        requestFull();
}

void TAnalogMeter::setShowZones(bool on) {
    if (assign(showZones_, on))
        requestFull();
}

void TAnalogMeter::setShowFrame(bool on) {
    if (assign(showFrame_, on))
        requestFull();
}

void TAnalogMeter::setNeedleVisible(bool on) {
    if (assign(needleVisible_, on))
        requestDynamic();
}

void TAnalogMeter::setKnobSize(int size) {
    if (assign(knobSize_, clampByte(size)))
        requestDynamic();
}

void TAnalogMeter::setNeedleWidth(int width) {
    if (assign(needleWidth_, clampByte(width)))
        requestDynamic();
}

void TAnalogMeter::setBackGround(const QImage &picture) {
    // Always redraws, since the images are not compared; the fitted copy is dropped so it is
    // rebuilt for the new picture.
    background_ = picture;
    backgroundFitted_ = QImage();
    requestFull();
}

void TAnalogMeter::setShowBackground(bool on) {
    if (assign(showBackground_, on))
        requestFull();
}

void TAnalogMeter::setEnableZoneEvents(bool on) {
    // Affects only later crossings; nothing is redrawn.
    enableZoneEvents_ = on;
}

// ---- size, font and buffers ---------------------------------------------------------------

void TAnalogMeter::layoutGeometry() {
    geometry_ = meter::computeGeometry(width(), height(), lineHeight_, scale_.StartAngle());
}

bool TAnalogMeter::buffersStale() const {
    // Stale when never allocated, when the device pixel ratio changed, or when the size no longer
    // matches: 121x117 at ratio 1.5 needs 182x176 pixels, as toSize rounds 181.5 and 175.5.
    const qreal dpr = devicePixelRatioF();
    return faceBuffer_.isNull() || faceBuffer_.devicePixelRatio() != dpr ||
           faceBuffer_.size() != (QSizeF(size()) * dpr).toSize();
}

void TAnalogMeter::allocateBuffers() {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    // All three buffers share one pixel size and one ratio, in RGB32 without alpha.
    for (QImage *buffer : {&faceBuffer_, &maskBuffer_, &compositeBuffer_}) {
        *buffer = QImage(pixels, QImage::Format_RGB32);
        buffer->setDevicePixelRatio(dpr);
    }
    // The fitted background belongs to the old size and must be rebuilt for the new buffers.
    backgroundFitted_ = QImage();
}

void TAnalogMeter::requestFull() {
    // Inside a Batch only a flag is set; the drawing happens when the outermost Batch ends.
    if (batchDepth_ > 0) {
        pendingFull_ = true;
        return;
    }
    if (buffersStale()) {
        layoutGeometry();
        allocateBuffers();
    }
    // Both layers are drawn here, outside paintEvent, which only copies the result.
    drawStaticLayer();
    drawDynamicLayer();
    present();
    ++fullRedraws_;
}

void TAnalogMeter::requestDynamic() {
    if (batchDepth_ > 0) {
        pendingDynamic_ = true;
        return;
    }
    if (buffersStale()) {
        requestFull(); // a fresh buffer has no static layer to draw on
        return;
    }
    drawDynamicLayer();
    present();
    ++dynamicRedraws_;
}

void TAnalogMeter::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Qt also sends resize events without a change of size (each render of a hidden widget
    // does); those are no resize for the meter's listeners and cost no redraw.
    if (size() == resizedTo_)
        return;
    // resizedTo_ starts as an invalid QSize, so the first real resize always passes.
    resizedTo_ = size();
    Q_EMIT onResize();
    layoutGeometry();
    allocateBuffers();
    requestFull();
}

void TAnalogMeter::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        lineHeight_ = QFontMetrics(font()).height();
        // The dial leaves room for one text line below it: a new font moves the dial now,
        // not at some later resize.
        const meter::Geometry before = geometry_;
        layoutGeometry();
        const bool moved =
            before.CenterY != geometry_.CenterY || before.OuterRadii != geometry_.OuterRadii;
        // A dial that did not move and shows no text looks the same in the new font, so it is not
        // redrawn.
        if (moved || showValue_ || showTicksScale_ || !caption_.isEmpty())
            requestFull();
    } else if (event->type() == QEvent::PaletteChange) {
        requestFull();
    }
}

void TAnalogMeter::paintEvent(QPaintEvent *) {
    // Buffers found stale here, e.g. after a device pixel ratio change, are rebuilt and drawn
    // before the copy.
    if (buffersStale())
        requestFull();
    QPainter painter(this);
    // The composite buffer is shown while the background picture is on, the plain face buffer
    // otherwise.
    painter.drawImage(QPoint(0, 0), showBackground_ ? compositeBuffer_ : faceBuffer_);
}
