/*
 * Checks setpointProfile, which turns a tray's segment list into the corner points of its setpoint
 * curve, with x in minutes and y the setpoint. Each data row gives segments as {setpoint, second
 * value, duration}, a ramp kind and an open-end duration, and the points expected back.
 */
#include "programming/recipeprofile.h"

#include <QTest>

// Lets the test data table carry segments and lists of them.
Q_DECLARE_METATYPE(ProfileSegment)

class TestRecipeProfile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void profile_data() {
        QTest::addColumn<QList<ProfileSegment>>("segments");
        QTest::addColumn<int>("ramp");
        QTest::addColumn<int>("openEnd");
        QTest::addColumn<QList<QPointF>>("points");
        const int step = int(ProfileRamp::Step);
        const int rate = int(ProfileRamp::RatePerMinute);
        const int minutes = int(ProfileRamp::Minutes);
        QTest::newRow("nothing planned")
            << QList<ProfileSegment>(10) << step << 0 << QList<QPointF>{};
        QTest::newRow("steps, unused tail left out")
            << QList<ProfileSegment>{{-40, 50, 60}, {20, 50, 120}, {}, {}} << step << 0
            << QList<QPointF>{{0, -40}, {60, -40}, {60, 20}, {180, 20}};
        // The empty middle segment still adds a zero-setpoint pair at minute 60, whereas trailing
        // empties, as in the row above, are dropped.
        QTest::newRow("a zero between others is drawn")
            << QList<ProfileSegment>{{-40, 0, 60}, {}, {20, 0, 60}} << step << 0
            << QList<QPointF>{{0, -40}, {60, -40}, {60, 0}, {60, 0}, {60, 20}, {120, 20}};
        QTest::newRow("a power alone keeps a segment")
            << QList<ProfileSegment>{{-40, 0, 60}, {0, 30, 0}} << step << 0
            << QList<QPointF>{{0, -40}, {60, -40}, {60, 0}, {60, 0}};
        // From -40 to 20 at 2 per minute takes 30 minutes, so the hold runs 90 to 150; falling 30
        // at 3 per minute ends at 160.
        QTest::newRow("rate, either direction")
            << QList<ProfileSegment>{{-40, 0, 60}, {20, 2, 60}, {-10, 3, 0}} << rate << 0
            << QList<QPointF>{{0, -40}, {60, -40}, {90, 20}, {150, 20}, {160, -10}, {160, -10}};
        // A rate of 0 draws a vertical step, as the step ramp does.
        QTest::newRow("rate 0 steps")
            << QList<ProfileSegment>{{-40, 0, 60}, {20, 0, 60}} << rate << 0
            << QList<QPointF>{{0, -40}, {60, -40}, {60, 20}, {120, 20}};
        // Here the second value is the ramp's length in minutes: 60 to 75.
        QTest::newRow("ramp minutes")
            << QList<ProfileSegment>{{-40, 0, 60}, {20, 15, 60}} << minutes << 0
            << QList<QPointF>{{0, -40}, {60, -40}, {75, 20}, {135, 20}};
        // With openEnd 90 the last segment is held 90 minutes instead of its own 1, ending at 150.
        QTest::newRow("open end held")
            << QList<ProfileSegment>{{-40, 0, 60}, {20, 50, 1}} << step << 90
            << QList<QPointF>{{0, -40}, {60, -40}, {60, 20}, {150, 20}};
        // An unused last segment gets no open end and adds no points.
        QTest::newRow("open end of an unused last segment")
            << QList<ProfileSegment>{{-40, 50, 60}, {}} << step << 90
            << QList<QPointF>{{0, -40}, {60, -40}};
    }
    void profile() {
        QFETCH(QList<ProfileSegment>, segments);
        QFETCH(int, ramp);
        QFETCH(int, openEnd);
        // The ramp travels as an int column and is cast back here.
        QTEST(setpointProfile(segments, ProfileRamp(ramp), openEnd), "points");
    }
};

QTEST_MAIN(TestRecipeProfile)
#include "tst_recipeprofile.moc"
