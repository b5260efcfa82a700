#include "../link/fakeline.h"
#include "journal/chainedjournal.h"
#include "link/linkport.h"
#include "link/poller.h"
#include "link/startstop.h"
#include "programming/auditjournal.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
JournalEntry entry(int n) {
    JournalEntry e;
    e.time = QDateTime(QDate(2026, 12, 13), QTime(1, 2, n), Qt::OffsetFromUTC, 3600);
    e.user = "operator";
    e.program = "console";
    e.address = 3;
    e.equipmentName = "Equip\t3"; // a tab in a name must not make a field of its own
    e.model = "KV2101 LIOTOP";
    e.action = "internal menu";
    e.body = QByteArray("01+025") + char(0x01);
    e.outcome = "acknowledged";
    return e;
}

QList<QByteArray> readLines(const QString &path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QList<QByteArray> lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeLines(const QString &path, const QList<QByteArray> &lines) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QByteArray &line : lines)
        f.write(line + '\n');
}
// Entries 0..2, the third cut after 40 bytes as by a crash during its append.
bool threeLinesTheLastTorn(AuditJournal &journal) {
    for (int n = 0; n < 3; ++n) {
        if (!journal.append(entry(n)))
            return false;
    }
    QFile f(journal.path());
    return f.resize(f.size() - (readLines(journal.path()).last().size() + 1) + 40);
}
} // namespace

class TestAuditJournal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesChainAndReadBack() {
        QTemporaryDir dir;
        AuditJournal journal(AuditJournal::pathIn(dir.path()));
        for (int n = 0; n < 3; ++n)
            QVERIFY(journal.append(entry(n)));
        const QList<QByteArray> lines = readLines(journal.path());
        QCOMPARE(lines.size(), 3);
        const QList<QByteArray> fields = lines.at(1).split('\t');
        QCOMPARE(fields.size(), 10);
        QCOMPARE(fields.at(0), QByteArray("2026-12-13T01:02:01.000+01:00"));
        QCOMPARE(fields.at(4), QByteArray("Equip\\t3"));
        QCOMPARE(fields.at(7), QByteArray("01+025<01>"));
        QCOMPARE(fields.at(8), QByteArray("acknowledged"));
        QCOMPARE(fields.at(9).size(), 64);
        const JournalCheck check = verifyJournal(journal.path());
        QCOMPARE(check.status, JournalCheck::Status::Intact);
        QCOMPARE(check.lines, 3);
    }

    // Lines appended together chain as if appended one by one, and read back the same.
    void linesAppendedTogetherChainAsOne() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal.txt"));
        const QDateTime t(QDate(2026, 12, 14), QTime(1, 0));
        QVERIFY(ChainedJournal(path).append(QStringList{"a", "first"}, t));
        QVERIFY(ChainedJournal(path).append(
            QList<QStringList>{{"b", "tab\there"}, {"c", "line\nbreak"}, {"d", "back\\slash"}}, t));
        QVERIFY(ChainedJournal(path).append(QList<QStringList>{}, t));
        QVERIFY(ChainedJournal(path).append(QStringList{"e", "last"}, t));
        const JournalCheck check = verifyJournal(path);
        QCOMPARE(check.status, JournalCheck::Status::Intact);
        QCOMPARE(check.lines, 5);
        const JournalLines read = readJournalLines(path);
        QCOMPARE(read.lines, (QList<QStringList>{{"a", "first"},
                                                 {"b", "tab\there"},
                                                 {"c", "line\nbreak"},
                                                 {"d", "back\\slash"},
                                                 {"e", "last"}}));
    }

    // An edited, removed or swapped line breaks the chain at that place.
    void tamperingIsFound_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("brokenLine");
        QTest::newRow("outcome edited") << "edit" << 2;
        QTest::newRow("line removed") << "remove" << 2;
        QTest::newRow("lines swapped") << "swap" << 2;
        QTest::newRow("hash of the last line edited") << "lasthash" << 4;
    }
    void tamperingIsFound() {
        QFETCH(QString, change);
        QFETCH(int, brokenLine);
        QTemporaryDir dir;
        AuditJournal journal(AuditJournal::pathIn(dir.path()));
        for (int n = 0; n < 4; ++n)
            QVERIFY(journal.append(entry(n)));
        QList<QByteArray> lines = readLines(journal.path());
        if (change == "edit")
            lines[1].replace("acknowledged", "no answer");
        else if (change == "remove")
            lines.removeAt(1);
        else if (change == "swap")
            lines.swapItemsAt(1, 2);
        else
            lines[3][lines[3].size() - 1] = lines[3].endsWith('0') ? '1' : '0';
        writeLines(journal.path(), lines);
        const JournalCheck check = verifyJournal(journal.path());
        QCOMPARE(check.status, JournalCheck::Status::Broken);
        QCOMPARE(check.brokenLine, brokenLine);
    }

    // A power cut during an append leaves a torn last line. It is no tampering: the next
    // append closes it with a line of its own and chains on from the last whole line, so the
    // lines after it are checked as before, and a change to them is still found.
    void tornLineIsACrashNotABreak_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("brokenLine"); // 0: none
        QTest::newRow("as written") << "" << 0;
        QTest::newRow("line after the torn one edited") << "after" << 5;
        QTest::newRow("torn bytes edited") << "torn" << 3;
        QTest::newRow("closing line removed") << "closing" << 3;
    }
    void tornLineIsACrashNotABreak() {
        QFETCH(QString, change);
        QFETCH(int, brokenLine);
        QTemporaryDir dir;
        AuditJournal journal(AuditJournal::pathIn(dir.path()));
        QVERIFY(threeLinesTheLastTorn(journal));

        JournalCheck check = verifyJournal(journal.path());
        QCOMPARE(check.status, JournalCheck::Status::TornLines);
        QCOMPARE(check.tornLines, QList<int>{3});

        for (int n = 3; n < 5; ++n)
            QVERIFY(journal.append(entry(n)));
        QList<QByteArray> lines = readLines(journal.path());
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[2].size(), 40);
        QVERIFY2(lines[3].split('\t').value(1) == "#torn", lines[3].constData());
        QCOMPARE(lines[3].split('\t').value(2), QByteArray("40"));
        if (change == "after")
            lines[4].replace("acknowledged", "no answer");
        else if (change == "torn")
            lines[2][0] = '1';
        else if (change == "closing")
            lines.removeAt(3);
        writeLines(journal.path(), lines);

        check = verifyJournal(journal.path());
        if (brokenLine == 0) {
            QCOMPARE(check.status, JournalCheck::Status::TornLines);
            QCOMPARE(check.tornLines, QList<int>{3});
            QCOMPARE(check.lines, 6);
            QCOMPARE(check.head, lines.last().split('\t').last());
            // Readers get the entries only: neither the torn bytes nor the line closing them.
            const JournalLines read = readJournalLines(journal.path());
            QCOMPARE(read.lines.size(), 4);
            QStringList firstFields;
            for (const QStringList &fields : read.lines)
                firstFields << fields.value(0);
            QCOMPARE(
                firstFields,
                (QStringList{"2026-12-13T01:02:00.000+01:00", "2026-12-13T01:02:01.000+01:00",
                             "2026-12-13T01:02:03.000+01:00", "2026-12-13T01:02:04.000+01:00"}));
        } else {
            QCOMPARE(check.status, JournalCheck::Status::Broken);
            QCOMPARE(check.brokenLine, brokenLine);
        }
    }

    // A second crash, while the line closing a torn one was written, cut it just before its
    // line break: the next append gives it the break and chains on from it.
    void closingLineCutBeforeItsBreakIsWhole() {
        QTemporaryDir dir;
        AuditJournal journal(AuditJournal::pathIn(dir.path()));
        QVERIFY(threeLinesTheLastTorn(journal));
        QVERIFY(journal.append(entry(3)));
        // Everything after the closing line's text and hash is lost.
        const QList<QByteArray> lines = readLines(journal.path());
        QVERIFY2(lines[3].split('\t').value(1) == "#torn", lines[3].constData());
        QFile f(journal.path());
        QVERIFY(f.resize(f.size() - (lines.last().size() + 1) - 1));
        QCOMPARE(verifyJournal(journal.path()).status, JournalCheck::Status::TornLines);

        QVERIFY(journal.append(entry(4)));
        const JournalCheck check = verifyJournal(journal.path());
        QCOMPARE(check.status, JournalCheck::Status::TornLines);
        QCOMPARE(check.tornLines, QList<int>{3});
        QCOMPARE(check.lines, 5);
        QCOMPARE(readJournalLines(journal.path()).lines.size(), 3);
    }

    // Cut just before its line break the last line is whole: it gets the break, no mark.
    void lineWithoutItsBreakIsWhole() {
        QTemporaryDir dir;
        AuditJournal journal(AuditJournal::pathIn(dir.path()));
        QVERIFY(journal.append(entry(0)));
        QFile f(journal.path());
        QVERIFY(f.resize(f.size() - 1));
        QCOMPARE(verifyJournal(journal.path()).status, JournalCheck::Status::Intact);
        QVERIFY(journal.append(entry(1)));
        QCOMPARE(readLines(journal.path()).size(), 2);
        QCOMPARE(verifyJournal(journal.path()).status, JournalCheck::Status::Intact);
    }

    // A pipe must not hang the check or an append, nor a device pass for a journal.
    void onlyRegularFiles() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("journal.txt");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(verifyJournal(fifo).status, JournalCheck::Status::NotRegular);
        QVERIFY(!AuditJournal(fifo).append(entry(0)));
        QCOMPARE(verifyJournal("/dev/zero").status, JournalCheck::Status::NotRegular);
        QCOMPARE(verifyJournal(dir.path()).status, JournalCheck::Status::NotRegular);
    }

    void aJournalThatCannotBeWrittenSaysSo() {
        QTemporaryDir dir;
        AuditJournal journal(dir.filePath("no-such-folder/journal.txt"));
        QVERIFY(!journal.append(entry(0)));
        QCOMPARE(verifyJournal(journal.path()).status, JournalCheck::Status::Unreadable);
    }

    // The engine hands every write to the journal, with how it ended; a journal that cannot
    // be written is in the result and the write went out all the same.
    void writesOfATransferAreJournalled() {
        QTemporaryDir dir;
        LinkTimings timings = fastTimings();
        Equipments table;
        table[5].Name = "Freezer 5";
        table[5].Model = "L101/A              ";
        FakeLine line;
        LinkPort port(timings);
        port.attach(&line);
        Poller poller(table, port, timings);
        TransferEngine engine(poller, port, timings);
        int sends = 0;
        line.onWrite = [&](const QByteArray &) {
            if (sends++ == 0)
                line.feedLater(2, answerFrame(5, "15000000"
                                                 "0012"));
        };
        auto journal = std::make_shared<AuditJournal>(AuditJournal::pathIn(dir.path()));
        engine.setWriteRecorder(JournalRecorder(journal, table, "lyoctl"));
        for (const QString &path : {journal->path(), dir.filePath("gone/journal.txt")}) {
            *journal = AuditJournal(path);
            TransferJob *job = engine.start(StartStopPlan(5, true));
            QVERIFY(job);
            QSignalSpy done(job, &TransferJob::finished);
            QVERIFY(done.wait(3000));
            const auto result = done.first().first().value<TransferResult>();
            QCOMPARE(result.journalFailed, path != AuditJournal::pathIn(dir.path()));
        }
        QCOMPARE(sends, 6); // the second start went out although its line could not be kept
        const QList<QByteArray> lines = readLines(AuditJournal::pathIn(dir.path()));
        QCOMPARE(lines.size(), 1);
        const QList<QByteArray> fields = lines.first().split('\t');
        QCOMPARE(fields.mid(1, 8),
                 (QList<QByteArray>{currentUserName().toUtf8(), "lyoctl", "5", "Freezer 5",
                                    "L101/A", "start", "0", "refused 12"}));
    }
};

QTEST_GUILESS_MAIN(TestAuditJournal)
#include "tst_auditjournal.moc"
