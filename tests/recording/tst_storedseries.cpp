/*
 * Tests how StoredSeries turns recorded readings into chart columns and how DecimateMinMax thins a
 * series for drawing. The first group builds aparelho readings with recorded and checks which
 * columns get points for each family, level, tray and product count. It also checks how offline
 * ticks become gaps, how SeriesTable pads a late column and notices unsorted times, and the memory
 * used per reading. The second group feeds seeded noisy series and small hand-made ones to
 * DecimateMinMax. It checks that output points are input points in order, that each pixel column
 * keeps its extremes, that gaps are not bridged and that edge neighbours are kept.
 */
#include "recording/decimate.h"
#include "recording/storedseries.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>
#include <map>

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Each source gets its own value, so the text shows where a slot came from. Trays read -1, -2 and
// so on, powers 10, 20 and so on, products 101, 102 and so on, so T3=101 means slot 3 holds
// product 1.
aparelho recorded(char family, int level, int trays, int products) {
    aparelho e;
    e.Family = family;
    e.VersionLevel = level;
    e.TrayCount = quint8(trays);
    e.ProductCount = quint8(products);
    e.Online = true;
    e.Recording = true;
    e.Condenser = -50;
    e.Vacuum = 900;
    e.Freezer = -25;
    for (int n = 0; n < 10; ++n) {
        e.Trays[std::size_t(n)].Temperature = -(n + 1);
        e.Trays[std::size_t(n)].PowerV3 = 10 * (n + 1);
        e.Products[std::size_t(n)].Temperature = 100 + n + 1;
    }
    return e;
}

// The columns that hold points, with their last value: "C=-50 V=900 T1=-1 P1=10 ...".
QString describeLastRow(const StoredSeries &s) {
    // Only the last row is read and unused columns are skipped. Callers must have added a row
    // first, since on an empty series row is -1.
    QStringList parts;
    const qsizetype row = s.rowCount() - 1;
    auto add = [&](const QString &name, int column) {
        if (s.columnUsed(column))
            parts << QStringLiteral("%1=%2").arg(name).arg(double(s.value(column, row)));
    };
    add("C", chartcolumn::Condenser);
    add("V", chartcolumn::Vacuum);
    add("F", chartcolumn::Freezer);
    for (int n = 1; n <= 10; ++n)
        add(QStringLiteral("T%1").arg(n), chartcolumn::Temp(n));
    for (int n = 1; n <= 10; ++n)
        add(QStringLiteral("P%1").arg(n), chartcolumn::Power(n));
    return parts.join(u' ');
}

// Parallel x and y vectors, the form DecimateMinMax takes.
struct Series {
    std::vector<qint64> x;
    std::vector<float> y;
};

// A noisy month-like series with gaps: runs of NaN here and there.
Series noisySeries(int n, quint32 seed, int gapEvery) {
    // Seeded, so each data row gets the same series on every run. x steps by 30000 plus jitter
    // under 5000, so it always rises. y is a random walk with a +40 spike at about one point in
    // 50, and a NaN at about one in gapEvery when gapEvery is above 0.
    QRandomGenerator rng(seed);
    Series s;
    double level = 0;
    for (int i = 0; i < n; ++i) {
        s.x.push_back(qint64(i) * 30000 + rng.bounded(5000));
        level += rng.generateDouble() - 0.5;
        const bool gap = gapEvery > 0 && rng.bounded(gapEvery) == 0;
        s.y.push_back(gap ? NaN : float(level + (rng.bounded(50) == 0 ? 40 : 0)));
    }
    return s;
}

// Searches from the index from onward for the first input with the same x and y, matching NaN to
// NaN since NaN never compares equal; returns -1 if none is found.
int indexOf(const Series &s, const QPointF &p, int from) {
    for (int i = from; i < int(s.x.size()); ++i) {
        if (double(s.x[std::size_t(i)]) == p.x() &&
            (std::isnan(p.y()) ? std::isnan(s.y[std::size_t(i)])
                               : double(s.y[std::size_t(i)]) == p.y()))
            return i;
    }
    return -1;
}

} // namespace

class TestStoredSeries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chartPointsPerFamily_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("trays");
        QTest::addColumn<int>("products");
        QTest::addColumn<QString>("points");
        // A and B chart only tray 1, and C and D no tray, whatever counts are given. F adds the
        // freezer and adds powers only at level 3; X has no freezer.
        QTest::newRow("A: tray 1") << 'A' << 1 << 1 << 1 << "C=-50 V=900 T1=-1";
        QTest::newRow("B: tray 1") << 'B' << 3 << 1 << 0 << "C=-50 V=900 T1=-1";
        QTest::newRow("C: no tray") << 'C' << 1 << 1 << 0 << "C=-50 V=900";
        QTest::newRow("D: no tray") << 'D' << 1 << 1 << 0 << "C=-50 V=900";
        QTest::newRow("F level 3, T 2, P 1")
            << 'F' << 3 << 2 << 1 << "C=-50 V=900 F=-25 T1=-1 T2=-2 T3=101 P1=10 P2=20";
        QTest::newRow("F level 1: no powers")
            << 'F' << 1 << 2 << 1 << "C=-50 V=900 F=-25 T1=-1 T2=-2 T3=101";
        QTest::newRow("X: no freezer")
            << 'X' << 3 << 1 << 2 << "C=-50 V=900 T1=-1 T2=101 T3=102 P1=10";
        // 8 trays and 5 products need 13 slots. Slots 9 and 10 take products 1 and 2, products 3
        // to 5 are dropped, and level 2 gives no powers.
        QTest::newRow("X: T + P above 10 stops at slot 10")
            << 'X' << 2 << 8 << 5
            << "C=-50 V=900 T1=-1 T2=-2 T3=-3 T4=-4 T5=-5 T6=-6 T7=-7 T8=-8 T9=101 T10=102";
    }
    void chartPointsPerFamily() {
        QFETCH(char, family);
        QFETCH(int, level);
        QFETCH(int, trays);
        QFETCH(int, products);
        QFETCH(QString, points);
        StoredSeries s;
        const aparelho e = recorded(family, level, trays, products);
        // Two ticks 30000 apart; describeLastRow reads the second.
        s.AddChartPoints(e, 1000);
        s.AddChartPoints(e, 31000);
        QCOMPARE(s.rowCount(), 2);
        QCOMPARE(describeLastRow(s), points);
    }

    void unknownFamilyAndNotRecordedGetNothing() {
        StoredSeries s;
        // An unknown letter, a zero family and a reading that is not recording each add nothing.
        s.AddChartPoints(recorded('Q', 1, 1, 0), 1);
        s.AddChartPoints(recorded(0, 1, 1, 0), 2);
        aparelho off = recorded('F', 1, 1, 0);
        off.Recording = false;
        s.AddChartPoints(off, 3);
        QVERIFY(s.isEmpty());
    }

    void offlineTicksAreOneGap() {
        StoredSeries s;
        aparelho e = recorded('F', 1, 1, 0);
        e.Online = false;
        s.AddChartPoints(e, 1); // nothing to break yet
        QVERIFY(s.isEmpty());
        e.Online = true;
        s.AddChartPoints(e, 2);
        e.Online = false;
        // Two offline ticks in a row give a single NaN row at the first one's x, 3. That makes
        // three rows in all: 2, then 3 as a gap, then 5.
        s.AddChartPoints(e, 3);
        s.AddChartPoints(e, 4);
        e.Online = true;
        s.AddChartPoints(e, 5);
        QCOMPARE(s.rowCount(), 3);
        const QList<QPointF> pts = s.points(chartcolumn::Temp(1));
        QCOMPARE(pts.size(), 3);
        QCOMPARE(pts[1].x(), 3.0);
        QVERIFY(std::isnan(pts[1].y()));
        QCOMPARE(pts[2], QPointF(5, -1));
    }

    // A column that first gets points later is padded, so x and y stay paired.
    void lateColumnStaysAligned() {
        // Column 1 is not used while it holds only NaN. Once 20 arrives, row 0 is filled with NaN,
        // so both columns keep two entries.
        SeriesTable t(2);
        t.appendRow(1, std::array<float, 2>{1, NaN});
        QVERIFY(!t.columnUsed(1));
        t.appendRow(2, std::array<float, 2>{2, 20});
        QVERIFY(t.columnUsed(1));
        QCOMPARE(t.column(1).size(), std::size_t(2));
        QVERIFY(std::isnan(t.value(1, 0)));
        QCOMPARE(t.value(1, 1), 20.0f);
        QVERIFY(t.isSorted());
        t.appendRow(1, std::array<float, 2>{3, 30}); // clock set back
        QVERIFY(!t.isSorted());
    }

    // A month at 30 s for the largest equipment, 23 series: at most 8 bytes a reading.
    void monthFitsTheMemoryGoal() {
        StoredSeries s;
        aparelho e = recorded('F', 3, 10, 10);
        // 30 days × 2880 ticks a day gives 86400 rows. At 23 columns and 8 bytes each, the limit
        // is 15,897,600 bytes.
        constexpr int ticks = 30 * 2880;
        for (int i = 0; i < ticks; ++i) {
            // The condenser cycles through seven values, so the column is never constant.
            e.Condenser = -50 + i % 7;
            s.AddChartPoints(e, qint64(i) * 30000);
        }
        // C, V and F, ten slots and ten powers make 23.
        QCOMPARE(s.usedColumnCount(), 23);
        const double perReading = double(s.memoryBytes()) / (double(ticks) * 23);
        QVERIFY2(perReading <= 8.0, qPrintable(QString::number(perReading)));
    }

    // Every column's lowest and highest point survives, in order, and no line is drawn
    // across a gap.
    void decimationKeepsEnvelopeAndGaps_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("gapEvery");
        QTest::addColumn<double>("from"); // fraction of the x span
        QTest::addColumn<double>("to");
        QTest::newRow("month at 1600 px") << 86400 << 1600 << 0 << 0.0 << 1.0;
        QTest::newRow("month with gaps") << 86400 << 1600 << 500 << 0.0 << 1.0;
        QTest::newRow("zoomed in") << 86400 << 1600 << 300 << 0.4 << 0.45;
        QTest::newRow("fewer points than pixels") << 500 << 1600 << 20 << 0.1 << 0.9;
        // 37 pixels with a NaN at about every third point give many runs within each pixel column.
        QTest::newRow("dense gaps, narrow") << 20000 << 37 << 3 << 0.0 << 1.0;
    }
    void decimationKeepsEnvelopeAndGaps() {
        QFETCH(int, points);
        QFETCH(int, width);
        QFETCH(int, gapEvery);
        QFETCH(double, from);
        QFETCH(double, to);
        // The seed comes from the row's numbers, so each row has its own fixed series.
        const Series s = noisySeries(points, quint32(points + width + gapEvery), gapEvery);
        const double span = double(s.x.back() - s.x.front());
        const double x0 = double(s.x.front()) + from * span;
        const double x1 = double(s.x.front()) + to * span;
        const QList<QPointF> out = DecimateMinMax(s.x, s.y, x0, x1, width);
        const auto gaps = std::count_if(out.begin(), out.end(),
                                        [](const QPointF &p) { return std::isnan(p.y()); });
        // Allows at most four non-gap points per pixel column, two more columns for the neighbours
        // outside the range, and one more per gap. At 1600 px without gaps that is 6408.
        QVERIFY(out.size() - gaps <= 4 * (width + 2 + gaps));

        // Every output point is an input point, in input order; remember where each is.
        QList<int> at;
        int from_ = 0;
        for (const QPointF &p : out) {
            // The search starts just after the previous match, so a repeated or reordered point
            // fails.
            const int i = indexOf(s, p, from_);
            QVERIFY2(i >= 0, qPrintable(QString("invented point %1,%2").arg(p.x()).arg(p.y())));
            at << i;
            from_ = i + 1;
        }
        // No segment crosses a gap: between two drawn neighbours no input NaN is skipped.
        for (int k = 1; k < out.size(); ++k) {
            if (std::isnan(out[k].y()) || std::isnan(out[k - 1].y()))
                continue;
            for (int i = at[k - 1] + 1; i < at[k]; ++i)
                QVERIFY2(!std::isnan(s.y[std::size_t(i)]),
                         qPrintable(QString("line drawn across the gap at %1").arg(i)));
        }
        // Every pixel column keeps its lowest and highest value.
        std::map<int, std::pair<float, float>> envelope;
        std::map<int, std::pair<float, float>> kept;
        // Maps x to a pixel from 0 to width - 1. x1 itself maps to width and is clamped to the
        // last column: with width 1600 it gives 1599.
        auto column = [&](double x) { return qMin(int((x - x0) * width / (x1 - x0)), width - 1); };
        for (std::size_t i = 0; i < s.x.size(); ++i) {
            const double x = double(s.x[i]);
            // Both maps skip points outside [x0, x1] and NaN, so only the extremes inside the
            // range are compared.
            if (x < x0 || x > x1 || std::isnan(s.y[i]))
                continue;
            auto [it, fresh] = envelope.try_emplace(column(x), s.y[i], s.y[i]);
            if (!fresh)
                it->second = {qMin(it->second.first, s.y[i]), qMax(it->second.second, s.y[i])};
        }
        for (const QPointF &p : out) {
            if (p.x() < x0 || p.x() > x1 || std::isnan(p.y()))
                continue;
            auto [it, fresh] = kept.try_emplace(column(p.x()), float(p.y()), float(p.y()));
            if (!fresh)
                it->second = {qMin(it->second.first, float(p.y())),
                              qMax(it->second.second, float(p.y()))};
        }
        QCOMPARE(kept.size(), envelope.size());
        QVERIFY(kept == envelope);
        // The line runs on to both edges: the neighbours outside the range are kept.
        const auto before = std::lower_bound(s.x.begin(), s.x.end(), qint64(std::ceil(x0)));
        // before is the first x at or above x0. The point just ahead of it is the left neighbour,
        // which must lead the output unless it is NaN.
        if (before != s.x.begin() && !std::isnan(s.y[std::size_t(before - s.x.begin() - 1)]))
            QCOMPARE(out.first().x(), double(*(before - 1)));
        // after is the first x above x1, the right neighbour, which must end the output unless it
        // is NaN.
        const auto after = std::upper_bound(s.x.begin(), s.x.end(), qint64(std::floor(x1)));
        if (after != s.x.end() && !std::isnan(s.y[std::size_t(after - s.x.begin())]))
            QCOMPARE(out.last().x(), double(*after));
    }

    void decimationBoundaries() {
        const std::vector<qint64> x{0, 10, 20, 30, 40, 50};
        // 20 and 30 hold NaN, splitting the line into 0 to 10 and 40 to 50.
        const std::vector<float> y{1, 2, NaN, NaN, 5, 6};
        // Points exactly on the range's ends belong to it; the neighbours come along.
        const QList<QPointF> all = DecimateMinMax(x, y, 10, 40, 1000);
        // The range 10 to 40 gives 10, one gap at 20 and 40, plus the neighbours 0 and 50.
        QCOMPARE(all.size(), 5);
        QCOMPARE(all[0], QPointF(0, 1));
        QCOMPARE(all[1], QPointF(10, 2));
        QCOMPARE(all[2].x(), 20.0); // consecutive NaN are one gap
        QVERIFY(std::isnan(all[2].y()));
        QCOMPARE(all[3], QPointF(40, 5));
        QCOMPARE(all[4], QPointF(50, 6));
        // A view between two points still gets the line through it.
        QCOMPARE(DecimateMinMax(x, y, 41, 49, 100), (QList<QPointF>{{40, 5}, {50, 6}}));
        // A view past the data keeps the last point only.
        QCOMPARE(DecimateMinMax(x, y, 100, 200, 100), (QList<QPointF>{{50, 6}}));
        // No width or no span: every point of the range.
        QCOMPARE(DecimateMinMax(x, y, 40, 50, 0), (QList<QPointF>{{40, 5}, {50, 6}}));
        // Here x0 equals x1. The 30 before 40 is NaN, so only 40 and its right neighbour 50 come
        // out.
        QCOMPARE(DecimateMinMax(x, y, 40, 40, 100), (QList<QPointF>{{40, 5}, {50, 6}}));
        QCOMPARE(DecimateMinMax({}, {}, 0, 10, 10), QList<QPointF>{});
        // One pixel: first, lowest, highest, last in their order.
        const std::vector<float> wave{3, 9, -4, 7, 5};
        const std::vector<qint64> wx{0, 1, 2, 3, 4};
        // In one pixel, the first 3 at 0, the highest 9 at 1, the lowest -4 at 2 and the last 5 at
        // 4 stay in x order; the 7 at 3 is dropped.
        QCOMPARE(DecimateMinMax(wx, wave, 0, 4, 1),
                 (QList<QPointF>{{0, 3}, {1, 9}, {2, -4}, {4, 5}}));
    }

    // After a clock set back, points far outside the range are folded, not lost or drawn.
    void unsortedTimesStillDecimate() {
        // x goes back from 20 to 5, so the data are unsorted, and 100 to 130 lie past the range.
        const std::vector<qint64> x{0, 10, 20, 5, 15, 25, 100, 110, 120, 130};
        const std::vector<float> y{0, 1, 2, 3, 4, 5, 6, 7, -1, 8};
        // The six points from 0 to 25 are all kept. Of 100 to 130, only 100 (first), 120 (lowest,
        // -1) and 130 (both highest and last, 8) stay, which makes 9 points.
        const QList<QPointF> out = DecimateMinMax(x, y, 0, 25, 1000, false);
        QCOMPARE(out.size(), 9); // past the range: first, lowest, highest and last only
        QCOMPARE(out[5], QPointF(25, 5));
        QCOMPARE(out[6], QPointF(100, 6));
        QCOMPARE(out[7], QPointF(120, -1));
        QCOMPARE(out[8], QPointF(130, 8));

        // A one-column table with the same rows must report unsorted and must decimate column 0
        // exactly as the direct call did.
        SeriesTable t(1);
        for (std::size_t i = 0; i < x.size(); ++i)
            t.appendRow(x[i], std::array<float, 1>{y[i]});
        QVERIFY(!t.isSorted());
        QCOMPARE(t.decimated(0, 0, 25, 1000), out);
    }
};

QTEST_GUILESS_MAIN(TestStoredSeries)
#include "tst_storedseries.moc"
