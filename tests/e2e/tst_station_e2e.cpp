#include "../support/consolefolders.h"
#include "../support/scriptedboxes.h"
#include "../support/testbroker.h"
#include "alarms/alarmjournal.h"
#include "console/ui/tfmain.h"
#include "journal/chainedjournal.h"
#include "simline.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The console and lyoctl poll run the same station: on two identical simulated lines, with
// the same scheduled alarm and silence, they write run files of the same shape, seal them
// alike, journal the same alarm events and publish on the same topics.
namespace {

const QStringList LineEquipments{"address=1 model=KV2101 trays=2 products=1",
                                 "address=2 model='KV2200 B' trays=3"};
// Address 1's vacuum alarm from 2 to 7 s, address 2 silent from 9 to 13 s.
const QStringList Schedule{"--alarm", "1:10:2:7", "--silent", "2:9:13"};
constexpr int RunSeconds = 17;

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The run files of a folder: header line 2, and every record's count of fields, per file in
// name order (the names hold the start time, so only their order is compared).
QStringList runFileShapes(const QString &folder) {
    QStringList shapes;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({"*.dat"}, QDir::Files, QDir::Name)) {
        const QList<QByteArray> lines = readAll(dir.filePath(name)).split('\n');
        if (lines.size() < 3)
            return {name + QStringLiteral(": no records")};
        QSet<int> fields;
        int records = 0;
        for (qsizetype n = 2; n < lines.size(); ++n) {
            const QByteArray line = lines.at(n).trimmed();
            if (line.isEmpty())
                continue;
            ++records;
            fields.insert(int(line.simplified().split(' ').size()));
        }
        QList<int> sorted(fields.begin(), fields.end());
        std::sort(sorted.begin(), sorted.end());
        QStringList counts;
        for (int c : sorted)
            counts << QString::number(c);
        shapes << QStringLiteral("%1 | %2 fields | %3")
                      .arg(QString::fromLatin1(lines.at(1).trimmed()), counts.join(u','),
                           records >= 3 ? QStringLiteral("records") : QStringLiteral("too few"));
    }
    return shapes;
}

// Per run file of the folder (in name order): whether the journal's last seal of it covers
// every line it has, and whether it was sealed more than once.
QStringList seals(const QString &journal, const QString &folder) {
    static const QRegularExpression seal(QStringLiteral("lines=(\\d+) sha256=\\S+ file=(.+)$"));
    QMap<QString, QList<int>> byFile;
    for (const QStringList &line : readJournalLines(journal).lines)
        if (line.size() > 7 && line.at(6) == QLatin1String("seal"))
            if (const auto m = seal.match(line.at(7)); m.hasMatch())
                byFile[m.captured(2)] << m.captured(1).toInt();
    QStringList out;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({"*.dat"}, QDir::Files, QDir::Name)) {
        const QList<int> lines = byFile.value(name);
        const int fileLines = int(readAll(dir.filePath(name)).count('\n'));
        out << QStringLiteral("%1, %2").arg(
            lines.size() > 1 ? "sealed more than once" : "sealed at most once",
            !lines.isEmpty() && lines.last() == fileLines ? "whole" : "not whole");
    }
    return out;
}

QStringList alarmEvents(const QString &path) {
    QStringList events;
    for (const AlarmRecord &r : readAlarmJournal(path).records)
        events << QStringLiteral("%1 %2 %3").arg(r.address).arg(r.alarm, alarmEventName(r.event));
    return events;
}

// The topics below a prefix that got a message.
QStringList topics(TopicWatch &watch, const QString &prefix) {
    QSet<QString> seen;
    for (const QString &line : watch.lines()) {
        const QString topic = line.section(u' ', 1, 1);
        if (topic.startsWith(prefix + u'/') && !topic.endsWith(QStringLiteral("/probe")))
            seen.insert(topic.mid(prefix.size() + 1));
    }
    QStringList list(seen.begin(), seen.end());
    list.sort();
    return list;
}

void writePrivate(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

} // namespace

class TestStation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void consoleAndLyoctlRunTheSameStation() {
        TestBroker broker;
        QVERIFY(broker.start());
        TopicWatch watch(broker.port(), QStringLiteral("#"));
        QVERIFY(watch.ready());

        SimLine ctlLine(LineEquipments, Schedule);
        SimLine consoleLine(LineEquipments, Schedule);
        QVERIFY(!ctlLine.path().isEmpty() && !consoleLine.path().isEmpty());

        // lyoctl poll --record --alarms --mqtt on one line...
        QTemporaryDir ctl;
        QVERIFY(QDir().mkpath(ctl.filePath("settings")));
        writePrivate(ctl.filePath("settings/MQTT.INI"), "[MQTT]\r\nClientId=parity-ctl\r\n");
        QProcess poll;
        poll.start(LYOCTL_PATH, {"poll",
                                 "--port",
                                 ctlLine.path(),
                                 "--count",
                                 "2",
                                 "--seconds",
                                 QString::number(RunSeconds),
                                 "--record",
                                 ctl.filePath("Dados"),
                                 "--record-interval",
                                 "2",
                                 "--alarms",
                                 ctl.filePath("alarms.txt"),
                                 "--mqtt",
                                 broker.url(),
                                 "--mqtt-prefix",
                                 "ctl",
                                 "--mqtt-interval",
                                 "1",
                                 "--work-dir",
                                 ctl.path(),
                                 "--settings-dir",
                                 ctl.filePath("settings"),
                                 "--json"});
        QVERIFY(poll.waitForStarted(5000));

        // ...and the console on the other, recording both, its plant link from MQTT.INI.
        ConsoleFolders folders("00\r\n2\r\nA\r\nB\r\n", 1, consoleLine.path());
        writePrivate(QDir(folders.settings.path()).filePath("MQTT.INI"),
                     QStringLiteral("[MQTT]\r\nUrl=%1\r\nPrefix=console\r\nInterval=1\r\n"
                                    "ClientId=parity-console\r\n")
                         .arg(broker.url())
                         .toUtf8());
        ScriptedBoxes boxes;
        TFMain::Options options = folders.options(&boxes);
        options.recordAddresses = {1, 2};
        options.recordIntervalMs = 2000;
        {
            TFMain w(options);
            QVERIFY2(boxes.errors.isEmpty(), qPrintable(boxes.errors.join(u';')));
            // The console's events run meanwhile.
            QTRY_VERIFY_WITH_TIMEOUT(poll.state() == QProcess::NotRunning,
                                     (RunSeconds + 10) * 1000);
            QCOMPARE(poll.exitCode(), 0);
            w.closeWithoutAsking();
        }
        waitWithEvents(500); // the last messages reach the watch

        const QStringList ctlRuns = runFileShapes(ctl.filePath("Dados"));
        QCOMPARE(ctlRuns.size(), 2);
        for (const QString &shape : ctlRuns)
            QVERIFY2(shape.endsWith(QStringLiteral("| records")), qPrintable(shape));
        QCOMPARE(runFileShapes(folders.work.filePath("Dados")), ctlRuns);

        const QStringList ctlSeals = seals(ctl.filePath("journal.txt"), ctl.filePath("Dados"));
        QCOMPARE(ctlSeals,
                 (QStringList{"sealed more than once, whole", "sealed more than once, whole"}));
        QCOMPARE(seals(QDir(folders.work.path()).filePath("journal.txt"),
                       folders.work.filePath("Dados")),
                 ctlSeals);

        const QStringList events = alarmEvents(ctl.filePath("alarms.txt"));
        QCOMPARE(events, (QStringList{"1 vacuum raised", "1 vacuum cleared", "2 link raised",
                                      "2 link cleared"}));
        QCOMPARE(alarmEvents(AlarmJournal::pathIn(folders.work.path())), events);

        const QStringList published = topics(watch, QStringLiteral("ctl"));
        QVERIFY2(published.contains(QStringLiteral("eq/1/alarms")),
                 qPrintable(published.join(' ')));
        QCOMPARE(topics(watch, QStringLiteral("console")), published);
    }
};

QTEST_MAIN(TestStation)
#include "tst_station_e2e.moc"
