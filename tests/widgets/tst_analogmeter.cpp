/*
 * Tests the TAnalogMeter widget: its defaults, how value, range and zone limits are clamped and
 * kept in order, which zone-crossing signals fire, and what it paints. Each setter is checked
 * against two counters: FullRedrawCount for the ring and layout, and DynamicRedrawCount for the
 * layer a live refresh changes. Pixel checks read points placed from Geometry() on images from
 * grab(), which also delivers a hidden widget's pending resize. Two helpers build meters: one set
 * up as a 0..2000 vacuum gauge, and one already drawn once so its counters start clean. main runs
 * the separate arithmetic tests first, then these, and returns the sum of their failures.
 */
#include <QApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

#include "widgets/analogmeter.h"
#include "widgets/analogmetermath.h"

namespace {

// Compared pixel for pixel with rendered images, so it must be the exact colour given to
// setLowZoneColor.
const QColor kGreen(0, 128, 0);

// The vacuum gauge as the console sets it up: 0..2000 uHg, five labelled ticks, zones at
// 20 % and 80 %.
std::unique_ptr<TAnalogMeter> makeVacuumGauge() {
    auto m = std::make_unique<TAnalogMeter>();
    m->resize(167, 149);
    m->setCaption(QStringLiteral("uHg"));
    m->setCaptionPosition(TAnalogMeter::cpBottom);
    m->setCaptionVertAdj(15);
    m->setTickDigits(0);
    m->setValueDigits(0);
    m->setShowValue(false);
    m->setLowZoneColor(kGreen);
    m->setOKZoneColor(QColor(Qt::yellow));
    m->setHighZoneColor(QColor(Qt::red));
    m->setShowTicksScale(true);
    // Range comes before the zone percentages, which are turned into values of it: 20 % of 0..2000
    // is 400 and 80 % is 1600, the limits the knob-colour rows sit on.
    m->setMin(0);
    m->setMax(2000);
    m->setTickCount(5);
    m->setLowZone(20);
    m->setHighZone(80);
    return m;
}

// Renders off screen without showing the widget; grabbing also delivers the pending resize, which
// is why several tests call it just for that.
QImage shot(TAnalogMeter &m) {
    return m.grab().toImage();
}

// A meter whose pending first resize has been delivered, so that counting redraws from here
// counts only what the test does.
std::unique_ptr<TAnalogMeter> settledMeter() {
    auto m = std::make_unique<TAnalogMeter>();
    m->resize(167, 149);
    // The grab takes the first resize and its redraws, so the counters read after this move only
    // with what the test itself sets.
    shot(*m);
    return m;
}

} // namespace

class TestAnalogMeter : public QObject {
    Q_OBJECT

private slots:
    void initialState();
    void setterRedraws_data();
    void setterRedraws();
    void valueIsClamped();
    void rangeChangeKeepsZonePercentages();
    void rangeEndsNeverCross();
    void zoneLimitsStayOrdered();
    void zonePercentReading();
    void logScaleRaisesMin();
    void angularRange_data();
    void angularRange();
    void minimumSize();
    void captionRules();
    void fontChangeMovesDial();
    void valueEvents_data();
    void valueEvents();
    void crossingBothLimitsWithoutLowListener();
    void zoneEventsDisabled();
    void zoneLimitEvents();
    void knobTakesZoneColour_data();
    void knobTakesZoneColour();
    void hiddenNeedleShowsNoZoneAndNoValue();
    void newValueLeavesRingAlone();
    void valueTextLeavesNoTrace();
    void fewerThanTwoTicksDrawNone();
    void backgroundShowsThroughFace();
};

void TestAnalogMeter::initialState() {
    TAnalogMeter m;
    QCOMPARE(m.size(), QSize(121, 117));
    QCOMPARE(m.Min(), 0.f);
    QCOMPARE(m.Max(), 100.f);
    QCOMPARE(m.Value(), 0.f);
    QCOMPARE(m.PreviousValue(), 0.f);
    QCOMPARE(m.AngularRange(), 270);
    QCOMPARE(m.StartAngle(), 45.f);
    QCOMPARE(m.TickCount(), 11);
    QCOMPARE(m.LowZoneValue(), 10.f);
    QCOMPARE(m.HighZoneValue(), 90.f);
    QCOMPARE(m.LowZone(), 10);
    QCOMPARE(m.HighZone(), 90);
    QCOMPARE(m.LowZoneColor(), QColor(Qt::yellow));
    // The OK zone and face colours come from the widget palette, so the test reads them from it
    // instead of fixing them.
    QCOMPARE(m.OKZoneColor(), m.palette().color(QPalette::Midlight));
    QCOMPARE(m.HighZoneColor(), QColor(Qt::red));
    QCOMPARE(m.TickColor(), QColor(Qt::black));
    QCOMPARE(m.Color(), m.palette().color(QPalette::Button));
    QCOMPARE(m.Caption(), QStringLiteral("mV"));
    QCOMPARE(m.CaptionPosition(), TAnalogMeter::cpTop);
    QCOMPARE(m.CaptionVertAdj(), 0);
    QVERIFY(m.ShowValue());
    QCOMPARE(m.ValuePrecision(), 7);
    QCOMPARE(m.ValueDigits(), 1);
    QVERIFY(m.ShowTicks());
    QVERIFY(!m.ShowTicksScale());
    QCOMPARE(m.TickPrecision(), 7);
    QCOMPARE(m.TickDigits(), 1);
    QVERIFY(!m.TickValAbbr());
    QVERIFY(!m.LogScale());
    QVERIFY(m.ShowZones());
    QVERIFY(m.ShowFrame());
    QCOMPARE(m.KnobSize(), 10);
    QCOMPARE(m.NeedleWidth(), 2);
    QVERIFY(m.BackGround().isNull());
    QVERIFY(!m.ShowBackground());
    QVERIFY(m.EnableZoneEvents());
    // The line height follows the font metrics of the widget font; fontChangeMovesDial checks that
    // it is updated too.
    QCOMPARE(m.LineHeight(), QFontMetrics(m.font()).height());
}

void TestAnalogMeter::setterRedraws_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("full");
    QTest::addColumn<int>("dynamic");

    // full and dynamic are how much each redraw counter should grow after a single setProperty
    // with v.
    auto row = [](const char *name, const char *property, QVariant v, int full, int dynamic) {
        QTest::newRow(name) << QByteArray(property) << v << full << dynamic;
    };
    // What a live refresh changes costs only the dynamic layer.
    row("Value", "Value", 42.f, 0, 1);
    row("TickCount", "TickCount", 5, 0, 1);
    row("TickPrecision", "TickPrecision", 4, 0, 1);
    row("TickDigits", "TickDigits", 0, 0, 1);
    row("Caption", "Caption", QStringLiteral("uHg"), 0, 1);
    row("KnobSize", "KnobSize", 12, 0, 1);
    row("NeedleWidth", "NeedleWidth", 3, 0, 1);
    row("TickColor", "TickColor", QColor(Qt::blue), 0, 1);
    // Whatever the ring or the layout shows needs both layers.
    row("Color", "Color", QColor(Qt::white), 1, 0);
    row("ShowValue", "ShowValue", false, 1, 0);
    row("ValuePrecision", "ValuePrecision", 3, 1, 0);
    row("ValueDigits", "ValueDigits", 2, 1, 0);
    row("LogScale", "LogScale", true, 1, 0);
    row("TickValAbbr", "TickValAbbr", true, 1, 0);
    row("LowZoneColor", "LowZoneColor", QColor(Qt::green), 1, 0);
    row("OKZoneColor", "OKZoneColor", QColor(Qt::green), 1, 0);
    row("HighZoneColor", "HighZoneColor", QColor(Qt::green), 1, 0);
    row("ShowTicks", "ShowTicks", false, 1, 0);
    row("ShowTicksScale", "ShowTicksScale", true, 1, 0);
    row("ShowFrame", "ShowFrame", false, 1, 0);
    row("ShowZones", "ShowZones", false, 1, 0);
    row("LowZoneValue", "LowZoneValue", 20.f, 1, 0);
    row("HighZoneValue", "HighZoneValue", 80.f, 1, 0);
    row("LowZone", "LowZone", 30, 1, 0);
    row("CaptionVertAdj", "CaptionVertAdj", -30, 1, 0);
    row("CaptionPosition", "CaptionPosition", QVariant::fromValue(TAnalogMeter::cpBottom), 1, 0);
    row("ShowBackground", "ShowBackground", true, 1, 0);
    row("AngularRange", "AngularRange", 180, 1, 0);
    // Zone limits and the picture redraw even when unchanged.
    row("same LowZoneValue", "LowZoneValue", 10.f, 1, 0);
    row("same HighZoneValue", "HighZoneValue", 90.f, 1, 0);
    row("same BackGround", "BackGround", QImage(), 1, 0);
    // Everything else does nothing when nothing changes.
    row("same Value", "Value", 0.f, 0, 0);
    // -5 is clamped to Min 0, which is the present value, so nothing is redrawn.
    row("Value clamped to same", "Value", -5.f, 0, 0);
    // An invalid QVariant stands for "the present value"; setterRedraws reads it from the meter
    // before setting.
    row("same Color", "Color", QVariant(), 0, 0);
    // The caption is trimmed to "mV", the default, so nothing changes.
    row("same Caption after trim", "Caption", QStringLiteral("  mV "), 0, 0);
    row("same ShowValue", "ShowValue", true, 0, 0);
    row("same TickCount", "TickCount", 11, 0, 0);
    row("same LowZone", "LowZone", 10, 0, 0);
    // 400 is clamped to 360, which differs from the default 270 and costs one full redraw;
    // setterRedraws then sets 360 again and expects no more.
    row("AngularRange 400 is 360 then same", "AngularRange", 400, 1, 0);
    // A CaptionVertAdj of 40 is refused and the old 0 stays (see captionRules).
    row("CaptionVertAdj out of range", "CaptionVertAdj", 40, 0, 0);
    row("same Min", "Min", 0.f, 0, 0);
}

void TestAnalogMeter::setterRedraws() {
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(int, full);
    QFETCH(int, dynamic);
    auto m = settledMeter();
    if (!value.isValid())
        value = m->property(property.constData()); // "same" colour: the present one
    const int full0 = m->FullRedrawCount();
    const int dynamic0 = m->DynamicRedrawCount();
    // QObject::setProperty returns true only for a property the class declares, so a misspelt name
    // fails here instead of quietly adding a dynamic property.
    QVERIFY(m->setProperty(property.constData(), value));
    QCOMPARE(m->FullRedrawCount() - full0, full);
    QCOMPARE(m->DynamicRedrawCount() - dynamic0, dynamic);
    if (property == "AngularRange" && value.toInt() == 400) {
        QCOMPARE(m->AngularRange(), 360);
        QVERIFY(m->setProperty("AngularRange", 360));
        // Still one more than before the first set: setting 360 again added no full redraw.
        QCOMPARE(m->FullRedrawCount() - full0, 1);
    }
}

// Worked on the vacuum gauge: 2500 is clamped to Max 2000, whose angle is start 45 + range 270 =
// 315.
void TestAnalogMeter::valueIsClamped() {
    auto m = makeVacuumGauge();
    QSignalSpy changed(m.get(), &TAnalogMeter::onChange);
    m->setValue(2500);
    QCOMPARE(m->Value(), 2000.f);
    QCOMPARE(m->ValueToAngle(m->Value()), 315.f);
    QCOMPARE(changed.count(), 1);
    // Clamped again to 2000, the present value, so no second onChange.
    m->setValue(3000); // still the end of the scale: no change
    QCOMPARE(changed.count(), 1);
    m->setValue(-10);
    QCOMPARE(m->Value(), 0.f);
    QCOMPARE(m->PreviousValue(), 2000.f);
    // NaN leaves the value at 0 and emits no onChange, as the count of 2 shows.
    m->setValue(std::nanf(""));
    QCOMPARE(m->Value(), 0.f);
    QCOMPARE(changed.count(), 2);
}

// Zones are kept as percentages of the range: after Max becomes 2000, 20 % and 80 % are 400 and
// 1600, while the value 95 is still inside and stays.
void TestAnalogMeter::rangeChangeKeepsZonePercentages() {
    TAnalogMeter m;
    m.setLowZone(20);
    m.setHighZone(80);
    m.setValue(95);
    m.setMax(2000);
    QCOMPARE(m.LowZoneValue(), 400.f);
    QCOMPARE(m.HighZoneValue(), 1600.f);
    QCOMPARE(m.LowZone(), 20);
    QCOMPARE(m.HighZone(), 80);
    QCOMPARE(m.Value(), 95.f);

    m.setValue(1900);
    // With 0..1000 the high limit becomes 80 % of 1000 = 800.
    m.setMax(1000); // the value is moved inside the new range
    QCOMPARE(m.Value(), 1000.f);
    QCOMPARE(m.HighZoneValue(), 800.f);

    // Range 500..1000: the low limit is 500 + 20 % of 500 = 600 and the high one 500 + 400 = 900.
    m.setMin(500);
    QCOMPARE(m.LowZoneValue(), 600.f);
    QCOMPARE(m.HighZoneValue(), 900.f);
    QCOMPARE(m.Value(), 1000.f);
}

// Min is not let above Max (3000 becomes 2000, and the value follows), nor Max below Min (-5
// leaves 2000).
void TestAnalogMeter::rangeEndsNeverCross() {
    TAnalogMeter m;
    m.setMax(2000);
    m.setMin(3000);
    QCOMPARE(m.Min(), 2000.f);
    QCOMPARE(m.Value(), 2000.f);
    m.setMax(-5);
    QCOMPARE(m.Max(), 2000.f);
    // An empty range does not break the zones or the angles.
    QCOMPARE(m.LowZone(), 0);
    QCOMPARE(m.ValueToAngle(m.Value()), m.StartAngle());
    QVERIFY(!shot(m).isNull());
}

void TestAnalogMeter::zoneLimitsStayOrdered() {
    TAnalogMeter m;
    m.setLowZoneValue(95);
    QCOMPARE(m.LowZoneValue(), 95.f);
    QCOMPARE(m.HighZoneValue(), 95.f);
    m.setHighZoneValue(30);
    QCOMPARE(m.HighZoneValue(), 30.f);
    QCOMPARE(m.LowZoneValue(), 30.f);
    m.setLowZoneValue(-50);
    QCOMPARE(m.LowZoneValue(), 0.f);
    m.setHighZoneValue(150);
    QCOMPARE(m.HighZoneValue(), 100.f);
    // No low zone at 0 %, no high zone at 100 %: the ends of the scale are OK.
    m.setLowZone(0);
    m.setHighZone(100);
    QCOMPARE(m.ZoneColorOf(m.Min()), m.OKZoneColor());
    QCOMPARE(m.ZoneColorOf(m.Max()), m.OKZoneColor());
    m.setLowZone(150); // taken as 100
    QCOMPARE(m.LowZoneValue(), 100.f);
}

// Percent readings are rounded: 1 of 0..3 is 33.3 % and reads 33, 2 is 66.7 % and reads 67; an
// empty range reads 0.
void TestAnalogMeter::zonePercentReading() {
    TAnalogMeter m;
    m.setMax(3);
    m.setLowZoneValue(1);
    QCOMPARE(m.LowZone(), 33);
    m.setHighZoneValue(2);
    QCOMPARE(m.HighZone(), 67);
    m.setMax(0);
    QCOMPARE(m.LowZone(), 0);
    QCOMPARE(m.HighZone(), 0);
}

// A log scale needs a positive Min: it is raised to 1 and the value with it, and -5 is refused
// afterwards.
void TestAnalogMeter::logScaleRaisesMin() {
    TAnalogMeter m;
    m.setMax(1000);
    m.setLogScale(true);
    QCOMPARE(m.Min(), 1.f);
    QCOMPARE(m.Value(), 1.f);
    m.setMin(-5);
    QCOMPARE(m.Min(), 1.f);
    m.setMin(10);
    // Max may not go below Min 10, so 0 leaves Max at 10.
    m.setMax(0);
    QCOMPARE(m.Max(), 10.f);
}

// The range is clamped to 10..360 and centred at the bottom: start = (360 - range) / 2, so 270
// gives 45, 180 gives 90, 360 gives 0 and 10 gives 175.
void TestAnalogMeter::angularRange_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("expectedRange");
    QTest::addColumn<float>("start");
    QTest::newRow("270") << 270 << 270 << 45.f;
    QTest::newRow("180") << 180 << 180 << 90.f;
    QTest::newRow("400 is 360") << 400 << 360 << 0.f;
    QTest::newRow("5 is 10") << 5 << 10 << 175.f;
}

void TestAnalogMeter::angularRange() {
    QFETCH(int, range);
    QFETCH(int, expectedRange);
    QFETCH(float, start);
    TAnalogMeter m;
    m.resize(220, 140);
    shot(m);
    m.setAngularRange(range);
    QCOMPARE(m.AngularRange(), expectedRange);
    QCOMPARE(m.StartAngle(), start);
    const meter::Geometry &g = m.Geometry();
    // From a start of 90 on the dial is at most a half circle, and its centre sits at the bottom
    // of the height left after both margins and the value line (LineHeight + 2).
    if (start >= 90) {
        const int available = m.height() - 2 * g.Margin - (m.LineHeight() + 2);
        QCOMPARE(g.CenterY, g.Margin + available);
    }
    // The margin is (width + height) / 40: (220 + 140) / 40 = 9.
    QCOMPARE(g.Margin, (220 + 140) / 40);
}

// 40 x 30 is enlarged to the minimum 52 x 37; onResize fires once, only after grab delivers the
// resize, and CenterX is half of 52.
void TestAnalogMeter::minimumSize() {
    TAnalogMeter m;
    QSignalSpy resized(&m, &TAnalogMeter::onResize);
    m.resize(40, 30);
    QCOMPARE(m.size(), QSize(52, 37));
    shot(m); // delivers the pending resize of a hidden widget
    QCOMPARE(resized.count(), 1);
    QCOMPARE(m.Geometry().CenterX, 26);
}

// The caption is trimmed of spaces and tabs; a vertical adjustment of 40 or 31 is refused and the
// previous value stays, while -30 is taken.
void TestAnalogMeter::captionRules() {
    TAnalogMeter m;
    m.setCaption(QStringLiteral("  uHg \t"));
    QCOMPARE(m.Caption(), QStringLiteral("uHg"));
    m.setCaptionVertAdj(40);
    QCOMPARE(m.CaptionVertAdj(), 0);
    m.setCaptionVertAdj(-30);
    QCOMPARE(m.CaptionVertAdj(), -30);
    m.setCaptionVertAdj(31);
    QCOMPARE(m.CaptionVertAdj(), -30);
}

void TestAnalogMeter::fontChangeMovesDial() {
    auto m = settledMeter();
    const int centerY = m->Geometry().CenterY;
    QFont big = m->font();
    big.setPixelSize(30);
    m->setFont(big);
    QCOMPARE(m->LineHeight(), QFontMetrics(big).height());
    // More room for the value line below means a smaller dial, right away.
    QVERIFY(m->Geometry().CenterY < centerY);
    // The geometry is recomputed at once from the new line height, the same as computeGeometry for
    // 167 x 149 with start angle 45.
    QCOMPARE(m->Geometry(), meter::computeGeometry(167, 149, m->LineHeight(), 45));
}

void TestAnalogMeter::valueEvents_data() {
    // Zones: low below 10, high from 90.
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("to");
    QTest::addColumn<int>("fallBelowLow");
    QTest::addColumn<int>("riseAboveHigh");
    QTest::addColumn<int>("fallBelowHigh");
    QTest::addColumn<int>("riseAboveLow");
    // Landing on the low limit 10 counts as leaving low, landing on the high limit 90 as entering
    // high; a jump across both limits reports only the zone reached.
    QTest::newRow("into low") << 50.f << 5.f << 1 << 0 << 0 << 0;
    QTest::newRow("out of low") << 5.f << 50.f << 0 << 0 << 0 << 1;
    QTest::newRow("onto the low limit") << 5.f << 10.f << 0 << 0 << 0 << 1;
    QTest::newRow("into high") << 50.f << 95.f << 0 << 1 << 0 << 0;
    QTest::newRow("onto the high limit") << 50.f << 90.f << 0 << 1 << 0 << 0;
    QTest::newRow("out of high") << 95.f << 50.f << 0 << 0 << 1 << 0;
    QTest::newRow("high to low: reported as low") << 95.f << 5.f << 1 << 0 << 0 << 0;
    QTest::newRow("low to high: reported as high") << 5.f << 95.f << 0 << 1 << 0 << 0;
    QTest::newRow("inside OK") << 40.f << 60.f << 0 << 0 << 0 << 0;
    QTest::newRow("inside low") << 2.f << 8.f << 0 << 0 << 0 << 0;
}

void TestAnalogMeter::valueEvents() {
    QFETCH(float, from);
    QFETCH(float, to);
    TAnalogMeter m;
    m.setValue(from);
    QSignalSpy fbl(&m, &TAnalogMeter::onFallBelowLow);
    QSignalSpy rah(&m, &TAnalogMeter::onRiseAboveHigh);
    QSignalSpy fbh(&m, &TAnalogMeter::onFallBelowHigh);
    QSignalSpy ral(&m, &TAnalogMeter::onRiseAboveLow);
    m.setValue(to);
    QTEST(int(fbl.count()), "fallBelowLow");
    QTEST(int(rah.count()), "riseAboveHigh");
    QTEST(int(fbh.count()), "fallBelowHigh");
    QTEST(int(ral.count()), "riseAboveLow");
}

// The "high to low" row gets only onFallBelowLow; here onFallBelowLow has no receiver, and
// onFallBelowHigh gets the report once.
void TestAnalogMeter::crossingBothLimitsWithoutLowListener() {
    // Only someone listening for the low crossing takes the report from the high one.
    TAnalogMeter m;
    m.setValue(95);
    QSignalSpy fbh(&m, &TAnalogMeter::onFallBelowHigh);
    m.setValue(5);
    QCOMPARE(fbh.count(), 1);
}

// Neither value changes nor a limit moved over the value emit zone signals, but onChange still
// fires for both value changes and not for the limit.
void TestAnalogMeter::zoneEventsDisabled() {
    TAnalogMeter m;
    m.setEnableZoneEvents(false);
    QSignalSpy fbl(&m, &TAnalogMeter::onFallBelowLow);
    QSignalSpy rah(&m, &TAnalogMeter::onRiseAboveHigh);
    QSignalSpy changed(&m, &TAnalogMeter::onChange);
    m.setValue(95);
    m.setValue(5);
    m.setLowZoneValue(50);
    QCOMPARE(fbl.count() + rah.count(), 0);
    QCOMPARE(changed.count(), 2);
}

// Moving a limit over the present value reports a crossing as a value change would; moving it
// further on the same side reports nothing new.
void TestAnalogMeter::zoneLimitEvents() {
    TAnalogMeter m;
    m.setValue(50);
    QSignalSpy fbl(&m, &TAnalogMeter::onFallBelowLow);
    QSignalSpy ral(&m, &TAnalogMeter::onRiseAboveLow);
    QSignalSpy fbh(&m, &TAnalogMeter::onFallBelowHigh);
    QSignalSpy rah(&m, &TAnalogMeter::onRiseAboveHigh);

    m.setLowZoneValue(60); // the limit passes over the value
    QCOMPARE(fbl.count(), 1);
    m.setLowZoneValue(70); // already below
    QCOMPARE(fbl.count(), 1);
    m.setLowZoneValue(40);
    QCOMPARE(ral.count(), 1);

    // High 45 is now below the value 50, so the value counts as high; at 70 it falls below high
    // again.
    m.setHighZoneValue(45);
    QCOMPARE(rah.count(), 1);
    m.setHighZoneValue(70);
    QCOMPARE(fbh.count(), 1);
    // Four signals in all: no move emitted any signal besides the one checked after it.
    QCOMPARE(fbl.count() + ral.count() + fbh.count() + rah.count(), 4);
}

void TestAnalogMeter::knobTakesZoneColour_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("300 low") << 300.f << kGreen;
    // A value exactly on the low limit still takes the low colour, unlike the low-limit row of
    // valueEvents for signals.
    QTest::newRow("400 on the low limit") << 400.f << kGreen;
    QTest::newRow("1000 OK") << 1000.f << QColor(Qt::yellow);
    QTest::newRow("1600 on the high limit") << 1600.f << QColor(Qt::red);
    QTest::newRow("1700 high") << 1700.f << QColor(Qt::red);
}

void TestAnalogMeter::knobTakesZoneColour() {
    QFETCH(float, value);
    QFETCH(QColor, colour);
    auto m = makeVacuumGauge();
    m->setValue(value);
    const QImage img = shot(*m);
    const meter::Geometry &g = m->Geometry();
    // The knob at the dial centre is filled with the zone colour of the value, which must agree
    // with ZoneColorOf.
    QCOMPARE(img.pixelColor(g.CenterX, g.CenterY), colour);
    QCOMPARE(m->ZoneColorOf(value), colour);
}

// With no present value the gauge shows none: no needle, a knob of no zone, no value text;
// the needle comes back where the value is.
void TestAnalogMeter::hiddenNeedleShowsNoZoneAndNoValue() {
    auto m = makeVacuumGauge();
    // The value text alone takes this colour (no caption), drawn without smoothing.
    const QColor valueInk(0, 0, 255);
    m->setCaption(QString());
    m->setFontColor(valueInk);
    m->setShowValue(true);
    m->setValue(1000);
    const meter::Geometry &g = m->Geometry();
    // A point eighths/8 of the inner radii out from the centre, along the angle the value 1000
    // maps to.
    const auto onNeedle = [&](int eighths) {
        return QPoint(g.CenterX, g.CenterY) +
               meter::pointOffset(g.InnerRadii.width() * eighths / 8,
                                  g.InnerRadii.height() * eighths / 8, m->ValueToAngle(1000));
    };
    const auto valueTextShown = [&](const QImage &image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == valueInk)
                    return true;
        return false;
    };
    const QImage shown = shot(*m);
    // At 3/8, 4/8 and 5/8 along its length the needle is drawn in TickColor.
    for (int eighths : {3, 4, 5})
        QCOMPARE(shown.pixelColor(onNeedle(eighths)), m->TickColor());
    QCOMPARE(shown.pixelColor(g.CenterX, g.CenterY), QColor(Qt::yellow));
    QVERIFY(valueTextShown(shown));

    const int full = m->FullRedrawCount();
    m->setNeedleVisible(false);
    // Hiding the needle only touches the dynamic layer, so the full-redraw count stays.
    QCOMPARE(m->FullRedrawCount(), full); // the ring stays as drawn
    const QImage hidden = shot(*m);
    for (int eighths : {3, 4, 5})
        QCOMPARE(hidden.pixelColor(onNeedle(eighths)), m->Color());
    const QColor knob = hidden.pixelColor(g.CenterX, g.CenterY);
    for (const QColor &zone : {kGreen, QColor(Qt::yellow), QColor(Qt::red)})
        QVERIFY(knob != zone);
    QVERIFY(!valueTextShown(hidden));

    m->setNeedleVisible(true);
    const QImage back = shot(*m);
    QCOMPARE(back.pixelColor(onNeedle(4)), m->TickColor());
    QCOMPARE(back.pixelColor(g.CenterX, g.CenterY), QColor(Qt::yellow));
    QVERIFY(valueTextShown(back));
}

void TestAnalogMeter::newValueLeavesRingAlone() {
    auto m = makeVacuumGauge();
    shot(*m);
    const meter::Geometry &g = m->Geometry();
    // A point in the middle of the ring, in the high sector.
    const QSize ring = (g.OuterRadii + g.InnerRadii) / 2;
    const QPoint inHigh =
        QPoint(g.CenterX, g.CenterY) + meter::pointOffset(ring.width(), ring.height(), 290);
    QCOMPARE(shot(*m).pixelColor(inHigh), QColor(Qt::red));

    const int full = m->FullRedrawCount();
    m->setValue(1800);
    QCOMPARE(m->FullRedrawCount(), full);
    QCOMPARE(shot(*m).pixelColor(inHigh), QColor(Qt::red));
    // Moving the high zone is a full redraw, and the ring follows.
    m->setHighZone(99);
    QCOMPARE(m->FullRedrawCount(), full + 1);
    QCOMPARE(shot(*m).pixelColor(inHigh), QColor(Qt::yellow));
}

void TestAnalogMeter::valueTextLeavesNoTrace() {
    // Without zones nothing else accumulates from one redraw to the next: a meter that
    // showed a long value and then a short one must look like one that only showed the short.
    auto shown = [](std::initializer_list<float> values) {
        TAnalogMeter m;
        m.resize(167, 149);
        m.setShowZones(false);
        // Max 20000 keeps 18888.8 from being clamped, so the long text is really drawn.
        m.setMax(20000);
        for (float v : values)
            m.setValue(v);
        return shot(m);
    };
    const QImage direct = shown({7});
    const QImage after = shown({18888.8f, 1234.5f, 7});
    QCOMPARE(after, direct);
    // Proves the comparison above can fail: another value text gives another image.
    QVERIFY(shown({1234.5f}) != direct);
}

void TestAnalogMeter::fewerThanTwoTicksDrawNone() {
    auto image = [](int ticks) {
        TAnalogMeter m;
        m.resize(167, 149);
        m.setShowTicksScale(true);
        m.setTickCount(ticks);
        return shot(m);
    };
    // With 0 or 1 ticks no tick is drawn; 2 is the least that draws any.
    const QImage none = image(0);
    QCOMPARE(image(1), none);
    QVERIFY(image(2) != none);
    TAnalogMeter m;
    m.setTickCount(250);
    // TickCount is capped at 100.
    QCOMPARE(m.TickCount(), 100);
}

void TestAnalogMeter::backgroundShowsThroughFace() {
    const QColor picture(10, 20, 200);
    QImage bg(167, 149, QImage::Format_RGB32);
    bg.fill(picture);
    auto m = makeVacuumGauge();
    // With the frame off the picture reaches the widget corner at (1, 1).
    m->setShowFrame(false);
    m->setBackGround(bg);
    m->setShowBackground(true);
    m->setValue(1700);
    const QImage img = shot(*m);
    const meter::Geometry &g = m->Geometry();
    // Around the dial, and on the face between the centre and the caption.
    QCOMPARE(img.pixelColor(1, 1), picture);
    QCOMPARE(img.pixelColor(g.CenterX - 20, g.CenterY + 15), picture);
    // The ring and the knob cover it.
    QCOMPARE(img.pixelColor(g.CenterX, g.CenterY), QColor(Qt::red));
    const int ring = (g.OuterRadii.height() + g.InnerRadii.height()) / 2;
    QCOMPARE(img.pixelColor(g.CenterX, g.CenterY - ring), QColor(Qt::yellow));

    // A new value moves the needle over the picture without leaving the old one behind.
    const QPoint onOldNeedle = QPoint(g.CenterX, g.CenterY) +
                               meter::pointOffset(g.InnerRadii.width() / 2,
                                                  g.InnerRadii.height() / 2, m->ValueToAngle(1700));
    // Counts the 3 × 3 pixels around the old needle's halfway point that no longer show the
    // picture.
    auto around = [&](const QImage &image) {
        int covered = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                covered += image.pixelColor(onOldNeedle + QPoint(dx, dy)) != picture;
        return covered;
    };
    QVERIFY(around(img) > 0);
    m->setValue(300);
    QCOMPARE(around(shot(*m)), 0);

    m->setShowBackground(false);
    // Without the background the corner shows the face colour.
    QCOMPARE(shot(*m).pixelColor(1, 1), m->Color());
}

// Defined in tst_analogmeter/arithmetic.cpp.
int runArithmeticTests(int argc, char **argv);

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // C locale so numbers in tick and value text are formatted the same on every system, which the
    // image comparisons depend on.
    QLocale::setDefault(QLocale::c());
    // The arithmetic tests get the same arguments; failures of both runs are added, so the exit
    // status is non-zero when any test failed.
    int failures = runArithmeticTests(argc, argv);
    TestAnalogMeter widgetTests;
    failures += QTest::qExec(&widgetTests, argc, argv);
    return failures;
}

#include "tst_analogmeter.moc"
