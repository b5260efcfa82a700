/*
 * Tests the alarm journal end to end: the recorder turns equipment bits into journal lines and
 * reads them back, and two processes append to one journal at the same time. They also cover a
 * journal path that cannot be written, the JSON and CSV forms of one record, boards on two lines
 * restoring only their own events from one shared journal, and the table from family and bit to
 * alarm id. Each test works in its own temporary folder, so no journal is shared between tests.
 */
#include "alarms/alarmid.h"
#include "alarms/alarmrecorder.h"
#include "journal/chainedjournal.h"
#include "link/equipment.h"
#include "settings/language.h"

#include "../support/testpaths.h"

#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Makes an equipment answer with values chosen to be checked on the way back: a name with a tab
// and a comma, a model with a trailing space that the first test expects trimmed, and readings
// that are expected rounded (123.4 to 123, -52.26 to -52.3, both trays to -40.0).
void answering(aparelho &e, char family) {
    e.Family = family;
    e.Online = true;
    e.Name = QStringLiteral("Liofilizador\t3, sala 2"); // a tab and a comma travel safely
    e.Model = QStringLiteral("KV2101 LIOTOP ");
    e.TrayCount = 2;
    e.Vacuum = 123.4;
    e.Condenser = -52.26;
    e.Trays[0].Temperature = -40.04;
    e.Trays[1].Temperature = -39.96;
}

// A raised vacuum record whose name "E<n>" is unique per n, so lost lines show as missing names; n
// = 7 gives 03:00:07, address 8 and name E7, as in the CSV row below.
AlarmRecord record(int n) {
    AlarmRecord r;
    r.time = QDateTime(QDate(2026, 12, 13), QTime(3, 0, n % 60), Qt::OffsetFromUTC, -3 * 3600);
    r.address = 1 + n % 30;
    r.name = QStringLiteral("E%1").arg(n);
    r.alarm = QStringLiteral("vacuum");
    r.event = AlarmEventKind::Raised;
    r.text = QStringLiteral("Vácuo");
    return r;
}

} // namespace

class TestAlarmJournal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The recorder writes what the board decides, in the recorder's language, with the
    // readings of the moment, and the lines read back as they were written.
    void eventsAreWrittenAndReadBack() {
        QTemporaryDir dir;
        Equipments table;
        answering(table[3], 'F');
        // Bit 11 of an 'F' equipment is expected to come back as the "condenser" alarm.
        table[3].Alarms[11] = true;
        AlarmRecorder recorder(table, AlarmJournal::pathIn(dir.path()));
        recorder.setTexts(LanguageTexts::fromFile(LYO_SHARE_DIR + QStringLiteral("/enus.ini")));
        const QDateTime t0(QDate(2026, 12, 13), QTime(3, 0), Qt::OffsetFromUTC, -3 * 3600);
        QCOMPARE(recorder.scan(3, t0).size(), 1);
        QVERIFY(recorder.acknowledge(3, "condenser", "ana", "checked\tthe door", t0.addSecs(60)));
        // The alarm is already acknowledged, so a second acknowledgement returns false and writes
        // nothing: the journal below holds three records, not four.
        QVERIFY(!recorder.acknowledge(3, "condenser", "ana", "", t0.addSecs(61)));
        // An equipment that stops answering raises the "link" alarm on the next scan, which writes
        // the third record.
        table[3].Online = false;
        QCOMPARE(recorder.scan(3, t0.addSecs(120)).size(), 1);

        const AlarmJournalRead read = readAlarmJournal(recorder.journalPath());
        QVERIFY(read.readable);
        QVERIFY(read.badLines.isEmpty());
        QCOMPARE(read.records.size(), 3);
        const AlarmRecord &raised = read.records.at(0);
        QCOMPARE(raised.time, t0);
        QCOMPARE(raised.time.offsetFromUtc(), -3 * 3600);
        QCOMPARE(raised.address, 3);
        QCOMPARE(raised.name, table[3].Name);
        QCOMPARE(raised.model, QStringLiteral("KV2101 LIOTOP"));
        QCOMPARE(raised.alarm, QStringLiteral("condenser"));
        QCOMPARE(raised.event, AlarmEventKind::Raised);
        QVERIFY(raised.firstOut);
        QCOMPARE(raised.text, QStringLiteral("Condenser"));
        QCOMPARE(raised.readings.value("vacuum").toDouble(), 123.0);
        QCOMPARE(raised.readings.value("condenser").toDouble(), -52.3);
        QCOMPARE(raised.readings.value("trays").toArray(), QJsonArray({-40.0, -40.0}));
        const AlarmRecord &ack = read.records.at(1);
        QCOMPARE(ack.event, AlarmEventKind::Acknowledged);
        QCOMPARE(ack.user, QStringLiteral("ana"));
        QCOMPARE(ack.comment, QStringLiteral("checked\tthe door"));
        const AlarmRecord &lost = read.records.at(2);
        QCOMPARE(lost.alarm, QStringLiteral("link"));
        QCOMPARE(lost.text, QStringLiteral("Equipment not answering"));
        QVERIFY(lost.readings.isEmpty()); // nothing is known of an equipment not answering

        // The lines must still form an unbroken chain after these three appends.
        QCOMPARE(verifyJournal(recorder.journalPath()).status, JournalCheck::Status::Intact);
        // A second recorder on the same journal (a restart) takes up what is still open.
        AlarmRecorder restarted(table, recorder.journalPath());
        // restore() rebuilds the board from the journal alone: the acknowledged condenser and the
        // unacknowledged link are still active, so both come back.
        QVERIFY(restarted.restore());
        QCOMPARE(restarted.board().alarms().size(), 2);
        QCOMPARE(restarted.board().state(3, "condenser"), AlarmState::ActiveAcknowledged);
        QCOMPARE(restarted.board().state(3, "link"), AlarmState::ActiveUnacknowledged);
    }

    // The console and lyoctl append to one journal at once: neither loses a line and the
    // chain holds.
    void twoWritersAtOnce() {
        QTemporaryDir dir;
        const QString path = AlarmJournal::pathIn(dir.path());
        constexpr int Lines = 150;
        // After the fork the child appends records 0 to 149 and the parent 150 to 299, so both
        // processes write to the same file at the same moment.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        const int first = child == 0 ? 0 : Lines;
        bool all = true;
        // The append comes first so that one failure does not stop the later appends through
        // short-circuit evaluation.
        for (int n = first; n < first + Lines; ++n)
            all = AlarmJournal(path).append(record(n)) && all;
        if (child == 0)
            _exit(all ? 0 : 1);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(all);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const JournalCheck check = verifyJournal(path);
        QCOMPARE(check.status, JournalCheck::Status::Intact);
        // 300 chained lines and 300 different names: no line was lost or torn.
        QCOMPARE(check.lines, 2 * Lines);
        QSet<QString> names;
        for (const AlarmRecord &r : readAlarmJournal(path).records)
            names.insert(r.name);
        QCOMPARE(names.size(), 2 * Lines);
    }

    // A journal that cannot be written does not stop the alarms: the board goes on and says
    // the journal is failing until a write succeeds again.
    void unwritableJournal() {
        QTemporaryDir dir;
        const QString path = AlarmJournal::pathIn(dir.path());
        // With a folder at the journal's path every append fails.
        QVERIFY(QDir().mkdir(path)); // a folder where the file should be
        Equipments table;
        answering(table[1], 'F');
        table[1].Alarms[10] = true;
        AlarmRecorder recorder(table, path);
        QSignalSpy failing(&recorder, &AlarmRecorder::journalFailingChanged);
        const QDateTime now = QDateTime::currentDateTime();
        // The alarm is still raised on the board although its line could not be written.
        QCOMPARE(recorder.scan(1, now).size(), 1);
        QVERIFY(recorder.journalFailing());
        QCOMPARE(failing.size(), 1);
        QCOMPARE(recorder.board().unacknowledgedCount(), 1);

        // Once the folder is gone the acknowledgement's write succeeds, which clears the failing
        // flag and emits the signal a second time.
        QVERIFY(QDir().rmdir(path));
        QVERIFY(recorder.acknowledge(1, "vacuum", "ana", "", now));
        QVERIFY(!recorder.journalFailing());
        QCOMPARE(failing.size(), 2);
        // Only the acknowledgement reached the file; the raise was lost while the journal was
        // failing.
        QCOMPARE(readAlarmJournal(path).records.size(), 1);
    }

    void jsonAndCsv() {
        AlarmRecord r = record(7);
        r.line = QStringLiteral("sala2:/dev/ttyUSB0");
        r.firstOut = true;
        r.comment = QStringLiteral("door \"open\", closed");
        r.readings = {{"vacuum", 120}, {"condenser", -50.5}, {"trays", QJsonArray{-40.1, -39}}};
        const QJsonObject json = alarmRecordJson(r);
        QCOMPARE(json.value("time").toString(), QStringLiteral("2026-12-13T03:00:07.000-03:00"));
        QCOMPARE(json.value("event").toString(), QStringLiteral("raised"));
        QCOMPARE(json.value("firstOut").toBool(), true);
        QCOMPARE(json.value("readings").toObject().value("vacuum").toInt(), 120);
        // Twelve keys are expected, one per field of the record, line included.
        QCOMPARE(json.keys().size(), 12);
        QCOMPARE(json.value("line").toString(), r.line);
        const QList<QByteArray> lines = alarmRecordsCsv({r}).split('\n');
        // Rows end in "\r\n", so splitting on '\n' leaves a "\r" on each row and an empty piece
        // after the last one.
        QCOMPARE(lines.size(), 3); // header, row, empty after the last line break
        QVERIFY(lines.at(0).startsWith("time,address,name,"));
        // The empty fourth field is the model, firstOut is written as 1, the comment is quoted
        // with its quotes doubled because it holds a comma, and the tray readings are joined by a
        // space.
        QCOMPARE(lines.at(1), QByteArray("2026-12-13T03:00:07.000-03:00,8,E7,,vacuum,raised,1,"
                                         "Vácuo,,\"door \"\"open\"\", closed\",120,-50.5,"
                                         "-40.1 -39,sala2:/dev/ttyUSB0\r"));
    }

    // Pollers on two lines may write one journal; their address 1 is not the same
    // controller. Each board restores its own line's events (and those of a journal written
    // before lines were named), so one line never clears what is active on the other.
    void eachLineKeepsItsOwnAlarms() {
        QTemporaryDir dir;
        const QString path = AlarmJournal::pathIn(dir.path());
        const QDateTime now = QDateTime::currentDateTime();
        // A journal line from before lines were named: it belongs to whoever reads it.
        const QStringList legacy{now.toString(Qt::ISODateWithMs), "3", "E3", "KV", "condenser",
                                 "raised", "", "x", "", "", "{}"};
        // Appended directly through the chained journal, so no recorder turns it into an alarm
        // record first.
        QVERIFY(ChainedJournal(path).append(legacy, now));
        Equipments a;
        answering(a[1], 'F');
        a[1].Alarms[0] = true; // tray1
        AlarmRecorder lineA(a, path);
        lineA.setLine(lineName("/dev/ttyUSB0"));
        QVERIFY(lineA.restore());
        QCOMPARE(lineA.scan(1, now).size(), 1);

        Equipments b;
        answering(b[1], 'F'); // answering, no alarm bit
        AlarmRecorder lineB(b, path);
        lineB.setLine(lineName("/dev/ttyUSB1"));
        QVERIFY(lineB.restore());
        // Line B does not take line A's tray alarm although both are at address 1.
        QCOMPARE(lineB.board().state(1, "tray1"), AlarmState::Normal);
        // The legacy raise has no line, so line B takes it up as its own.
        QCOMPARE(lineB.board().state(3, "condenser"), AlarmState::ActiveUnacknowledged);
        // B's equipment answers with no alarm bit, so there is nothing to write.
        QVERIFY(lineB.scan(1, now).isEmpty());

        AlarmRecorder lineAAgain(a, path);
        lineAAgain.setLine(lineName("/dev/ttyUSB0"));
        QVERIFY(lineAAgain.restore());
        QCOMPARE(lineAAgain.board().state(1, "tray1"), AlarmState::ActiveUnacknowledged);
        const AlarmJournalRead read = readAlarmJournal(path);
        // The legacy line and A's raise; neither restore nor B's empty scan added a record.
        QCOMPARE(read.records.size(), 2);
        QVERIFY(read.records.first().line.isEmpty());
        QCOMPARE(read.records.last().line, lineName("/dev/ttyUSB0"));
        // The stored line name ends in ":" followed by the device path.
        QVERIFY(read.records.last().line.endsWith(":/dev/ttyUSB0"));
    }

    // Bits 0 to 9 are shelves and 10 is vacuum; X 15 and C 7 get generic ids, while C 8 and an
    // unknown family get no id. The last column is the text from an empty LanguageTexts.
    void ids_data() {
        QTest::addColumn<QChar>("family");
        QTest::addColumn<int>("bit");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("pt");
        QTest::newRow("F 0") << QChar('F') << 0 << "tray1"
                             << "Bandeja 1";
        QTest::newRow("F 9") << QChar('F') << 9 << "tray10"
                             << "Bandeja 10";
        QTest::newRow("F 10") << QChar('F') << 10 << "vacuum"
                              << "Vácuo";
        QTest::newRow("X 11") << QChar('X') << 11 << "condenser"
                              << "Condensador";
        QTest::newRow("X 15") << QChar('X') << 15 << "alarm15"
                              << "Alarme 15";
        QTest::newRow("A 0") << QChar('A') << 0 << "vacuum"
                             << "Vácuo";
        QTest::newRow("D 1") << QChar('D') << 1 << "tray"
                             << "Bandeja";
        QTest::newRow("C 7") << QChar('C') << 7 << "alarm7"
                             << "Alarme 7";
        QTest::newRow("C 8") << QChar('C') << 8 << ""
                             << "";
        QTest::newRow("unknown family") << QChar('0') << 0 << ""
                                        << "";
    }
    void ids() {
        QFETCH(QChar, family);
        QFETCH(int, bit);
        QFETCH(QString, id);
        QFETCH(QString, pt);
        // The QChar is narrowed to the char that forBit takes.
        QCOMPARE(alarmid::forBit(char(family.unicode()), bit), id);
        // An empty id means no alarm, so there is no text to check.
        if (id.isEmpty())
            return;
        QVERIFY(alarmid::isKnown(id));
        QCOMPARE(alarmid::text(id, LanguageTexts()), pt);
    }
};

// A test main with no GUI application, as these tests open no windows.
QTEST_GUILESS_MAIN(TestAlarmJournal)
#include "tst_alarmjournal.moc"
