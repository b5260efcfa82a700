/*
 * Checks the two decoding calls on one equipment record, with no line or event loop involved.
 * DecodeIdentification fills the family, model variant, version text, version level and tray and
 * product counts from an identification body. DecodeStatusPage reads a status page whose first
 * character names the page, and picks its layout from the family, counts and version level already
 * in the record. The helpers build fixed-width identification bodies and records that look already
 * identified, so each page test can feed a body straight in. The tests also check which fields
 * stay as they were when a field is not a number, and that LastPage moves only when a page is
 * accepted.
 */
#include "link/statusdecoder.h"

#include <QTest>

namespace {
// With truncate set, longer text is cut and shorter text gets blanks, so every field takes exactly
// width characters; "Vers. 1.0" at 16 ends in seven blanks.
QByteArray pad(const QByteArray &s, int width) {
    return s.leftJustified(width, ' ', true);
}

// Lays out model (20) and version (16), then an optional "E" right after the version, then the two
// count fields as given and unchecked, so rows can pass non-digits such as "x1".
QByteArray identification(const QByteArray &model, const QByteArray &version, bool eMark,
                          const QByteArray &trays, const QByteArray &products) {
    return pad(model, 20) + pad(version, 16) + (eMark ? "E" : "") + trays + products;
}

// Stands in for a finished identification: the page decoder chooses its layout from these four
// fields, so page tests set them directly instead of decoding a body first.
aparelho identified(char family, int trays, int products, int versionLevel) {
    aparelho e;
    e.Family = family;
    e.TrayCount = quint8(trays);
    e.ProductCount = quint8(products);
    e.VersionLevel = versionLevel;
    return e;
}
} // namespace

class TestStatusDecoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Family is carried as an int holding the char. Variant is -1 where the model sets none. The
    // expected version keeps its padding blanks, and the "E" mark lands at its end, as in "Vers.
    // 3.02      E".
    void identify_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("trays");
        QTest::addColumn<int>("products");
        QTest::newRow("F, version 3, E mark")
            << identification("KV2101 LIOFILIZADOR", "Vers. 3.02", true, "10", "10") << int('F')
            << -1 << QString("Vers. 3.02      E") << 3 << 10 << 10;
        QTest::newRow("X without mark")
            << identification("KT4100", "Vers. 2.00", false, "04", "03") << int('X') << -1
            << QString("Vers. 2.00      ") << 2 << 4 << 3;
        QTest::newRow("code and /B: compact wins")
            << identification("KV2100 MINI/B", "Vers. 1.10", false, "01", "01") << int('B') << 1
            << QString("Vers. 1.10      ") << 1 << 1 << 1;
        QTest::newRow("KV2200 then /C")
            << identification("KV2200/C", "V1", false, "01", "00") << int('C') << 2
            << QString("V1              ") << 1 << 1 << 0;
        QTest::newRow("F beats X")
            << identification("KR3100 KR3101", "Vers. 1.0", false, "02", "02") << int('F') << -1
            << QString("Vers. 1.0       ") << 1 << 2 << 2;
        // The two blanks in "Vers.  3.0" put a blank where the digit '3' stands in "Vers. 3.02",
        // and that blank gives level 1.
        QTest::newRow("non-digit at 7 gives level 1")
            << identification("KV2301", "Vers.  3.0", false, "03", "02") << int('F') << -1
            << QString("Vers.  3.0      ") << 1 << 3 << 2;
        // The record enters with family 'Z', and an unrecognised model leaves it there.
        QTest::newRow("unknown model keeps family")
            << identification("LIOTOP", "Vers. 1.0", false, "01", "01") << int('Z') << -1
            << QString("Vers. 1.0       ") << 1 << 1 << 1;
        // Both "15" and "99" come back as 10.
        QTest::newRow("counts clipped to 10")
            << identification("KV2101", "Vers. 1.0", false, "15", "99") << int('F') << -1
            << QString("Vers. 1.0       ") << 1 << 10 << 10;
        // A tray field that is not a number leaves both counts at the 7 preset in identify, so the
        // product field "05" is not applied either.
        QTest::newRow("tray count not a number: probes not read")
            << identification("KV2101", "Vers. 1.0", false, "x1", "05") << int('F') << -1
            << QString("Vers. 1.0       ") << 1 << 7 << 7;
    }
    void identify() {
        QFETCH(QByteArray, body);
        QFETCH(int, family);
        QFETCH(int, variant);
        QFETCH(QString, version);
        QFETCH(int, level);
        QFETCH(int, trays);
        QFETCH(int, products);
        aparelho e;
        // These presets let rows show which fields the decoder leaves alone.
        e.Family = 'Z';
        e.TrayCount = 7;
        e.ProductCount = 7;
        // Starts at -1 so rows for models without a variant can expect it unchanged.
        int modelVariant = -1;
        DecodeIdentification(e, body, &modelVariant);
        QCOMPARE(int(e.Family), family);
        QCOMPARE(modelVariant, variant);
        QCOMPARE(e.Version, version);
        QCOMPARE(e.VersionLevel, level);
        QCOMPARE(int(e.TrayCount), trays);
        QCOMPARE(int(e.ProductCount), products);
        QCOMPARE(e.Model.size(), 20); // stored as received, blanks kept
    }

    // In the compact layout, page 0 "0-0123+02500042" splits into page '0', temperature "-0123"
    // (-12.3, one decimal), setpoint "+0250" (25.0) and minutes "0042" (42).
    void compactPages() {
        aparelho e = identified('A', 1, 1, 1);
        QVERIFY(DecodeStatusPage(e, "0-0123+02500042"));
        QCOMPARE(e.Trays[0].Temperature, -12.3);
        QCOMPARE(e.Trays[0].Setpoint, 25.0);
        QCOMPARE(e.ElapsedMinutes, 42);
        QCOMPARE(e.LastPage, quint8(0));

        // Page 1 splits as '1', state "03", alarms ":1", outputs "22", voltage "220", vacuum
        // "1500", condenser "-0452" (-45.2) and power "050". A state of 3 sets Running.
        QVERIFY(DecodeStatusPage(e, "103:1222201500-0452050"));
        QCOMPARE(e.ProcessState, 3);
        QVERIFY(e.Running);
        // ":1" = 0xA1: bits 0, 5 and 7
        QVERIFY(e.CompactAlarms[0] && e.CompactAlarms[5] && e.CompactAlarms[7]);
        QVERIFY(!e.CompactAlarms[1]);
        // Outputs "22" read as the bits of 0x22, which are bits 1 and 5.
        QVERIFY(e.CompactOutputs[1] && e.CompactOutputs[5] && !e.CompactOutputs[0]); // "22"
        QCOMPARE(e.LineVoltage, 220.0);
        QCOMPARE(e.Vacuum, 1500.0);
        QCOMPARE(e.Condenser, -45.2);
        QCOMPARE(e.Trays[0].Power, 50.0);
        QCOMPARE(e.LastPage, quint8(1));
    }

    void compactPage1WithBadFields() {
        aparelho e = identified('C', 1, 1, 1);
        e.ProcessState = 4;
        e.Running = true;
        e.Vacuum = 77;
        // state "xx" keeps the state; the alarm bits are read anyway; the vacuum field is
        // not a number, so it and the rest of the page stay as they were
        QVERIFY(DecodeStatusPage(e, "1xx1000220abcd-0452050"));
        QCOMPARE(e.ProcessState, 4);
        QVERIFY(e.Running);
        // Alarm field "10" sets bit 4 only.
        QVERIFY(e.CompactAlarms[4]);
        QCOMPARE(e.LineVoltage, 220.0);
        QCOMPARE(e.Vacuum, 77.0);
        // The condenser comes after the bad vacuum field, so it keeps the 0.0 it started with.
        QCOMPARE(e.Condenser, 0.0);
    }

    // For family 'D', page 0 holds only the minutes: "01234" reads as 1234.
    void familyDPage0IsMinutes() {
        aparelho e = identified('D', 1, 1, 1);
        QVERIFY(DecodeStatusPage(e, "01234"));
        QCOMPARE(e.ElapsedMinutes, 1234);
    }

    void fullSizePage0AllTraysAndProbes() {
        // 10 trays with power (version 3) and 10 probes after every tray: the largest page
        aparelho e = identified('F', 10, 10, 3);
        QByteArray body = "0";
        for (int n = 0; n < 10; ++n) {
            body += "1";
            body += (n % 2 ? "-" : "+") + QByteArray::number(100 + n).rightJustified(4, '0');
            body += "+0" + QByteArray::number(10 + n);
            body += QByteArray::number(n).rightJustified(4, '0');
            body += QByteArray::number(10 * n).rightJustified(3, '0');
            for (int k = 0; k < 10; ++k)
                body += "+" + QByteArray::number(n * 100 + k).rightJustified(4, '0');
        }
        // One page character, then per tray 17 characters (group digit, 5 temperature, 4 setpoint,
        // 4 step, 3 power at version 3) followed by ten 5-character probes.
        QCOMPARE(body.size(), 1 + 10 * (17 + 50));
        QVERIFY(DecodeStatusPage(e, body));
        QCOMPARE(e.Trays[0].Temperature, 10.0);
        QCOMPARE(e.Trays[9].Temperature, -10.9);
        QCOMPARE(e.Trays[9].Setpoint, 19.0);
        // A step of "0000" shows as "0": leading zeros are dropped, but one digit is always kept.
        QCOMPARE(e.Trays[0].StepText, QString("0"));
        QCOMPARE(e.Trays[7].StepText, QString("7"));
        QCOMPARE(e.Trays[9].PowerV3, 90);
        // the probes hold the group after the last tray
        QCOMPARE(e.Products[0].Temperature, 90.0);
        // The last group's tenth probe is "+0909", which reads as 90.9.
        QCOMPARE(e.Products[9].Temperature, 90.9);
        QCOMPARE(e.LastPage, quint8(0));
    }

    void fullSizePage0BadFieldDoesNotShift() {
        aparelho e = identified('X', 2, 1, 1);
        e.Trays[0].Setpoint = -33;
        // tray 1: setpoint "+0x0" is no number; tray 2 group must still be read in place
        const QByteArray body = "0"
                                "1+0100+0x00012"
                                "-0010"
                                "2-0200-0400007"
                                "+0055";
        // At version 1 a tray group takes 14 characters with no power field. The bad setpoint
        // keeps -33 while the step "0012" next to it is still read. "+0055" after tray 2 gives the
        // probe 5.5.
        QVERIFY(DecodeStatusPage(e, body));
        QCOMPARE(e.Trays[0].Temperature, 10.0);
        QCOMPARE(e.Trays[0].Setpoint, -33.0);
        QCOMPARE(e.Trays[0].StepText, QString("12"));
        QCOMPARE(e.Trays[1].Temperature, -20.0);
        QCOMPARE(e.Trays[1].Setpoint, -40.0);
        QCOMPARE(e.Trays[1].StepText, QString("7"));
        QCOMPARE(e.Products[0].Temperature, 5.5);
    }

    void fullSizePage0GroupWithoutDigitIsSkipped() {
        aparelho e = identified('X', 2, 0, 1);
        const QByteArray body = "0"
                                "*+0100+0100012"
                                "2-0200-0400007";
        QVERIFY(DecodeStatusPage(e, body));
        // The group starting with '*' is passed over: Trays[0] stays at 0.0 while the next group
        // still fills Trays[1].
        QCOMPARE(e.Trays[0].Temperature, 0.0);
        QCOMPARE(e.Trays[1].Temperature, -20.0);
    }

    // Family 'F' carries a freezer field ("-0251" gives -25.1) after the condenser, and 'X' does
    // not. Power for the second tray comes last ("060").
    void fullSizePage1_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("level");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<int>>("alarmsOn");
        QTest::addColumn<double>("freezer");
        QTest::addColumn<double>("power2");
        // alarm field "0201": bits 9 and 0
        QTest::newRow("F version 1") << 'F' << 1 << QByteArray("1050201000?2200750-0400-0251050060")
                                     << QList<int>{0, 9} << -25.1 << 60.0;
        QTest::newRow("F version 3 maps bits 9..0 to 0..9")
            << 'F' << 3 << QByteArray("1050201000?2200750-0400-0251050060") << QList<int>{0, 9}
            << -25.1 << 60.0;
        // '<' counts as twelve in the alarm field, so "0<01" sets bits 0, 10 and 11. Version 3
        // then moves bit 0 to 9, which gives 9, 10 and 11.
        QTest::newRow("X has no freezer field")
            << 'X' << 3 << QByteArray("1050<01000?2200750-0400050060") << QList<int>{9, 10, 11}
            << 0.0 << 60.0;
    }
    void fullSizePage1() {
        QFETCH(char, family);
        QFETCH(int, level);
        QFETCH(QByteArray, body);
        QFETCH(QList<int>, alarmsOn);
        QFETCH(double, freezer);
        QFETCH(double, power2);
        aparelho e = identified(family, 2, 0, level);
        e.Alarms[14] = true; // version 3 leaves elements 12..15 alone
        QVERIFY(DecodeStatusPage(e, body));
        QCOMPARE(e.ProcessState, 5);
        QVERIFY(e.Running);
        for (int n = 0; n < 12; ++n)
            QVERIFY2(e.Alarms[n] == alarmsOn.contains(n), qPrintable(QString::number(n)));
        // At level 1 the preset element 14 comes back false. At level 3 it keeps true.
        QCOMPARE(e.Alarms[14], level == 3);
        QVERIFY(e.Outputs[0] && e.Outputs[1] && e.Outputs[2] && e.Outputs[3]); // "000?"
        QVERIFY(!e.Outputs[4]);
        QCOMPARE(e.LineVoltage, 220.0);
        QCOMPARE(e.Vacuum, 750.0);
        QCOMPARE(e.Condenser, -40.0);
        QCOMPARE(e.Freezer, freezer);
        QCOMPARE(e.Trays[0].Power, 50.0);
        QCOMPARE(e.Trays[1].Power, power2);
        QCOMPARE(e.LastPage, quint8(1));
    }

    void fullSizePage1VoltageNotANumberKeepsLastPage() {
        aparelho e = identified('X', 1, 0, 1);
        e.LastPage = 0;
        // "22a" is not a number, so the call returns false, LastPage keeps 0 and the vacuum after
        // it is never read.
        QVERIFY(!DecodeStatusPage(e, "1000000000022a0750-0400050"));
        QCOMPARE(e.LastPage, quint8(0));
        QCOMPARE(e.Vacuum, 0.0);
    }

    // An unknown family 'Q', a family of 0 and a page character '2' are each refused with false,
    // and nothing is written.
    void nothingDecodedWithoutFamilyOrPage() {
        aparelho unknown = identified('Q', 1, 1, 1);
        QVERIFY(!DecodeStatusPage(unknown, "0+0100+0100012"));
        QCOMPARE(unknown.Trays[0].Temperature, 0.0);
        aparelho never = identified(0, 1, 1, 1);
        QVERIFY(!DecodeStatusPage(never, "0+0100+0100012"));
        aparelho badPage = identified('A', 1, 1, 1);
        QVERIFY(!DecodeStatusPage(badPage, "2+0100+0100012"));
    }
};

// Runs without an application object, since decoding needs no event loop or widgets.
QTEST_APPLESS_MAIN(TestStatusDecoder)
#include "tst_statusdecoder.moc"
