/*
 * Tests the framing layer. A frame is SOH, a two-digit address, a two-digit type and a body,
 * closed by a trailer that is either summed or has no sum. The rows cover building poller
 * requests, checking trailers, reading numeric fields and refusal codes, and splitting a received
 * buffer into address, type and body. Frames are built with AppendTrailer, so the checks run on
 * what the builder itself produces.
 */
#include "link/frame.h"

#include <QTest>

class TestFrame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void trailerOfIdentifyRequest() {
        // Address 01 and type 01, with no body.
        QByteArray frame = QByteArray(1, SOH) + "0101";
        AppendTrailer(true, frame);
        // The summed trailer is '1', a high and a low sum byte, then three CRs. The sum covers the
        // bytes before it: 0x01+0x30+0x31+0x30+0x31 = 0xC3.
        QCOMPARE(frame, QByteArray("\x01"
                                   "0101"
                                   "1\x00\xC3\r\r\r",
                                   11));
        QVERIFY(CheckTrailer(frame));
    }

    void requestsOfThePoller_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("head");
        // The head is SOH, then address and type as two digits each, then the body; the trailer
        // follows.
        QTest::newRow("identify 3") << 3 << 1 << QByteArray()
                                    << QByteArray("\x01"
                                                  "0301");
        // Address 12 fills both digits, and the body "1" follows the type directly.
        QTest::newRow("status page 1 of 12") << 12 << 2 << QByteArray("1")
                                             << QByteArray("\x01"
                                                           "12021");
        QTest::newRow("start 5") << 5 << 4 << QByteArray("0")
                                 << QByteArray("\x01"
                                               "05040");
    }
    void requestsOfThePoller() {
        QFETCH(int, address);
        QFETCH(int, type);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, head);
        const QByteArray frame = BuildRequest(address, type, body);
        QVERIFY(frame.startsWith(head));
        QCOMPARE(frame.size(), head.size() + TrailerLength);
        QVERIFY(CheckTrailer(frame));
        // Every request built here ends in three CRs.
        QVERIFY(frame.endsWith("\r\r\r"));
    }

    void checkTrailer_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("intact");
        // SOH sits at 0 and "0214" at 1..4, so the trailer's '1' is at 5, the high sum byte at 6
        // and the low one at 7.
        QByteArray good = QByteArray(1, SOH) + "0214";
        AppendTrailer(true, good);
        QTest::newRow("sum matches") << good << true;
        QByteArray wrong = good;
        wrong[7] = char(wrong[7] + 1);
        QTest::newRow("low sum byte off") << wrong << false;
        QByteArray wrongHigh = good;
        wrongHigh[6] = 0x05;
        QTest::newRow("high sum byte off") << wrongHigh << false;
        // Without a sum the body is not checked; only the three closing CRs are.
        QTest::newRow("no-sum form, any body") << QByteArray("\x01"
                                                             "0302xyz000\r\r\r")
                                               << true;
        QTest::newRow("no-sum form, one CR short") << QByteArray("\x01"
                                                                 "0302xyz000\r\r")
                                                   << false;
        // Bytes after the trailer make the frame fail, even though the sum is right.
        QTest::newRow("garbage after trailer") << good + "zz" << false;
        // Three CRs alone are too short to hold a frame.
        QTest::newRow("too short") << QByteArray("\r\r\r") << false;
        // The closing characters of a summed trailer are not compared.
        QByteArray looseEnd = good;
        looseEnd[looseEnd.size() - 1] = 'x';
        QTest::newRow("summed, closing chars ignored") << looseEnd << true;
        // Sum bytes that look like SOH or CR do not confuse the check: it counts from the end.
        for (const char target : {char(0x01), char(0x0D)}) {
            QByteArray body = QByteArray(1, SOH) + "0102";
            // find a filler character that makes the low sum byte equal the target
            for (int c = 32; c < 127; ++c) {
                QByteArray candidate = body + char(c);
                quint32 sum = 0;
                // This is the same sum the trailer carries: all bytes before it, with the low byte
                // compared.
                for (char b : candidate)
                    sum += quint8(b);
                if (char(sum & 0xFF) == target) {
                    AppendTrailer(true, candidate);
                    QTest::newRow(target == 1 ? "sum byte is SOH" : "sum byte is CR")
                        << candidate << true;
                    break;
                }
            }
        }
    }
    void checkTrailer() {
        QFETCH(QByteArray, frame);
        QFETCH(bool, intact);
        QCOMPARE(CheckTrailer(frame), intact);
    }

    // ParseNumber accepts an optional sign and leading blanks, but rejects letters, a lone sign,
    // empty text and trailing blanks.
    void fields_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<int>("value");
        QTest::newRow("+0251") << QByteArray("+0251") << true << 251;
        QTest::newRow("-0005") << QByteArray("-0005") << true << -5;
        QTest::newRow("00123") << QByteArray("00123") << true << 123;
        QTest::newRow("blank padded") << QByteArray("  42") << true << 42;
        QTest::newRow("letters") << QByteArray("0a12") << false << 0;
        QTest::newRow("sign only") << QByteArray("-") << false << 0;
        QTest::newRow("empty") << QByteArray() << false << 0;
        QTest::newRow("trailing blank") << QByteArray("12 ") << false << 0;
    }
    void fields() {
        QFETCH(QByteArray, field);
        QFETCH(bool, isNumber);
        QFETCH(int, value);
        const auto parsed = ParseNumber(field);
        QCOMPARE(parsed.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*parsed, value);
    }

    void tenthsAndBits() {
        // Three fields back to back, of five, five and three characters: 13 in all.
        const QByteArray text = "+0251-0005:?0";
        FieldReader r(text);
        // tenths reads the field as an integer and divides by ten: +0251 gives 25.1 and -0005
        // gives -0.5.
        QCOMPARE(*r.tenths(5), 25.1);
        QCOMPARE(*r.tenths(5), -0.5);
        // bits puts each character's 4-bit value in order, with the first one highest: 10, 15 and
        // 0 give 0xAF0.
        QCOMPARE(*r.bits(3), quint32(0xAF0)); // ':' is 10, '?' is 15
        QVERIFY(!r.number(2));                // past the end: short field
    }

    void requestFormats() {
        // The same clamping as the body codec's encode: the sign is always written and the
        // magnitude is kept to three digits. Unsigned values clamp to their width and never go
        // below zero.
        QCOMPARE(wire::FormatSigned3(25), QByteArray("+025"));
        QCOMPARE(wire::FormatSigned3(-40), QByteArray("-040"));
        QCOMPARE(wire::FormatSigned3(0), QByteArray("+000"));
        QCOMPARE(wire::FormatSigned3(-1234), QByteArray("-999"));
        QCOMPARE(wire::FormatUnsigned(7, 3), QByteArray("007"));
        QCOMPARE(wire::FormatUnsigned(12345, 4), QByteArray("9999"));
        QCOMPARE(wire::FormatUnsigned(-3, 2), QByteArray("00"));
    }

    // The code of a refusal stands in positions 12 to 15, as four digits and nothing else.
    void refusalCode_data() {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("expected"); // -1: no code
        QTest::newRow("0012") << QByteArray("0012") << 12;
        QTest::newRow("9999") << QByteArray("9999") << 9999;
        QTest::newRow("blanks and a sign") << QByteArray("  -4") << -1;
        QTest::newRow("plus sign") << QByteArray("+012") << -1;
        QTest::newRow("blank padded") << QByteArray("  12") << -1;
        QTest::newRow("trailing blank") << QByteArray("012 ") << -1;
        // AppendTrailer's '1' would make a fourth digit if read, yet no code comes back, so the
        // code is taken only from before the trailer.
        QTest::newRow("three digits: the trailer follows at once") << QByteArray("012") << -1;
    }
    void refusalCode() {
        QFETCH(QByteArray, code);
        QFETCH(int, expected);
        // SOH, address 05, type 15, six zeros, then the code under test ahead of the trailer.
        QByteArray frame = QByteArray(1, SOH) + "0515" + "000000" + code;
        AppendTrailer(true, frame);
        const std::optional<int> read = RefusalCode(frame);
        QCOMPARE(read.value_or(-1), expected);
    }

    void junkBeforeSoh() {
        // Bytes before the first SOH are dropped; with no SOH at all, the buffer comes back
        // unchanged.
        QCOMPARE(DropBeforeSoh("ab\x01"
                               "01"),
                 QByteArray("\x01"
                            "01"));
        QCOMPARE(DropBeforeSoh("abc"), QByteArray("abc"));
        // Text with no SOH is no frame, even though it ends in three CRs.
        QVERIFY(!SplitFrame("abc000\r\r\r0000"));
    }

    // Address and type are two digits each: a blank or a sign in their place makes the
    // frame no frame, even with an intact trailer.
    void addressAndTypeAreTwoDigits_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("digits") << QByteArray("0402") << true;
        QTest::newRow("blank address") << QByteArray(" 402") << false;
        QTest::newRow("signed address") << QByteArray("+402") << false;
        QTest::newRow("blank type") << QByteArray("04 2") << false;
        QTest::newRow("signed type") << QByteArray("04-2") << false;
        QTest::newRow("letter type") << QByteArray("040x") << false;
    }
    void addressAndTypeAreTwoDigits() {
        QFETCH(QByteArray, head);
        QFETCH(bool, accepted);
        // The body "1" follows the head under test.
        QByteArray frame = SOH + head + "1";
        AppendTrailer(true, frame);
        // The trailer is intact in every row, so only the head decides whether the frame is
        // accepted.
        QVERIFY(CheckTrailer(frame));
        const auto view = SplitFrame(frame);
        QCOMPARE(view.has_value(), accepted);
        if (accepted) {
            QCOMPARE(view->address, 4);
            QCOMPARE(view->type, 2);
            QCOMPARE(view->body, QByteArray("1"));
        }
    }
};

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestFrame)
#include "tst_frame.moc"
