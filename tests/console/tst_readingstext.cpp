/*
 * Data-driven Qt tests for the text helpers that turn equipment readings into console strings:
 * number formats, the process-state text lookup, the alarm banner choice, the tray temperature
 * range and the elapsed-time line. Each `*_data` slot builds named rows and the slot of the same
 * name fetches one row per run. The state, banner and range tests fill a bare `aparelho` record by
 * hand and pass it straight to the helper, so nothing but the fields set here affects the result.
 */
#include "console/readingstext.h"

#include <QTest>

class TestReadingsText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives one reading and its four expected forms. For example, -5.25 is expected as
    // "-005.3", "-005" and "-5.3", so the half rounds away from zero. With a width of 4 it is
    // expected as "-0005", a sign and then four digits.
    void formats_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("tenths");
        QTest::addColumn<QString>("signed3");
        QTest::addColumn<QString>("pad4");
        QTest::addColumn<QString>("tenthsShort");
        QTest::newRow("-5.25 rounds away") << -5.25 << "-005.3"
                                           << "-005"
                                           << "-0005"
                                           << "-5.3";
        QTest::newRow("zero") << 0.0 << "+000.0"
                              << "+000"
                              << "0000"
                              << "+0.0";
        // -0.04 keeps its minus in the signed forms ("-000.0", "-000") but loses it in the
        // zero-padded one ("0000").
        QTest::newRow("just below zero") << -0.04 << "-000.0"
                                         << "-000"
                                         << "0000"
                                         << "-0.0";
        // 12345.67 is wider than three integer digits and is expected in full, not cut: "+12345.7"
        // and "+12346".
        QTest::newRow("wide values print whole") << 12345.67 << "+12345.7"
                                                 << "+12346"
                                                 << "12346"
                                                 << "+12345.7";
        QTest::newRow("vacuum") << 750.0 << "+750.0"
                                << "+750"
                                << "0750"
                                << "+750.0";
    }
    void formats() {
        QFETCH(double, value);
        QFETCH(QString, tenths);
        QFETCH(QString, signed3);
        QFETCH(QString, pad4);
        QCOMPARE(readingsformat::FormatTenths(value), tenths);
        QCOMPARE(readingsformat::FormatSigned3(value), signed3);
        QCOMPARE(readingsformat::FormatZeroPadded(value, 4), pad4);
        // QTEST reads the "tenthsShort" column of the current row directly, so that column needs
        // no QFETCH.
        QTEST(readingsformat::FormatTenthsShort(value), "tenthsShort");
    }

    void stateTexts_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("index");
        // The index is the expected text slot, with -1 meaning no text. For state 5, family A
        // expects slot 5 while C and D expect slot 6, so the family changes the lookup and not
        // only the state.
        QTest::newRow("A 5 finished") << 'A' << 5 << true << 5;
        QTest::newRow("C 5 under way") << 'C' << 5 << true << 6;
        QTest::newRow("D 5 under way") << 'D' << 5 << true << 6;
        QTest::newRow("B 7 has no text") << 'B' << 7 << true << -1;
        QTest::newRow("F 7 waits for product") << 'F' << 7 << false << 7;
        QTest::newRow("X 8 has no text") << 'X' << 8 << false << -1;
    }
    void stateTexts() {
        QFETCH(char, family);
        QFETCH(int, state);
        QFETCH(bool, compact);
        QFETCH(int, index);
        aparelho e;
        e.Family = family;
        e.ProcessState = state;
        const StateTextRef ref = StateTextFor(e);
        QCOMPARE(ref.index, index);
        // The compact flag is only checked when a text exists. Rows with index -1 carry a compact
        // value that is never compared.
        if (index >= 0)
            QCOMPARE(ref.compact, compact);
    }

    void alarmBanner() {
        aparelho f;
        f.Family = 'F';
        f.Alarms[3] = f.Alarms[10] = true;
        QCOMPARE(AlarmBannerFor(f).kind, AlarmBanner::Tray);
        // The tray number is the alarm element's index plus one: element 3 gives tray 4, ahead of
        // element 10.
        QCOMPARE(AlarmBannerFor(f).trayNumber, 4); // the lowest element wins
        aparelho x;
        x.Family = 'X';
        x.Alarms[11] = true;
        QCOMPARE(AlarmBannerFor(x).kind, AlarmBanner::Condenser);
        x.Alarms[10] = true;
        // For family X, with both element 10 and element 11 set, the vacuum banner is expected
        // over the condenser banner.
        QCOMPARE(AlarmBannerFor(x).kind, AlarmBanner::Vacuum);
        aparelho a;
        a.Family = 'A';
        a.CompactAlarms[1] = true;
        QCOMPARE(AlarmBannerFor(a).kind, AlarmBanner::Tray);
        a.CompactAlarms[0] = true;
        // For family A the compact alarms are read instead: element 0 (vacuum) is expected to
        // outrank element 1 (tray).
        QCOMPARE(AlarmBannerFor(a).kind, AlarmBanner::Vacuum);
        // A default-constructed record has no alarm set and expects no banner.
        QCOMPARE(AlarmBannerFor(aparelho{}).kind, AlarmBanner::None);
    }

    // Only the trays the equipment has count: the ones beyond keep whatever was last read.
    void trayRange_data() {
        QTest::addColumn<int>("trays");
        QTest::addColumn<QList<double>>("temperatures");
        QTest::addColumn<QString>("range");
        // With zero trays the placeholder "----" is expected even though the first tray slot holds
        // 12.0.
        QTest::newRow("no trays") << 0 << QList<double>{12.0} << "----";
        // One tray expects a single value, not a range; the 99.0 in the second slot is past the
        // count and ignored.
        QTest::newRow("one tray") << 1 << QList<double>{-40.24, 99.0} << "-40.2";
        QTest::newRow("lowest not first")
            << 3 << QList<double>{-12.0, -45.5, 20.04, -80.0} << "-45.5 .. +20.0";
        // -3.01 and -2.99 both round to -3.0, so the expected text collapses to one value instead
        // of "-3.0 .. -3.0".
        QTest::newRow("equal after rounding") << 2 << QList<double>{-3.01, -2.99} << "-3.0";
        QTest::newRow("ten trays")
            << 10 << QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, -10} << "-10.0 .. +9.0";
        // A count of 40 expects the range of the ten temperatures set here, "+5.0 .. +7.0".
        QTest::newRow("a count beyond the table")
            << 40 << QList<double>{5, 5, 5, 5, 5, 5, 5, 5, 5, 7} << "+5.0 .. +7.0";
    }
    void trayRange() {
        QFETCH(int, trays);
        QFETCH(QList<double>, temperatures);
        aparelho e;
        e.Family = 'F';
        e.TrayCount = quint8(trays);
        for (int n = 0; n < temperatures.size(); ++n)
            e.Trays[std::size_t(n)].Temperature = temperatures[n];
        // The expected text is taken from the "range" column of the current row.
        QTEST(TrayRangeText(e), "range");
    }

    void elapsed() {
        // 1500 minutes is one day (1440) plus 60 minutes, so "1 … 1 hr. 0 min.". The unit word is
        // expected between single spaces whether or not it is passed padded.
        QCOMPARE(ElapsedText(1500, " Dias "), QString("1 Dias 1 hr. 0 min."));
        QCOMPARE(ElapsedText(59, "Days"), QString("0 Days 0 hr. 59 min."));
    }
};

// The helpers need no widgets, so the test runs without an application object.
QTEST_APPLESS_MAIN(TestReadingsText)
#include "tst_readingstext.moc"
