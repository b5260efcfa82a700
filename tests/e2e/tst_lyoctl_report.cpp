/*
 * End-to-end tests that run the lyoctl program on run files and check what it writes: the PDF
 * report through the external pdftotext and qpdf tools, the JSON report, and the verify command.
 * initTestCase writes one run file into a Dados folder of a temporary directory. It seals that
 * file into the audit journal and appends one alarm to the alarm journal. The PDF, JSON and header
 * tests read that shared run_. The remaining tests build their own temporary folders, so they can
 * tamper with journals, targets and file contents without disturbing it.
 */
#include "../support/batchrun.h"
#include "../support/testpaths.h"
#include "alarms/alarmjournal.h"
#include "link/equipment.h"
#include "programming/auditjournal.h"
#include "recording/runfilereader.h"
#include "report/runseal.h"
#include "simline.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Passes the PDF and "-" after the options, so pdftotext prints to standard output. The result of
// the 20 s wait is not checked: whatever was printed by then is returned, and empty output only
// makes the callers' contains checks fail.
QByteArray pdfText(const QString &pdf, const QStringList &options = {"-layout"}) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), options + QStringList{pdf, "-"});
    p.waitForFinished(20000);
    return p.readAllStandardOutput();
}

// The words of a PDF's first page with their boxes, as pdftotext finds them.
struct PdfWord {
    // Fields come from the -bbox output: text is the raw element content, top is yMin and bottom
    // is yMax. The checks treat them as growing down the page. A default-built word has bottom 0,
    // which callers read as "not found".
    QString text;
    double top = 0;
    double bottom = 0;
};
// With -bbox and pages 1..1, pdftotext emits one <word> element per word of page 1. The regex
// captures yMin, yMax and the content, in that attribute order only, and skips both x values.
QList<PdfWord> firstPageWords(const QString &pdf) {
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"[^\"]+\" yMin=\"([^\"]+)\" xMax=\"[^\"]+\" "
                       "yMax=\"([^\"]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    const QString html = QString::fromUtf8(pdfText(pdf, {"-bbox", "-f", "1", "-l", "1"}));
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        words << PdfWord{w.captured(3), w.captured(1).toDouble(), w.captured(2).toDouble()};
    }
    return words;
}

// Returns the first word, in pdftotext's order, that starts with the given prefix. A prefix lets
// "LOT777" find the head of a lot that wraps, and "Ana" find the operator. Without a match it
// returns an empty PdfWord whose bottom is 0.
PdfWord findWord(const QList<PdfWord> &words, const QString &text) {
    for (const PdfWord &w : words)
        if (w.text.startsWith(text))
            return w;
    return {};
}

// A missing file and an empty file both give an empty array. reportOutRefused therefore counts
// "absent before, absent after" as unchanged.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open records the failure and returns from this helper only. The calling test keeps
// running, with nothing written.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Eight records of a full-size controller at level 3, every minute, with these texts for the
// vacuum and every temperature.
QByteArray runWithValues(const QByteArray &vacuum, const QByteArray &temperature) {
    // A header line, then the header's second line, then eight records at 08:00 to 08:07. Because
    // n stays below 10, "08:0" plus n is always a valid minute. Each record holds a time, the
    // vacuum text, twelve temperature texts and two fixed numbers.
    QByteArray bytes = "Hist\xf3rico Liofilizador KV2101 - 13/12/26_08:00:00 - *F-V3\r\n 2  1\r\n";
    for (int n = 0; n < 8; ++n) {
        bytes += "13/12/26 08:0" + QByteArray::number(n) + ":00 " + vacuum;
        for (int c = 0; c < 12; ++c)
            bytes += ' ' + temperature;
        bytes += " 50 60\r\n";
    }
    return bytes;
}

} // namespace

// lyoctl report on a sealed run file: the PDF's text (pdftotext), its structure (qpdf), and
// the same figures as JSON.
class TestLyoctlReport : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Path of the sealed shared run file, set once by initTestCase and read by most tests.
    QString run_;

private Q_SLOTS:
    // Fails the whole case if either tool is missing, since every PDF check depends on them. The
    // file must be written and closed before RunSealer::stopped seals it. The name and address 2
    // given here appear in the Portuguese report as "Liofilizador 2 (2)". The acknowledged alarm's
    // comment is expected in the English report's comment column.
    void initTestCase() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
            QStandardPaths::findExecutable("qpdf").isEmpty())
            QFAIL("pdftotext (poppler-utils) and qpdf are needed: scripts/test installs them");
        QVERIFY(QDir(dir_.path()).mkdir("Dados"));
        run_ = dir_.filePath("Dados/KV2101-131226_0800.dat");
        QFile f(run_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(batchRunFile);
        f.close();
        aparelho e;
        e.Name = QStringLiteral("Liofilizador 2");
        e.Model = QStringLiteral("KV2101 LIOTOP");
        QVERIFY(RunSealer(AuditJournal::pathIn(dir_.path()), "console")
                    .stopped(run_, 2, e, QDateTime::currentDateTime()));
        AlarmRecord alarm;
        alarm.time = QDateTime(QDate(2026, 12, 13), QTime(8, 1, 30));
        alarm.address = 2;
        alarm.alarm = QStringLiteral("condenser");
        alarm.event = AlarmEventKind::Acknowledged;
        alarm.user = QStringLiteral("rui");
        alarm.comment = QStringLiteral("door closed again");
        QVERIFY(AlarmJournal(AlarmJournal::pathIn(dir_.path())).append(alarm));
    }

    // The language column is passed as --language: "1" yields the Portuguese texts and "3" the
    // English ones. Both rows expect a two-page report, one checking "Página 1 de 2" and the other
    // "Page 2 of 2".
    void pdfInTwoLanguages_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("pt") << "1"
                            << QStringList{"Relatório de lote",
                                           "Lote",
                                           "L-0042",
                                           "Vacina X",
                                           "Ana",
                                           "Liofilizador 2 (2)",
                                           "F / V3",
                                           "Condensador (°C)",
                                           "-50.0",
                                           "-40.0",
                                           "-46.74",
                                           "Lacunas de dados",
                                           "2026-12-13 08:01:00",
                                           "2026-12-13 08:03:00",
                                           "00:02:00",
                                           "intacto",
                                           "Realizado por",
                                           "Página 1 de 2"};
        QTest::newRow("en") << "3"
                            << QStringList{"Batch report", "Lot", "Shelf 1 (°C)", "-10.5",
                                           "Product 1 (°C)", "Power 2 (%)", "Data gaps", "intact",
                                           "Approved by", "Page 2 of 2",
                                           // Headings whole, every column named, axes with units.
                                           "Minimum", "Maximum", "Comment", "door closed again",
                                           "Time since the first record (h:mm)"};
    }
    // Each row renders a PDF, finds every expected text in its layout text, and finds the file's
    // sha256 from lyoctl verify. Finally qpdf --check must accept the PDF's structure.
    void pdfInTwoLanguages() {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        const QString pdf = dir_.filePath("report-" + language + ".pdf");
        const CtlRun ctl = runLyoctl({"report", run_, "--out", pdf, "--lot", "L-0042", "--product",
                                      "Vacina X", "--operator", "Ana", "--language", language,
                                      "--settings-dir", LYO_SHARE_DIR});
        QVERIFY2(ctl.exitCode == 0, ctl.err.constData());
        const QString text = QString::fromUtf8(pdfText(pdf));
        for (const QString &expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + " missing in:\n" + text));
        // The file's hash, as lyoctl verify prints it.
        const CtlRun verify = runLyoctl({"verify", run_});
        QCOMPARE(verify.exitCode, 0);
        // Takes 64 characters after "sha256 ", the length of a SHA-256 digest in hex. If the
        // marker is absent, indexOf gives -1 and the slice starts at 6, so the check fails rather
        // than passing by accident.
        const QByteArray sha = verify.out.mid(verify.out.indexOf("sha256 ") + 7, 64);
        QVERIFY2(text.contains(QString::fromLatin1(sha)), sha.constData());
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"), {"--check", pdf});
        QVERIFY(qpdf.waitForFinished(20000));
        QVERIFY2(qpdf.exitCode() == 0, qpdf.readAllStandardOutput().constData());
    }

    // The JSON holds the same run: five records, an intact seal and a single gap. That gap is the
    // one the Portuguese PDF lists from 08:01:00 to 08:03:00.
    void json() {
        const CtlRun ctl = runLyoctl({"report", run_, "--json", "--lot", "L-0042"});
        QCOMPARE(ctl.exitCode, 0);
        const QJsonObject doc = QJsonDocument::fromJson(ctl.out).object();
        QCOMPARE(doc["header"].toObject()["lot"].toString(), QStringLiteral("L-0042"));
        QCOMPARE(doc["header"].toObject()["records"].toInt(), 5);
        QCOMPARE(doc["integrity"].toObject()["seal"].toString(), QStringLiteral("intact"));
        QCOMPARE(doc["gaps"].toArray().size(), 1);
    }

    // Outside texts as typed, each where it belongs: a product of two lines below the lot, a lot
    // longer than the page wrapped onto the next line, no override of the writing direction,
    // and no character silently dropped.
    void headerTexts() {
        // "LOT" plus 160 sevens is longer than a line, so it must wrap. The product carries a line
        // break and U+1F600. The operator carries U+202E before "L42".
        const QString lot = QStringLiteral("LOT") + QString(160, u'7');
        const QString pdf = dir_.filePath("texts.pdf");
        const CtlRun ctl = runLyoctl({"report", run_, "--out", pdf, "--lot", lot, "--product",
                                      QStringLiteral("Vacina X\nSegunda linha \U0001F600"),
                                      "--operator", QStringLiteral("Ana \u202EL42"), "--language",
                                      "3", "--settings-dir", LYO_SHARE_DIR});
        QVERIFY2(ctl.exitCode == 0, ctl.err.constData());
        QString text = QString::fromUtf8(pdfText(pdf, {"-f", "1", "-l", "1"}));
        // Had the U+202E override been honoured, "L42" would come out reversed as "24L".
        QVERIFY2(text.contains("L42") && !text.contains("24L"), qPrintable(text));
        // Either the glyph or the "[U+1F600]" placeholder proves the character was not dropped.
        QVERIFY2(text.contains(QStringLiteral("\U0001F600")) || text.contains("[U+1F600]"),
                 qPrintable(text));
        // remove() changes text in place. Stripping all whitespace joins the wrapped lot back into
        // one string before it is compared.
        QVERIFY2(text.remove(QRegularExpression("\\s")).contains(lot), qPrintable(text));
        const QList<PdfWord> words = firstPageWords(pdf);
        const PdfWord lotStart = findWord(words, "LOT777");
        const PdfWord product = findWord(words, "Vacina");
        const PdfWord second = findWord(words, "Segunda");
        const PdfWord operatorName = findWord(words, "Ana");
        // A bottom above 0 for each word shows that findWord found it.
        QVERIFY(lotStart.bottom > 0 && product.bottom > 0 && second.bottom > 0 &&
                operatorName.bottom > 0);
        // Each text must end before the next begins, measured down the page: lot, product line
        // one, product line two, then the operator.
        QVERIFY2(lotStart.bottom <= product.top, "the product runs into the lot");
        QVERIFY(product.bottom <= second.top);
        QVERIFY2(second.bottom <= operatorName.top, "the product runs into the operator");
    }

    // Without a journal nothing is intact; without a run file nothing can be read.
    void verifyWithoutAJournal_data() {
        // The run path is taken relative to a fresh folder unless it starts with '/'. The work dir
        // is always relative to that folder. That folder only gets a copy of the run file and no
        // journal, so exit 2 (not shown intact) is expected when the file exists. Exit 3 is
        // expected when it does not.
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("workDir");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("journal gone") << "Dados/copy.dat"
                                      << "." << 2;
        QTest::newRow("working folder missing") << "Dados/copy.dat"
                                                << "no/such/folder" << 2;
        QTest::newRow("not a run file") << "/etc/passwd"
                                        << "." << 2;
        QTest::newRow("no run file") << "Dados/none.dat"
                                     << "." << 3;
        QTest::newRow("no run file, working folder missing") << "Dados/none.dat"
                                                             << "no/such/folder" << 3;
    }
    void verifyWithoutAJournal() {
        QFETCH(QString, run);
        QFETCH(QString, workDir);
        QFETCH(int, exitCode);
        QTemporaryDir bare;
        QVERIFY(QDir(bare.path()).mkdir("Dados"));
        QVERIFY(QFile::copy(run_, bare.filePath("Dados/copy.dat")));
        // An absolute path such as /etc/passwd is used as it stands.
        const QString path = run.startsWith('/') ? run : bare.filePath(run);
        const CtlRun ctl = runLyoctl({"verify", path, "--work-dir", bare.filePath(workDir)});
        QCOMPARE(ctl.exitCode, exitCode);
        QVERIFY2(!ctl.out.contains("intact"), ctl.out.constData());
    }

    // Bytes after the last sealed line break are written after the last seal, whatever they
    // are, and the report takes no unended record into its figures.
    void recordWithoutItsLineBreak() {
        // Seals a fresh copy, then appends one record with no line ending. That record is 88
        // bytes: its time, 99999.0 for the vacuum, twelve temperatures and two more numbers.
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkdir("Dados"));
        const QString run = work.filePath("Dados/KV2101-131226_0800.dat");
        writeFile(run, batchRunFile);
        aparelho e;
        QVERIFY(RunSealer(AuditJournal::pathIn(work.path()), "console")
                    .stopped(run, 2, e, QDateTime::currentDateTime()));
        QFile f(run);
        QVERIFY(f.open(QIODevice::Append));
        f.write("14/12/26 03:10:00 99999.0 85.0 85.0 120.0 120.0 120.0 0.0 0.0 0.0 0.0 0.0 0.0 "
                "0.0 90 100");
        f.close();
        const CtlRun verify = runLyoctl({"verify", run});
        QCOMPARE(verify.exitCode, 0);
        // Verify still succeeds. It counts no whole lines past the seal and exactly the 88
        // trailing bytes.
        QVERIFY2(verify.out.contains("0 lines written after it, not yet sealed, and 88 bytes after "
                                     "the last line break"),
                 verify.out.constData());
        const CtlRun report = runLyoctl({"report", run, "--json"});
        QCOMPARE(report.exitCode, 0);
        const QJsonObject doc = QJsonDocument::fromJson(report.out).object();
        // The report flags the run as still recording and gives 8 as incompleteLine. The first
        // channel's maximum stays 1000.0 rather than 99999.0, so the unended record is left out of
        // the figures.
        QVERIFY(doc["header"].toObject()["stillRecording"].toBool());
        QCOMPARE(doc["header"].toObject()["incompleteLine"].toInt(), 8);
        QCOMPARE(doc["channels"].toArray().at(0).toObject()["max"].toDouble(), 1000.0);
        QCOMPARE(doc["integrity"].toObject()["bytesAfterLastSeal"].toInt(), 88);
    }

    // --out never takes the place of the records, nor of a file that is no PDF.
    void reportOutRefused_data() {
        // "run" targets the run file itself, and "alarms-new" the alarm-journal path, which does
        // not exist yet in the fresh folder. Other names are files in that folder. Only an
        // existing PDF with --force, or a new .pdf, is written.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("the run file") << "run" << false << 1;
        QTest::newRow("the run file, forced") << "run" << true << 1;
        QTest::newRow("the journal") << "journal.txt" << true << 1;
        QTest::newRow("the alarm journal, not there yet") << "alarms-new" << false << 1;
        QTest::newRow("a text file") << "notes.txt" << false << 1;
        QTest::newRow("a text file, forced") << "notes.txt" << true << 1;
        QTest::newRow("a PDF") << "old.pdf" << false << 1;
        QTest::newRow("a PDF, forced") << "old.pdf" << true << 0;
        QTest::newRow("a new PDF") << "new.pdf" << false << 0;
    }
    // old.pdf starts with "%PDF-", which is what separates it from notes.txt. The contents are
    // read before the run, to prove a refused target is untouched.
    void reportOutRefused() {
        QFETCH(QString, target);
        QFETCH(bool, force);
        QFETCH(int, exitCode);
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkdir("Dados"));
        const QString run = work.filePath("Dados/KV2101-131226_0800.dat");
        writeFile(run, batchRunFile);
        aparelho e;
        QVERIFY(RunSealer(AuditJournal::pathIn(work.path()), "console")
                    .stopped(run, 2, e, QDateTime::currentDateTime()));
        writeFile(work.filePath("notes.txt"), "notes\n");
        writeFile(work.filePath("old.pdf"), "%PDF-1.4\nold\n");
        const QString out = target == "run"          ? run
                            : target == "alarms-new" ? AlarmJournal::pathIn(work.path())
                                                     : work.filePath(target);
        const QByteArray before = readAll(out);
        QStringList args{"report", run, "--out", out, "--work-dir", work.path()};
        if (force)
            args << "--force";
        const CtlRun ctl = runLyoctl(args);
        QCOMPARE(ctl.exitCode, exitCode);
        if (exitCode == 0) {
            // On success the target must now be a PDF and differ from its old contents, so the
            // stub in old.pdf was really replaced.
            QVERIFY(readAll(out).startsWith("%PDF-") && readAll(out) != before);
        } else {
            QVERIFY2(ctl.err.contains("no report written"), ctl.err.constData());
            QCOMPARE(readAll(out), before);
        }
        // Whatever the target, the run file must keep exactly its original bytes.
        QCOMPARE(readAll(run), batchRunFile);
    }

    // A pipe, a device or a file past a year of records at one a second: refused at once, never
    // waited on or read whole. The wait below bounds a program that would hang.
    void specialFiles_data() {
        // The why column is the text lyoctl must print on stderr. For the large file it is
        // MaxRunFileBytes + 1 followed by " bytes".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("pipe") << "fifo"
                              << "not a regular file";
        QTest::newRow("device") << "/dev/zero"
                                << "not a regular file";
        QTest::newRow("too large") << "large" << QString::number(MaxRunFileBytes + 1) + " bytes";
    }
    // No writer ever opens the FIFO, so a program that opened it for reading would block. The 20 s
    // limit on each run bounds that. "/dev/zero" is used directly as the path.
    void specialFiles() {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QTemporaryDir work;
        QString path = kind;
        if (kind == "fifo") {
            path = work.filePath("pipe.dat");
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "large") {
            path = work.filePath("large.dat");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(batchRunFile);
            // Extends the file past the limit without writing the extra bytes, so the size check
            // alone must refuse it.
            QVERIFY(f.resize(MaxRunFileBytes + 1)); // sparse: no disk taken
        }
        const CtlRun report =
            runLyoctl({"report", path, "--json", "--work-dir", work.path()}, 20000);
        QCOMPARE(report.exitCode, 3);
        QVERIFY2(report.err.contains(why.toUtf8()), report.err.constData());
        // The export command must refuse the same file with exit 1 and the same reason, where
        // report uses exit 3.
        const CtlRun exported = runLyoctl({"export", path}, 20000);
        QCOMPARE(exported.exitCode, 1);
        QVERIFY2(exported.err.contains(why.toUtf8()), exported.err.constData());
    }

    // Values no reading can have: the PDF is made (its axes held to what a reading can be) and
    // the JSON counts what was not finite. The wait bounds a report that would never end.
    void valuesNoReadingHas_data() {
        // 1e16 is large but finite, so no value is counted. 1e39 exceeds the largest float, so all
        // eight vacuum readings count as not finite.
        QTest::addColumn<QByteArray>("vacuum");
        QTest::addColumn<QByteArray>("temperature");
        QTest::addColumn<int>("vacuumNotFinite");
        QTest::newRow("temperatures 1e16") << QByteArray("100") << QByteArray("1e16") << 0;
        QTest::newRow("vacuum beyond a float") << QByteArray("1e39") << QByteArray("-40.0") << 8;
        QTest::newRow("both") << QByteArray("1e39") << QByteArray("-1e16") << 8;
    }
    // The PDF must still be made within 60 s. In the JSON, the first channel's count and notFinite
    // must add up to the eight records.
    void valuesNoReadingHas() {
        QFETCH(QByteArray, vacuum);
        QFETCH(QByteArray, temperature);
        QFETCH(int, vacuumNotFinite);
        QTemporaryDir work;
        const QString run = work.filePath("huge.dat");
        writeFile(run, runWithValues(vacuum, temperature));
        const QString pdf = work.filePath("huge.pdf");
        const CtlRun ctl = runLyoctl({"report", run, "--out", pdf, "--work-dir", work.path(),
                                      "--settings-dir", LYO_SHARE_DIR},
                                     60000);
        QVERIFY2(ctl.exitCode == 0, ctl.err.constData());
        QVERIFY(readAll(pdf).startsWith("%PDF-"));
        const CtlRun json = runLyoctl({"report", run, "--json", "--work-dir", work.path()});
        QCOMPARE(json.exitCode, 0);
        const QJsonObject channel =
            QJsonDocument::fromJson(json.out).object()["channels"].toArray().at(0).toObject();
        QCOMPARE(channel["notFinite"].toInt(), vacuumNotFinite);
        QCOMPARE(channel["count"].toInt(), 8 - vacuumNotFinite);
    }

    // A damaged file makes no report at all.
    void damagedFileMakesNoPdf() {
        const QString bad = dir_.filePath("Dados/bad.dat");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(batchRunFile).replace("-45.5", "-4x.5"));
        f.close();
        const QString pdf = dir_.filePath("bad.pdf");
        const CtlRun ctl = runLyoctl({"report", bad, "--out", pdf});
        QCOMPARE(ctl.exitCode, 3);
        QVERIFY2(ctl.err.contains("line 4"), ctl.err.constData());
        QVERIFY(!QFile::exists(pdf));
        // Without --out or --json lyoctl exits with 64 and does nothing.
        QCOMPARE(runLyoctl({"report", bad}).exitCode, 64); // neither --out nor --json
        // A tray count outside 0..10, as the header's line.
        f.setFileName(dir_.filePath("Dados/trays.dat"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(batchRunFile).replace("\r\n 2  1\r\n", "\r\n -4  1\r\n"));
        f.close();
        for (const QStringList &out : {QStringList{"--json"}, QStringList{"--out", pdf}}) {
            const CtlRun trays = runLyoctl(QStringList{"report", f.fileName()} + out);
            QCOMPARE(trays.exitCode, 3);
            QVERIFY2(trays.err.contains("line 2"), trays.err.constData());
        }
    }
};

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestLyoctlReport)
#include "tst_lyoctl_report.moc"
