// Stored series of one equipment over a month (30 days at 30 s, family F, level 3, ten
// trays and ten probes: 23 series of 86,400 points): memory per reading, and the work of
// one live tick: append the tick, then either decimate every series for a 1600-pixel view,
// copy every point (what a chart without decimation would be handed), or decimate only the
// newest end of each curve as the live chart does.
#include "recording/livecurve.h"
#include "recording/storedseries.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <array>
#include <cmath>

namespace {
constexpr int Ticks = 30 * 2880;
constexpr int Width = 1600;
constexpr qint64 Step = 30000;

void readings(aparelho &e, int i) {
    e.Condenser = -70 + std::sin(i * 0.01) * 3;
    e.Vacuum = 100 + (i * 37) % 50;
    e.Freezer = -20 + std::sin(i * 0.002);
    for (int n = 0; n < MaxTrays; ++n) {
        e.Trays[std::size_t(n)].Temperature = -40 + 0.001 * i + std::sin(i * 0.07 + n);
        e.Trays[std::size_t(n)].PowerV3 = (i + 11 * n) % 101;
        e.Products[std::size_t(n)].Temperature = -35 + std::cos(i * 0.05 + n);
    }
}
} // namespace

int main() {
    QTextStream out(stdout);
    aparelho e;
    e.Family = 'F';
    e.VersionLevel = 3;
    e.TrayCount = MaxTrays;
    e.ProductCount = MaxProducts;
    e.Online = true;
    e.Recording = true;

    StoredSeries series;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Ticks; ++i) {
        readings(e, i);
        series.AddChartPoints(e, qint64(i) * Step);
    }
    const double fillMs = clock.nsecsElapsed() / 1e6;
    const double readingsHeld = double(series.rowCount()) * series.usedColumnCount();
    out << QString::asprintf("month of ticks:           %d ticks x %d series, filled in %.1f ms\n",
                             Ticks, series.usedColumnCount(), fillMs);
    out << QString::asprintf("memory:                   %.2f MB, %.2f bytes per reading\n",
                             series.memoryBytes() / 1e6, series.memoryBytes() / readingsHeld);

    constexpr int rounds = 20;
    qsizetype decimatedPoints = 0;
    clock.restart();
    for (int r = 0; r < rounds; ++r) {
        const int i = Ticks + r;
        readings(e, i);
        series.AddChartPoints(e, qint64(i) * Step);
        const double x0 = double(series.x(0));
        const double x1 = double(series.x(series.rowCount() - 1));
        decimatedPoints = 0;
        for (int c = 0; c < chartcolumn::Count; ++c)
            decimatedPoints += series.decimated(c, x0, x1, Width).size();
    }
    const double tickDecimateMs = clock.nsecsElapsed() / 1e6 / rounds;

    qsizetype copiedPoints = 0;
    clock.restart();
    for (int r = 0; r < rounds; ++r) {
        const int i = Ticks + rounds + r;
        readings(e, i);
        series.AddChartPoints(e, qint64(i) * Step);
        copiedPoints = 0;
        for (int c = 0; c < chartcolumn::Count; ++c)
            copiedPoints += series.points(c).size();
    }
    const double tickCopyMs = clock.nsecsElapsed() / 1e6 / rounds;

    // What the live chart does instead: each curve's newest end decimated again, its settled
    // body only now and then (see LiveCurve).
    std::array<LiveCurve, chartcolumn::Count> curves;
    {
        const double x0 = double(series.x(0));
        const double x1 = x0 + (double(series.x(series.rowCount() - 1)) - x0) * 17 / 16;
        for (int c = 0; c < chartcolumn::Count; ++c)
            curves[std::size_t(c)].layOut(series.xs(), series.column(c), x0, x1, Width, true);
    }
    constexpr int liveRounds = 2000;
    int settles = 0;
    qsizetype tailPoints = 0;
    clock.restart();
    for (int r = 0; r < liveRounds; ++r) {
        const int i = Ticks + 2 * rounds + r;
        readings(e, i);
        series.AddChartPoints(e, qint64(i) * Step);
        bool settled = false;
        for (int c = 0; c < chartcolumn::Count; ++c) {
            LiveCurve &curve = curves[std::size_t(c)];
            if (curve.grow(series.xs(), series.column(c), !settled) & LiveCurve::BodyChanged) {
                settled = true;
                ++settles;
            }
            tailPoints += curve.tail().size();
        }
    }
    const double tickGrowMs = clock.nsecsElapsed() / 1e6 / liveRounds;

    out << QString::asprintf("tick + decimate (%d px): %7.2f ms  %lld points for 23 series "
                             "(%.0f a series)\n",
                             Width, tickDecimateMs, qlonglong(decimatedPoints),
                             decimatedPoints / 23.0);
    out << QString::asprintf("tick + full copy:         %7.2f ms  %lld points for 23 series\n",
                             tickCopyMs, qlonglong(copiedPoints));
    out << QString::asprintf("tick + newest ends only:  %7.3f ms  %.0f tail points for 23 series, "
                             "%d bodies settled in %d ticks\n",
                             tickGrowMs, double(tailPoints) / liveRounds, settles, liveRounds);
    return 0;
}
