// Time from launching lyoconsole to its first painted main window, with the demo's settings
// (three controllers on a lyosim line, the shipped language and password files, the button
// pictures), as `--screenshot` starts it. Each launch is timed from outside (process start to
// the console's "first paint" line) and from inside (its own steps, LYOCONSOLE_TRACE_START).
#include "benchline.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QProcess sim;
    // Three controllers with different models and tray counts are put on one simulated line. An
    // empty result means lyosim printed no line path within five seconds.
    const QString line = benchline::start(
        sim,
        {"--equipment", "address=1 model='L101/A' version='Vers. 1.00' trays=1 products=1",
         "--equipment", "address=2 model='KV2101 LIOTOP' version='Vers. 3.02' trays=4 products=3",
         "--equipment", "address=3 model='KT4100 PILOTO' version='Vers. 2.10' trays=2"});
    if (line.isEmpty()) {
        out << "lyosim did not start\n";
        return 1;
    }
    QTemporaryDir settings, work;
    // The console's folders get the shipped .ini files, the button pictures, a COM.INI pointing at
    // the line, and a CONFIG.INI naming the three equipments.
    benchline::writeFolders(settings.path(), work.path(), line,
                            {"Orbe L101", "Liofilizador KV2101", "Piloto KT4100"});

    // With five launches, the median below is the third smallest time.
    constexpr int launches = 5;
    QList<double> outside;
    QMap<QString, QList<double>> inside;
    // A trace line reads "lyoconsole: <step> at <milliseconds> ms". Capture 1 is the step name and
    // capture 2 is its time.
    static const QRegularExpression step(QStringLiteral("^lyoconsole: (.+) at ([0-9.]+) ms$"));
    for (int n = 0; n < launches; ++n) {
        QProcess console;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This switch makes the console print the trace lines the loop below parses.
        env.insert("LYOCONSOLE_TRACE_START", "1");
        // The console runs offscreen only when there is no X display to paint on.
        if (!env.contains("DISPLAY"))
            env.insert("QT_QPA_PLATFORM", "offscreen");
        console.setProcessEnvironment(env);
        // Merging the channels means the trace lines are read from one stream, whichever channel
        // the console prints them on.
        console.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        // The clock starts just before the launch, so the outside time includes creating the
        // process.
        clock.start();
        console.start(LYOCONSOLE_PATH,
                      {"--work-dir", work.path(), "--settings-dir", settings.path(), "--screenshot",
                       work.filePath("shot.png"), "--quit-after", "0.5"});
        bool painted = false;
        // Reading stops at the first paint, or once ten seconds pass with no output or the process
        // ends. In the last two cases `painted` stays false and the benchmark fails.
        while (!painted && console.waitForReadyRead(10000)) {
            while (console.canReadLine()) {
                const QString text = QString::fromLocal8Bit(console.readLine()).trimmed();
                const auto m = step.match(text);
                if (!m.hasMatch())
                    continue;
                // Every matched step is kept under its name, including steps that are never
                // printed in the summary.
                inside[m.captured(1)] << m.captured(2).toDouble();
                if (m.captured(1) == QLatin1String("first paint")) {
                    // The outside time is taken when the line is read, so it includes the pipe's
                    // delay on top of the console's own figure.
                    outside << double(clock.nsecsElapsed()) / 1e6;
                    painted = true;
                }
            }
        }
        // Each console is waited on until it exits, so the five launches never overlap or compete
        // for the CPU.
        console.waitForFinished(10000);
        if (!painted) {
            out << "the console never painted its window\n";
            return 1;
        }
    }
    const auto best = [](QList<double> v) { return *std::min_element(v.begin(), v.end()); };
    const auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        // The median is the element at index size/2 after sorting. For five values that is the
        // middle one; for an even count it is the upper of the two middle values.
        return v.at(v.size() / 2);
    };
    out << QString::asprintf("launch to first paint (outside): best %6.1f ms, median %6.1f ms\n",
                             best(outside), median(outside));
    for (const char *name : {"settings read", "main window built", "first paint"})
        out << QString::asprintf("  inside, %-18s best %6.1f ms, median %6.1f ms\n", name,
                                 best(inside.value(name)), median(inside.value(name)));
    // The simulator has no stop of its own, so it is killed and then reaped.
    sim.kill();
    sim.waitForFinished();
    return 0;
}
