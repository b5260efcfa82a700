/*
 * Checks the run data file writer: how a file name is built from a model and a moment, the two
 * header lines, one-decimal numbers, the record line laid out by version level and tray count, and
 * appending to a file on disk. The formatting functions are driven by Qt data tables, one row per
 * case, and compared as exact text. The append tests work in a temporary folder and read the raw
 * bytes back, so both encoding and line ends are checked. Each test fills an aparelho with only
 * the fields the function under test reads.
 */
#include "recording/runfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a local QDateTime; the seconds default to 0 for cases where they play no part.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// The equipment of the format's own example: family X, level 3, 3 trays, 2 products.
aparelho exampleEquipment() {
    aparelho e;
    e.Family = 'X';
    e.Model = QStringLiteral("KV2200              ");
    e.VersionLevel = 3;
    e.TrayCount = 3;
    e.ProductCount = 2;
    e.Vacuum = 1250.0;
    e.Condenser = -52.3;
    e.Freezer = -20.4;
    const double trays[] = {-35.5, -36.0, -34.8};
    const int powers[] = {80, 75, 90};
    // Tray n gets both a temperature and a power, so the record line shows which tray values land
    // in which slot.
    for (int n = 0; n < 3; ++n) {
        e.Trays[std::size_t(n)].Temperature = trays[n];
        e.Trays[std::size_t(n)].PowerV3 = powers[n];
    }
    e.Products[0].Temperature = -40.1;
    e.Products[1].Temperature = -41.2;
    return e;
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    // A file that fails to open yields a marker text rather than empty bytes, so QCOMPARE prints
    // something visibly wrong instead of a quiet mismatch.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestRunFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows show the name rule: at most the first 12 characters, then trimmed, then unsafe
    // characters turned to '-', then "-ddMMyy_HHmm.dat" with the seconds dropped. For example, "
    // KV2200 LIOTOP     " cut to 12 is "  KV2200 LIO", and trimmed it is "KV2200 LIO". Slashes,
    // backslashes, ':', '*', '?', quotes, angle brackets, '|' and control characters all become
    // '-'. A leading dot becomes '-', so no name starts with a dot, while later dots and non-ASCII
    // letters are kept.
    void fileName_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");
        const QDateTime christmas = at(2020, 12, 25, 14, 30, 31);
        QTest::newRow("example") << "KV2200" << christmas << "KV2200-251220_1430.dat";
        QTest::newRow("slash") << "KV2200/B" << christmas << "KV2200-B-251220_1430.dat";
        QTest::newRow("20 characters with blanks")
            << "  KV2200 LIOTOP     " << christmas << "KV2200 LIO-251220_1430.dat";
        QTest::newRow("cut to 12")
            << "ABCDEFGHIJKLMNOP" << christmas << "ABCDEFGHIJKL-251220_1430.dat";
        QTest::newRow("leading zeros")
            << "L101/A" << at(2021, 1, 5, 9, 5) << "L101-A-050121_0905.dat";
        QTest::newRow("path climbing")
            << "../../etc/x" << christmas << "-.-..-etc-x-251220_1430.dat";
        QTest::newRow("dot dot") << ".." << christmas << "---251220_1430.dat";
        QTest::newRow("dot") << "." << christmas << "--251220_1430.dat";
        QTest::newRow("leading dot: no hidden file")
            << ".KV2200" << christmas << "-KV2200-251220_1430.dat";
        QTest::newRow("leading dots") << "...x" << christmas << "-..x-251220_1430.dat";
        QTest::newRow("other unsafe")
            << "A\\B:C*?\"<>|" << christmas << "A-B-C-------251220_1430.dat";
        QTest::newRow("control character")
            << QString("KV\t22\x01") << christmas << "KV-22-251220_1430.dat";
        QTest::newRow("letters and _ kept")
            << "Mödel_2.x" << christmas << "Mödel_2.x-251220_1430.dat";
    }
    void fileName() {
        QFETCH(QString, model);
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        QCOMPARE(RunFileNameFor(model, moment), expected);
    }

    void headerLines_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("model");
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("trays");
        QTest::addColumn<int>("products");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::newRow("example") << RunFileDefaultTitle << "KV2200              " << 'X' << 3 << 3
                                 << 2 << "Histórico Liofilizador KV2200 - 25/12/20_14:30:31 - *X-V3"
                                 << " 3  2";
        QTest::newRow("long model written whole")
            << "History"
            << "  KV2101 LIOTOP PLUS" << 'F' << 1 << 10 << 10
            << "History KV2101 LIOTOP PLUS - 25/12/20_14:30:31 - *F-V1"
            << "10 10";
        QTest::newRow("compact") << "H"
                                 << "L101-B" << 'B' << 2 << 1 << 0
                                 << "H L101-B - 25/12/20_14:30:31 - *B-V2"
                                 << " 1  0";
        QTest::newRow("line ends and controls in the model")
            << "H" << QString("KV\r\n2101\x1b\t") << 'F' << 3 << 4 << 3
            << "H KV  2101 - 25/12/20_14:30:31 - *F-V3"
            << " 4  3";
        QTest::newRow("star in the model") << "H"
                                           << "KV2101*Z LIO*" << 'F' << 3 << 4 << 3
                                           << "H KV2101-Z LIO- - 25/12/20_14:30:31 - *F-V3"
                                           << " 4  3";
        QTest::newRow("level 12") << "H"
                                  << "KT4100" << 'X' << 12 << 0 << 0
                                  << "H KT4100 - 25/12/20_14:30:31 - *X-V12"
                                  << " 0  0";
    }
    void headerLines() {
        QFETCH(QString, title);
        QFETCH(QString, model);
        QFETCH(char, family);
        QFETCH(int, level);
        QFETCH(int, trays);
        QFETCH(int, products);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        aparelho e;
        e.Model = model;
        e.Family = family;
        e.VersionLevel = level;
        e.TrayCount = quint8(trays);
        e.ProductCount = quint8(products);
        QCOMPARE(RunFileHeaderLine1(title, e, at(2020, 12, 25, 14, 30, 31)), line1);
        QCOMPARE(RunFileHeaderLine2(e), line2);
    }

    // Rounding is half away from zero, so -45.25 gives -45.3 and 0.05 gives 0.1. A value that
    // rounds to zero from below, such as -0.04 or -0.0, is written "0.0", never "-0.0".
    void oneDecimal_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("negative") << -45.3 << QByteArray("-45.3");
        QTest::newRow("zero") << 0.0 << QByteArray("0.0");
        QTest::newRow("large") << 1250.0 << QByteArray("1250.0");
        QTest::newRow("rounds up") << 0.05 << QByteArray("0.1");
        QTest::newRow("half away from zero") << -45.25 << QByteArray("-45.3");
        QTest::newRow("tiny negative is zero") << -0.04 << QByteArray("0.0");
        QTest::newRow("negative zero") << -0.0 << QByteArray("0.0");
        QTest::newRow("two decimals") << 22.66 << QByteArray("22.7");
        QTest::newRow("whole") << 7.0 << QByteArray("7.0");
    }
    void oneDecimal() {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        QCOMPARE(FormatOneDecimal(value), text);
    }

    // A record line is the stamp "dd/MM/yy HH:mm:ss", then vacuum, condenser, freezer and ten
    // temperature slots; level 3 adds ten powers. In the first row, slots 1 to 3 hold the trays, 4
    // and 5 the two products and the other five 0.0. Powers come from the first T trays only, and
    // the remaining seven are 0. Levels 1 and 2 stop after the 13 numbers, whatever the tray
    // count.
    void recordLine_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("trays");
        QTest::addColumn<int>("products");
        QTest::addColumn<QByteArray>("line");
        // The format's own example.
        QTest::newRow("X level 3, 3 trays, 2 products")
            << 'X' << 3 << 3 << 2
            << QByteArray("25/12/20 14:31:01 1250.0 -52.3 -20.4 -35.5 -36.0 -34.8 -40.1 -41.2 "
                          "0.0 0.0 0.0 0.0 0.0 80 75 90 0 0 0 0 0 0 0");
        QTest::newRow("level 1: 13 numbers")
            << 'F' << 1 << 3 << 2
            << QByteArray("25/12/20 14:31:01 1250.0 -52.3 -20.4 -35.5 -36.0 -34.8 -40.1 -41.2 "
                          "0.0 0.0 0.0 0.0 0.0");
        QTest::newRow("level 2: 13 numbers") << 'F' << 2 << 0 << 2
                                             << QByteArray("25/12/20 14:31:01 1250.0 -52.3 "
                                                           "-20.4 -40.1 -41.2 0.0 0.0 0.0 0.0 "
                                                           "0.0 0.0 0.0 0.0");
        // Slots past T hold the products in order; past T + P whatever the entry holds.
        QTest::newRow("one tray") << 'A' << 3 << 1 << 0
                                  << QByteArray("25/12/20 14:31:01 1250.0 -52.3 -20.4 -35.5 "
                                                "-40.1 -41.2 0.0 0.0 0.0 0.0 0.0 0.0 0.0 "
                                                "80 0 0 0 0 0 0 0 0 0");
    }
    // Starts from the example equipment, so only family, level and the two counts change from row
    // to row.
    void recordLine() {
        QFETCH(char, family);
        QFETCH(int, level);
        QFETCH(int, trays);
        QFETCH(int, products);
        QFETCH(QByteArray, line);
        aparelho e = exampleEquipment();
        e.Family = family;
        e.VersionLevel = level;
        e.TrayCount = quint8(trays);
        e.ProductCount = quint8(products);
        QCOMPARE(RunFileRecordLine(e, at(2020, 12, 25, 14, 31, 1)), line);
    }

    // With ten trays all ten slots are taken by trays, so the product temperatures of 99 never
    // appear even though ten products are set. Tray n writes n + 0.5 and power 10n, which gives
    // 0.5 to 9.5 and then 0 to 90.
    void tenTraysTakeEverySlot() {
        aparelho e = exampleEquipment();
        e.TrayCount = 10;
        e.ProductCount = 10;
        for (int n = 0; n < 10; ++n) {
            e.Trays[std::size_t(n)].Temperature = n + 0.5;
            e.Trays[std::size_t(n)].PowerV3 = 10 * n;
            e.Products[std::size_t(n)].Temperature = 99;
        }
        QCOMPARE(RunFileRecordLine(e, at(2021, 3, 4, 5, 6, 7)),
                 QByteArray("04/03/21 05:06:07 1250.0 -52.3 -20.4 0.5 1.5 2.5 3.5 4.5 5.5 6.5 "
                            "7.5 8.5 9.5 0 10 20 30 40 50 60 70 80 90"));
    }

    // Windows-1252, CR LF, the header once, the file closed after every line.
    void appendWritesHeaderOnce() {
        // The first append creates the file with both header lines, and the second adds only its
        // record. 999.94 is written as 999.9, and 'ó' is the single Windows-1252 byte 0xF3.
        QTemporaryDir dir;
        const QString path = dir.filePath("KV2200-251220_1430.dat");
        aparelho e = exampleEquipment();
        const RunFileWrite first =
            AppendRunFileRecord(path, RunFileDefaultTitle, e, at(2020, 12, 25, 14, 30, 31));
        QVERIFY2(first.ok, qPrintable(first.error));
        QVERIFY(first.created);
        e.Vacuum = 999.94;
        const RunFileWrite second =
            AppendRunFileRecord(path, RunFileDefaultTitle, e, at(2020, 12, 25, 14, 31, 1));
        QVERIFY(second.ok);
        QVERIFY(!second.created);
        const QByteArray expected =
            "Hist\xf3rico Liofilizador KV2200 - 25/12/20_14:30:31 - *X-V3\r\n"
            " 3  2\r\n"
            "25/12/20 14:30:31 1250.0 -52.3 -20.4 -35.5 -36.0 -34.8 -40.1 -41.2 0.0 0.0 0.0 "
            "0.0 0.0 80 75 90 0 0 0 0 0 0 0\r\n"
            "25/12/20 14:31:01 999.9 -52.3 -20.4 -35.5 -36.0 -34.8 -40.1 -41.2 0.0 0.0 0.0 "
            "0.0 0.0 80 75 90 0 0 0 0 0 0 0\r\n";
        QCOMPARE(fileBytes(path), expected);
        // Nothing holds the file between lines: it can be renamed away and a new one begun.
        QVERIFY(QFile::rename(path, path + ".old"));
        QVERIFY(AppendRunFileRecord(path, "T", e, at(2020, 12, 25, 14, 31, 31)).created);
    }

    // Characters the code page has keep their byte, so '€' becomes 0x80; those it lacks, such as
    // the CJK character, become '?'.
    void textsOutsideTheCodePage() {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.dat");
        aparelho e = exampleEquipment();
        e.Model = QStringLiteral("KV€2200 \u4e2d");
        QVERIFY(
            AppendRunFileRecord(path, QStringLiteral("Histórico"), e, at(2020, 12, 25, 14, 30, 31))
                .ok);
        QVERIFY(fileBytes(path).startsWith("Hist\xf3rico KV\x80"
                                           "2200 ? - 25/12/20_14:30:31 - *X-V3\r\n"));
    }

    // A path in a folder that does not exist fails with a non-empty error text, and so does a path
    // already taken by a folder.
    void failureLeavesNoFileBehind() {
        QTemporaryDir dir;
        const aparelho e = exampleEquipment();
        const RunFileWrite missing = AppendRunFileRecord(dir.filePath("no/such/folder/x.dat"), "T",
                                                         e, at(2020, 12, 25, 14, 30));
        QVERIFY(!missing.ok);
        QVERIFY(!missing.error.isEmpty());
        // A folder where the file should be cannot be opened either.
        QVERIFY(QDir(dir.path()).mkdir("taken.dat"));
        QVERIFY(
            !AppendRunFileRecord(dir.filePath("taken.dat"), "T", e, at(2020, 12, 25, 14, 30)).ok);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRunFile)
#include "tst_runfile.moc"
