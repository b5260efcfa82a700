// The layers of docs/architecture.md, checked on every include of src/: a module may include
// only the modules below it (a window folder also the window folders below it and the plain
// widgets), so an upward include fails here instead of quietly tying a lower layer to a
// higher one.

#include "../support/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What each module may include besides itself. A module is a folder of src/, its window
// folder "x/ui" a module of its own.
const QHash<QString, QSet<QString>> &allowed() {
    static const QHash<QString, QSet<QString>> table = [] {
        const QSet<QString> settings{"settings"};
        const QSet<QString> link = settings + QSet<QString>{"link"};
        const QSet<QString> recording = link + QSet<QString>{"recording"};
        const QSet<QString> programming = link + QSet<QString>{"journal", "programming"};
        const QSet<QString> alarms = link + QSet<QString>{"journal", "alarms"};
        const QSet<QString> report = recording + programming + alarms + QSet<QString>{"report"};
        const QSet<QString> plant = recording + programming + alarms + QSet<QString>{"plant"};
        const QSet<QString> station = report + plant + QSet<QString>{"station"};
        const QSet<QString> console = station + QSet<QString>{"console"};
        const QSet<QString> windows{"widgets", "settings/ui"};
        QHash<QString, QSet<QString>> t;
        t["widgets"] = {};
        t["settings"] = {};
        t["settings/ui"] = settings + QSet<QString>{"widgets"};
        t["journal"] = {};
        t["link"] = settings;
        t["link/ui"] = link + windows;
        t["recording"] = link;
        t["recording/ui"] = recording + windows + QSet<QString>{"link/ui"};
        t["programming"] = link + QSet<QString>{"journal"};
        t["programming/ui"] = programming + windows + QSet<QString>{"link/ui"};
        t["alarms"] = link + QSet<QString>{"journal"};
        t["alarms/ui"] = alarms + windows + QSet<QString>{"link/ui"};
        t["report"] = recording + programming + alarms;
        t["report/ui"] = report + windows + QSet<QString>{"link/ui", "recording/ui"};
        t["plant"] = recording + programming + alarms;
        t["plant/ui"] = plant + windows + QSet<QString>{"link/ui"};
        t["station"] = report + plant;
        t["console"] = console;
        t["console/ui"] =
            console + windows + QSet<QString>{"link/ui",   "recording/ui", "programming/ui",
                                              "alarms/ui", "report/ui",    "plant/ui"};
        return t;
    }();
    return table;
}

// "link/ui/tformcom.h" → "link/ui"; "settings/inifile.h" → "settings".
QString moduleOf(const QString &path) {
    const QStringList parts = path.split(u'/');
    if (parts.size() > 2 && parts[1] == QLatin1String("ui"))
        return parts[0] + QStringLiteral("/ui");
    return parts[0];
}

// Every project include of src/ outside app/ that its layer does not allow, as
// "file: include".
QStringList upwardIncludes(const QString &srcDir) {
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""));
    QStringList found;
    const QDir src(srcDir);
    QDirIterator it(srcDir, {"*.h", "*.cpp", "*.def"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = src.relativeFilePath(it.next());
        const QString from = moduleOf(rel);
        if (from == QLatin1String("app") || !rel.contains(u'/'))
            continue;
        QFile f(src.filePath(rel));
        if (!f.open(QIODevice::ReadOnly))
            return {rel + QStringLiteral(": cannot be read")};
        while (!f.atEnd()) {
            const auto m = include.match(QString::fromUtf8(f.readLine()));
            if (!m.hasMatch() || !m.captured(1).contains(u'/'))
                continue;
            const QString to = moduleOf(m.captured(1));
            if (to == from)
                continue;
            if (!allowed().contains(from) || !allowed()[from].contains(to))
                found << rel + QStringLiteral(": ") + m.captured(1);
        }
    }
    return found;
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noUpwardInclude() {
        const QString src = LYO_SHARE_DIR + QStringLiteral("/../src");
        QVERIFY(QDir(src).exists(QStringLiteral("settings")));
        const QStringList found = upwardIncludes(src);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // The check itself: an upward include in a copy of a lower module is found.
    void anUpwardIncludeIsFound() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("settings")));
        QFile f(dir.filePath(QStringLiteral("settings/x.h")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#pragma once\n#include \"settings/y.h\"\n#include \"link/comport.h\"\n");
        f.close();
        QCOMPARE(upwardIncludes(dir.path()), QStringList{"settings/x.h: link/comport.h"});
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
