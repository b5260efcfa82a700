/*
 * Tests RunRecorder on a shared table of equipment entries. Switching recording on and off goes
 * through SwitchRecording. AppendRunRecords writes one line per tick into a file per equipment
 * under a data folder, and AddChartPoints fills the stored series. Each test fills entries with
 * identify, builds a recorder over that table, points it at a temporary folder, then drives ticks
 * at second offsets from t0. It checks the written addresses and failures that come back, the file
 * lines read with fileLines or RunFileReader, and the series contents. The recorder writes into
 * the table it was given, so tests read Recording, RunFileName and Model straight from the table
 * after each call.
 */
#include "recording/recorder.h"
#include "recording/runfilereader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every expected file name, header and line timestamp below is derived from this moment plus
// offsets in seconds.
const QDateTime t0(QDate(2020, 12, 25), QTime(14, 30, 31));

// Makes an entry look like an online equipment of the given model, family, version level, tray and
// product counts, with fixed readings that tests can check after reading them back, such as
// condenser -50.
void identify(aparelho &e, const char *model, char family, int level, int trays, int products) {
    e.Model = QString::fromLatin1(model);
    e.Family = family;
    e.VersionLevel = level;
    e.TrayCount = quint8(trays);
    e.ProductCount = quint8(products);
    e.Online = true;
    e.Vacuum = 1500;
    e.Condenser = -50;
    // Fills ten trays whatever TrayCount says, so every tray column has a known value.
    for (int n = 0; n < 10; ++n)
        e.Trays[std::size_t(n)].Temperature = -30 - n;
}

// A file that cannot be opened gives an empty list, so a missing file shows up as size 0 in the
// comparisons.
QList<QByteArray> fileLines(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    // A file ending in a newline splits into a trailing empty element; dropping it makes the size
    // equal the number of lines written. One tick gives three lines here, so the header takes two.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Each slot builds its own table, temporary folder and recorder, so no test depends on another's
// state.
class TestRecorder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An offline entry is left exactly as it was: still not recording, model still with its slash,
    // no file name.
    void buttonOnAnOfflineEquipmentDoesNothing() {
        Equipments table;
        identify(table[3], "KV2200/B", 'X', 3, 3, 2);
        table[3].Online = false;
        RunRecorder recorder(table);
        QCOMPARE(recorder.SwitchRecording(3, t0), RecordSwitch::Ignored);
        QVERIFY(!table[3].Recording);
        QCOMPARE(table[3].Model, QString("KV2200/B"));
        QVERIFY(table[3].RunFileName.isEmpty());
    }

    void buttonSwitchesOnAndOff() {
        Equipments table;
        identify(table[3], "KV2200/B", 'X', 3, 3, 2);
        table[3].ElapsedMinutes = 77;
        QTemporaryDir work;
        RunRecorder recorder(table);
        recorder.setWorkFolder(work.path());
        // Called on the series itself while the entry is not recording, so nothing is stored.
        recorder.storedSeries(3).AddChartPoints(table[3], 1); // not recording: no point
        QVERIFY(recorder.storedSeries(3).isEmpty());

        QCOMPARE(recorder.SwitchRecording(3, t0), RecordSwitch::On);
        const aparelho &e = table[3];
        QVERIFY(e.Recording);
        // Switching on rewrites the slash in the model as a dash. The file name is that model
        // followed by the day, month and year, an underscore, then the hour and minute of the
        // switch.
        QCOMPARE(e.Model, QString("KV2200-B")); // the model line shows it from now on
        QCOMPARE(e.RunFileName, QString("KV2200-B-251220_1430.dat"));
        QCOMPARE(e.RecordStart, t0);
        QCOMPARE(e.ElapsedMinutes, 0);
        // One call adds one row for the single recording entry.
        recorder.AddChartPoints(1000);
        QCOMPARE(recorder.storedSeries(3).rowCount(), 1);

        QCOMPARE(recorder.SwitchRecording(3, t0.addSecs(10)), RecordSwitch::Off);
        QVERIFY(!e.Recording);
        // Switching off clears the series, while the file name below stays set.
        QVERIFY(recorder.storedSeries(3).isEmpty()); // the chart starts blank
        QCOMPARE(e.RunFileName, QString("KV2200-B-251220_1430.dat"));
        // No tick came between: no file, not even the folder's content.
        QVERIFY(recorder.AppendRunRecords(t0.addSecs(20)).written.isEmpty());
        // Listing files only, with no dot entries: an empty list shows that the off switch wrote
        // nothing to the work folder.
        QVERIFY(QDir(work.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(!QFile::exists(work.filePath("Dados/KV2200-B-251220_1430.dat")));
    }

    // Switching on again within the minute of the first switch reuses that file name, so the
    // second run appends under the same header.
    void sameMinuteAppendsWithoutSecondHeader() {
        Equipments table;
        identify(table[1], "KV2101", 'F', 1, 2, 0);
        QTemporaryDir work;
        RunRecorder recorder(table);
        recorder.setWorkFolder(work.path());
        recorder.SwitchRecording(1, t0);
        QCOMPARE(recorder.AppendRunRecords(t0.addSecs(5)).written, QList<int>{1});
        recorder.SwitchRecording(1, t0.addSecs(10));
        recorder.SwitchRecording(1, t0.addSecs(20)); // on again, same minute
        QCOMPARE(recorder.AppendRunRecords(t0.addSecs(25)).written, QList<int>{1});
        const QList<QByteArray> lines = fileLines(work.filePath("Dados/KV2101-251220_1430.dat"));
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[2].startsWith("25/12/20 14:30:36 "));
        // The second run's record at t0 plus 25 s gives 14:30:56, with no header in between.
        QVERIFY(lines[3].startsWith("25/12/20 14:30:56 "));

        recorder.SwitchRecording(1, t0.addSecs(60));
        // t0 plus 70 s falls in minute 14:31, so the name changes and a new file begins.
        recorder.SwitchRecording(1, t0.addSecs(70)); // the next minute: a new file
        QCOMPARE(table[1].RunFileName, QString("KV2101-251220_1431.dat"));
    }

    // One line each per tick, each in its own file, in address order; 13 or 23 numbers.
    void twoEquipmentsInAddressOrder() {
        Equipments table;
        identify(table[5], "KV2101", 'F', 3, 10, 0);
        identify(table[2], "L101/A", 'A', 1, 1, 1);
        QTemporaryDir work;
        RunRecorder recorder(table);
        recorder.setWorkFolder(work.path());
        // Address 5 is switched on before 2, yet each tick reports 2 first: written follows
        // address order, not switch order.
        recorder.SwitchRecording(5, t0);
        recorder.SwitchRecording(2, t0);
        for (int tick = 1; tick <= 3; ++tick) {
            const RecordTick r = recorder.AppendRunRecords(t0.addSecs(30 * tick));
            QCOMPARE(r.written, (QList<int>{2, 5}));
            QVERIFY(r.failures.isEmpty());
        }
        const QList<QByteArray> full = fileLines(work.filePath("Dados/KV2101-251220_1430.dat"));
        const QList<QByteArray> compact = fileLines(work.filePath("Dados/L101-A-251220_1430.dat"));
        // Two header lines plus three ticks give five lines.
        QCOMPARE(full.size(), 5);
        QCOMPARE(compact.size(), 5);
        // Splitting on spaces yields the date, the time and then the numbers, hence the 2 + count.
        QCOMPARE(full[2].split(' ').size(), 2 + 23);
        QCOMPARE(compact[2].split(' ').size(), 2 + 13);
    }

    // Two equipments of one model switched on in the same minute would write one file.
    void sameModelSameMinuteGetTwoFiles() {
        Equipments table;
        identify(table[1], "KV2200", 'X', 1, 1, 0);
        identify(table[2], "KV2200", 'X', 1, 1, 0);
        table[2].Vacuum = 42;
        QTemporaryDir work;
        RunRecorder recorder(table);
        recorder.setWorkFolder(work.path());
        recorder.SwitchRecording(1, t0);
        // Switched on 5 s later, still in the same minute, it gets the _2 suffix instead of
        // sharing equipment 1's file.
        recorder.SwitchRecording(2, t0.addSecs(5));
        QCOMPARE(table[1].RunFileName, QString("KV2200-251220_1430.dat"));
        QCOMPARE(table[2].RunFileName, QString("KV2200-251220_1430_2.dat"));
        recorder.AppendRunRecords(t0.addSecs(30));
        const RunFileData second =
            RunFileReader().read(work.filePath("Dados/KV2200-251220_1430_2.dat"));
        QCOMPARE(second.records.rowCount(), 1);
        // The vacuum of 42, set only on equipment 2, shows that the suffixed file holds equipment
        // 2's readings.
        QCOMPARE(second.records.value(chartcolumn::Vacuum, 0), 42.0f);
        QCOMPARE(
            RunFileReader().read(work.filePath("Dados/KV2200-251220_1430.dat")).records.rowCount(),
            1);
    }

    // An existing data folder is used under its own case; only when none exists is "Dados"
    // created.
    void missingDataFolderIsCreated_data() {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("used");
        QTest::newRow("missing") << QString() << "Dados";
        QTest::newRow("lower case kept") << "dados"
                                         << "dados";
        QTest::newRow("upper case kept") << "DADOS"
                                         << "DADOS";
    }
    void missingDataFolderIsCreated() {
        QFETCH(QString, existing);
        QFETCH(QString, used);
        Equipments table;
        identify(table[1], "KV2101", 'F', 1, 1, 0);
        QTemporaryDir work;
        if (!existing.isEmpty())
            QVERIFY(QDir(work.path()).mkdir(existing));
        RunRecorder recorder(table);
        recorder.setWorkFolder(work.path());
        recorder.SwitchRecording(1, t0);
        const RecordTick r = recorder.AppendRunRecords(t0.addSecs(30));
        QVERIFY(r.failures.isEmpty());
        // Exactly one folder is listed, so no second folder differing only in case was made beside
        // an existing one.
        QCOMPARE(QDir(work.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{used});
        QCOMPARE(fileLines(work.filePath(used + "/KV2101-251220_1430.dat")).size(), 3);
    }

    // A file that cannot be written fails its own equipment only; the operator hears of
    // it once per streak.
    void unwritableFileFailsOnlyItsEquipment() {
        Equipments table;
        // Models KV2101 to KV2103 for addresses 1 to 3, so each gets a distinct file name.
        for (int a : {1, 2, 3})
            identify(table[a], QByteArray("KV210" + QByteArray::number(a)).constData(), 'X', 1, 1,
                     0);
        QTemporaryDir work;
        RunRecorder recorder(table);
        recorder.setWorkFolder(work.path());
        for (int a : {1, 2, 3})
            recorder.SwitchRecording(a, t0);
        // A folder in the way of equipment 2's file: it cannot be opened for writing.
        QVERIFY(QDir(work.path()).mkpath("Dados/" + table[2].RunFileName));

        QList<bool> streakFlags;
        for (int tick = 1; tick <= 3; ++tick) {
            const RecordTick r = recorder.AppendRunRecords(t0.addSecs(30 * tick));
            QCOMPARE(r.written, (QList<int>{1, 3}));
            QCOMPARE(r.failures.size(), 1);
            QCOMPARE(r.failures[0].address, 2);
            QVERIFY(r.failures[0].path.endsWith("Dados/KV2102-251220_1430.dat"));
            QVERIFY(!r.failures[0].error.isEmpty());
            // newStreak is recorded each tick; only the first failure of a run of failures should
            // carry it.
            streakFlags << r.failures[0].newStreak;
        }
        QCOMPARE(streakFlags, (QList<bool>{true, false, false}));
        QVERIFY(recorder.inFailureStreak(2));
        // The healthy neighbours keep writing: two header lines plus three ticks.
        QCOMPARE(fileLines(work.filePath("Dados/KV2101-251220_1430.dat")).size(), 5);
        QCOMPARE(fileLines(work.filePath("Dados/KV2103-251220_1430.dat")).size(), 5);

        // Mended: the streak ends with the first line written; a new failure opens another.
        QVERIFY(QDir(work.filePath("Dados/KV2102-251220_1430.dat")).removeRecursively());
        // With the blocking folder gone, equipment 2 writes again at the next tick, which ends its
        // streak.
        QCOMPARE(recorder.AppendRunRecords(t0.addSecs(120)).written, (QList<int>{1, 2, 3}));
        QVERIFY(!recorder.inFailureStreak(2));
        QVERIFY(QFile::remove(work.filePath("Dados/KV2102-251220_1430.dat")));
        // A folder in the file's place again, so the next tick fails anew.
        QVERIFY(QDir(work.path()).mkpath("Dados/KV2102-251220_1430.dat"));
        const RecordTick again = recorder.AppendRunRecords(t0.addSecs(150));
        QCOMPARE(again.failures.size(), 1);
        // Because the streak ended at the successful tick, this failure opens a fresh one.
        QVERIFY(again.failures[0].newStreak);
        // Switching recording anew starts afresh too.
        recorder.SwitchRecording(2, t0.addSecs(160));
        // A new switch clears the streak state without any tick in between.
        QVERIFY(!recorder.inFailureStreak(2));
    }

    // A plain file named Dados stands where the folder would be made, so every recording equipment
    // fails in the same tick.
    void folderThatCannotBeMadeFailsEveryone() {
        Equipments table;
        identify(table[1], "KV2101", 'F', 1, 1, 0);
        identify(table[4], "KV2100", 'X', 1, 1, 0);
        QTemporaryDir work;
        QFile blocker(work.filePath("Dados")); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        RunRecorder recorder(table);
        recorder.setWorkFolder(work.path());
        recorder.SwitchRecording(1, t0);
        recorder.SwitchRecording(4, t0);
        const RecordTick r = recorder.AppendRunRecords(t0.addSecs(30));
        QVERIFY(r.written.isEmpty());
        QCOMPARE(r.failures.size(), 2);
        // Failures come in address order, so index 1 is address 4 and its streak is new.
        QCOMPARE(r.failures[1].address, 4);
        QVERIFY(r.failures[1].newStreak);
    }

    // Offline: no line and a gap in the chart, not the last readings passed off as fresh.
    void offlineEquipmentGetsNoLine() {
        Equipments table;
        identify(table[1], "KV2101", 'F', 1, 1, 0);
        identify(table[2], "KV2100", 'X', 1, 1, 0);
        QTemporaryDir work;
        RunRecorder recorder(table);
        recorder.setWorkFolder(work.path());
        recorder.SwitchRecording(1, t0);
        recorder.SwitchRecording(2, t0);
        // Writes at t0 + 30n seconds and adds chart points at 30000n milliseconds, keeping file
        // time and chart time in step.
        auto tick = [&](int n) {
            const RecordTick r = recorder.AppendRunRecords(t0.addSecs(30 * n));
            recorder.AddChartPoints(30000 * n);
            return r.written;
        };
        QCOMPARE(tick(1), (QList<int>{1, 2}));
        table[2].Online = false;
        QCOMPARE(tick(2), QList<int>{1});
        QCOMPARE(tick(3), QList<int>{1});
        // Going offline does not switch recording off; lines resume once it is back online.
        QVERIFY(table[2].Recording); // recording stays on
        table[2].Online = true;
        QCOMPARE(tick(4), (QList<int>{1, 2}));

        const RunFileData d = RunFileReader().read(work.filePath("Dados/" + table[2].RunFileName));
        QCOMPARE(d.records.rowCount(), 2);
        // Rows come from ticks 1 and 4 at 30000 and 120000 ms, a difference of 90000: ticks 2 and
        // 3 left no line.
        QCOMPARE(d.records.x(1) - d.records.x(0), qint64(90000)); // the gap is in the file
        const StoredSeries &s = recorder.storedSeries(2);
        // Two offline ticks in a row leave one NaN row, not two.
        QCOMPARE(s.rowCount(), 3); // point, one gap marker, point
        QVERIFY(std::isnan(s.value(chartcolumn::Condenser, 1)));
        // Equipment 1 stayed online and got a point on all four ticks.
        QCOMPARE(recorder.storedSeries(1).rowCount(), 4);
    }

    // Back online but with a status page still to be read again: the entry mixes fresh and
    // pre-outage readings, so it gets no line and a gap, like an offline one.
    void returnedEquipmentWaitsForEveryPage() {
        Equipments table;
        identify(table[1], "KV2101", 'F', 1, 1, 0);
        QTemporaryDir work;
        RunRecorder recorder(table);
        recorder.setWorkFolder(work.path());
        recorder.SwitchRecording(1, t0);
        auto tick = [&](int n) {
            const RecordTick r = recorder.AppendRunRecords(t0.addSecs(30 * n));
            recorder.AddChartPoints(30000 * n);
            return r.written;
        };
        QCOMPARE(tick(1), QList<int>{1});
        // Every status page still to be read again: the entry is online but gets no line.
        table[1].PagesPending = AllStatusPages;
        QCOMPARE(tick(2), QList<int>{});
        // Bit 1 set: page 1 still holds readings from before the outage, so it is still skipped.
        table[1].PagesPending = 0b10; // page 0 in, page 1 still from before
        QCOMPARE(tick(3), QList<int>{});
        table[1].PagesPending = 0;
        QCOMPARE(tick(4), QList<int>{1});
        const RunFileData d = RunFileReader().read(work.filePath("Dados/" + table[1].RunFileName));
        QCOMPARE(d.records.rowCount(), 2);
        const StoredSeries &s = recorder.storedSeries(1);
        QCOMPARE(s.rowCount(), 3);
        QVERIFY(std::isnan(s.value(chartcolumn::Condenser, 1)));
        // The row after the gap carries identify's condenser value again, so the readings are the
        // current ones.
        QCOMPARE(s.value(chartcolumn::Condenser, 2), -50.0f);
    }

    // setDataFolder names the folder itself, nested path included, instead of a Dados folder under
    // a work folder.
    void dataFolderGivenDirectly() {
        Equipments table;
        identify(table[7], "KV2101", 'F', 1, 1, 0);
        QTemporaryDir work;
        RunRecorder recorder(table);
        recorder.setDataFolder(work.filePath("runs/today"));
        recorder.setTitle(QStringLiteral("Run history"));
        recorder.SwitchRecording(7, t0);
        QCOMPARE(recorder.AppendRunRecords(t0.addSecs(30)).written, QList<int>{7});
        const QList<QByteArray> lines =
            fileLines(work.filePath("runs/today/KV2101-251220_1430.dat"));
        QCOMPARE(lines.size(), 3);
        // The header starts with the title, then the model, then the time of the first tick, t0
        // plus 30 s = 14:31:01, then the family and version level.
        QVERIFY(lines[0].startsWith("Run history KV2101 - 25/12/20_14:31:01 - *F-V1"));
    }
};

// The recorder needs no GUI, so a non-GUI application runs the tests.
QTEST_GUILESS_MAIN(TestRecorder)
#include "tst_recorder.moc"
