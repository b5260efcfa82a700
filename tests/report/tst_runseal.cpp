/*
 * Tests how RunSealer seals a run file in a chained journal and how runSealsIn, verifyRunFile and
 * verifyJournal read those seals back. Run builds a run file and seals it three times, with
 * ordinary journal entries before and between the seals. The tests then change the run file or the
 * journal in chosen ways. They check the status reported and the stretch of lines where
 * verification fails, the difference between a torn journal tail and damage, and that sealing goes
 * on after a restart.
 */
#include "journal/chainedjournal.h"
#include "link/equipment.h"
#include "report/runseal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A fixed time at UTC−3, so the times sealed and written do not depend on the machine's zone.
const QDateTime start(QDate(2026, 12, 13), QTime(8, 0), Qt::OffsetFromUTC, -3 * 3600);

// Writes records numbered from..from+count−1, each with its own -40.n value; records 10 to 14 take
// 32 bytes each, CR/LF included.
void appendLines(const QString &path, int from, int count) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    for (int n = from; n < from + count; ++n)
        f.write(QStringLiteral("13/12/2026 08:%1:00 -40.%2 120\r\n").arg(n % 60).arg(n).toUtf8());
}

// Splits on '\n', so every line keeps its '\r', and drops the empty piece after the final '\n';
// writeLines adds the '\n' back, so unchanged lines rewrite the same bytes.
QList<QByteArray> fileLines(const QString &path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QList<QByteArray> lines = f.readAll().split('\n');
    lines.removeLast();
    return lines;
}

void writeLines(const QString &path, const QList<QByteArray> &lines) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QByteArray &line : lines)
        f.write(line + '\n');
}

// A run of 3 header lines and 9 records, sealed at its creation (4 lines), an hour later (8)
// and when it stopped (12); the seals are lines 2, 3 and 5 of the journal, between writes.
struct Run {
    QTemporaryDir dir;
    QString runFile;
    QString journal;
    aparelho e;

    Run() {
        QVERIFY(QDir(dir.path()).mkdir("Dados"));
        runFile = dir.filePath("Dados/KV2101-20261213-0800.dat");
        journal = dir.filePath("journal.txt");
        e.Name = "Liofilizador 1";
        e.Model = "KV2101 LIOTOP";
        ChainedJournal(journal).append({"t", "u", "console", "1", "", "", "clock", "x", "ok"},
                                       start);
        RunSealer sealer(journal, "console");
        appendLines(runFile, 0, 4);
        QVERIFY(sealer.written(runFile, 1, e, start));
        appendLines(runFile, 4, 2);
        // Returns true though no seal is added, which is why only three seals are found.
        QVERIFY(sealer.written(runFile, 1, e, start.addSecs(1800))); // not due
        appendLines(runFile, 6, 2);
        QVERIFY(sealer.written(runFile, 1, e, start.addSecs(3600)));
        ChainedJournal(journal).append({"t", "u", "console", "2", "", "", "menu", "y", "ok"},
                                       start);
        appendLines(runFile, 8, 4);
        QVERIFY(sealer.stopped(runFile, 1, e, start.addSecs(4000)));
    }
};

} // namespace

class TestRunSeal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sealsAreChainedInTheJournal() {
        Run run;
        // Each seal counts all lines from the file's start, so the counts grow 4, 8, 12 rather
        // than naming each stretch.
        const QList<RunSeal> seals = runSealsIn(run.journal, "KV2101-20261213-0800.dat");
        QCOMPARE(seals.size(), 3);
        QCOMPARE(seals.at(0).lines, 4);
        QCOMPARE(seals.at(1).lines, 8);
        QCOMPARE(seals.at(2).lines, 12);
        QCOMPARE(seals.at(2).journalLine, 5);
        // The first seal is the plain SHA-256 of the file's first lines.
        QByteArray firstLines;
        for (const QByteArray &line : fileLines(run.runFile).mid(0, 4))
            firstLines += line + '\n';
        QCOMPARE(seals.at(0).hash,
                 QCryptographicHash::hash(firstLines, QCryptographicHash::Sha256).toHex());
        QCOMPARE(verifyJournal(run.journal).status, JournalCheck::Status::Intact);
    }

    void verify_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("failedFrom"); // the first line of the seal that fails
        QTest::addColumn<int>("failedTo");
        QTest::addColumn<bool>("cutShort");
        QTest::addColumn<int>("linesAfter");
        using S = SealCheck::Status;
        // Rows give a change, the expected status, the first and last line of the failing seal's
        // stretch, whether the file is too short for that seal, and the lines after the last seal.
        QTest::newRow("intact") << "" << int(S::Intact) << 0 << 0 << false << 0;
        QTest::newRow("recorded on after the last seal")
            << "append" << int(S::Intact) << 0 << 0 << false << 2;
        QTest::newRow("a value changed in the second stretch")
            << "change 6" << int(S::Altered) << 5 << 8 << false << 0;
        QTest::newRow("a header changed") << "change 1" << int(S::Altered) << 1 << 4 << false << 0;
        QTest::newRow("a line removed") << "remove 10" << int(S::Altered) << 9 << 12 << true << 0;
        QTest::newRow("a line inserted") << "insert 2" << int(S::Altered) << 1 << 4 << false << 0;
        QTest::newRow("cut short") << "cut 7" << int(S::Altered) << 5 << 8 << true << 0;
        QTest::newRow("journal chain broken")
            << "journal" << int(S::JournalBroken) << 0 << 0 << false << 0;
        QTest::newRow("no seal for the file")
            << "rename" << int(S::Unsealed) << 0 << 0 << false << 0;
        QTest::newRow("run file missing")
            << "delete" << int(S::RunUnreadable) << 0 << 0 << false << 0;
        // Nothing checked is nothing intact.
        QTest::newRow("no journal") << "no journal" << int(S::NoJournal) << 0 << 0 << false << 0;
        QTest::newRow("no journal, no run file")
            << "no journal, delete" << int(S::RunUnreadable) << 0 << 0 << false << 0;
        QTest::newRow("a record appended without its line break")
            << "unended append" << int(S::Intact) << 0 << 0 << false << 0;
    }
    void verify() {
        QFETCH(QString, change);
        QFETCH(int, status);
        QFETCH(int, failedFrom);
        QFETCH(int, failedTo);
        QFETCH(bool, cutShort);
        QFETCH(int, linesAfter);
        Run run;
        QString runFile = run.runFile;
        QList<QByteArray> lines = fileLines(runFile);
        const QStringList words = change.split(u' ');
        // The number after the verb is a 1-based line, hence the n − 1 indexes below; it is 0 when
        // there is none.
        const int n = words.size() > 1 ? words.at(1).toInt() : 0;
        if (words.first() == "append") {
            appendLines(runFile, 12, 2);
        } else if (words.first() == "change") {
            lines[n - 1].replace("-40.", "-41.");
            writeLines(runFile, lines);
        } else if (words.first() == "remove") {
            lines.removeAt(n - 1);
            writeLines(runFile, lines);
        } else if (words.first() == "insert") {
            // Ends in '\r' only, since writeLines adds the '\n'.
            lines.insert(n - 1, "13/12/2026 07:59:00 -40.0 120\r");
            writeLines(runFile, lines);
        } else if (words.first() == "cut") {
            writeLines(runFile, lines.mid(0, n));
        } else if (words.first() == "journal") {
            QList<QByteArray> journal;
            QFile f(run.journal);
            QVERIFY(f.open(QIODevice::ReadOnly));
            journal = f.readAll().split('\n');
            f.close();
            journal[2].replace("lines=8", "lines=7");
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(journal.join('\n'));
        } else if (words.first() == "rename") {
            // Seals are found by file name, so under a new name the same bytes count as unsealed.
            const QString other = run.dir.filePath("Dados/KV2101-20261213-0900.dat");
            QVERIFY(QFile::rename(runFile, other));
            runFile = other;
        } else if (words.first() == "delete") {
            QVERIFY(QFile::remove(runFile));
        }
        QString journal = run.journal;
        // Applied after the other changes; with the run file also gone, RunUnreadable comes back
        // rather than NoJournal.
        if (change.startsWith("no journal")) {
            QVERIFY(QFile::remove(journal));
            if (change.endsWith("delete"))
                QVERIFY(QFile::remove(runFile));
        }
        if (change == "unended append") {
            QFile f(runFile);
            QVERIFY(f.open(QIODevice::Append));
            // Another 32 bytes, but with no line break, so it is counted as torn and not as a line
            // after the seal.
            f.write("13/12/2026 09:10:00 99999.0 85.0");
        }
        const SealCheck check = verifyRunFile(runFile, journal);
        QCOMPARE(int(check.status), status);
        if (check.status == SealCheck::Status::Altered) {
            QCOMPARE(check.failedFrom, failedFrom);
            QCOMPARE(check.failed.lines, failedTo);
            QCOMPARE(check.cutShort, cutShort);
        }
        if (check.status == SealCheck::Status::Intact) {
            QCOMPARE(check.seals, 3);
            QCOMPARE(check.last.lines, 12);
            QCOMPARE(check.linesAfter, linesAfter);
            QCOMPARE(check.fileSha256.size(), 64);
            // Whatever follows the last sealed line break is not sealed, line or not.
            const qint64 unended = change == "unended append" ? 32 : 0;
            QCOMPARE(check.tornBytes, unended);
            QCOMPARE(check.bytesAfter, unended + (change == "append" ? 2 * 32 : 0));
            // Sealed and unsealed bytes make up the whole file; "append" adds two 32-byte lines,
            // so bytesAfter is 64.
            QCOMPARE(check.sealedBytes, QFileInfo(runFile).size() - check.bytesAfter);
        }
        if (check.status == SealCheck::Status::JournalBroken)
            QCOMPARE(check.journalBrokenLine, 3);
    }

    // A seal names the line of the journal file it stands on, torn lines counted.
    void journalLineOfASealIsTheFileLine() {
        Run run;
        QFile f(run.journal);
        QVERIFY(f.open(QIODevice::Append));
        // A tab-separated entry with no line ending, so the sealer's next append first ends this
        // line.
        f.write("2026-12-13T09:00:00\tu\tconsole\t1\t\t"); // an append cut by a crash
        f.close();
        appendLines(run.runFile, 12, 1);
        RunSealer again(run.journal, "console");
        QVERIFY(again.written(run.runFile, 1, run.e, start.addSecs(9000)));
        // Lines 1..5 as before, 6 torn, 7 closing it, 8 the new seal.
        const QList<RunSeal> seals = runSealsIn(run.journal, "KV2101-20261213-0800.dat");
        QCOMPARE(seals.size(), 4);
        QCOMPARE(seals.last().journalLine, 8);
        QCOMPARE(verifyJournal(run.journal).tornLines, QList<int>{6});
    }

    // A crash cuts an append short; nothing the program writes runs past a line's bound, so a
    // tail longer than that is damage, and the seals in such a journal prove nothing.
    void tornTailOrDamage_data() {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("an append cut short") << QByteArray("2026-12-13T09:00:00\tu\tcon") << false;
        // A tail of exactly MaxJournalLineBytes still counts as a torn line; one byte more, or
        // zeros four times that long, counts as a break.
        QTest::newRow("as long as a line may be") << QByteArray(MaxJournalLineBytes, 'X') << false;
        QTest::newRow("X past a line's bound") << QByteArray(MaxJournalLineBytes + 1, 'X') << true;
        QTest::newRow("zeros past a line's bound")
            << QByteArray(4 * MaxJournalLineBytes, '\0') << true;
    }
    void tornTailOrDamage() {
        QFETCH(QByteArray, tail);
        QFETCH(bool, damaged);
        Run run;
        QFile f(run.journal);
        QVERIFY(f.open(QIODevice::Append));
        f.write(tail);
        f.close();
        const JournalCheck check = verifyJournal(run.journal);
        QCOMPARE(check.status,
                 damaged ? JournalCheck::Status::Broken : JournalCheck::Status::TornLines);
        QCOMPARE(damaged ? check.brokenLine : check.tornLines.value(0), 6);
        QCOMPARE(verifyRunFile(run.runFile, run.journal).status,
                 damaged ? SealCheck::Status::JournalBroken : SealCheck::Status::Intact);
    }

    // A restart that records on into the same file chains on from its last seal.
    void sealsGoOnAfterARestart() {
        Run run;
        appendLines(run.runFile, 12, 3);
        // A new sealer under another program name adds a fourth seal over 15 lines; the file still
        // verifies as intact, so that seal's hash links to the one before it.
        RunSealer again(run.journal, "lyoctl");
        QVERIFY(again.written(run.runFile, 1, run.e, start.addSecs(9000)));
        const SealCheck check = verifyRunFile(run.runFile, run.journal);
        QCOMPARE(check.status, SealCheck::Status::Intact);
        QCOMPARE(check.seals, 4);
        QCOMPARE(check.last.lines, 15);
        QCOMPARE(check.linesAfter, 0);
    }
};

QTEST_GUILESS_MAIN(TestRunSeal)
#include "tst_runseal.moc"
