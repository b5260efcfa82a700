// Opens the history viewer on a generated run (three days of a full-size freeze dryer with
// four trays and three product probes, tray powers recorded) and saves what it shows.
// Usage: example_historyviewer OUTPUT.png [SETTINGS_DIR]   (QT_QPA_PLATFORM=offscreen works)
// SETTINGS_DIR holds password.ini and the language files (the repository's share/ folder).

#include "recording/runfile.h"
#include "recording/ui/charttools.h"
#include "recording/ui/tformcharthist.h"
#include "settings/consolesettings.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QChart>
#include <QDir>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

double approach(double from, double to, double hours, double tau) {
    return to + (from - to) * std::exp(-hours / tau);
}

// Readings of a plausible run `hours` after loading: freezing for six hours, then the vacuum
// pump, primary drying with the shelves ramped up, secondary drying from hour 48.
aparelho runAt(double hours) {
    aparelho e;
    e.Family = 'F';
    e.Model = QStringLiteral("LIO-2000TT");
    e.VersionLevel = 3;
    e.TrayCount = 4;
    e.ProductCount = 3;
    e.Condenser = hours < 0.1 ? 20 : approach(20, -62, hours, 0.6);
    e.Freezer = approach(18, -22, hours, 1.5) + std::sin(hours * 3) * 0.8;
    e.Vacuum = hours < 6 ? 2500
                         : std::max(45.0, 2200 * std::exp(-(hours - 6) * 5) +
                                              120 * std::exp(-(hours - 6) / 20) + 40);
    const double shelf = hours < 6    ? approach(20, -42, hours, 1.2)
                         : hours < 48 ? std::min(10.0, -42 + (hours - 6) * 4.5)
                                      : std::min(30.0, 10 + (hours - 48) * 4);
    for (int n = 0; n < e.TrayCount; ++n) {
        e.Trays[std::size_t(n)].Temperature = shelf + 0.6 * n - 0.4 + std::sin(hours + n) * 0.3;
        const double demand =
            hours < 6 ? 0 : std::clamp((shelf + 45) * 2.2 - (hours - 6) * 0.8, 5.0, 95.0);
        e.Trays[std::size_t(n)].PowerV3 = int(demand) - 4 * n;
    }
    for (int p = 0; p < e.ProductCount; ++p) {
        // Sublimation keeps the product cold until its ice is gone.
        const double end = 34 + 4 * p;
        const double product =
            hours < 6     ? approach(20, -38, hours, 1.8)
            : hours < end ? -38 + (hours - 6) * 0.25
                          : std::min(shelf - 1.5, -38 + (end - 6) * 0.25 + (hours - end) * 3);
        e.Products[std::size_t(p)].Temperature = product + p * 0.7;
    }
    return e;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: example_historyviewer OUTPUT.png [SETTINGS_DIR]\n";
        return 64;
    }
    QTemporaryDir work;
    consoleSettings().setFolders(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString(),
                                 work.path());
    consoleSettings().load();

    QDir(work.path()).mkdir(RunDataFolderName);
    const QDateTime start(QDate(2024, 3, 11), QTime(8, 15, 0));
    const QString path =
        QDir(work.filePath(RunDataFolderName)).filePath(RunFileNameFor("LIO-2000TT", start));
    for (int tick = 0; tick < 3 * 2880; ++tick) {
        // The console was closed for two hours on the second day.
        if (tick >= 4000 && tick < 4240)
            continue;
        const double hours = tick / 120.0;
        if (!AppendRunFileRecord(path, RunFileDefaultTitle, runAt(hours), start.addSecs(tick * 30))
                 .ok) {
            QTextStream(stderr) << "cannot write " << path << "\n";
            return 1;
        }
    }

    UnattendedBoxes boxes;
    TFormChartHist::ScaleLimits limits;
    limits.TempScaleMin = -80;
    limits.TempScaleMax = 60;
    limits.VacuumScaleMin = 0;
    limits.VacuumScaleMax = 2200;
    TFormChartHist viewer(nullptr, limits, &boxes);
    viewer.setWindowState(Qt::WindowNoState);
    // Drawn without a screen, so a small (or virtual) screen does not limit its size.
    viewer.setAttribute(Qt::WA_DontShowOnScreen);
    viewer.resize(1600, 900);
    viewer.show();
    QEventLoop loop;
    QObject::connect(&viewer, &TFormChartHist::loadFinished, &loop, &QEventLoop::quit);
    viewer.loadFile(path);
    loop.exec();
    QCoreApplication::processEvents();

    // The mouse over the second night, at -20 °C.
    const QPointF value(double(start.addSecs(30 * 3600).toMSecsSinceEpoch()), -20);
    const QPointF pos = viewer.Chart1()->mapToPosition(value, viewer.series(0));
    viewer.Chart1MouseMove(pos);
    QCoreApplication::processEvents();
    if (!viewer.grab().save(QString::fromLocal8Bit(argv[1]))) {
        QTextStream(stderr) << "cannot save " << argv[1] << "\n";
        return 1;
    }
    // What printing puts on an A4 page in landscape.
    QImage page(QSize(1754, 1240), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        viewer.renderChart(&painter, QRectF(60, 60, page.width() - 120, page.height() - 120));
    }
    const QString printed = QString::fromLocal8Bit(argv[1]).replace(QStringLiteral(".png"),
                                                                    QStringLiteral("-print.png"));
    if (!page.save(printed)) {
        QTextStream(stderr) << "cannot save " << printed << "\n";
        return 1;
    }
    QTextStream(stdout) << viewer.ChartTool1()->text() << "\n" << viewer.titleText() << "\n";
    return 0;
}
