// The main window's live charts while a run grows: after every tick, and across zoom, resize,
// curves switched off and on and the followed range stepping on, the chart's series draw
// exactly what the whole min/max decimation of every stored point draws for the view shown.

#include "../support/drawnsegments.h"
#include "console/ui/livecharts.h"
#include "recording/storedseries.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QRandomGenerator>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace {

aparelho dryer() {
    aparelho e;
    e.Family = 'F';
    e.VersionLevel = 3;
    e.TrayCount = 4;
    e.ProductCount = 2;
    e.Online = true;
    e.Recording = true;
    return e;
}

struct Window {
    QWidget widget;
    LiveCharts charts{&widget};
    StoredSeries stored;
    aparelho e = dryer();
    QRandomGenerator rng{2026};
    qint64 now = 1'700'000'000'000;
    float level = -40;

    Window() {
        auto *layout = new QVBoxLayout(&widget);
        layout->addWidget(charts.chartView(), 1);
        layout->addWidget(charts.powerView());
        widget.resize(900, 700);
        widget.show();
        charts.arrangeFor(e);
        QCoreApplication::processEvents();
    }

    // One recorder tick: readings that wander (or, now and then, an outage: a gap).
    void tick(bool show = true) {
        level += float(rng.bounded(21) - 10) / 4;
        e.Online = rng.bounded(60) != 0;
        e.Condenser = -60 + rng.bounded(50) / 10.0;
        e.Vacuum = 50 + rng.bounded(900);
        e.Freezer = level / 2;
        for (int n = 0; n < 10; ++n) {
            e.Trays[std::size_t(n)].Temperature = level + n;
            e.Trays[std::size_t(n)].PowerV3 = (rng.bounded(101));
            e.Products[std::size_t(n)].Temperature = level - n;
        }
        now += 30000;
        stored.AddChartPoints(e, now);
        if (!show)
            return;
        charts.ShowStoredSeries(&stored, true);
        QCoreApplication::processEvents();
    }

    QLineSeries *tailOf(QLineSeries *line) const {
        return line->chart()->findChild<QLineSeries *>(line->objectName() + "Tail");
    }

    // Every curve on the chart against the whole decimation of its column.
    QString mismatch() const {
        const QDateTimeAxis *time =
            qobject_cast<QDateTimeAxis *>(charts.Chart1()->axes(Qt::Horizontal).first());
        const double x0 = double(time->min().toMSecsSinceEpoch());
        const double x1 = double(time->max().toMSecsSinceEpoch());
        for (int k = 0; k < chartcolumn::Count; ++k) {
            QLineSeries *line = k < 13 ? charts.series(k) : charts.powerSeries(k - 13);
            if (!line->isVisible())
                continue;
            const int width = int(line->chart()->plotArea().width());
            const DrawnSegments whole = drawnSegments(stored.decimated(k, x0, x1, width));
            const DrawnSegments drawn =
                drawnSegments(line->points()) + drawnSegments(tailOf(line)->points());
            if (drawn != whole)
                return QStringLiteral("%1: %2 segments drawn, %3 in the whole decimation")
                    .arg(line->objectName())
                    .arg(drawn.size())
                    .arg(whole.size());
            if (drawnSegments(k < 13 ? charts.shownPoints(k) : charts.shownPowerPoints(k - 13)) !=
                whole)
                return line->objectName() + QStringLiteral(": shownPoints differs");
        }
        return {};
    }
};

} // namespace

class TestLiveCharts : public QObject {
    Q_OBJECT
private slots:
    void curvesDrawTheWholeDecimationAsTheRunGrows() {
        Window w;
        // A day recorded before the window shows it, then five hours of ticks: the followed
        // range steps on a few times, and in between the newest ends settle into their
        // curves (a day is about three readings a pixel column).
        for (int k = 0; k < 2880; ++k)
            w.tick(false);
        QDateTimeAxis *time =
            qobject_cast<QDateTimeAxis *>(w.charts.Chart1()->axes(Qt::Horizontal).first());
        int steps = 0;
        int settled = 0;
        QDateTime lastMax;
        for (int k = 0; k < 600; ++k) {
            const qsizetype bodyBefore = w.charts.series(3)->count();
            w.tick();
            if (time->max() != lastMax) {
                ++steps;
                lastMax = time->max();
            } else if (w.charts.series(3)->count() != bodyBefore) {
                ++settled;
            }
            // The newest reading is always in view, the first one at its left edge.
            QVERIFY(time->max().toMSecsSinceEpoch() >= w.now);
            QCOMPARE(time->min().toMSecsSinceEpoch(), w.stored.x(0));
            if (k % 7 == 0)
                QVERIFY2(w.mismatch().isEmpty(), qPrintable(w.mismatch()));
        }
        // In steps, not every tick.
        QVERIFY2(steps > 1 && steps < 20, qPrintable(QString::number(steps)));
        QVERIFY(settled > 0);
        QVERIFY2(w.mismatch().isEmpty(), qPrintable(w.mismatch()));

        // A zoom into the middle: drawn again for it, and kept while the run grows on.
        const qint64 first = w.stored.x(0);
        time->setRange(QDateTime::fromMSecsSinceEpoch(first + 3600 * 1000),
                       QDateTime::fromMSecsSinceEpoch(first + 2 * 3600 * 1000));
        QCoreApplication::processEvents();
        QVERIFY(w.charts.zoomed());
        for (int k = 0; k < 20; ++k)
            w.tick();
        QVERIFY2(w.mismatch().isEmpty(), qPrintable(w.mismatch()));
        QCOMPARE(time->min().toMSecsSinceEpoch(), first + 3600 * 1000);

        // Narrower: fewer pixel columns.
        w.widget.resize(640, 600);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY2(w.mismatch().isEmpty(), qPrintable(w.mismatch()));

        // Back to following the run.
        w.charts.resetZoom();
        for (int k = 0; k < 30; ++k)
            w.tick();
        QVERIFY(!w.charts.zoomed());
        QVERIFY2(w.mismatch().isEmpty(), qPrintable(w.mismatch()));

        // A curve switched off through its legend entry, and on again some ticks later.
        QLineSeries *tray2 = w.charts.series(4);
        QLegendMarker *marker = w.charts.Chart1()->legend()->markers(tray2).first();
        emit marker->clicked();
        QCoreApplication::processEvents();
        QVERIFY(!tray2->isVisible());
        QVERIFY(!w.tailOf(tray2)->isVisible());
        QCOMPARE(tray2->count() + w.tailOf(tray2)->count(), 0);
        for (int k = 0; k < 10; ++k)
            w.tick();
        emit marker->clicked();
        QCoreApplication::processEvents();
        QVERIFY(w.tailOf(tray2)->isVisible());
        QVERIFY2(w.mismatch().isEmpty(), qPrintable(w.mismatch()));
    }

    // The newest end is a series of its own: same look, no legend entry.
    void tailsLookLikeTheirCurvesAndStayOutOfTheLegend() {
        Window w;
        std::array<QColor, 13> colors;
        for (int i = 0; i < 13; ++i)
            colors[std::size_t(i)] = QColor::fromHsv(i * 25, 200, 200);
        w.charts.applyColors(colors);
        for (int k = 0; k < 5; ++k)
            w.tick();
        for (int i = 0; i < 13; ++i) {
            QLineSeries *line = w.charts.series(i);
            QCOMPARE(w.tailOf(line)->pen(), line->pen());
        }
        for (QChart *chart : {w.charts.Chart1(), w.charts.ChartPower()}) {
            for (QLegendMarker *m : chart->legend()->markers()) {
                if (m->series()->objectName().endsWith("Tail"))
                    QVERIFY2(!m->isVisible(), qPrintable(m->series()->objectName()));
            }
        }
    }
};

QTEST_MAIN(TestLiveCharts)
#include "tst_livecharts.moc"
