// Time from opening a month-long run data file in the history viewer to its first paint,
// against handing the same points whole to Qt Charts.
#include "../tests/support/testpaths.h"
#include "monthrun.h"
#include "recording/runfilereader.h"
#include "recording/storedseries.h"
#include "recording/ui/tformcharthist.h"
#include "recording/wallclock.h"
#include "settings/consolesettings.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QTextStream>
#include <QValueAxis>

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    // A short write or a failed open ends the run with status 1 before anything is timed.
    const QByteArray bytes = monthrun::generate();
    QTemporaryDir dir;
    const QString path = dir.filePath("month.dat");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 1;
    file.close();
    out << QString::asprintf("file: %d records, %.1f MB\n", monthrun::Records, bytes.size() / 1e6);

    // The console settings are loaded before the viewer is built.
    consoleSettings().setFolders(LYO_SHARE_DIR, QString());
    consoleSettings().load();
    UnattendedBoxes boxes;
    TFormChartHist viewer(nullptr, {-60, 60, 0, 2200}, &boxes);
    viewer.resize(1600, 900);
    viewer.show();
    QApplication::processEvents();

    QElapsedTimer clock;
    QEventLoop wait;
    // The connection is made before loadFile(), so wait.exec() ends on the viewer's loadFinished
    // signal.
    QObject::connect(&viewer, &TFormChartHist::loadFinished, &wait, &QEventLoop::quit);
    clock.start();
    viewer.loadFile(path);
    wait.exec();
    // Events that arrive after loadFinished are still part of the timed load.
    QApplication::processEvents(); // the decimated copies and the repaint they cause
    // grab() forces a paint, so the figure runs up to the first drawn frame and not just to the
    // end of loading.
    viewer.grab();
    const double viewerMs = clock.nsecsElapsed() / 1e6;
    int shown = 0;
    // The 13 series hold only the points the viewer kept, and those are added up for the printed
    // count.
    for (int i = 0; i < 13; ++i)
        shown += int(viewer.series(i)->count());

    // The same month handed whole to a chart of the same size.
    clock.restart();
    // This timing includes reading the file again from disk.
    RunFileData data = RunFileReader().read(path);
    // The X values are converted with WallClockConverter so that they can serve as milliseconds
    // since the epoch on the date-time axis below.
    data.records.transformX(WallClockConverter());
    // Set up as the viewer's chart is: pens of width 2, antialiased, a date-time axis.
    QChart *chart = new QChart;
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(1600, 700);
    view.show();
    auto *time = new QDateTimeAxis;
    auto *left = new QValueAxis;
    left->setRange(-60, 60);
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    int whole = 0;
    for (int i = 0; i < 13; ++i) {
        auto *s = new QLineSeries;
        // The hue steps by 27 for each series, so the 13 pens span hues 0 to 324.
        s->setPen(QPen(QColor::fromHsv(i * 27, 200, 180), 2));
        chart->addSeries(s);
        s->attachAxis(time);
        s->attachAxis(left);
        s->replace(data.records.points(i));
        whole += int(s->count());
    }
    // The range runs from the first row's X to the last row's X; this needs at least one row.
    time->setRange(
        QDateTime::fromMSecsSinceEpoch(qint64(data.records.x(0))),
        QDateTime::fromMSecsSinceEpoch(qint64(data.records.x(data.records.rowCount() - 1))));
    // The clock stops only after grab() has painted every point.
    view.grab();
    const double wholeMs = clock.nsecsElapsed() / 1e6;

    out << QString::asprintf("viewer: load + decimate + first paint: %7.0f ms (%d points drawn)\n",
                             viewerMs, shown);
    out << QString::asprintf("whole points into Qt Charts + paint:   %7.0f ms (%d points drawn)\n",
                             wholeMs, whole);
    return 0;
}
