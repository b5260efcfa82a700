// One recorder tick of the main window's live charts with 30 days of stored points for the
// selected equipment (30 s ticks: 86,400 rows, 23 series), against a full copy of every point.
#include "console/ui/livecharts.h"
#include "recording/storedseries.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {
aparelho fullSizeDryer() {
    aparelho e;
    e.Family = 'F';
    e.VersionLevel = 3;
    e.TrayCount = 6;
    e.ProductCount = 4;
    e.Online = true;
    e.Recording = true;
    return e;
}

void readingsAt(aparelho &e, int i) {
    const double t = i / 2880.0; // days
    e.Condenser = -55 + 3 * std::sin(t * 7);
    e.Vacuum = 80 + 40 * std::sin(t * 13);
    e.Freezer = -30 + std::cos(t * 5);
    for (int n = 0; n < 10; ++n) {
        e.Trays[std::size_t(n)].Temperature = -40 + 60 * t / 30 + std::sin(i * 0.01 + n);
        e.Trays[std::size_t(n)].PowerV3 = (i / 7 + n * 5) % 100;
        e.Products[std::size_t(n)].Temperature = -45 + 60 * t / 30 + std::cos(i * 0.01 + n);
    }
}

void repaint(QChartView *a, QChartView *b) {
    a->viewport()->repaint();
    b->viewport()->repaint();
}
} // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    LiveCharts charts(&window);
    layout->addWidget(charts.chartView(), 1);
    layout->addWidget(charts.powerView());
    window.resize(1600, 900);
    window.show();
    QApplication::processEvents();

    aparelho e = fullSizeDryer();
    charts.arrangeFor(e);
    StoredSeries stored;
    constexpr int days = 30;
    constexpr int rows = days * 2880;
    const qint64 start = 1'700'000'000'000;
    for (int i = 0; i < rows; ++i) {
        readingsAt(e, i);
        stored.AddChartPoints(e, start + qint64(i) * 30000);
    }
    out << "stored: " << stored.rowCount() << " rows, " << stored.usedColumnCount() << " series, "
        << QString::asprintf("%.2f", double(stored.memoryBytes()) /
                                         (stored.rowCount() * stored.usedColumnCount()))
        << " bytes per reading\n";

    // Laid out whole: the first show, and again on each step of the followed range, a zoom
    // or a resize.
    QElapsedTimer clock;
    clock.start();
    charts.ShowStoredSeries(&stored, true);
    QApplication::processEvents(); // the scene's own updates of the new layout, painted
    const double layoutMs = clock.nsecsElapsed() / 1e6;

    // Ticks as the console has them: the readings appended, the charts told, and the views
    // painting what they marked changed when the event loop comes round. 240 ticks are two
    // hours of recording: some of them settle a tail into its curve's body.
    constexpr int ticks = 240;
    std::vector<double> tickMs;
    for (int k = 0; k < ticks; ++k) {
        readingsAt(e, rows + k);
        clock.start();
        stored.AddChartPoints(e, start + qint64(rows + k) * 30000);
        charts.ShowStoredSeries(&stored, true);
        QApplication::processEvents();
        tickMs.push_back(clock.nsecsElapsed() / 1e6);
    }
    int shownPoints = 0;
    for (int i = 0; i < 13; ++i)
        shownPoints += int(charts.shownPoints(i).size());
    const double meanMs = std::accumulate(tickMs.begin(), tickMs.end(), 0.0) / ticks;
    std::sort(tickMs.begin(), tickMs.end());
    const double medianMs = tickMs[ticks / 2];
    const double worstMs = tickMs.back();
    const auto over10 =
        std::count_if(tickMs.begin(), tickMs.end(), [](double ms) { return ms > 10; });

    // What a repaint of both whole views costs (a window uncovered, for one).
    constexpr int repaints = 10;
    clock.start();
    for (int k = 0; k < repaints; ++k)
        repaint(charts.chartView(), charts.powerView());
    const double repaintMs = clock.nsecsElapsed() / 1e6 / repaints;

    // The same tick when every point is handed to the chart.
    qint64 fullNs = 0;
    int fullPoints = 0;
    constexpr int fullTicks = 2;
    for (int k = 0; k < fullTicks; ++k) {
        readingsAt(e, rows + ticks + k);
        clock.start();
        stored.AddChartPoints(e, start + qint64(rows + ticks + k) * 30000);
        fullPoints = 0;
        for (int i = 0; i < 13; ++i) {
            charts.series(i)->replace(stored.points(i));
            fullPoints += int(charts.series(i)->count());
        }
        for (int n = 1; n <= 10; ++n)
            charts.powerSeries(n - 1)->replace(stored.points(chartcolumn::Power(n)));
        repaint(charts.chartView(), charts.powerView());
        fullNs += clock.nsecsElapsed();
    }

    const double fullMs = fullNs / 1e6 / fullTicks;
    out << QString::asprintf("laid out whole, with repaint:            %8.1f ms\n", layoutMs);
    out << QString::asprintf(
        "one tick (%d points on Chart1), with the views' repaint: mean %.1f ms, "
        "median %.1f ms, worst %.1f ms (%d of %d ticks over 10 ms)\n",
        shownPoints, meanMs, medianMs, worstMs, int(over10), ticks);
    out << QString::asprintf("repaint of both whole views:             %8.1f ms\n", repaintMs);
    out << QString::asprintf("one tick, full copy (%d points on Chart1), with repaint: %8.1f ms\n",
                             fullPoints, fullMs);
    out << QString::asprintf("full copy / tick (mean): %.0fx\n", fullMs / meanMs);
    return 0;
}
