/*
 * Tests buildRunReport and runReportJson against a temporary folder that holds a run file, an
 * audit journal and an alarm journal. Folder writes the run file and fills a ReportRequest that
 * points at both journals. Its seal, write and alarm helpers add entries to those journals before
 * a test builds the report. The tests then check the statistics and gaps, the seal and recording
 * state, which journal writes and alarms belong to the run, the JSON form, and the errors for
 * damaged or missing files.
 */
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

// Builds a local time on 2026-12-13, the day written as 13/12/26 in the records these tests
// append, so expected times compare directly with the parsed record times.
QDateTime at(int h, int m, int s = 0) {
    return QDateTime(QDate(2026, 12, 13), QTime(h, m, s));
}

// Holds one test's temporary folder, removed with it, and a request whose journal paths come from
// pathIn on that folder, so anything seal, write or alarm records is where buildRunReport reads
// it.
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

    // Seals the run for controller address 2 at 08:03:30, stopped when stop is true and merely
    // written otherwise; the report's address, equipment name and model come from this seal.
    void seal(bool stop) {
        aparelho e;
        e.Name = "Liofilizador 2";
        e.Model = "KV2101 LIOTOP";
        RunSealer sealer(request.journal, "console");
        QVERIFY(stop ? sealer.stopped(run, 2, e, at(8, 3, 30))
                     : sealer.written(run, 2, e, at(8, 3, 30)));
    }

    // Appends an audit entry for the given controller address; only address 2 entries inside the
    // run's span should reach the report.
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

    // Appends an alarm event for the given controller address to the folder's alarm journal.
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
    // Five records from 08:00 to 08:03:30 at a 30 s interval, sealed as stopped, with two trays
    // and one product.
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

        // One row per channel, in the order the report lists them; a mean is the total over the
        // five records, so vacuum's 640 is a total of 3200.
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
        // Eight channels: vacuum, condenser and freezer, then one per tray (2), per product (1)
        // and two power channels.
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
        // The records at 08:01 and 08:03 are 120 s apart against a 30 s interval, so that step is
        // the one gap; the other steps are not listed.
        QCOMPARE(r.gaps.size(), 1);
        QCOMPARE(r.gaps.first().start, at(8, 1));
        QCOMPARE(r.gaps.first().end, at(8, 3));
        QCOMPARE(r.gaps.first().seconds, 120);

        // Intact and not still recording because the stop seal covers the whole file; both hashes
        // are 64 hex characters, a SHA-256 in hex.
        QCOMPARE(r.sealResult, QStringLiteral("intact"));
        QVERIFY(!r.stillRecording);
        QCOMPARE(r.sha256.size(), 64);
        QCOMPARE(r.journalHead.size(), 64);
    }

    // What happened to that controller while the file was recorded, and only that.
    void alarmsAndWritesOfTheRun() {
        // The written seal sits between the 07:00 and 09:00 writes; of the three writes at or
        // after it, only address 2 at 08:02 is kept, because 5 is another controller and 09:00 is
        // past the last record.
        Folder folder;
        folder.write(2, at(7, 0), "clock"); // before
        folder.seal(false);
        folder.write(2, at(8, 2), "recipe");                          // during
        folder.write(5, at(8, 2), "recipe");                          // another controller
        folder.write(2, at(9, 0), "internal menu");                   // after
        // Vacuum, raised at 07:50 and never cleared, is listed as active when the run begins;
        // tray1, raised and cleared before 08:00, is left out, as are address 3 and the 09:00 link
        // alarm.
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
        // Adding a whole line after a seal that was written, not stopped, keeps the seal intact
        // but marks the run as still being recorded.
        QVERIFY(f.open(QIODevice::Append));
        f.write("13/12/26 08:04:00 400 -48.2 -30.0 -10.5 1.5 -1.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 90 "
                "100\r\n");
        f.close();
        const ReportBuild later = buildRunReport(folder.request);
        QVERIFY(later.report.stillRecording);
        QCOMPARE(later.report.sealResult, QStringLiteral("intact"));
    }

    void json() {
        // No seal call here, so the integrity section reads unsealed; channel 1 is condenser, with
        // the same mean as in statisticsAndGaps.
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

    // A clock set back an hour: the run still spans its earliest to its latest record, its
    // alarms are listed, and the step back stands in the gaps.
    void clockSetBack() {
        // The alarms at 08:00:40, 08:02 and 08:03 all fall inside the run, so a cleared event is
        // listed as well as raised ones.
        Folder folder;
        folder.seal(false);
        folder.alarm(2, at(8, 0, 40), "tray1", AlarmEventKind::Raised);
        folder.alarm(2, at(8, 2), "tray1", AlarmEventKind::Cleared);
        folder.alarm(2, at(8, 3), "vacuum", AlarmEventKind::Raised);
        QFile f(folder.run);
        QVERIFY(f.open(QIODevice::Append));
        // A record at 07:03:40 after the one at 08:03:30: the first record becomes the earliest,
        // and the duration is 08:03:30 minus 07:03:40, 3590 s.
        f.write("13/12/26 07:03:40 400 -48.2 -30.0 -10.5 1.5 -1.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 90 "
                "100\r\n");
        f.close();
        const ReportBuild build = buildRunReport(folder.request);
        QVERIFY2(build.ok, qPrintable(build.error));
        const RunReport &r = build.report;
        QCOMPARE(r.first, at(7, 3, 40));
        QCOMPARE(r.last, at(8, 3, 30));
        QCOMPARE(runReportJson(r)["header"].toObject()["durationSeconds"].toInt(), 3590);
        QCOMPARE(r.alarms.size(), 3);
        // The backward step is kept as a second gap, from 08:03:30 to 07:03:40, with negative
        // seconds, −3590.
        QCOMPARE(r.gaps.size(), 2);
        QCOMPARE(r.gaps.last().start, at(8, 3, 30));
        QCOMPARE(r.gaps.last().end, at(7, 3, 40));
        QCOMPARE(r.gaps.last().seconds, -3590);
    }

    // What follows the last seal is never counted among the sealed records: a record without
    // its line break is left out, one with it is counted as not sealed.
    void recordsAfterTheLastSeal_data() {
        // Each row gives the tail appended after a stop seal, the record count, the unsealed
        // count, the incomplete line's number (0 when none) and the vacuum maximum.
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<qint64>("records");
        QTest::addColumn<qint64>("unsealed");
        QTest::addColumn<qint64>("incompleteLine");
        QTest::addColumn<double>("vacuumMax");
        const QByteArray record = "13/12/26 08:04:00 99999.0 -48.2 -30.0 120.0 1.5 -1.0 0.0 0.0 "
                                  "0.0 0.0 0.0 0.0 0.0 90 100";
        // Vacuum 99999.0 only reaches the figures when the record ends its line: the unended row
        // keeps the maximum at 1000 and five records.
        QTest::newRow("no line break") << record << qint64(5) << qint64(0) << qint64(8) << 1000.0;
        QTest::newRow("a whole line") << record + "\r\n"
                                      << qint64(6) << qint64(1) << qint64(0) << 99999.0;
    }
    void recordsAfterTheLastSeal() {
        QFETCH(QByteArray, tail);
        QFETCH(qint64, records);
        QFETCH(qint64, unsealed);
        QFETCH(qint64, incompleteLine);
        QFETCH(double, vacuumMax);
        Folder folder;
        folder.seal(true);
        QFile f(folder.run);
        QVERIFY(f.open(QIODevice::Append));
        f.write(tail);
        f.close();
        const ReportBuild build = buildRunReport(folder.request);
        QVERIFY2(build.ok, qPrintable(build.error));
        const RunReport &r = build.report;
        QCOMPARE(r.sealResult, QStringLiteral("intact"));
        QVERIFY(r.stillRecording);
        QCOMPARE(r.records, records);
        QCOMPARE(r.unsealedRecords, unsealed);
        QCOMPARE(r.incompleteLine, incompleteLine);
        QCOMPARE(r.channels.first().max, vacuumMax);
        const QJsonObject integrity = runReportJson(r)["integrity"].toObject();
        QCOMPARE(integrity["unsealedRecords"].toInteger(), unsealed);
        // Bytes after the last seal equal the tail's size in both rows, since the stop seal
        // covered the whole file before the append.
        QCOMPARE(integrity["bytesAfterLastSeal"].toInteger(), qint64(tail.size()));
    }

    // A value beyond what a float holds is no reading: left out of the figures and counted.
    void valuesThatAreNotFinite() {
        // 1e39 is above the largest float, about 3.4e38; the other four vacuum readings total 3200
        // − 1000 = 2200, so the mean is 550 and the maximum is 800.
        Folder folder;
        QFile f(folder.run);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(batchRunFile).replace(" 1000 -40.0", " 1e39 -40.0"));
        f.close();
        const ReportBuild build = buildRunReport(folder.request);
        QVERIFY2(build.ok, qPrintable(build.error));
        const QJsonObject vacuum =
            runReportJson(build.report)["channels"].toArray().at(0).toObject();
        QCOMPARE(vacuum["name"].toString(), QStringLiteral("vacuum"));
        QCOMPARE(vacuum["count"].toInt(), 4);
        QCOMPARE(vacuum["notFinite"].toInt(), 1);
        QCOMPARE(vacuum["max"].toDouble(), 800.0);
        QCOMPARE(vacuum["mean"].toDouble(), 550.0);
    }

    void damagedFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        QTest::newRow("bad number")
            << QByteArray(batchRunFile).replace("-45.5", "-4x.5") << "line 4";
        // A tray count outside 0..10 would take the columns apart.
        QTest::newRow("negative tray count")
            << QByteArray(batchRunFile).replace("\r\n 2  1\r\n", "\r\n -4  1\r\n") << "line 2";
        QTest::newRow("negative tray count, products")
            << QByteArray(batchRunFile).replace("\r\n 2  1\r\n", "\r\n -2  3\r\n") << "line 2";
        // Everything before the first record, so there are no records; this row expects no
        // particular line, only the file path.
        QTest::newRow("header only")
            << batchRunFile.left(batchRunFile.indexOf("13/12/26 08")) << "";
    }
    void damagedFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        Folder folder;
        QFile f(folder.run);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        // The error names the run file's path, and a file that does not exist also fails.
        const ReportBuild build = buildRunReport(folder.request);
        QVERIFY(!build.ok);
        QVERIFY(build.error.contains(folder.run));
        QVERIFY2(build.error.contains(line), qPrintable(build.error));
        folder.request.runFile = folder.dir.filePath("missing.dat");
        QVERIFY(!buildRunReport(folder.request).ok);
    }
};

QTEST_GUILESS_MAIN(TestRunReport)
#include "tst_runreport.moc"
