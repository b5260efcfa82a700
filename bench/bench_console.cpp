// Cost of one live refresh of the main window, and the console's CPU while it polls a
// line of 30 controllers and refreshes once a second.
#include "benchline.h"
#include "console/ui/tfmain.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

int main(int argc, char *argv[]) {
    // The offscreen platform is set before QApplication is built, since the platform is chosen
    // then; the main window is still created, laid out and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int count = 30;

    QProcess sim;
    // The name of the simulated line comes back empty when lyosim fails to start, and the run then
    // ends with status 1.
    const QString line = benchline::start(sim, benchline::dryers(count));
    if (line.isEmpty()) {
        out << "lyosim did not start\n";
        return 1;
    }
    QTemporaryDir settings, work;
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("Eq %1").arg(i);
    // The settings and work folders are written before TFMain is built, because the window takes
    // both folders through its Options.
    benchline::writeFolders(settings.path(), work.path(), line, names);

    UnattendedBoxes boxes;
    TFMain::Options o;
    o.settingsDir = settings.path();
    o.workDir = work.path();
    o.boxes = &boxes;
    // The message boxes the window would raise go through `boxes`, set in the options.
    TFMain w(o);
    w.resize(1366, 768);
    w.show();

    // Wait until the selected equipment is known and both pages have arrived.
    QElapsedTimer wait;
    wait.start();
    // Both waits share one timer, so 40 s is the budget for the two together; each pass runs
    // events for up to 50 ms so the poller can read equipment 1. If the time runs out, the
    // measurement goes ahead anyway.
    while (wait.elapsed() < 40000 && w.link().equipments()[1].LastPage != 0)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    while (wait.elapsed() < 40000 && w.link().equipments()[1].Vacuum == 0)
        QApplication::processEvents(QEventLoop::AllEvents, 50);

    constexpr int rounds = 2000;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i) {
        // The value cycles through 100 to 999, so each of the 2000 rounds refreshes against a
        // reading that differs from the last.
        w.link().equipments()[1].Vacuum = 100 + i % 900; // a changing reading, as in use
        w.GeralTimer();
        QApplication::processEvents(); // the repaint the refresh caused
    }
    // Milliseconds per round, including the repaint that processEvents() carried out.
    const double refreshMs = clock.nsecsElapsed() / 1e6 / rounds;

    const double seconds = 20;
    // The CPU is sampled around 20 s of a bare event loop, so only polling and the once-a-second
    // refresh count; for example, 0.4 s of CPU gives 100 × 0.4 / 20 = 2 % of a core.
    const double cpuBefore = benchline::cpuSeconds();
    QEventLoop idle;
    QTimer::singleShot(int(seconds * 1000), &idle, &QEventLoop::quit);
    idle.exec();
    const double cpu = benchline::cpuSeconds() - cpuBefore;
    int online = 0;
    for (int a = 1; a <= count; ++a)
        online += w.link().equipments()[a].Online ? 1 : 0;

    out << QString::asprintf("one refresh tick (10 trays, 10 probes, with repaint): %.3f ms\n",
                             refreshMs);
    out << QString::asprintf("console CPU while polling %d controllers (%d online) for %.0f s: "
                             "%.2f %% of a core\n",
                             count, online, seconds, 100.0 * cpu / seconds);
    // The window is closed before the simulator is stopped, so the line is still there while the
    // console shuts down.
    w.closeWithoutAsking();
    sim.terminate();
    sim.waitForFinished();
    return 0;
}
