// A hole in the readings must stay a hole on screen. The charts mark it with a NaN point;
// whether a line is drawn across it depends on how the series is set up, so the charts'
// own series are checked as drawn.

#include "../support/chartpixels.h"
#include "recording/seriestable.h"
#include "recording/ui/charttools.h"
#include "recording/ui/histplot.h"

#include <QApplication>
#include <QChartView>
#include <QTest>
#include <QValueAxis>

#include <cmath>

class TestChartTools : public QObject {
    Q_OBJECT
private slots:
    void aGapIsNotJoined_data() {
        QTest::addColumn<bool>("beforeShown");
        QTest::newRow("points given before the first paint") << true;
        QTest::newRow("points given while shown") << false;
    }

    void aGapIsNotJoined() {
        QFETCH(bool, beforeShown);
        QChart *chart = charttools::newChart(QStringLiteral("chart"));
        auto *x = new QValueAxis;
        auto *y = new QValueAxis;
        x->setRange(0, 10);
        y->setRange(0, 10);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        QLineSeries *s = charttools::newLineSeries(QStringLiteral("s"), QStringLiteral("Cond"));
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
        charttools::setSeriesColor(s, QColor(0, 0, 255));
        // Two runs around a hole from 3 to 7, at different heights so a join would slant.
        const QList<QPointF> points{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {5, qQNaN()},
                                    {7, 8}, {8, 8}, {9, 8}, {10, 8}};
        if (beforeShown)
            s->replace(points);
        ZoomPanChartView view(chart);
        view.resize(500, 350);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (!beforeShown)
            s->replace(points);
        QApplication::processEvents();
        QCOMPARE(pixelsOfSeriesBetween(chart, s, 3, 7), 0);
        QVERIFY(pixelsOfSeriesBetween(chart, s, 0, 3) > 0);
        QVERIFY(pixelsOfSeriesBetween(chart, s, 7, 10) > 0);
    }

    // Steps between record lines, in seconds, and where the viewer breaks the curves.
    void missingLinesBreakTheCurves_data() {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QList<int>>("breaksBefore"); // row indexes in the original table
        QTest::newRow("steady 30 s") << QList<int>{30, 30, 30, 30} << QList<int>{};
        QTest::newRow("clock jitter") << QList<int>{30, 29, 31, 30, 31} << QList<int>{};
        QTest::newRow("one line missing") << QList<int>{30, 30, 60, 30, 30} << QList<int>{3};
        QTest::newRow("hours missing") << QList<int>{30, 7200, 30, 30} << QList<int>{2};
        QTest::newRow("2 s interval, second resolution")
            << QList<int>{2, 1, 3, 2, 2, 3, 1} << QList<int>{};
        QTest::newRow("2 s interval, one line missing")
            << QList<int>{2, 2, 4, 2, 2} << QList<int>{3};
    }

    void missingLinesBreakTheCurves() {
        QFETCH(QList<int>, steps);
        QFETCH(QList<int>, breaksBefore);
        SeriesTable table(1);
        qint64 x = 1'000'000;
        const float v[] = {1.0f};
        table.appendRow(x, v);
        for (int step : steps) {
            x += step * 1000LL;
            table.appendRow(x, v);
        }
        const qsizetype rows = table.rowCount();
        QCOMPARE(breakAtMissingReadings(table), int(breaksBefore.size()));
        QCOMPARE(table.rowCount(), rows + breaksBefore.size());
        for (qsizetype k = 0; k < breaksBefore.size(); ++k) {
            // Each earlier break shifts the rows after it by one.
            const qsizetype at = breaksBefore[k] + k;
            QVERIFY(std::isnan(table.value(0, at)));
            QVERIFY(table.xs()[std::size_t(at - 1)] < table.xs()[std::size_t(at)]);
        }
    }
};

QTEST_MAIN(TestChartTools)
#include "tst_charttools.moc"
