// The run data file reader against its earlier, slower self (tst_runfileparity/): the same
// records, the same header and the same error, line and text for every input — random files
// written the way the recorder and older PCs write them, mutated, cut short, and the fuzz
// target's corpus.

#include "../support/testpaths.h"
#include "recording/runfilereader.h"
#include "tst_runfileparity/referencereader.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>

namespace {

QString differences(const RunFileData &a, const RunFileData &b) {
    QStringList d;
    const auto check = [&d](bool same, const char *what) {
        if (!same)
            d << QString::fromLatin1(what);
    };
    check(a.header.line1 == b.header.line1, "line1");
    check(a.header.family == b.header.family, "family");
    check(a.header.versionLevel == b.header.versionLevel, "level");
    check(a.header.trays == b.header.trays && a.header.products == b.header.products, "T P");
    check(a.status == b.status, "status");
    check(a.errorLine == b.errorLine, "errorLine");
    check(a.badText == b.badText, "badText");
    check(a.errorText == b.errorText, "errorText");
    check(a.incompleteLine == b.incompleteLine, "incompleteLine");
    check(a.empty == b.empty && a.bytes == b.bytes, "empty/bytes");
    check(a.records.rowCount() == b.records.rowCount(), "rows");
    if (a.records.rowCount() == b.records.rowCount()) {
        for (qsizetype r = 0; r < a.records.rowCount(); ++r) {
            if (a.records.x(r) != b.records.x(r)) {
                d << QStringLiteral("x of row %1").arg(r);
                break;
            }
        }
        for (int c = 0; c < a.records.columnCount(); ++c) {
            check(a.records.columnUsed(c) == b.records.columnUsed(c), "column used");
            for (qsizetype r = 0; r < a.records.rowCount() && a.records.columnUsed(c); ++r) {
                const float x = a.records.value(c, r), y = b.records.value(c, r);
                if (std::memcmp(&x, &y, sizeof x) != 0) {
                    d << QStringLiteral("column %1 row %2: %3 / %4").arg(c).arg(r).arg(x).arg(y);
                    break;
                }
            }
        }
    }
    return d.join(QStringLiteral(", "));
}

// A number as the recorder writes it, or in one of the other shapes a file may hold.
QByteArray number(QRandomGenerator &g) {
    switch (g.bounded(20)) {
    case 0:
        return "1.5e2";
    case 1:
        return "+" + QByteArray::number(g.bounded(1000));
    case 2:
        return "12345678901234567"; // more digits than a double holds exactly
    case 3:
        return QByteArray::number(-g.bounded(100000) / 1000.0, 'f', 3);
    case 4:
        return "-" + QByteArray::number(g.bounded(300)) + ".";
    default:
        return QByteArray::number((g.bounded(2000) - 1000) / 10.0, 'f', 1);
    }
}

QByteArray randomFile(QRandomGenerator &g) {
    const int trays = g.bounded(12);
    const int level = 1 + g.bounded(3);
    const QByteArray eol = g.bounded(2) ? "\r\n" : "\n";
    QByteArray f = "Hist\xf3rico Liofilizador KV2101 - 13/12/26_08:00:00 - *F-V" +
                   QByteArray::number(level) + eol + " " + QByteArray::number(trays) + "  3" + eol;
    const int records = g.bounded(60);
    const int numbers = 13 + (level == 3 ? trays : 0);
    int day = 1 + g.bounded(27), second = g.bounded(86400);
    for (int r = 0; r < records; ++r) {
        second += 30 + g.bounded(3) * 3600;
        if (second >= 86400) { // past midnight: the next day
            second -= 86400;
            ++day;
        }
        f += QString::asprintf("%02d/12/26 %02d:%02d:%02d", day, second / 3600, second / 60 % 60,
                               second % 60)
                 .toLatin1();
        for (int k = 0; k < numbers; ++k) {
            f += g.bounded(40) == 0 ? "\t" : " ";
            if (g.bounded(50) == 0)
                f += eol; // numbers run on to the next line
            f += number(g);
        }
        f += eol;
        if (g.bounded(15) == 0)
            f += eol; // a blank line
    }
    // Mutations: a byte changed, a stamp broken, the file cut short.
    const int mutation = g.bounded(6);
    if (mutation == 0 && !f.isEmpty())
        f[g.bounded(int(f.size()))] = "x,.:-e/ \n9"[g.bounded(10)];
    else if (mutation == 1)
        f.replace("/12/26 ", g.bounded(2) ? "/13/26 " : "/12/26x");
    else if (mutation == 2 && !f.isEmpty())
        f.truncate(g.bounded(int(f.size())));
    else if (mutation == 3 && records > 1) {
        // A later record's hour, minute or second out of range (its date is the one before).
        qsizetype at = -1;
        for (int skip = 1 + g.bounded(records - 1); skip > 0; --skip)
            at = f.indexOf("/12/26 ", at + 1);
        if (at >= 0 && at + 13 < f.size())
            f.replace(at + 7 + 3 * g.bounded(3), 2,
                      QByteArray("24 60 61 99").mid(3 * g.bounded(4), 2));
    }
    return f;
}

} // namespace

class TestRunFileParity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void randomFiles() {
        QRandomGenerator g(20261213);
        const RunFileReader reader;
        int errors = 0;
        for (int n = 0; n < 3000; ++n) {
            const QByteArray f = randomFile(g);
            const RunFileData fast = reader.parse(f);
            const RunFileData slow = reference::parse(f);
            errors += fast.ok() ? 0 : 1;
            const QString d = differences(fast, slow);
            QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("file %1: %2\n%3")
                                                 .arg(n)
                                                 .arg(d, QString::fromLatin1(f.left(400)))));
        }
        QVERIFY(errors > 300 && errors < 2700); // both good files and bad ones were tried
    }

    void fuzzCorpus() {
        const QDir corpus(LYO_SHARE_DIR + QStringLiteral("/../tests/fuzz/corpus/fuzz_runfile"));
        const QStringList files = corpus.entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString &name : files) {
            QFile f(corpus.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            const RunFileData whole = RunFileReader().parse(bytes);
            const QString d = differences(whole, reference::parse(bytes));
            QVERIFY2(d.isEmpty(), qPrintable(name + ": " + d));
            // As the fuzz target checks: the file while it was being written never reads more
            // records than the whole of it.
            const RunFileData half =
                RunFileReader().parse(QByteArrayView(bytes).first(bytes.size() / 2));
            QVERIFY2(!whole.ok() || half.records.rowCount() <= whole.records.rowCount(),
                     qPrintable(name));
        }
    }
};

QTEST_GUILESS_MAIN(TestRunFileParity)
#include "tst_runfileparity.moc"
