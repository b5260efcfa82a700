#include "../support/drawnsegments.h"
#include "recording/decimate.h"
#include "recording/livecurve.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

QString describe(const DrawnSegments &s, qsizetype at) {
    if (at >= s.size())
        return QStringLiteral("(none)");
    return QStringLiteral("(%1,%2)-(%3,%4)")
        .arg(s[at].first.x())
        .arg(s[at].first.y())
        .arg(s[at].second.x())
        .arg(s[at].second.y());
}

// The points' bits: a gap (NaN) equals itself.
QByteArray bits(const QList<QPointF> &points) {
    return QByteArray(reinterpret_cast<const char *>(points.constData()),
                      points.size() * qsizetype(sizeof(QPointF)));
}

// Readings as a recorder keeps them: x never going down (some equal), runs of gaps.
struct Rows {
    std::vector<qint64> x;
    std::vector<float> y;
};
Rows randomRows(QRandomGenerator &rng, int count, bool gaps) {
    Rows r;
    qint64 x = 1'000'000;
    float y = 0;
    bool inGap = false;
    for (int i = 0; i < count; ++i) {
        x += rng.bounded(4) == 0 ? 0 : 1 + rng.bounded(60);
        if (gaps && rng.bounded(40) == 0)
            inGap = !inGap;
        y += float(rng.bounded(21) - 10);
        r.x.push_back(x);
        r.y.push_back(inGap || (gaps && rng.bounded(50) == 0) ? NaN : y);
    }
    return r;
}

} // namespace

class TestLiveCurve : public QObject {
    Q_OBJECT
private slots:
    // Rows arrive a few at a time; after each arrival body and tail together draw exactly what
    // the whole decimation draws, whatever the view: following the run, zoomed into its
    // middle, left or right of it, one pixel wide, no width at all.
    void bodyAndTailDrawTheWholeDecimation_data() {
        QTest::addColumn<double>("from"); // fraction of the final x span
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("gaps");
        QTest::newRow("whole run") << 0.0 << 1.05 << 400 << false;
        QTest::newRow("whole run with gaps") << 0.0 << 1.05 << 400 << true;
        QTest::newRow("more pixels than rows") << 0.0 << 1.0 << 5000 << true;
        QTest::newRow("zoomed in the middle") << 0.3 << 0.6 << 250 << true;
        QTest::newRow("view before the run") << -0.5 << -0.1 << 100 << true;
        QTest::newRow("view after the run") << 1.5 << 2.0 << 100 << true;
        QTest::newRow("one pixel") << 0.0 << 1.0 << 1 << true;
        QTest::newRow("no width: every point") << 0.0 << 1.0 << 0 << true;
        QTest::newRow("empty range: every point") << 0.5 << 0.5 << 300 << true;
    }
    void bodyAndTailDrawTheWholeDecimation() {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, width);
        QFETCH(bool, gaps);
        for (quint32 seed = 1; seed <= 12; ++seed) {
            QRandomGenerator rng(seed);
            const Rows all = randomRows(rng, 1500, gaps);
            const double span = double(all.x.back() - all.x.front());
            const double x0 = double(all.x.front()) + from * span;
            const double x1 = double(all.x.front()) + to * span;
            std::size_t rows = 1 + rng.bounded(5);
            LiveCurve curve;
            curve.layOut(std::span(all.x).first(rows), std::span(all.y).first(rows), x0, x1, width,
                         true);
            int settled = 0;
            while (rows < all.x.size()) {
                rows = std::min(all.x.size(), rows + 1 + rng.bounded(8));
                const auto xs = std::span(all.x).first(rows);
                const auto ys = std::span(all.y).first(rows);
                const QList<QPointF> bodyBefore = curve.body();
                const int change = curve.grow(xs, ys, rng.bounded(3) != 0);
                if (change & LiveCurve::BodyChanged)
                    ++settled;
                else
                    QCOMPARE(bits(curve.body()), bits(bodyBefore));

                const DrawnSegments whole = drawnSegments(DecimateMinMax(xs, ys, x0, x1, width));
                const DrawnSegments drawn =
                    drawnSegments(curve.body()) + drawnSegments(curve.tail());
                if (drawn != whole) {
                    qsizetype at = 0;
                    while (at < whole.size() && at < drawn.size() && whole[at] == drawn[at])
                        ++at;
                    QFAIL(qPrintable(QStringLiteral("seed %1, %2 rows: segment %3 is %4, the "
                                                    "whole decimation has %5")
                                         .arg(seed)
                                         .arg(rows)
                                         .arg(at)
                                         .arg(describe(drawn, at), describe(whole, at))));
                }
                QCOMPARE(drawnSegments(curve.points()), whole);
            }
            if (QByteArray(QTest::currentDataTag()) == "whole run")
                QVERIFY(settled > 0); // the tail did not just grow to the whole curve
        }
    }

    // Following a run without gaps, the tail stays short: what a tick hands the chart.
    void tailStaysShortWhileFollowing() {
        QRandomGenerator rng(7);
        const Rows all = randomRows(rng, 20000, false);
        const double x0 = double(all.x.front());
        const double x1 = double(all.x.back());
        LiveCurve curve;
        curve.layOut(std::span(all.x).first(1), std::span(all.y).first(1), x0, x1, 1600, true);
        qsizetype longest = 0;
        int unchanged = 0;
        for (std::size_t rows = 2; rows <= all.x.size(); ++rows) {
            const int change =
                curve.grow(std::span(all.x).first(rows), std::span(all.y).first(rows), true);
            unchanged += change == LiveCurve::Unchanged ? 1 : 0;
            longest = std::max(longest, curve.tail().size());
        }
        QVERIFY2(longest <= LiveCurve::TailLimit, qPrintable(QString::number(longest)));
        QVERIFY(curve.body().size() > 1000);
        // About 12 rows a pixel column: most readings move nothing in it.
        QVERIFY(unchanged > 0);
    }

    // A clock set back: columns are not in row order, so every tick is the whole decimation.
    void unsortedRowsAreDecimatedWhole() {
        std::vector<qint64> x{0, 10, 20, 5, 30, 40};
        std::vector<float> y{1, 2, 3, 4, 5, 6};
        LiveCurve curve;
        curve.layOut(std::span(x).first(4), std::span(y).first(4), 0, 40, 4, false);
        QCOMPARE(curve.body(),
                 DecimateMinMax(std::span(x).first(4), std::span(y).first(4), 0, 40, 4, false));
        QVERIFY(curve.tail().isEmpty());
        QCOMPARE(curve.grow(x, y, false), LiveCurve::BodyChanged | LiveCurve::TailChanged);
        QCOMPARE(curve.body(), DecimateMinMax(x, y, 0, 40, 4, false));
    }

    void followedRangeMovesInSteps_data() {
        QTest::addColumn<qint64>("last");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<qint64>("expectedTo");
        const qint64 hour = 3600 * 1000;
        // A lone point: a minute and a sixteenth of it.
        QTest::newRow("first reading") << qint64(0) << false << qint64(63750);
        QTest::newRow("inside what is shown") << 5 * hour << true << 8 * hour;
        QTest::newRow("at its end") << 8 * hour << true << 8 * hour;
        // Past it: the run plus a sixteenth of it.
        QTest::newRow("past its end") << 8 * hour + 1 << true << 8 * hour + 1 + (8 * hour + 1) / 16;
        QTest::newRow("nothing shown yet") << 16 * hour << false << 17 * hour;
    }
    void followedRangeMovesInSteps() {
        QFETCH(qint64, last);
        QFETCH(bool, shown);
        QFETCH(qint64, expectedTo);
        const std::optional<FollowedRange> before =
            shown ? std::optional(FollowedRange{0, 8 * 3600 * 1000}) : std::nullopt;
        const FollowedRange r = followRun(0, last, before);
        QCOMPARE(r.from, qint64(0));
        QCOMPARE(r.to, expectedTo);
        // Another first reading (another run): a new range, even when the last one fits.
        QCOMPARE(followRun(1000, 2000, FollowedRange{0, 8 * 3600 * 1000}).from, qint64(1000));
    }
};

QTEST_MAIN(TestLiveCurve)
#include "tst_livecurve.moc"
