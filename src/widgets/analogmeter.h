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

    float Min() const { return m_scale.Min; }
    float Max() const { return m_scale.Max; }
    float Value() const { return m_value; }
    float PreviousValue() const { return m_previousValue; }
    int AngularRange() const { return m_scale.AngularRange; }
    float StartAngle() const { return m_scale.StartAngle(); }
    int TickCount() const { return m_tickCount; }
    float LowZoneValue() const { return m_lowZoneValue; }
    float HighZoneValue() const { return m_highZoneValue; }
    int LowZone() const;
    int HighZone() const;
    QColor LowZoneColor() const { return m_lowZoneColor; }
    QColor OKZoneColor() const { return m_okZoneColor; }
    QColor HighZoneColor() const { return m_highZoneColor; }
    QColor TickColor() const { return m_tickColor; }
    QColor Color() const { return m_color; }
    QColor FontColor() const;
    QString Caption() const { return m_caption; }
    TCaptionPos CaptionPosition() const { return m_captionPosition; }
    int CaptionVertAdj() const { return m_captionVertAdj; }
    bool ShowValue() const { return m_showValue; }
    int ValuePrecision() const { return m_valuePrecision; }
    int ValueDigits() const { return m_valueDigits; }
    bool ShowTicks() const { return m_showTicks; }
    bool ShowTicksScale() const { return m_showTicksScale; }
    int TickPrecision() const { return m_tickPrecision; }
    int TickDigits() const { return m_tickDigits; }
    bool TickValAbbr() const { return m_tickValAbbr; }
    bool LogScale() const { return m_scale.LogScale; }
    bool ShowZones() const { return m_showZones; }
    bool ShowFrame() const { return m_showFrame; }
    int KnobSize() const { return m_knobSize; }
    int NeedleWidth() const { return m_needleWidth; }
    QImage BackGround() const { return m_background; }
    bool ShowBackground() const { return m_showBackground; }
    bool EnableZoneEvents() const { return m_enableZoneEvents; }

    // Height of a text line in the current font; reserved below the dial for the value.
    int LineHeight() const { return m_lineHeight; }
    const meter::Geometry &Geometry() const { return m_geometry; }
    const meter::Scale &Scale() const { return m_scale; }
    float ValueToAngle(float v) const { return meter::ValueToAngle(m_scale, v); }

    // The colour the knob takes for a value: the zone it lies in.
    QColor ZoneColorOf(float v) const;

    // Texts as drawn, in the current locale's decimal separator.
    QString ValueText(float v) const;
    QString TickText(float v) const;

    // Redraws both layers (static and dynamic) and shows the result.
    void Redraw();

    // How often each layer has been redrawn since construction: lets callers and tests see
    // that a value change costs only the dynamic layer.
    int FullRedrawCount() const { return m_fullRedraws; }
    int DynamicRedrawCount() const { return m_dynamicRedraws; }

    QSize sizeHint() const override { return {121, 117}; }
    QSize minimumSizeHint() const override { return {MinimumWidth, MinimumHeight}; }

public slots:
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
    void setBackGround(const QImage &picture);
    void setShowBackground(bool on);
    void setEnableZoneEvents(bool on);

signals:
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
    void applyLowZoneValue(float v);
    void applyHighZoneValue(float v);
    bool fire(void (TAnalogMeter::*signal)());

    meter::Scale m_scale;
    float m_value = 0;
    float m_previousValue = 0;
    float m_lowZoneValue = 10;
    float m_highZoneValue = 90;
    int m_tickCount = 11;
    QColor m_lowZoneColor;
    QColor m_okZoneColor;
    QColor m_highZoneColor;
    QColor m_tickColor;
    QColor m_color;
    QString m_caption;
    TCaptionPos m_captionPosition = cpTop;
    int m_captionVertAdj = 0;
    bool m_showValue = true;
    int m_valuePrecision = 7;
    int m_valueDigits = 1;
    bool m_showTicks = true;
    bool m_showTicksScale = false;
    int m_tickPrecision = 7;
    int m_tickDigits = 1;
    bool m_tickValAbbr = false;
    bool m_showZones = true;
    bool m_showFrame = true;
    int m_knobSize = 10;
    int m_needleWidth = 2;
    QImage m_background;
    bool m_showBackground = false;
    bool m_enableZoneEvents = true;

    QSize m_resizedTo; // size of the last resize event acted upon
    int m_lineHeight = 8;
    meter::Geometry m_geometry;

    QImage m_faceBuffer;
    QImage m_maskBuffer;
    QImage m_compositeBuffer;
    QImage m_backgroundFitted; // BackGround laid on the control's size, rebuilt when stale

    int m_batchDepth = 0;
    bool m_pendingFull = false;
    bool m_pendingDynamic = false;
    int m_fullRedraws = 0;
    int m_dynamicRedraws = 0;
};
