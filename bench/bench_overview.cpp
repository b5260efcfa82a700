// Cost of the overview's refresh with thirty tiles: steady (nothing changed since the last
// refresh), with every reading of every equipment changing, and with the repaint that
// follows; and the main window's once-a-second refresh with the overview closed and open.
#include "benchline.h"
#include "console/ui/overviewwindow.h"
#include "console/ui/tfmain.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace {

// The equipments are filled at addresses 1 to Count, which leaves table index 0 unused.
constexpr int Count = 30;

// Every reading depends on the address and on step, so each new step changes values on every tile.
// For example, address 1 has a vacuum of 137 at step 0 and 138 at step 1. Every third address is
// family 'B', with one tray; the rest have ten trays.
void fill(Equipments &table, int step) {
    for (int a = 1; a <= Count; ++a) {
        aparelho &e = table[a];
        e.Online = true;
        e.LinkCounter = LinkCounterFull;
        e.Family = a % 3 == 0 ? 'B' : 'F';
        e.Model = QStringLiteral("KV2101 B%1").arg(a);
        e.VersionLevel = 3;
        e.TrayCount = e.Family == 'B' ? 1 : 10;
        e.ProcessState = (a + step) % 7;
        e.Vacuum = 100 + (a * 37 + step) % 900;
        // Gives condenser values from -60.0 to -56.1 in steps of 0.1, repeating every 40 steps.
        e.Condenser = -60 + ((a + step) % 40) * 0.1;
        e.ElapsedMinutes = 600 + step;
        for (int n = 0; n < e.TrayCount; ++n)
            e.Trays[std::size_t(n)].Temperature = -40 + n + ((a + step) % 50) * 0.1;
        e.Recording = (a + step) % 2 == 0;
        // Alarm 2 is on wherever address plus step is a multiple of 5, so the set of alarmed tiles
        // moves from one step to the next.
        e.Alarms[2] = (a + step) % 5 == 0;
    }
}

// Microseconds per call of f over `rounds` calls.
double perCall(int rounds, const std::function<void(int)> &f) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i)
        f(i);
    // Nanoseconds are divided by 1000 and then by the number of rounds, giving microseconds per
    // call.
    return clock.nsecsElapsed() / 1e3 / rounds;
}

} // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir settings, work;
    QStringList names;
    for (int i = 1; i <= Count; ++i)
        names << QStringLiteral("Liofilizador %1").arg(i);
    // An empty line name is passed, and openPort is false below; polling is also suspended, so
    // only fill() writes the table.
    benchline::writeFolders(settings.path(), work.path(), QString(), names);

    UnattendedBoxes boxes;
    TFMain::Options o;
    o.settingsDir = settings.path();
    o.workDir = work.path();
    o.boxes = &boxes;
    o.openPort = false;
    TFMain w(o);
    w.link().poller().SuspendPolling();
    w.resize(1366, 728);
    w.show();
    Equipments &table = w.link().equipments();
    fill(table, 0);
    // Alarms are scanned once after the first fill, before anything is measured.
    w.scanAlarms();
    QApplication::processEvents();

    constexpr int rounds = 2000;
    // This measurement is taken before the overview exists and serves as the closed figure.
    const double mainClosed = perCall(rounds, [&](int) { w.GeralTimer(); });

    // Opening the overview through its button makes w.overview() available; the reference below
    // depends on it.
    w.btnVisaoGeralClick();
    OverviewWindow &overview = *w.overview();
    overview.resize(1366, 728);
    QApplication::processEvents();
    // A first refresh and its paint come before timing, so the steady figure starts from a state
    // that has already been refreshed and painted.
    overview.refresh();
    QApplication::processEvents();

    // Nothing changes between these calls, so this measures a refresh that finds every value as it
    // was.
    const double steady = perCall(rounds, [&](int) { overview.refresh(); });
    const double mainOpen = perCall(rounds, [&](int) { w.GeralTimer(); });
    // The table changes between refreshes, as the poller changes it; its own cost is left out.
    QElapsedTimer fillClock;
    fillClock.start();
    for (int i = 0; i < rounds; ++i)
        fill(table, i + 1);
    // The mean cost of fill() alone is subtracted from the figures below; for example, 50 µs a
    // round with 5 µs of fill is reported as 45 µs.
    const double fillUs = fillClock.nsecsElapsed() / 1e3 / rounds;
    // Steps carry on from 1, so each round's fill differs from the one before it.
    const double changing = perCall(rounds,
                                    [&](int i) {
                                        fill(table, i + 1);
                                        overview.refresh();
                                    }) -
                            fillUs;
    // Fewer rounds are run here because each round also pays for a repaint.
    constexpr int paintRounds = 200;
    const double changingPainted =
        perCall(paintRounds,
                [&](int i) {
                    fill(table, i + 1);
                    overview.refresh();
                    QApplication::processEvents(); // the repaint it caused
                }) -
        fillUs;

    out << QString::asprintf("overview refresh, %d tiles, nothing changed: %.1f us\n", Count,
                             steady);
    out << QString::asprintf("overview refresh, %d tiles, every value changed: %.1f us "
                             "(%.1f us with the repaint)\n",
                             Count, changing, changingPainted);
    out << QString::asprintf("main window refresh, steady, overview closed: %.1f us, open: "
                             "%.1f us\n",
                             mainClosed, mainOpen);
    // The window is closed without its question about closing.
    w.closeWithoutAsking();
    return 0;
}
