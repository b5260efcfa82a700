#pragma once

// TAnalogMeter: the console's analog gauge. An elliptical dial with a low/OK/high zone ring,
// ticks, labels, caption, a needle whose knob takes the colour of the zone the value is in,
// an optional value text and an optional background picture.
//
// Everything is painted into off-screen buffers and reaches the screen in one copy. The
// picture is kept in two layers: the static layer (background and zone ring) is redrawn only
// when something it shows changes; a new value repaints only the dynamic layer (the face
// inside the ring and everything on it), which is what a live refresh costs.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include "widgets/analogmetermath.h"

class TAnalogMeter : public QWidget {
    Q_OBJECT
    Q_PROPERTY(float Min READ Min WRITE setMin)
    Q_PROPERTY(float Max READ Max WRITE setMax)
    Q_PROPERTY(float Value READ Value WRITE setValue NOTIFY onChange)
    Q_PROPERTY(int AngularRange READ AngularRange WRITE setAngularRange)
    Q_PROPERTY(int TickCount READ TickCount WRITE setTickCount)
    Q_PROPERTY(float LowZoneValue READ LowZoneValue WRITE setLowZoneValue)
    Q_PROPERTY(float HighZoneValue READ HighZoneValue WRITE setHighZoneValue)
    Q_PROPERTY(int LowZone READ LowZone WRITE setLowZone)
    Q_PROPERTY(int HighZone READ HighZone WRITE setHighZone)
    Q_PROPERTY(QColor LowZoneColor READ LowZoneColor WRITE setLowZoneColor)
    Q_PROPERTY(QColor OKZoneColor READ OKZoneColor WRITE setOKZoneColor)
    Q_PROPERTY(QColor HighZoneColor READ HighZoneColor WRITE setHighZoneColor)
    Q_PROPERTY(QColor TickColor READ TickColor WRITE setTickColor)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(TCaptionPos CaptionPosition READ CaptionPosition WRITE setCaptionPosition)
    Q_PROPERTY(int CaptionVertAdj READ CaptionVertAdj WRITE setCaptionVertAdj)
    Q_PROPERTY(bool ShowValue READ ShowValue WRITE setShowValue)
    Q_PROPERTY(int ValuePrecision READ ValuePrecision WRITE setValuePrecision)
    Q_PROPERTY(int ValueDigits READ ValueDigits WRITE setValueDigits)
    Q_PROPERTY(bool ShowTicks READ ShowTicks WRITE setShowTicks)
    Q_PROPERTY(bool ShowTicksScale READ ShowTicksScale WRITE setShowTicksScale)
    Q_PROPERTY(int TickPrecision READ TickPrecision WRITE setTickPrecision)
    Q_PROPERTY(int TickDigits READ TickDigits WRITE setTickDigits)
    Q_PROPERTY(bool TickValAbbr READ TickValAbbr WRITE setTickValAbbr)
    Q_PROPERTY(bool LogScale READ LogScale WRITE setLogScale)
    Q_PROPERTY(bool ShowZones READ ShowZones WRITE setShowZones)
    Q_PROPERTY(bool ShowFrame READ ShowFrame WRITE setShowFrame)
    Q_PROPERTY(int KnobSize READ KnobSize WRITE setKnobSize)
    Q_PROPERTY(int NeedleWidth READ NeedleWidth WRITE setNeedleWidth)
    Q_PROPERTY(bool NeedleVisible READ NeedleVisible WRITE setNeedleVisible)
    Q_PROPERTY(QImage BackGround READ BackGround WRITE setBackGround)
    Q_PROPERTY(bool ShowBackground READ ShowBackground WRITE setShowBackground)
    Q_PROPERTY(bool EnableZoneEvents READ EnableZoneEvents WRITE setEnableZoneEvents)

public:
    enum TCaptionPos { cpTop, cpBottom };
    Q_ENUM(TCaptionPos)

    static constexpr int MinimumWidth = 52;
    static constexpr int MinimumHeight = 37;

    explicit TAnalogMeter(QWidget *parent = nullptr);
    ~TAnalogMeter() override;

    float Min() const { return scale_.Min; }
    float Max() const { return scale_.Max; }
    float Value() const { return value_; }
    float PreviousValue() const { return previousValue_; }
    int AngularRange() const { return scale_.AngularRange; }
    float StartAngle() const { return scale_.StartAngle(); }
    int TickCount() const { return tickCount_; }
    float LowZoneValue() const { return lowZoneValue_; }
    float HighZoneValue() const { return highZoneValue_; }
    int LowZone() const;
    int HighZone() const;
    QColor LowZoneColor() const { return lowZoneColor_; }
    QColor OKZoneColor() const { return okZoneColor_; }
    QColor HighZoneColor() const { return highZoneColor_; }
    QColor TickColor() const { return tickColor_; }
    QColor Color() const { return color_; }
    QColor FontColor() const;
    QString Caption() const { return caption_; }
    TCaptionPos CaptionPosition() const { return captionPosition_; }
    int CaptionVertAdj() const { return captionVertAdj_; }
    bool ShowValue() const { return showValue_; }
    int ValuePrecision() const { return valuePrecision_; }
    int ValueDigits() const { return valueDigits_; }
    bool ShowTicks() const { return showTicks_; }
    bool ShowTicksScale() const { return showTicksScale_; }
    int TickPrecision() const { return tickPrecision_; }
    int TickDigits() const { return tickDigits_; }
    bool TickValAbbr() const { return tickValAbbr_; }
    bool LogScale() const { return scale_.LogScale; }
    bool ShowZones() const { return showZones_; }
    bool ShowFrame() const { return showFrame_; }
    int KnobSize() const { return knobSize_; }
    int NeedleWidth() const { return needleWidth_; }
    // False while there is no present value to show: no needle, no value text and a knob of
    // no zone's colour, since a needle resting on a zone would read as a measurement.
    bool NeedleVisible() const { return needleVisible_; }
    QImage BackGround() const { return background_; }
    bool ShowBackground() const { return showBackground_; }
    bool EnableZoneEvents() const { return enableZoneEvents_; }

    // Height of a text line in the current font; reserved below the dial for the value.
    int LineHeight() const { return lineHeight_; }
    const meter::Geometry &Geometry() const { return geometry_; }
    const meter::Scale &Scale() const { return scale_; }
    float ValueToAngle(float v) const { return meter::valueToAngle(scale_, v); }

    // The colour the knob takes for a value: the zone it lies in.
    QColor ZoneColorOf(float v) const;

    // Texts as drawn, in the current locale's decimal separator.
    QString ValueText(float v) const;
    QString TickText(float v) const;

    // Redraws both layers (static and dynamic) and shows the result.
    void Redraw();

    // How often each layer has been redrawn since construction: lets callers and tests see
    // that a value change costs only the dynamic layer.
    int FullRedrawCount() const { return fullRedraws_; }
    int DynamicRedrawCount() const { return dynamicRedraws_; }

    QSize sizeHint() const override { return {121, 117}; }
    QSize minimumSizeHint() const override { return {MinimumWidth, MinimumHeight}; }

public Q_SLOTS:
    void setMin(float v);
    void setMax(float v);
    void setValue(float v);
    void setAngularRange(int degrees);
    void setTickCount(int count);
    void setLowZoneValue(float v);
    void setHighZoneValue(float v);
    void setLowZone(int percent);
    void setHighZone(int percent);
    void setLowZoneColor(const QColor &c);
    void setOKZoneColor(const QColor &c);
    void setHighZoneColor(const QColor &c);
    void setTickColor(const QColor &c);
    void setColor(const QColor &c);
    void setFontColor(const QColor &c);
    void setCaption(const QString &text);
    void setCaptionPosition(TCaptionPos pos);
    void setCaptionVertAdj(int pixels);
    void setShowValue(bool on);
    void setValuePrecision(int digits);
    void setValueDigits(int digits);
    void setShowTicks(bool on);
    void setShowTicksScale(bool on);
    void setTickPrecision(int digits);
    void setTickDigits(int digits);
    void setTickValAbbr(bool on);
    void setLogScale(bool on);
    void setShowZones(bool on);
    void setShowFrame(bool on);
    void setKnobSize(int size);
    void setNeedleWidth(int width);
    void setNeedleVisible(bool on);
    void setBackGround(const QImage &picture);
    void setShowBackground(bool on);
    void setEnableZoneEvents(bool on);

Q_SIGNALS:
    void onChange();
    void onResize();
    void onRiseAboveHigh();
    void onFallBelowHigh();
    void onRiseAboveLow();
    void onFallBelowLow();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Batch;
    friend class Batch;

    // Drawing requests; inside a Batch they are merged into one redraw at its end.
    void requestFull();
    void requestDynamic();
    void layoutGeometry();
    bool buffersStale() const;
    void allocateBuffers();

    // analogmeterpaint.cpp
    void drawStaticLayer();
    void drawDynamicLayer();
    void present();
    void composeBackground();

    void storeRange(float min, float max);
    bool fire(void (TAnalogMeter::*signal)());

    meter::Scale scale_;
    float value_ = 0;
    float previousValue_ = 0;
    float lowZoneValue_ = 10;
    float highZoneValue_ = 90;
    int tickCount_ = 11;
    QColor lowZoneColor_;
    QColor okZoneColor_;
    QColor highZoneColor_;
    QColor tickColor_;
    QColor color_;
    QString caption_;
    TCaptionPos captionPosition_ = cpTop;
    int captionVertAdj_ = 0;
    bool showValue_ = true;
    int valuePrecision_ = 7;
    int valueDigits_ = 1;
    bool showTicks_ = true;
    bool showTicksScale_ = false;
    int tickPrecision_ = 7;
    int tickDigits_ = 1;
    bool tickValAbbr_ = false;
    bool showZones_ = true;
    bool showFrame_ = true;
    int knobSize_ = 10;
    int needleWidth_ = 2;
    bool needleVisible_ = true;
    QImage background_;
    bool showBackground_ = false;
    bool enableZoneEvents_ = true;

    QSize resizedTo_; // size of the last resize event acted upon
    int lineHeight_ = 8;
    meter::Geometry geometry_;

    QImage faceBuffer_;
    QImage maskBuffer_;
    QImage compositeBuffer_;
    QImage backgroundFitted_; // BackGround laid on the control's size, rebuilt when stale

    int batchDepth_ = 0;
    bool pendingFull_ = false;
    bool pendingDynamic_ = false;
    int fullRedraws_ = 0;
    int dynamicRedraws_ = 0;
};
