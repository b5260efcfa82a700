/*
 * Checks RunFileReader against byte strings built in the test. Each parse row feeds one file
 * through parse and compares a one-line header summary, one text line per record, the status, and
 * the error and incomplete line numbers. The describe helpers turn RunFileData into that text, so
 * the rows can state what they expect as plain strings. Further tests write files with
 * AppendRunFileRecord and read them back. Others check the empty and missing-file cases and the
 * progress callback and cancel flag of one reader. The last checks that RunFileLoader finishes on
 * another thread, reporting through its progress and finished signals.
 */
#include "recording/runfile.h"
#include "recording/runfileloader.h"
#include "recording/runfilereader.h"
#include "recording/wallclock.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// Lets the status enum serve as a QTest data column and be fetched with QFETCH in parse.
Q_DECLARE_METATYPE(RunFileStatus)

namespace {

QString number(float v) {
    return QString::number(double(v), 'g', 7);
}

// "family level T P"
QString describeHeader(const RunFileHeader &h) {
    // A null family prints as '-', so rows with no family letter expect text such as "- 1 0 0".
    return QStringLiteral("%1 %2 %3 %4")
        .arg(h.family.isNull() ? QStringLiteral("-") : QString(h.family))
        .arg(h.versionLevel)
        .arg(h.trays)
        .arg(h.products);
}

// One line per record: time, vacuum, condenser, freezer, slots | powers.
QString describeRecords(const RunFileData &d) {
    QStringList lines;
    const SeriesTable &t = d.records;
    for (qsizetype r = 0; r < t.rowCount(); ++r) {
        // x holds the time stamp, and WallClockDateTime turns it back into a date for ISO text:
        // 25/12/20 14:31:01 prints as 2020-12-25T14:31:01.
        QStringList f{WallClockDateTime(t.x(r)).toString(Qt::ISODate),
                      number(t.value(chartcolumn::Vacuum, r)),
                      number(t.value(chartcolumn::Condenser, r)),
                      number(t.value(chartcolumn::Freezer, r))};
        // All ten slots print even when unused. The bar and the powers appear only when powerCount
        // is above zero, one number per power. So the level-3 row with three trays ends "| 80 75
        // 90", and the seven zeros after them never show.
        for (int n = 1; n <= 10; ++n)
            f << number(t.value(chartcolumn::Temp(n), r));
        if (d.powerCount() > 0) {
            f << QStringLiteral("|");
            for (int n = 1; n <= d.powerCount(); ++n)
                f << number(t.value(chartcolumn::Power(n), r));
        }
        lines << f.join(u' ');
    }
    return lines.join(u'\n');
}

const QByteArray headerX3 = "Hist\xf3rico Liofilizador KV2200 - 25/12/20_14:30:31 - *X-V3\r\n"
                            " 3  2\r\n";
// Three leading numbers, ten slot temperatures and ten powers. At level 3 with three trays only
// the first three powers are read, as readX3 shows.
const QByteArray recordX3 = "25/12/20 14:31:01 1250.0 -52.3 -20.4 -35.5 -36.0 -34.8 -40.1 -41.2 "
                            "0.0 0.0 0.0 0.0 0.0 80 75 90 0 0 0 0 0 0 0\r\n";
// recordX3 as describeRecords prints it: number drops each trailing .0.
const QString readX3 = "2020-12-25T14:31:01 1250 -52.3 -20.4 -35.5 -36 -34.8 -40.1 -41.2 0 0 0 "
                       "0 0 | 80 75 90";

// Level 1 with two trays and one product, so no powers are read.
const QByteArray headerF1 = "Hist\xf3rico Liofilizador KV2101 - 01/02/21_08:00:00 - *F-V1\r\n"
                            " 2  1\r\n";
// Thirteen numbers plus 77 and 88, which a level-1 read leaves out, so readF1 ends at 10.
const QByteArray recordF1 = "01/02/21 08:00:30 100.0 -40.0 -30.0 1.0 2.0 3.0 4.0 5.0 6.0 7.0 "
                            "8.0 9.0 10.0 77 88\r\n";
const QString readF1 = "2021-02-01T08:00:30 100 -40 -30 1 2 3 4 5 6 7 8 9 10";

} // namespace

class TestRunFileReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("records");
        QTest::addColumn<RunFileStatus>("status");
        QTest::addColumn<int>("errorLine");
        QTest::addColumn<int>("incompleteLine");
        const auto ok = RunFileStatus::Ok;

        QTest::newRow("X level 3: T powers, rest skipped")
            << headerX3 + recordX3 << "X 3 3 2" << readX3 << ok << 0 << 0;
        // Two equal records give two equal lines joined by a newline. The extra 77 88 of each
        // never start a third row.
        QTest::newRow("F level 1: 13 numbers though more stand")
            << headerF1 + recordF1 + recordF1 << "F 1 2 1" << readF1 + "\n" + readF1 << ok << 0
            << 0;
        QTest::newRow("LF only, UTF-8 header")
            << QByteArray(headerX3 + recordX3).replace("\r\n", "\n").replace("\xf3", "\xc3\xb3")
            << "X 3 3 2" << readX3 << ok << 0 << 0;
        QTest::newRow("UTF-8 byte order mark")
            << "\xef\xbb\xbf" + headerX3 + recordX3 << "X 3 3 2" << readX3 << ok << 0 << 0;
        QTest::newRow("compact without star: first character")
            << QByteArray("C compact run -V2\r\n 1  0\r\n") + recordF1 << "C 2 1 0" << readF1 << ok
            << 0 << 0;
        QTest::newRow("A family, level 2")
            << QByteArray("Hist\xf3rico Liofilizador L101-A - 01/02/21_08:00:00 - *A-V2\r\n"
                          " 1  1\r\n") +
                   recordF1
            << "A 2 1 1" << readF1 << ok << 0 << 0;
        // A level that is not a number leaves level 1, the same default other rows show.
        QTest::newRow("version not a number, B family")
            << QByteArray("Run L101-B - 01/02/21_08:00:00 - *B-Vx\r\n 1  0\r\n") + recordF1
            << "B 1 1 0" << readF1 << ok << 0 << 0;
        QTest::newRow("two-digit version, no powers without 3")
            << QByteArray("Run - *F-V13\r\n 2  0\r\n") + recordF1 << "F 13 2 0" << readF1 << ok << 0
            << 0;
        // Level 3 with zero trays adds no powers, so the read stops after thirteen numbers.
        QTest::newRow("level 3 without trays reads 13 numbers")
            << QByteArray("Run - *D-V3\r\n 0  0\r\n") + recordF1 << "D 3 0 0" << readF1 << ok << 0
            << 0;
        // Only the text after the last star decides. The *Z-V9 earlier in the model is passed over
        // in favour of X and 3.
        QTest::newRow("model holding -V and a digit")
            << QByteArray("Hist\xf3rico KV2101*Z-V9 - 25/12/20_14:30:31 - *X-V3\r\n 3  2\r\n") +
                   recordX3
            << "X 3 3 2" << readX3 << ok << 0 << 0;
        QTest::newRow("model holding a star and -V1, two-digit level")
            << QByteArray("Run *A-V1 - 01/02/21_08:00:00 - *F-V13\r\n 2  1\r\n") + recordF1
            << "F 13 2 1" << readF1 << ok << 0 << 0;
        // A star followed directly by -V gives no family, printed '-', while level 1 is still
        // read.
        QTest::newRow("no family letter written")
            << QByteArray("Run KV-V32 - 01/02/21_08:00:00 - *-V1\r\n 2  1\r\n") + recordF1
            << "- 1 2 1" << readF1 << ok << 0 << 0;
        QTest::newRow("trailing blanks after the level")
            << QByteArray("Run KV-V1 - 25/12/20_14:30:31 - *X-V3  \r\n 3  2\r\n") + recordX3
            << "X 3 3 2" << readX3 << ok << 0 << 0;
        // With a star but no letter after it, no family is found, and with no -V the level stays
        // 1.
        QTest::newRow("star at the end: no family")
            << QByteArray("Run *\r\n 0 0\r\n") + recordF1 << "- 1 0 0" << readF1 << ok << 0 << 0;
        QTest::newRow("empty line 1")
            << QByteArray("\r\n 0 0\r\n") + recordF1 << "- 1 0 0" << readF1 << ok << 0 << 0;
        QTest::newRow("line 2 missing") << QByteArray("Run - *X-V3\r\n") << "X 3 0 0"
                                        << "" << ok << 0 << 0;
        QTest::newRow("line 1 only, no line end") << QByteArray("Run - *X-V3") << "X 3 0 0"
                                                  << "" << ok << 0 << 0;
        QTest::newRow("line 2 not a number")
            << QByteArray("Run - *X-V3\r\nthree 2\r\n") + recordX3 << "X 3 0 0"
            << "" << RunFileStatus::BadValue << 2 << 0;
        // A record may run over several lines: numbers are gathered until 13 plus three powers are
        // read. Here that is 2 and 5 from the first lines and 9 of the 11 on the third; the last
        // two numbers are dropped before the next record.
        QTest::newRow("record over three lines")
            << headerX3 +
                   "25/12/20 14:31:01 1250.0 -52.3\r\n-20.4 -35.5 -36.0 -34.8 -40.1\r\n"
                   "-41.2 0.0 0.0 0.0 0.0 0.0 80 75 90 0 0\r\n" +
                   recordX3
            << "X 3 3 2" << readX3 + "\n" + readX3 << ok << 0 << 0;
        // Tabs separate numbers just as blanks do. Empty or blank-only lines between and after
        // records are skipped. Only the gap between date and time is kept a blank.
        QTest::newRow("blank lines and tabs")
            << headerX3 + "\r\n" +
                   QByteArray(recordX3).replace(' ', '\t').replace("25/12/20\t", "25/12/20 ") +
                   "  \r\n" + recordX3 + "\r\n\r\n"
            << "X 3 3 2" << readX3 + "\n" + readX3 << ok << 0 << 0;
        // 1e2, -4E1, +1, 2., .3e1 and 4.000 read as 100, -40, 1, 2, 3 and 4, so the row prints
        // exactly as readF1.
        QTest::newRow("other number forms")
            << headerF1 + "01/02/21 08:00:30 1e2 -4E1 -30 +1 2. .3e1 4.000 5 6 7 8 9 10\r\n"
            << "F 1 2 1" << readF1 << ok << 0 << 0;
        QTest::newRow("comma is not a decimal separator")
            << headerF1 + recordF1 + "01/02/21 08:01:00 100,5 -40.0\r\n" + recordF1 << "F 1 2 1"
            << readF1 << RunFileStatus::BadValue << 4 << 0;
        QTest::newRow("bad value on a continuation line")
            << headerF1 + "01/02/21 08:00:30 100.0 -40.0\r\n-30.0 1.0 nan\r\n"
            << "F 1 2 1"
            << "" << RunFileStatus::BadValue << 4 << 0;
        // An impossible day is a time stamp error on its own line; the record before it stays.
        QTest::newRow("day 32") << headerF1 + recordF1 + "32/01/21 08:01:00 1 2 3\r\n"
                                << "F 1 2 1" << readF1 << RunFileStatus::BadTimeStamp << 4 << 0;
        // 2021 is not a leap year, so 29/02/21 is rejected although all thirteen numbers follow.
        QTest::newRow("29 February of a common year")
            << headerF1 + "29/02/21 08:01:00 1 2 3 4 5 6 7 8 9 10 11 12 13\r\n"
            << "F 1 2 1"
            << "" << RunFileStatus::BadTimeStamp << 3 << 0;
        QTest::newRow("hour 24") << headerF1 + "01/02/21 24:00:00 1 2 3\r\n"
                                 << "F 1 2 1"
                                 << "" << RunFileStatus::BadTimeStamp << 3 << 0;
        // A date whose line has ended with no time after it is an error, not an incomplete record.
        QTest::newRow("short time stamp")
            << headerF1 + recordF1 + "01/02/21\r\n"
            << "F 1 2 1" << readF1 << RunFileStatus::BadTimeStamp << 4 << 0;
        // The year must be two digits, so 2021 in that place makes the time stamp bad.
        QTest::newRow("four-digit year") << headerF1 + "01/02/2021 08:00:30 1 2 3\r\n"
                                         << "F 1 2 1"
                                         << "" << RunFileStatus::BadTimeStamp << 3 << 0;
        // The recorder may be half-way through its line: what is there so far is shown.
        QTest::newRow("last line being written")
            << headerX3 + recordX3 + "25/12/20 14:31:31 1250.0 -52.3 -2"
            << "X 3 3 2" << readX3 << ok << 0 << 4;
        // Until its line ends, its last number may still grow: "-4" of "-40.3".
        QTest::newRow("last line complete but for its line end")
            << headerX3 + recordX3 + recordX3.chopped(2) << "X 3 3 2" << readX3 << ok << 0 << 4;
        QTest::newRow("last line ends in a number being written")
            << headerF1 + recordF1 + "01/02/21 08:01:00 1 2 3 4 5 6 7 8 9 10 11 12 -4"
            << "F 1 2 1" << readF1 << ok << 0 << 4;
        // Even a trailing blank does not finish the record: without a line end the row stays
        // incomplete and unshown.
        QTest::newRow("last line with its numbers and a blank, no line end")
            << headerF1 + recordF1 + "01/02/21 08:01:00 1 2 3 4 5 6 7 8 9 10 11 12 13 "
            << "F 1 2 1" << readF1 << ok << 0 << 4;
        // 13x can never become a number, so this unfinished last line is already a BadValue error
        // rather than incomplete.
        QTest::newRow("a text at the end that can never become a number")
            << headerF1 + recordF1 + "01/02/21 08:01:00 1 2 3 4 5 6 7 8 9 10 11 12 13x"
            << "F 1 2 1" << readF1 << RunFileStatus::BadValue << 4 << 0;
        QTest::newRow("negative tray count")
            << QByteArray("Run - *X-V3\r\n -4  1\r\n") + recordX3 << "X 3 -4 0"
            << "" << RunFileStatus::BadValue << 2 << 0;
        QTest::newRow("negative product count")
            << QByteArray("Run - *X-V3\r\n -2  3\r\n") + recordX3 << "X 3 -2 0"
            << "" << RunFileStatus::BadValue << 2 << 0;
        QTest::newRow("eleven products")
            << QByteArray("Run - *F-V1\r\n 0 11\r\n") + recordF1 << "F 1 0 11"
            << "" << RunFileStatus::BadValue << 2 << 0;
        // Ten trays is accepted, and level 1 adds no powers, so the record reads as readF1.
        QTest::newRow("ten trays") << QByteArray("Run - *F-V1\r\n10  0\r\n") + recordF1
                                   << "F 1 10 0" << readF1 << ok << 0 << 0;
        // A lone sign may still start a number, so the line is incomplete, not an error.
        QTest::newRow("last line ends in a sign")
            << headerF1 + recordF1 + "01/02/21 08:01:00 1 2 3 4 5 6 7 8 9 10 11 12 -"
            << "F 1 2 1" << readF1 << ok << 0 << 4;
        QTest::newRow("time stamp being written") << headerF1 + recordF1 + "01/02/21 08:0"
                                                  << "F 1 2 1" << readF1 << ok << 0 << 4;
        QTest::newRow("short time stamp at the end that is none")
            << headerF1 + recordF1 + "01/02/21 x"
            << "F 1 2 1" << readF1 << RunFileStatus::BadTimeStamp << 4 << 0;
        // A recording cut by a crash right after its header.
        QTest::newRow("cut after header line 2") << QByteArray("x\n1 2") << "x 1 1 2"
                                                 << "" << ok << 0 << 0;
        QTest::newRow("cut inside header line 2") << QByteArray("Run - *F-V3\r\n 4") << "F 3 4 0"
                                                  << "" << ok << 0 << 0;
        // A lone CR after the counts still leaves the header whole and the file Ok.
        QTest::newRow("header line 2 with CR only at the end")
            << QByteArray("Run - *X-V3\r\n 3  2\r") << "X 3 3 2"
            << "" << ok << 0 << 0;
        QTest::newRow("numbers never came") << headerX3 + recordX3 + "25/12/20 14:31:31 1.0\r\n"
                                            << "X 3 3 2" << readX3 << ok << 0 << 4;
        // Two-digit years fall in 2000 to 2099, so 99 reads as 2099.
        QTest::newRow("year 99 is 2099")
            << headerF1 + "31/12/99 23:59:59 100.0 -40.0 -30.0 1 2 3 4 5 6 7 8 9 10\r\n"
            << "F 1 2 1"
            << "2099-12-31T23:59:59 100 -40 -30 1 2 3 4 5 6 7 8 9 10" << ok << 0 << 0;
    }
    // Each row goes through a fresh reader. When the status is not Ok, the reader must also give
    // both an error message and the offending text.
    void parse() {
        QFETCH(QByteArray, file);
        QFETCH(QString, header);
        QFETCH(QString, records);
        QFETCH(RunFileStatus, status);
        QFETCH(int, errorLine);
        QFETCH(int, incompleteLine);
        const RunFileData d = RunFileReader().parse(file);
        QCOMPARE(describeHeader(d.header), header);
        QCOMPARE(describeRecords(d), records);
        QCOMPARE(d.status, status);
        QCOMPARE(d.errorLine, qint64(errorLine));
        QCOMPARE(d.incompleteLine, qint64(incompleteLine));
        if (status != RunFileStatus::Ok)
            QVERIFY(!d.errorText.isEmpty() && !d.badText.isEmpty());
    }

    void emptyFiles_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("empty");
        QTest::newRow("no bytes") << QByteArray() << true;
        QTest::newRow("byte order mark only") << QByteArray("\xef\xbb\xbf") << true;
        // Lines of only blanks and tabs count as no content, like the byte order mark alone. One
        // real header line, in the next row, is enough to clear empty.
        QTest::newRow("blank lines") << QByteArray(" \r\n\t\r\n") << true;
        QTest::newRow("header only") << QByteArray("Run - *X-V3\r\n") << false;
    }
    // All four must parse Ok with no rows and no incomplete line; only the empty flag differs
    // between them.
    void emptyFiles() {
        QFETCH(QByteArray, file);
        QFETCH(bool, empty);
        const RunFileData d = RunFileReader().parse(file);
        QVERIFY(d.ok());
        QCOMPARE(d.empty, empty);
        QCOMPARE(d.records.rowCount(), 0);
        QCOMPARE(d.incompleteLine, 0);
    }

    void headerLine1IsDecodedEitherWay() {
        const QByteArray utf8 = QByteArray(headerX3).replace("\xf3", "\xc3\xb3");
        for (const QByteArray &file : {headerX3, utf8}) {
            const RunFileData d = RunFileReader().parse(file);
            QCOMPARE(d.header.line1,
                     QStringLiteral("Histórico Liofilizador KV2200 - 25/12/20_14:30:31 - *X-V3"));
        }
    }

    // What the recorder writes reads back as the values it held.
    void writerAndReaderAgree() {
        QTemporaryDir dir;
        const QString path = dir.filePath("run.dat");
        aparelho e;
        e.Model = "KV2101";
        e.Family = 'F';
        e.VersionLevel = 3;
        e.TrayCount = 4;
        e.ProductCount = 3;
        // Starting a minute before midnight on 30 June, the fifth tick lands at 00:01 on 1 July.
        // This checks the time stamp across a change of day and month.
        const QDateTime start(QDate(2023, 6, 30), QTime(23, 59, 0));
        for (int tick = 0; tick < 5; ++tick) {
            // Each value differs per tick and per slot, so a row or slot mix-up shows: at tick 4
            // the vacuum is 2000 - 402 = 1598.
            e.Vacuum = 2000 - 100.5 * tick;
            e.Condenser = -10.0 - tick;
            e.Freezer = -20.3;
            for (int n = 0; n < 10; ++n) {
                // Tray n reads -0.1 n - tick with power 10 n + tick, and product n reads 5.5 + n.
                // Only four trays and three products are in use, so the other slots must not show
                // up.
                e.Trays[std::size_t(n)].Temperature = -0.1 * n - tick;
                e.Trays[std::size_t(n)].PowerV3 = 10 * n + tick;
                e.Products[std::size_t(n)].Temperature = 5.5 + n;
            }
            QVERIFY(AppendRunFileRecord(path, RunFileDefaultTitle, e, start.addSecs(30 * tick)).ok);
        }
        const RunFileData d = RunFileReader().read(path);
        QVERIFY(d.ok());
        QCOMPARE(d.header.family, QChar(u'F'));
        QCOMPARE(d.records.rowCount(), 5);
        // At level 3 powerCount equals the tray count, 4.
        QCOMPARE(d.powerCount(), 4);
        const SeriesTable &t = d.records;
        QCOMPARE(WallClockDateTime(t.x(4)), QDateTime(QDate(2023, 7, 1), QTime(0, 1, 0)));
        QCOMPARE(t.value(chartcolumn::Vacuum, 4), 1598.0f);
        QCOMPARE(t.value(chartcolumn::Condenser, 3), -13.0f);
        // Row 2, tray 4 at index 3: -0.3 - 2 = -2.3.
        QCOMPARE(t.value(chartcolumn::Temp(4), 2), -2.3f);
        QCOMPARE(t.value(chartcolumn::Temp(5), 2), 5.5f); // product 1 after 4 trays
        // Row 1, tray 4 power: 10 × 3 + 1 = 31.
        QCOMPARE(t.value(chartcolumn::Power(4), 1), 31.0f);
        // With four trays there is no fifth power, although Trays[4].PowerV3 holds 40 + tick.
        QVERIFY(!t.columnUsed(chartcolumn::Power(5)));
    }

    // Noise in the model text from the line must not change what the file reads back as.
    void lineNoiseInTheModelReadsBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath("run.dat");
        aparelho e;
        // The model holds a line feed, a star and a carriage return: characters that end header
        // lines or mark the family.
        e.Model = QStringLiteral("KV21\n01*Z\r");
        e.Family = 'F';
        e.VersionLevel = 3;
        e.TrayCount = 2;
        e.ProductCount = 1;
        e.Freezer = -33.5;
        // Trays[1] is tray 2, so 42 must show up as Power(2).
        e.Trays[1].PowerV3 = 42;
        const QDateTime start(QDate(2023, 6, 30), QTime(12, 0, 0));
        for (int tick = 0; tick < 2; ++tick)
            QVERIFY(AppendRunFileRecord(path, RunFileDefaultTitle, e, start.addSecs(30 * tick)).ok);
        const RunFileData d = RunFileReader().read(path);
        QVERIFY(d.ok());
        QCOMPARE(d.header.family, QChar(u'F'));
        QCOMPARE(d.header.versionLevel, 3);
        QCOMPARE(d.header.trays, 2);
        QCOMPARE(d.header.products, 1);
        // The expected text shows the line feed as a blank and the star as '-'. Nothing of the
        // carriage return remains before " - ".
        QVERIFY(d.header.line1.contains(QStringLiteral("KV21 01-Z - 30/06/23")));
        QCOMPARE(d.records.rowCount(), 2);
        QCOMPARE(d.records.value(chartcolumn::Freezer, 1), -33.5f);
        QCOMPARE(d.records.value(chartcolumn::Power(2), 1), 42.0f);
    }

    // What the recorder writes reads back with its own family and level, whatever the
    // model text from the line holds.
    void modelTextCannotMoveFamilyOrLevel_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("level");
        QTest::newRow("-V9 in the model") << "KV2101*Z-V9" << 'F' << 3;
        QTest::newRow("-V1 in the model, level 3") << "KV-V1 X" << 'X' << 3;
        // The written family B at level 1 must win over the *A-V2 at the end of the model.
        QTest::newRow("ends like a header") << "L - *A-V2" << 'B' << 1;
        QTest::newRow("plain") << "KV2200" << 'X' << 2;
    }
    // With two trays, powers are expected only at level 3, and Power(1) then carries Trays[0]'s
    // 55.
    void modelTextCannotMoveFamilyOrLevel() {
        QFETCH(QString, model);
        QFETCH(char, family);
        QFETCH(int, level);
        QTemporaryDir dir;
        const QString path = dir.filePath("run.dat");
        aparelho e;
        e.Model = model;
        e.Family = family;
        e.VersionLevel = level;
        e.TrayCount = 2;
        e.Trays[0].PowerV3 = 55;
        QVERIFY(AppendRunFileRecord(path, RunFileDefaultTitle, e,
                                    QDateTime(QDate(2023, 6, 30), QTime(12, 0, 0)))
                    .ok);
        const RunFileData d = RunFileReader().read(path);
        QVERIFY(d.ok());
        QCOMPARE(d.header.family, QChar(QLatin1Char(family)));
        QCOMPARE(d.header.versionLevel, level);
        QCOMPARE(d.records.rowCount(), 1);
        QCOMPARE(d.powerCount(), level == 3 ? 2 : 0);
        if (level == 3)
            QCOMPARE(d.records.value(chartcolumn::Power(1), 0), 55.0f);
    }

    // A path that cannot be opened gives CannotOpen and a message, not an empty Ok result.
    void missingFile() {
        const RunFileData d = RunFileReader().read("/nonexistent/run.dat");
        QCOMPARE(d.status, RunFileStatus::CannotOpen);
        QVERIFY(!d.errorText.isEmpty());
    }

    void progressAndCancel() {
        // The header is 66 bytes and each of the 2000 records 111, 222066 in all. A report every
        // 16 KiB therefore gives at least 222066 / 16384 = 13 calls.
        QByteArray file = headerX3;
        for (int i = 0; i < 2000; ++i)
            file += recordX3;
        RunFileReader reader;
        QList<qint64> seen;
        // The callback runs during parse with the bytes done so far and the whole size. seen must
        // never fall and must end at the full size.
        reader.setProgress(
            [&](qint64 done, qint64 total) {
                QCOMPARE(total, file.size());
                seen << done;
            },
            16 * 1024);
        QCOMPARE(reader.parse(file).records.rowCount(), 2000);
        QVERIFY(seen.size() >= file.size() / (16 * 1024));
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(seen.last(), file.size());

        // The flag is set before the second parse starts, so it ends Cancelled with fewer rows.
        // The progress callback from before stays in place.
        std::atomic_bool cancel{true};
        reader.setCancelFlag(&cancel);
        const RunFileData cancelled = reader.parse(file);
        QCOMPARE(cancelled.status, RunFileStatus::Cancelled);
        QVERIFY(cancelled.records.rowCount() < 2000);
    }

    void loaderRunsOffTheCallingThread() {
        QTemporaryDir dir;
        QFile f(dir.filePath("big.dat"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(headerX3);
        for (int i = 0; i < 20000; ++i)
            f.write(recordX3);
        f.close();

        RunFileLoader loader;
        QSignalSpy progress(&loader, &RunFileLoader::progress);
        QSignalSpy finished(&loader, &RunFileLoader::finished);
        loader.start(f.fileName());
        // start returns while the read still runs. finished then arrives within the wait, and
        // result holds all 20000 rows, with the last progress report at the full file size.
        QVERIFY(loader.isRunning());
        QVERIFY(finished.wait(20000));
        QVERIFY(!loader.isRunning());
        QVERIFY(loader.result().ok());
        QCOMPARE(loader.result().records.rowCount(), 20000);
        QVERIFY(progress.size() >= 1);
        QCOMPARE(progress.last().at(0).toLongLong(), f.size());

        // A second start replaces the first; only its outcome is reported.
        loader.start(dir.filePath("missing.dat"));
        // The start on the missing file is replaced at once by this one, so only the full read may
        // report.
        loader.start(f.fileName());
        finished.clear();
        QVERIFY(finished.wait(20000));
        // The extra 50 ms gives a late finished from the replaced start time to arrive; the count
        // must still be one.
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(loader.result().records.rowCount(), 20000);
    }
};

// Runs the tests without a GUI application object; the loader test gets its event loop from
// QSignalSpy::wait.
QTEST_GUILESS_MAIN(TestRunFileReader)
#include "tst_runfilereader.moc"
