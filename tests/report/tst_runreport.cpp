#include "../support/batchrun.h"
#include "alarms/alarmjournal.h"
#include "link/equipment.h"
#include "programming/auditjournal.h"
#include "report/runreport.h"
#include "report/runseal.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {

QDateTime at(int h, int m, int s = 0) {
    return QDateTime(QDate(2026, 12, 13), QTime(h, m, s));
}

struct Folder {
    QTemporaryDir dir;
    QString run;
    ReportRequest request;

    Folder() {
        QDir(dir.path()).mkdir("Dados");
        run = dir.filePath("Dados/KV2101-131226_0800.dat");
        QFile f(run);
        f.open(QIODevice::WriteOnly);
        f.write(batchRunFile);
        f.close();
        request.runFile = run;
        request.journal = AuditJournal::pathIn(dir.path());
        request.alarms = AlarmJournal::pathIn(dir.path());
        request.lot = "L-0042";
        request.product = "Vacina X";
        request.operatorName = "Ana";
    }

    void seal(bool stop) {
        aparelho e;
        e.Name = "Liofilizador 2";
        e.Model = "KV2101 LIOTOP";
        RunSealer sealer(request.journal, "console");
        QVERIFY(stop ? sealer.stopped(run, 2, e, at(8, 3, 30))
                     : sealer.written(run, 2, e, at(8, 3, 30)));
    }

    void write(int address, const QDateTime &time, const QString &action) {
        JournalEntry e;
        e.time = time;
        e.user = "rui";
        e.program = "console";
        e.address = address;
        e.action = action;
        e.outcome = "acknowledged";
        QVERIFY(AuditJournal(request.journal).append(e));
    }

    void alarm(int address, const QDateTime &time, const QString &id, AlarmEventKind event) {
        AlarmRecord r;
        r.time = time;
        r.address = address;
        r.alarm = id;
        r.event = event;
        QVERIFY(AlarmJournal(request.alarms).append(r));
    }
};

} // namespace

class TestRunReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statisticsAndGaps() {
        Folder folder;
        folder.seal(true);
        const ReportBuild build = buildRunReport(folder.request);
        QVERIFY2(build.ok, qPrintable(build.error));
        const RunReport &r = build.report;
        QCOMPARE(r.records, 5);
        QCOMPARE(r.first, at(8, 0));
        QCOMPARE(r.last, at(8, 3, 30));
        QCOMPARE(r.intervalSecs, 30);
        QCOMPARE(r.family, QChar('F'));
        QCOMPARE(r.versionLevel, 3);
        QCOMPARE(r.trays, 2);
        QCOMPARE(r.products, 1);
        QCOMPARE(r.address, 2);
        QCOMPARE(r.equipmentName, QStringLiteral("Liofilizador 2"));
        QCOMPARE(r.model, QStringLiteral("KV2101 LIOTOP"));

        struct Expected {
            const char *name;
            double min, max, mean;
            QDateTime minTime, maxTime;
        };
        const QList<Expected> expected = {
            {"vacuum", 400, 1000, 640, at(8, 3), at(8, 0)},
            {"condenser", -50, -40, -46.74, at(8, 1), at(8, 0)},
            {"freezer", -30, -30, -30, at(8, 0), at(8, 0)},
            {"tray1", -10.5, 10, 0, at(8, 3, 30), at(8, 0)},
            {"tray2", 1.1, 1.5, 1.3, at(8, 0), at(8, 3, 30)},
            {"product1", -1, -1, -1, at(8, 0), at(8, 0)},
            {"power1", 50, 90, 70, at(8, 0), at(8, 3, 30)},
            {"power2", 0, 100, 20, at(8, 0), at(8, 3, 30)},
        };
        QCOMPARE(r.channels.size(), expected.size());
        for (qsizetype n = 0; n < expected.size(); ++n) {
            const ChannelStats &c = r.channels.at(n);
            const Expected &e = expected.at(n);
            QCOMPARE(c.name, QString::fromLatin1(e.name));
            QCOMPARE(c.count, 5);
            QCOMPARE(c.min, e.min);
            QCOMPARE(c.max, e.max);
            QCOMPARE(c.mean, e.mean);
            QCOMPARE(c.minTime, e.minTime);
            QCOMPARE(c.maxTime, e.maxTime);
        }
        QCOMPARE(r.gaps.size(), 1);
        QCOMPARE(r.gaps.first().start, at(8, 1));
        QCOMPARE(r.gaps.first().end, at(8, 3));
        QCOMPARE(r.gaps.first().seconds, 120);

        QCOMPARE(r.sealResult, QStringLiteral("intact"));
        QVERIFY(!r.stillRecording);
        QCOMPARE(r.sha256.size(), 64);
        QCOMPARE(r.journalHead.size(), 64);
    }

    // What happened to that controller while the file was recorded, and only that.
    void alarmsAndWritesOfTheRun() {
        Folder folder;
        folder.write(2, at(7, 0), "clock"); // before
        folder.seal(false);
        folder.write(2, at(8, 2), "recipe");                          // during
        folder.write(5, at(8, 2), "recipe");                          // another controller
        folder.write(2, at(9, 0), "internal menu");                   // after
        folder.alarm(2, at(7, 50), "vacuum", AlarmEventKind::Raised); // still active at start
        folder.alarm(2, at(7, 55), "tray1", AlarmEventKind::Raised);
        folder.alarm(2, at(7, 58), "tray1", AlarmEventKind::Cleared);
        folder.alarm(2, at(8, 1, 30), "condenser", AlarmEventKind::Raised);
        folder.alarm(3, at(8, 2), "condenser", AlarmEventKind::Raised);
        folder.alarm(2, at(9, 0), "link", AlarmEventKind::Raised);
        const ReportBuild build = buildRunReport(folder.request);
        QVERIFY(build.ok);
        const RunReport &r = build.report;
        QCOMPARE(r.writes.size(), 1);
        QCOMPARE(r.writes.first().action, QStringLiteral("recipe"));
        QCOMPARE(r.writes.first().user, QStringLiteral("rui"));
        QStringList alarms;
        for (const AlarmRecord &a : r.alarms)
            alarms << a.alarm + ' ' + alarmEventName(a.event);
        QCOMPARE(alarms, QStringList({"vacuum raised", "condenser raised"}));
        // Sealed when made, not stopped, lines after it: still being recorded.
        QFile f(folder.run);
        QVERIFY(f.open(QIODevice::Append));
        f.write("13/12/26 08:04:00 400 -48.2 -30.0 -10.5 1.5 -1.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 90 "
                "100\r\n");
        f.close();
        const ReportBuild later = buildRunReport(folder.request);
        QVERIFY(later.report.stillRecording);
        QCOMPARE(later.report.sealResult, QStringLiteral("intact"));
    }

    void json() {
        Folder folder;
        const ReportBuild build = buildRunReport(folder.request);
        QVERIFY(build.ok);
        const QJsonObject json = runReportJson(build.report);
        const QJsonObject header = json["header"].toObject();
        QCOMPARE(header["lot"].toString(), QStringLiteral("L-0042"));
        QCOMPARE(header["records"].toInt(), 5);
        QCOMPARE(QDateTime::fromString(header["first"].toString(), Qt::ISODate), at(8, 0));
        QCOMPARE(json["channels"].toArray().size(), 8);
        QCOMPARE(json["channels"].toArray().at(1).toObject()["mean"].toDouble(), -46.74);
        QCOMPARE(json["gaps"].toArray().at(0).toObject()["seconds"].toInt(), 120);
        QCOMPARE(json["integrity"].toObject()["seal"].toString(), QStringLiteral("unsealed"));
    }

    void damagedFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("bad number") << QByteArray(batchRunFile).replace("-45.5", "-4x.5");
        QTest::newRow("header only") << batchRunFile.left(batchRunFile.indexOf("13/12/26 08"));
    }
    void damagedFile() {
        QFETCH(QByteArray, bytes);
        Folder folder;
        QFile f(folder.run);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const ReportBuild build = buildRunReport(folder.request);
        QVERIFY(!build.ok);
        QVERIFY(build.error.contains(folder.run));
        folder.request.runFile = folder.dir.filePath("missing.dat");
        QVERIFY(!buildRunReport(folder.request).ok);
    }
};

QTEST_GUILESS_MAIN(TestRunReport)
#include "tst_runreport.moc"
