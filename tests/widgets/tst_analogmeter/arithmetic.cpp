// The gauge's arithmetic as numbers: rounding, ellipse points, fitting the dial, mapping
// values to angles, placing labels and formatting texts.

#include <QLineF>
#include <QPainterPath>
#include <QTest>

#include <cmath>

#include "widgets/analogmeter.h"
#include "widgets/analogmetermath.h"

// Data-driven Qt Test cases for the free functions in meter, plus one check on TAnalogMeter. Each
// name_data slot adds columns and rows, and QTest runs the matching slot once per row, where
// QFETCH reads that row's values by column name and type.
class TestMeterArithmetic : public QObject {
    Q_OBJECT

private slots:
    void roundHalfEven_data();
    void roundHalfEven();
    void pointOffset_data();
    void pointOffset();
    void ellipseRadius();
    void qtArcMeetsDirections();
    void fitVerticalRadius_data();
    void fitVerticalRadius();
    void computeGeometry_data();
    void computeGeometry();
    void valueToAngle_data();
    void valueToAngle();
    void tickLabelTopLeft_data();
    void tickLabelTopLeft();
    void formatNumber_data();
    void formatNumber();
    void logTickLabels();
};

// Exact halves go to the even neighbour on both sides of zero (0.5 to 0, -2.5 to -2, -3.5 to -4).
// Values off the half round to the nearest integer, so -2.51 goes to -3.
void TestMeterArithmetic::roundHalfEven_data() {
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("expected");
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("-3.5") << -3.5 << -4;
    QTest::newRow("2.49") << 2.49 << 2;
    QTest::newRow("-2.51") << -2.51 << -3;
}

void TestMeterArithmetic::roundHalfEven() {
    QFETCH(double, v);
    QFETCH(int, expected);
    QCOMPARE(meter::roundHalfEven(v), expected);
}

void TestMeterArithmetic::pointOffset_data() {
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("theta");
    QTest::addColumn<QPoint>("expected");
    // Straight down is +y, growing clockwise on screen: down, left, up, right.
    QTest::newRow("ellipse 0") << 10.0 << 5.0 << 0.0 << QPoint(0, 5);
    QTest::newRow("ellipse 90") << 10.0 << 5.0 << 90.0 << QPoint(-10, 0);
    QTest::newRow("ellipse 180") << 10.0 << 5.0 << 180.0 << QPoint(0, -5);
    QTest::newRow("ellipse 270") << 10.0 << 5.0 << 270.0 << QPoint(10, 0);
    // The point is where the ray at theta meets the ellipse, not the parametric point. At 45
    // degrees the radius is 10·5/sqrt(62.5) ≈ 6.32, giving (-4.47, 4.47), which rounds to (-4, 4).
    QTest::newRow("ellipse 45") << 10.0 << 5.0 << 45.0 << QPoint(-4, 4);
    QTest::newRow("ellipse -90 is 270") << 10.0 << 5.0 << -90.0 << QPoint(10, 0);
    // x = -2.5 and -3.5: ties go to the even neighbour.
    QTest::newRow("tie to even -2") << 5.0 << 5.0 << 30.0 << QPoint(-2, 4);
    QTest::newRow("tie to even -4") << 7.0 << 7.0 << 30.0 << QPoint(-4, 6);
    // At 210 the signs flip: x = 5·sin 30 = 2.5 rounds to 2, and y ≈ -4.33 rounds to -4.
    QTest::newRow("tie at 210") << 5.0 << 5.0 << 210.0 << QPoint(2, -4);
    // A zero or a negative half-axis yields the origin rather than a point on the ellipse.
    QTest::newRow("no width") << 0.0 << 5.0 << 45.0 << QPoint(0, 0);
    QTest::newRow("negative height") << 10.0 << -1.0 << 45.0 << QPoint(0, 0);
}

void TestMeterArithmetic::pointOffset() {
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, theta);
    QFETCH(QPoint, expected);
    QCOMPARE(meter::pointOffset(a, b, theta), expected);
}

void TestMeterArithmetic::ellipseRadius() {
    // Theta 0 measures along the height, so it returns b, and 90 returns a. At 45 the radius is
    // a·b over the root of the mean of a² and b². A zero half-axis gives 0.
    QCOMPARE(meter::ellipseRadius(10, 5, 0), 5.0);
    QCOMPARE(meter::ellipseRadius(10, 5, 90), 10.0);
    QVERIFY(std::fabs(meter::ellipseRadius(10, 5, 45) - 50.0 / std::sqrt(62.5)) < 1e-9);
    QCOMPARE(meter::ellipseRadius(0, 5, 45), 0.0);
    QCOMPARE(meter::ellipseRadius(10, 0, 45), 0.0);
}

void TestMeterArithmetic::qtArcMeetsDirections() {
    // The zone ring is drawn with Qt's arcs: their ends must be the points the ticks use
    // (within the error of Qt's Bezier ellipse, a few thousandths of a pixel here).
    const QSizeF r(80, 50);
    // The rectangle is centred on the origin, so Qt's arc points and pointOffsetF are compared in
    // one frame.
    const QRectF rect(-r.width(), -r.height(), 2 * r.width(), 2 * r.height());
    for (double a0 : {45.0, 90.0, 100.0, 200.0}) {
        for (double a1 : {a0 + 10, a0 + 135, 315.0, 360.0}) {
            if (a1 <= a0)
                continue;
            QPainterPath path;
            // qtArcAngle turns a dial direction into the angle Qt's arc functions take for this
            // ellipse. arcMoveTo only moves the pen there, so the start point can be read before
            // the arc is drawn.
            path.arcMoveTo(rect, meter::qtArcAngle(r.width(), r.height(), a0));
            const QPointF start = path.currentPosition();
            path.arcTo(rect, meter::qtArcAngle(r.width(), r.height(), a0),
                       meter::qtArcSpan(r.width(), r.height(), a0, a1));
            const QPointF end = path.currentPosition();
            const QString where = QStringLiteral("%1..%2").arg(a0).arg(a1);
            QVERIFY2(QLineF(start, meter::pointOffsetF(r.width(), r.height(), a0)).length() < 0.05,
                     qPrintable(where));
            QVERIFY2(QLineF(end, meter::pointOffsetF(r.width(), r.height(), a1)).length() < 0.05,
                     qPrintable(where));
            // Clockwise on screen, and as long as the directions say (within a quarter turn).
            const double span = meter::qtArcSpan(r.width(), r.height(), a0, a1);
            // Qt counts positive spans anticlockwise, so a clockwise arc on screen must have a
            // negative span. Its size need not equal a1 - a0 exactly, so a quarter turn of
            // difference is allowed.
            QVERIFY2(span < 0 && std::fabs(span + (a1 - a0)) < 90, qPrintable(where));
        }
    }
}

void TestMeterArithmetic::fitVerticalRadius_data() {
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("w");
    QTest::addColumn<float>("s");
    QTest::addColumn<int>("expected");
    // One pixel of height moves the radius by one here (118 gives 67, 117 gives 66), so the fit
    // follows the height in whole pixels.
    QTest::newRow("console 118") << 118 << 153 << 45.0f << 67;
    QTest::newRow("console 117") << 117 << 153 << 45.0f << 66;
    QTest::newRow("tall narrow") << 150 << 100 << 45.0f << 104;
    QTest::newRow("start 30") << 200 << 300 << 30.0f << 103;
    QTest::newRow("start 10") << 60 << 40 << 10.0f << 30;
    QTest::newRow("small") << 16 << 38 << 45.0f << 8;
    // A full circle reaches twice its radius down: just under half the height.
    QTest::newRow("360 even") << 100 << 200 << 0.0f << 49;
    QTest::newRow("360 odd") << 101 << 200 << 0.0f << 50;
    // From 90 degrees on, the dial ends at or above its centre: the whole height.
    QTest::newRow("start 90") << 100 << 200 << 90.0f << 100;
    QTest::newRow("start 120") << 100 << 200 << 120.0f << 100;
}

void TestMeterArithmetic::fitVerticalRadius() {
    QFETCH(int, h);
    QFETCH(int, w);
    QFETCH(float, s);
    QFETCH(int, expected);
    QCOMPARE(meter::fitVerticalRadius(h, w, s), expected);
}

void TestMeterArithmetic::computeGeometry_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<float>("start");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QPoint>("center");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QSize>("inner");
    // In every row the outer width equals CenterX minus Margin (83 - 7 = 76), and CenterY equals
    // Margin plus the outer height (7 + 66 = 73). The inner radii are the outer ones shrunk by one
    // amount on both axes, 12 here.
    QTest::newRow("console") << QSize(167, 149) << 16 << 45.0f << 7 << QPoint(83, 73)
                             << QSize(76, 66) << QSize(64, 54);
    QTest::newRow("initial size") << QSize(121, 117) << 15 << 45.0f << 5 << QPoint(60, 57)
                                  << QSize(55, 52) << QSize(46, 43);
    // Half a dial: the centre sits at the bottom of the available height (m + 104).
    QTest::newRow("180") << QSize(220, 140) << 16 << 90.0f << 9 << QPoint(110, 113)
                         << QSize(101, 104) << QSize(87, 90);
    // With a full circle the centre still sits at margin plus outer height (10 + 81 = 91), and the
    // inner radii are 16 smaller on each axis.
    QTest::newRow("360") << QSize(200, 200) << 15 << 0.0f << 10 << QPoint(100, 91) << QSize(90, 81)
                         << QSize(74, 65);
}

void TestMeterArithmetic::computeGeometry() {
    QFETCH(QSize, size);
    QFETCH(int, lineHeight);
    QFETCH(float, start);
    QFETCH(int, margin);
    QFETCH(QPoint, center);
    QFETCH(QSize, outer);
    QFETCH(QSize, inner);
    // Only width, height, line height and start angle go in; margin, centre and both radius pairs
    // all come out of computeGeometry.
    const meter::Geometry g =
        meter::computeGeometry(size.width(), size.height(), lineHeight, start);
    QCOMPARE(g.Margin, margin);
    QCOMPARE(QPoint(g.CenterX, g.CenterY), center);
    QCOMPARE(g.OuterRadii, outer);
    QCOMPARE(g.InnerRadii, inner);
}

void TestMeterArithmetic::valueToAngle_data() {
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<int>("range");
    QTest::addColumn<bool>("log");
    QTest::addColumn<float>("v");
    QTest::addColumn<float>("expected");
    // With range 270 the scale starts at (360 - 270)/2 = 45 and ends at 315, so its middle lands
    // on 180, straight up. Range 180 starts at 90, putting 0 of -50..50 at 90 + 90 = 180.
    QTest::newRow("min at start") << 0.f << 100.f << 270 << false << 0.f << 45.f;
    QTest::newRow("middle at top") << 0.f << 100.f << 270 << false << 50.f << 180.f;
    QTest::newRow("max at end") << 0.f << 100.f << 270 << false << 100.f << 315.f;
    QTest::newRow("offset range") << -50.f << 50.f << 180 << false << 0.f << 180.f;
    // On a log scale 1..1000 spans three decades, so 10 is a third of the way along: 45 + 270/3 =
    // 135.
    QTest::newRow("log decade 1") << 1.f << 1000.f << 270 << true << 10.f << 135.f;
    QTest::newRow("log decade 2") << 1.f << 1000.f << 270 << true << 100.f << 225.f;
    QTest::newRow("log max") << 1.f << 1000.f << 270 << true << 1000.f << 315.f;
    // When min equals max, both the linear and the log mapping return the start angle, 45.
    QTest::newRow("empty range") << 5.f << 5.f << 270 << false << 5.f << 45.f;
    QTest::newRow("empty log range") << 5.f << 5.f << 270 << true << 5.f << 45.f;
}

void TestMeterArithmetic::valueToAngle() {
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(int, range);
    QFETCH(bool, log);
    QFETCH(float, v);
    QFETCH(float, expected);
    const meter::Scale scale{min, max, range, log};
    const float angle = meter::valueToAngle(scale, v);
    QVERIFY2(std::fabs(angle - expected) < 1e-3f, qPrintable(QString::number(angle)));
}

void TestMeterArithmetic::tickLabelTopLeft_data() {
    // Anchor (100, 100), label 30 x 12: the label always sits on the dial's side of the tick.
    QTest::addColumn<float>("e");
    QTest::addColumn<QPoint>("expected");
    // The vertical offset slides from -12 at 45 to 0 at 135 in proportion to the angle. At 100 it
    // is -12 + 12·55/90 ≈ -4.67, cut toward zero to -4, hence y = 96.
    QTest::newRow("below 45: left and above") << 30.f << QPoint(70, 88);
    QTest::newRow("45: right and above") << 45.f << QPoint(100, 88);
    QTest::newRow("90: right, half up") << 90.f << QPoint(100, 94);
    QTest::newRow("100: truncated") << 100.f << QPoint(100, 96);
    QTest::newRow("135: right, below") << 135.f << QPoint(100, 100);
    // Horizontally the label moves from 0 at 135, through -15 (centred) at 180, to -30 at 225. At
    // 330 it sits 5 less to the left than at 315.
    QTest::newRow("180: centred below") << 180.f << QPoint(85, 100);
    QTest::newRow("225: left, below") << 225.f << QPoint(70, 100);
    QTest::newRow("270: left, half up") << 270.f << QPoint(70, 94);
    QTest::newRow("315: left and above") << 315.f << QPoint(70, 88);
    QTest::newRow("330: less to the left") << 330.f << QPoint(75, 88);
}

void TestMeterArithmetic::tickLabelTopLeft() {
    QFETCH(float, e);
    QFETCH(QPoint, expected);
    QCOMPARE(meter::tickLabelTopLeft(QPoint(100, 100), QSize(30, 12), e), expected);
}

void TestMeterArithmetic::formatNumber_data() {
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("abbreviate");
    QTest::addColumn<QString>("expected");
    // A comma as separator shows where the platform's separator is used.
    QTest::newRow("fixed") << 1234.5 << 7 << 1 << false << "1234,5";
    QTest::newRow("no decimals") << 1700.0 << 7 << 0 << false << "1700";
    // 2.25 is exact in binary, so "2,3" shows that true halves round up here, unlike
    // roundHalfEven.
    QTest::newRow("rounds half up") << 2.25 << 7 << 1 << false << "2,3";
    QTest::newRow("seven digits stay fixed") << 1234567.0 << 7 << 0 << false << "1234567";
    // Precision 7 is the most integer digits kept in fixed form. Beyond it the text becomes a
    // mantissa with six decimals and a two-digit exponent.
    QTest::newRow("eight digits go scientific") << 12345678.0 << 7 << 0 << false << "1,234568E+07";
    // The switch is decided after rounding: 9999999.96 to one decimal becomes 10000000.0, eight
    // digits, so it goes scientific.
    QTest::newRow("rounding adds a digit") << 9999999.96 << 7 << 1 << false << "1,000000E+07";
    // -0.04 rounds to zero and its sign is dropped rather than shown as "-0,0".
    QTest::newRow("no negative zero") << -0.04 << 7 << 1 << false << "0,0";
    QTest::newRow("negative") << -12.5 << 7 << 1 << false << "-12,5";
    // The unit letter takes the place of the separator: 2500 is 2.5 thousand, written "2k5". With
    // zero digits, 2000 shows only "2", with no letter.
    QTest::newRow("abbr k") << 2500.0 << 7 << 1 << true << "2k5";
    QTest::newRow("abbr M") << 1500000.0 << 7 << 1 << true << "1M5";
    QTest::newRow("abbr without decimals") << 2000.0 << 7 << 0 << true << "2";
    QTest::newRow("abbr below 1000") << 999.0 << 7 << 1 << true << "999,0";
    // Only values from 1000 up are shortened; 999 and any negative value, even -5000, keep the
    // plain fixed form.
    QTest::newRow("abbr ignores negatives") << -5000.0 << 7 << 0 << true << "-5000";
}

void TestMeterArithmetic::formatNumber() {
    QFETCH(double, v);
    QFETCH(int, precision);
    QFETCH(int, digits);
    QFETCH(bool, abbreviate);
    QFETCH(QString, expected);
    QCOMPARE(meter::formatNumber(v, precision, digits, abbreviate, QStringLiteral(",")), expected);
}

void TestMeterArithmetic::logTickLabels() {
    TAnalogMeter m;
    m.setLogScale(true);
    m.setMin(1);
    m.setMax(1000);
    m.setTickCount(4);
    m.setTickDigits(0);
    const QStringList expected{"1", "10", "100", "1000"};
    float previous = -1;
    for (int i = 0; i < 4; ++i) {
        // Labels come from tickLabelValue, which on this log scale gives the decades 1, 10, 100
        // and 1000. Tick positions instead use tickValue through linearAngle.
        QCOMPARE(m.TickText(meter::tickLabelValue(m.Scale(), i, 4)), expected.at(i));
        // Ticks are spread evenly whatever the mapping.
        const float angle = meter::linearAngle(m.Scale(), meter::tickValue(m.Scale(), i, 4));
        // Four ticks over 270 degrees sit 90 apart starting from 45: 45, 135, 225 and 315.
        QVERIFY(std::fabs(angle - (45.f + 90.f * static_cast<float>(i))) < 1e-3f);
        QVERIFY(angle > previous);
        previous = angle;
    }
    m.setValue(10);
    const float tick1 = meter::linearAngle(m.Scale(), meter::tickValue(m.Scale(), 1, 4));
    // ValueToAngle follows the log mapping, so value 10 lands on tick 1's angle, 135. This ties
    // the needle to the labelled tick.
    QVERIFY(std::fabs(m.ValueToAngle(m.Value()) - tick1) < 1e-3f);
}

// Runs every slot through QTest::qExec with the given command-line arguments and returns its
// result, the number of failed tests.
int runArithmeticTests(int argc, char **argv) {
    TestMeterArithmetic tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "arithmetic.moc"
