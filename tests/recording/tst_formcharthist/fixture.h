#pragma once

// What the history viewer's tests share: an installation's folders, message boxes that
// answer themselves, and run data files written the way the recorder writes them.

#include "../../support/chartpixels.h"
#include "../../support/scriptedboxes.h"
#include "../../support/testpaths.h"
#include "recording/runfile.h"
#include "recording/ui/charttools.h"
#include "recording/ui/tformcharthist.h"
#include "settings/consolesettings.h"
#include "widgets/messageboxes.h"

#include <QChart>
#include <QDir>
#include <QFile>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

namespace hist {

// A settings folder with the shipped files and a working folder with its data folder.
struct Folders {
    QTemporaryDir settings, work;
    QString dados;
    explicit Folders(const QString &dataFolderName = RunDataFolderName) {
        for (const QString &name : QDir(LYO_SHARE_DIR).entryList({"*.ini"}))
            QFile::copy(QDir(LYO_SHARE_DIR).filePath(name), settings.filePath(name));
        QDir(work.path()).mkdir(dataFolderName);
        dados = work.filePath(dataFolderName);
        consoleSettings().setFolders(settings.path(), work.path());
        consoleSettings().load();
    }
    QString file(const QString &name) const { return QDir(dados).filePath(name); }
};

inline aparelho equipment(char family, int level, int trays, int products) {
    aparelho e;
    e.Family = family;
    e.Model = QStringLiteral("KV2200");
    e.VersionLevel = level;
    e.TrayCount = quint8(trays);
    e.ProductCount = quint8(products);
    return e;
}

// Readings of record i that tell every field apart: vacuum 100 + i, condenser -50 - i/10,
// freezer -20 - i/10, temperature slot n (n = 1..10) 10n + i/10, power of tray n 5n.
inline void distinctReadings(aparelho &e, int i) {
    e.Vacuum = 100 + i;
    e.Condenser = -50 - i / 10.0;
    e.Freezer = -20 - i / 10.0;
    const int trays = e.TrayCount;
    for (int n = 1; n <= 10; ++n) {
        const double v = 10 * n + i / 10.0;
        if (n <= trays)
            e.Trays[std::size_t(n - 1)].Temperature = v;
        else
            e.Products[std::size_t(n - 1 - trays)].Temperature = v;
    }
    for (int n = 1; n <= trays; ++n)
        e.Trays[std::size_t(n - 1)].PowerV3 = 5 * n;
}

using Fill = std::function<void(aparelho &, int)>;

// count records, stepSecs apart from start, as the recorder writes them (the header through the
// recorder's own first write, the rest appended in one go to keep long files quick); tail is
// written after the last line end.
inline void writeRun(const QString &path, aparelho e, const QDateTime &start, int count,
                     int stepSecs = 30, const Fill &fill = distinctReadings,
                     const QByteArray &tail = QByteArray()) {
    QByteArray rest;
    for (int i = 0; i < count; ++i) {
        fill(e, i);
        const QDateTime moment = start.addSecs(qint64(i) * stepSecs);
        if (i == 0) {
            if (!AppendRunFileRecord(path, RunFileDefaultTitle, e, moment).ok)
                qFatal("cannot write %s", qPrintable(path));
        } else {
            rest += RunFileRecordLine(e, moment) + "\r\n";
        }
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        qFatal("cannot append to %s", qPrintable(path));
    f.write(rest + tail);
}

inline void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

// Loads and waits; the outcome loadFinished gave.
inline bool load(TFormChartHist &w, const QString &path) {
    QSignalSpy spy(&w, &TFormChartHist::loadFinished);
    w.loadFile(path);
    if (!spy.wait(30000))
        qFatal("load of %s did not finish", qPrintable(path));
    return spy.first().first().toBool();
}

inline TFormChartHist::ScaleLimits limits(int tMin, int tMax, int vMin, int vMax) {
    TFormChartHist::ScaleLimits l;
    l.TempScaleMin = tMin;
    l.TempScaleMax = tMax;
    l.VacuumScaleMin = vMin;
    l.VacuumScaleMax = vMax;
    return l;
}

// A window of a known size on the test screen.
inline void showSized(TFormChartHist &w, QSize size = QSize(760, 560)) {
    w.setWindowState(Qt::WindowNoState);
    w.resize(size);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        qFatal("window not exposed");
    QCoreApplication::processEvents();
}

// The titles of the series on a chart, in order; an inactive one gets "(off)".
inline QStringList onChart(QChart *chart) {
    QStringList out;
    for (QAbstractSeries *s : chart->series()) {
        if (charttools::isOnChart(s))
            out << s->name() + (charttools::isActive(s) ? QString() : QStringLiteral("(off)"));
    }
    return out;
}

// Local date and time as the chart's x.
inline double chartX(const QDateTime &local) {
    return double(local.toMSecsSinceEpoch());
}

inline int nanCount(const QLineSeries *s) {
    int n = 0;
    for (const QPointF &p : s->points())
        n += std::isnan(p.y());
    return n;
}

} // namespace hist
