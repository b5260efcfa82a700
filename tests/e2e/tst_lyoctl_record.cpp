/*
 * Runs lyoctl against the simulated serial line (SimLine) to check three verbs. poll --record
 * writes .dat run files, export reads them back as JSON or CSV, and verify checks a run file
 * against the seals in the working folder's journal. Other tests write .dat files by hand into
 * temporary folders to check export alone: an older layout with a record split over two lines,
 * notes about incomplete file endings, and a bad number that stops the export. One test kills and
 * restarts the simulator on a fixed link path while a poll runs, then checks that recording
 * resumes in the same file. Each test owns its temporary folder.
 */
#include "../support/testpaths.h"
#include "simline.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// lyoctl poll --record against lyosim, and lyoctl export on what it wrote.
class TestLyoctlRecord : public QObject {
    Q_OBJECT

    static QByteArray readAll(const QString &path) {
        // Returns an empty array when the file cannot be opened, so a missing file fails the later
        // comparison rather than this helper.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void recordThenExport() {
        // Three controllers on one line. Address 1 is a full model with 4 trays, 3 products and
        // vacuum 1500; address 2 is a compact model; address 3 is silent.
        SimLine sim({
            "address=1 model='KV2101 LIOTOP' version='Vers. 3.02' trays=4 products=3 "
            "vacuum=1500",
            "address=2 model='L101/B' version='Vers. 1.00'",
            "address=3 model=KV2100 silent",
        });
        QVERIFY(!sim.path().isEmpty());
        QTemporaryDir dir;
        const QString runs = dir.filePath("runs"); // made by lyoctl
        // Requests one record per second. The settings and work folders both point at the
        // temporary folder, so the journal lands in dir.
        const CtlRun poll = runLyoctl({"poll", "--port", sim.path(), "--count", "3", "--seconds",
                                       "8", "--json", "--record", runs, "--record-interval", "1",
                                       "--settings-dir", dir.path(), "--work-dir", dir.path()});
        QCOMPARE(poll.exitCode, 0);
        QVERIFY2(poll.err.contains("recording address 1"), poll.err.constData());

        // The silent controller never answered: no file for it.
        const QStringList files = QDir(runs).entryList({"*.dat"}, QDir::Files, QDir::Name);
        // The names are sorted, so the KV2101 file comes first. The model is shortened to "KV2101
        // LIOTO", and the "/" in "L101/B" becomes "-", before the six-digit and four-digit stamp.
        QCOMPARE(files.size(), 2);
        const QRegularExpression fullName(R"(^KV2101 LIOTO-\d{6}_\d{4}\.dat$)");
        const QRegularExpression compactName(R"(^L101-B-\d{6}_\d{4}\.dat$)");
        QVERIFY2(fullName.match(files[0]).hasMatch(), qPrintable(files[0]));
        QVERIFY2(compactName.match(files[1]).hasMatch(), qPrintable(files[1]));

        // Windows-1252, CR LF, the console's header.
        const QByteArray raw = readAll(QDir(runs).filePath(files[0]));
        // The header carries the model, a time stamp and "*F-V3", which export below reads as
        // family F and version level 3. The second line " 4  3" holds the tray and product counts.
        const QRegularExpression header(
            "^Hist\\xf3rico Liofilizador KV2101 LIOTOP - \\d\\d/\\d\\d/\\d\\d_\\d\\d:\\d\\d:\\d\\d "
            "- \\*F-V3\\r\\n 4  3\\r\\n");
        // Latin-1 decoding turns each byte into one character, so \xf3 in the pattern matches the
        // single byte written for ó.
        QVERIFY2(header.match(QString::fromLatin1(raw)).hasMatch(), raw.left(80).constData());
        // Every LF must belong to a CR LF pair.
        QCOMPARE(raw.count("\r\n"), raw.count('\n'));

        const CtlRun json = runLyoctl({"export", QDir(runs).filePath(files[0]), "--json"});
        QCOMPARE(json.exitCode, 0);
        QJsonParseError error;
        const QJsonObject doc = QJsonDocument::fromJson(json.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(doc["family"].toString(), QString("F"));
        QCOMPARE(doc["versionLevel"].toInt(), 3);
        QCOMPARE(doc["trays"].toInt(), 4);
        QCOMPARE(doc["products"].toInt(), 3);
        const QJsonArray records = doc["records"].toArray();
        QVERIFY2(records.size() >= 2, json.out.constData());
        // At a one-second interval, consecutive records must be 1 to 2 seconds apart.
        QDateTime previous;
        for (const QJsonValue &v : records) {
            const QJsonObject r = v.toObject();
            const QDateTime time = QDateTime::fromString(r["time"].toString(), Qt::ISODate);
            QVERIFY(time.isValid());
            QVERIFY(time.date().year() >= 2000);
            if (previous.isValid())
                QVERIFY(previous.secsTo(time) >= 1 && previous.secsTo(time) <= 2);
            previous = time;
            // Every record must carry these same values: vacuum 1500 as configured, condenser 22,
            // freezer 21.5, and the listed values in the first seven of the ten slots.
            QCOMPARE(r["vacuum"].toDouble(), 1500.0);
            QCOMPARE(r["condenser"].toDouble(), 22.0);
            QCOMPARE(r["freezer"].toDouble(), 21.5);
            const QJsonArray temps = r["slots"].toArray();
            QCOMPARE(temps.size(), 10);
            const double expected[] = {20.0, 20.3, 20.6, 20.9, 19.5, 19.7, 19.9};
            for (int n = 0; n < 7; ++n)
                QCOMPARE(temps[n].toDouble(), expected[n]);
            QCOMPARE(r["powers"].toArray().size(), 4);
        }

        // The compact file exports as CSV with at least two data rows of 14 fields (13 commas),
        // with that controller's vacuum shown as 2000.
        const CtlRun csv = runLyoctl({"export", QDir(runs).filePath(files[1]), "--csv"});
        QCOMPARE(csv.exitCode, 0);
        const QList<QByteArray> rows = csv.out.trimmed().split('\n');
        QVERIFY(rows.size() >= 3);
        QVERIFY(rows[0].startsWith("Time,Vacuum (uHg),Condenser (°C),Freezer (°C),Tray 1 (°C)"));
        QVERIFY(rows[1].contains(",2000,22,"));
        QCOMPARE(rows[1].count(','), 13);

        // Each file was sealed in the working folder's journal when it was made and when lyoctl
        // stopped; verify finds that journal beside the run files' folder.
        const QString run = QDir(runs).filePath(files[0]);
        const CtlRun intact = runLyoctl({"verify", run});
        QVERIFY2(intact.exitCode == 0, intact.out + intact.err);
        QVERIFY2(intact.out.contains(": intact,") && intact.out.contains(" 0 lines written after"),
                 intact.out.constData());
        const CtlRun chain = runLyoctl({"journal", "verify", dir.filePath("journal.txt")});
        QCOMPARE(chain.exitCode, 0);
        QByteArray bytes = readAll(run);
        // Searching back from size-2 skips the final LF, so lastLine is the first byte of the last
        // record. Swapping it between '1' and '2' changes the content but keeps the length.
        const qsizetype lastLine = bytes.lastIndexOf('\n', bytes.size() - 2) + 1;
        bytes[lastLine] = bytes[lastLine] == '1' ? '2' : '1'; // the day of the last record
        QFile f(run);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        // With the work folder given, verify finds the seal and reports the file altered with exit
        // 1.
        const CtlRun altered = runLyoctl({"verify", run, "--work-dir", dir.path()});
        QCOMPARE(altered.exitCode, 1);
        QVERIFY2(altered.out.contains(": altered: the seal of "), altered.out.constData());
        // No journal proves nothing: not sealed.
        QCOMPARE(runLyoctl({"verify", run, "--journal", dir.filePath("none.txt")}).exitCode, 2);
    }

    // lyosim killed mid-run and started again on the same path: the poll says so, the
    // equipment is identified again and its recording goes on in the same file after a gap.
    void lostLineIsReopenedAndTheRecordingGoesOn() {
        QTemporaryDir dir;
        const QString line = dir.filePath("line");
        const QString runs = dir.filePath("runs");
        const QStringList equipment{"address=1 model=KV2101 trays=1 products=1"};
        // --link gives the line a fixed path, so a restarted simulator appears where the running
        // poll left off.
        auto sim = std::make_unique<SimLine>(equipment, QStringList{"--link", line});
        QProcess ctl;
        ctl.start(LYOCTL_PATH, {"poll", "--port", line, "--count", "1", "--seconds", "14", "--json",
                                "--record", runs, "--record-interval", "1", "--settings-dir",
                                dir.path(), "--work-dir", dir.path()});
        QVERIFY(ctl.waitForStarted());
        // About 4 s of recording, then the line is lost for 3 s before a new simulator takes the
        // same path.
        QTest::qWait(4000);
        sim->kill();
        QTest::qWait(3000); // three record intervals with the line lost
        sim = std::make_unique<SimLine>(equipment, QStringList{"--link", line});
        QVERIFY(ctl.waitForFinished(20000));
        const QByteArray err = ctl.readAllStandardError();
        QCOMPARE(ctl.exitCode(), 0);
        QVERIFY2(err.contains("was lost") && err.contains("is open again"), err.constData());
        // In the poll's single JSON result, the controller is online again.
        QVERIFY(QJsonDocument::fromJson(ctl.readAllStandardOutput())
                    .array()
                    .at(0)
                    .toObject()["Online"]
                    .toBool());

        const QStringList files = QDir(runs).entryList({"*.dat"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const CtlRun json = runLyoctl({"export", QDir(runs).filePath(files[0]), "--json"});
        QCOMPARE(json.exitCode, 0);
        QList<QDateTime> times;
        for (const QJsonValue &v : QJsonDocument::fromJson(json.out).object()["records"].toArray())
            times << QDateTime::fromString(v.toObject()["time"].toString(), Qt::ISODate);
        // A step of 3 s or more between records counts as a gap, and later records count as after.
        // For example, times 0,1,2,3,7,8 give one gap (3 to 7) and one record after it.
        int gaps = 0, after = 0;
        for (int i = 1; i < times.size(); ++i) {
            if (times[i - 1].secsTo(times[i]) >= 3)
                ++gaps;
            else if (gaps > 0)
                ++after;
        }
        QVERIFY2(gaps == 1 && after >= 1,
                 qPrintable(QString("%1 gaps, %2 records after").arg(gaps).arg(after)));
    }

    // A file as the plant's older PCs wrote it: Windows-1252, CR LF, a record over two lines.
    void exportOfAnOlderFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("KV2200-251220_1430.dat");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Family X, version 3, three trays and two products. The second record breaks after its
        // fifth number, and export must join the next line into it.
        f.write("Hist\xf3rico Liofilizador KV2200 - 25/12/20_14:30:31 - *X-V3\r\n"
                " 3  2\r\n"
                "25/12/20 14:31:01 1250.0 -52.3 -20.4 -35.5 -36.0 -34.8 -40.1 -41.2 0.0 0.0 0.0 "
                "0.0 0.0 80 75 90 0 0 0 0 0 0 0\r\n"
                "25/12/20 14:31:31 1187.5 -53.1 -20.4 -35.0 -35.9\r\n"
                "-34.1 -39.8 -41.0 0.0 0.0 0.0 0.0 0.0 81 0 100 0 0 0 0 0 0 0\r\n");
        f.close();
        const CtlRun json = runLyoctl({"export", path});
        QCOMPARE(json.exitCode, 0);
        const QJsonObject doc = QJsonDocument::fromJson(json.out).object();
        QCOMPARE(doc["family"].toString(), QString("X"));
        const QJsonArray records = doc["records"].toArray();
        QCOMPARE(records.size(), 2);
        const QJsonObject second = records[1].toObject();
        // The dd/mm/yy date is read as 20yy: 25/12/20 becomes 2020-12-25.
        QCOMPARE(second["time"].toString(), QString("2020-12-25T14:31:31"));
        QCOMPARE(second["vacuum"].toDouble(), 1187.5);
        QCOMPARE(second["condenser"].toDouble(), -53.1);
        const QJsonArray temps = second["slots"].toArray();
        // Slot positions continue across the break: -34.1 opens the continuation line and lands in
        // slots[2], and -41.0 lands in slots[4].
        QCOMPARE(temps[2].toDouble(), -34.1);
        QCOMPARE(temps[4].toDouble(), -41.0);
        // Only as many powers as trays are kept (81, 0, 100); the trailing zeros on the line are
        // dropped.
        QCOMPARE(second["powers"].toArray(), (QJsonArray{81, 0, 100}));
        // The numbers print as written, not as float noise.
        QVERIFY(json.out.contains("\"condenser\": -53.1,"));

        const CtlRun csv = runLyoctl({"export", path, "--csv"});
        QCOMPARE(csv.exitCode, 0);
        const QList<QByteArray> rows = csv.out.trimmed().split('\n');
        // A header and two rows. Column names follow the counts: three trays, two products, slots
        // 6 to 10, then three power columns.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], QByteArray("Time,Vacuum (uHg),Condenser (°C),Freezer (°C),Tray 1 (°C),"
                                     "Tray 2 (°C),Tray 3 (°C),Product 1 (°C),Product 2 (°C),"
                                     "Slot 6 (°C),Slot 7 (°C),Slot 8 (°C),Slot 9 (°C),"
                                     "Slot 10 (°C),Tray 1 power (%),Tray 2 power (%),"
                                     "Tray 3 power (%)"));
        // Trailing ".0" is dropped (1250.0 prints as 1250, 0.0 as 0), and the row ends after the
        // last tray power.
        QCOMPARE(rows[1], QByteArray("2020-12-25 14:31:01,1250,-52.3,-20.4,-35.5,-36,-34.8,-40.1,"
                                     "-41.2,0,0,0,0,0,80,75,90"));
    }

    // What the history viewer tells about the end of a file, export says on stderr; none of
    // it fails the export.
    void endOfFileNotes_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("records");
        QTest::addColumn<QByteArray>("note");
        // Version 1 with one tray and no products; each record is a date, a time and 13 numbers.
        const QByteArray header = "Run KV2101 - 25/12/20_14:30:31 - *F-V1\r\n 1  0\r\n";
        const QByteArray record = "25/12/20 14:31:01 1250.0 -52.3 -20.4 -35.5 0 0 0 0 0 0 0 0 0";
        // Until its line ends, its last number may still be growing.
        QTest::newRow("last line without its line end")
            << header + record + "\r\n" + record << 1
            << QByteArray("the record of line 4 is not complete");
        QTest::newRow("torn last line") << header + record + "\r\n" + record.left(30) << 1
                                        << QByteArray("the record of line 4 is not complete");
        QTest::newRow("empty") << QByteArray() << 0 << QByteArray("the file is empty");
        // Two header lines and no records: export writes no note, so stderr must be empty.
        QTest::newRow("cut after header line 2") << QByteArray("x\n1 2") << 0 << QByteArray();
    }
    void endOfFileNotes() {
        QFETCH(QByteArray, file);
        QFETCH(int, records);
        QFETCH(QByteArray, note);
        QTemporaryDir dir;
        const QString path = dir.filePath("run.dat");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        const CtlRun json = runLyoctl({"export", path, "--json"});
        // Every row must export with exit 0, whatever note it prints.
        QCOMPARE(json.exitCode, 0);
        QJsonParseError error;
        const QJsonObject doc = QJsonDocument::fromJson(json.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(doc["records"].toArray().size(), records);
        if (note.isEmpty())
            QCOMPARE(json.err, QByteArray());
        else
            QVERIFY2(json.err.contains(note), json.err.constData());
    }

    void badValueStopsTheExport() {
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.dat");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Hist\xf3rico Liofilizador KV2101 - 25/12/20_14:30:31 - *F-V1\r\n"
                " 1  0\r\n"
                "25/12/20 14:31:01 1250.0 -52.3 -20.4 -35.5 0 0 0 0 0 0 0 0 0\r\n"
                "25/12/20 14:31:31 1250.0 -52.3 -20.4 -35.5 0 0 0 0 0 0 0 0 0\r\n"
                "25/12/20 14:32:01 1250.0 -52.3 -2O.4 -35.5 0 0 0 0 0 0 0 0 0\r\n"
                "25/12/20 14:32:31 1250.0 -52.3 -20.4 -35.5 0 0 0 0 0 0 0 0 0\r\n");
        f.close();
        const CtlRun json = runLyoctl({"export", path, "--json"});
        // Export stops with exit 1, naming the line and the bad text, but still prints valid JSON
        // with the two records read before it.
        QCOMPARE(json.exitCode, 1);
        QVERIFY2(json.err.contains("line 5") && json.err.contains("-2O.4"), json.err.constData());
        QJsonParseError error;
        const QJsonObject doc = QJsonDocument::fromJson(json.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError); // what came before is whole
        QCOMPARE(doc["records"].toArray().size(), 2);

        const CtlRun csv = runLyoctl({"export", path, "--csv"});
        QCOMPARE(csv.exitCode, 1);
        // The CSV also stops there: a header plus the two good records.
        QCOMPARE(csv.out.trimmed().split('\n').size(), 3);

        // A missing file gives exit 1. Bad usage gives exit 64: no file, both --json and --csv, or
        // --record-interval without --record.
        QCOMPARE(runLyoctl({"export", dir.filePath("none.dat")}).exitCode, 1);
        QCOMPARE(runLyoctl({"export"}).exitCode, 64);
        QCOMPARE(runLyoctl({"export", path, "--json", "--csv"}).exitCode, 64);
        QCOMPARE(
            runLyoctl({"poll", "--port", "/dev/null", "--count", "1", "--record-interval", "5"})
                .exitCode,
            64);
    }
};

QTEST_GUILESS_MAIN(TestLyoctlRecord)
#include "tst_lyoctl_record.moc"
