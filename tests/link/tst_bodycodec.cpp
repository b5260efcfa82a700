/*
 * Exercises the body codec, which turns named integer values into fixed-width digit text and back.
 * It is checked against layouts that give each field's format and limits, and the family and
 * version it appears for. A body is its present fields written in layout order. decodeBody walks
 * that text by the formats' widths into a Values store, under a rule that either skips a bad field
 * or refuses the whole body. limitsOf and checkValues read the same layouts; the unknown-name case
 * reruns this test binary as a child process, since that call is expected to end the program.
 */
#include "link/bodycodec.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

using namespace wire;

namespace {
// A layout that has every format, a family-only field, a version-only field and a run.
const Layout &sample() {
    // Built once and handed out by reference, so every test sees the same layout. As the body rows
    // show, FullOnly appears for families F and X but not A, V3Only appears at version 3 but not
    // version 1, and Run is three Digits3 values in a row.
    static const Layout fields = {
        {"Flag", Format::Digit, 0, 2},
        {"Setpoint", Format::Signed3, -100, 100},
        {"Vacuum", Format::Digits4, 0, 2000},
        {"Big", Format::Digits5, 0, 99999},
        {"FullOnly", Format::Digits2, 0, 99, {"FX"}},
        {"V3Only", Format::Digits3, 0, 999, {{}, 3}},
        {"Run", Format::Digits3, 0, 999, {}, 3},
    };
    return fields;
}
} // namespace

class TestBodyCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a format, an input and the exact text. Inputs out of range are clamped to
    // what the width can write: 1234 as Signed3 becomes +999, and unsigned formats write zeros for
    // a negative. Nibble writes one character counted up from '0', so 12 lands on '<' and anything
    // above 15 on '?'.
    void formats_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("wire");
        auto row = [](const char *name, Format f, int v, const char *w) {
            QTest::newRow(name) << int(f) << v << QByteArray(w);
        };
        row("signed positive", Format::Signed3, 25, "+025");
        row("signed negative", Format::Signed3, -40, "-040");
        row("signed zero", Format::Signed3, 0, "+000");
        row("signed clamps high", Format::Signed3, 1234, "+999");
        row("signed clamps low", Format::Signed3, -1234, "-999");
        row("one digit", Format::Digit, 7, "7");
        row("one digit clamps", Format::Digit, 12, "9");
        row("two digits", Format::Digits2, 5, "05");
        row("three digits", Format::Digits3, 42, "042");
        row("four digits clamp", Format::Digits4, 12345, "9999");
        row("unsigned never negative", Format::Digits4, -3, "0000");
        row("five digits", Format::Digits5, 123, "00123");
        row("nibble digit", Format::Nibble, 9, "9");
        row("nibble above nine", Format::Nibble, 12, "<");
        row("nibble clamps", Format::Nibble, 20, "?");
    }
    void formats() {
        QFETCH(int, format);
        QFETCH(int, value);
        QFETCH(QByteArray, wire);
        const auto f = Format(format);
        QCOMPARE(encode(f, value), wire);
        // The width holds even for clamped values, which is what keeps later fields in place in a
        // body.
        QCOMPARE(encode(f, value).size(), width(f));
    }

    void bodyFollowsFamilyAndVersion_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("body");
        // Flag 1, Setpoint -040, Vacuum 0150 and Big 00042: 1+4+4+5 = 14 characters that every
        // family writes.
        const QByteArray common = "1-040015000042";
        QTest::newRow("compact") << 'A' << 1 << common + "007008009";
        // Family F adds FullOnly's "11" before the run, while V3Only stays out at version 1.
        QTest::newRow("full v1") << 'F' << 1 << common + "11" + "007008009";
        // Family X at version 3 writes both extra fields, in layout order.
        QTest::newRow("full v3") << 'X' << 3 << common + "11" + "333" + "007008009";
    }
    void bodyFollowsFamilyAndVersion() {
        QFETCH(char, family);
        QFETCH(int, version);
        QFETCH(QByteArray, body);
        Values v;
        v.set("Flag", 1);
        v.set("Setpoint", -40);
        v.set("Vacuum", 150);
        v.set("Big", 42);
        v.set("FullOnly", 11);
        v.set("V3Only", 333);
        v.setList("Run", {7, 8, 9});
        QCOMPARE(encodeBody(sample(), v, family, version), body);

        // and the same body reads back into the same values
        Values back;
        // Under Reject, decoding into an empty store must accept and report a length equal to the
        // whole body, so no character is left unread.
        const DecodeResult r = decodeBody(sample(), body, family, version, BadField::Reject, &back);
        QVERIFY(r.accepted);
        QCOMPARE(r.length, body.size());
        QCOMPARE(encodeBody(sample(), back, family, version), body);
    }

    // A field that is not a number: skipped by its width (later fields stay in place), or
    // the whole answer refused.
    void badFields_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("rule");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QList<int>>("expected"); // Flag, Setpoint, Vacuum, Big, Run[0..2]
        QTest::addColumn<QStringList>("bad");
        // The store's contents before each decode; the Reject rows expect these untouched.
        const QList<int> before = {2, 5, 6, 7, 1, 2, 3};
        // "+0x1" is not a number, so Setpoint keeps 5, yet Vacuum is still read from the next four
        // characters as 150.
        QTest::newRow("skip: bad setpoint keeps its value, next fields in place")
            << QByteArray("1+0x1015000042007008009") << int(BadField::SkipByWidth) << true
            << QList<int>{1, 5, 150, 42, 7, 8, 9} << QStringList{"Setpoint"};
        // Four blanks are no number even though blank-padded digits are, so Vacuum keeps 6.
        QTest::newRow("skip: blank field")
            << QByteArray("0-010    00042007008009") << int(BadField::SkipByWidth) << true
            << QList<int>{0, -10, 6, 42, 7, 8, 9} << QStringList{"Vacuum"};
        // Only Flag and Setpoint fit in five characters; the body still counts as accepted, and
        // each missing field keeps its value and is named once, Run as a whole.
        QTest::newRow("skip: short body keeps the tail")
            << QByteArray("1+010") << int(BadField::SkipByWidth) << true
            << QList<int>{1, 10, 6, 7, 1, 2, 3} << QStringList{"Vacuum", "Big", "Run"};
        // Only the run element "x08" keeps its old 2; its neighbours take 7 and 9, and the fault
        // is named by the field's name.
        QTest::newRow("skip: one bad value in a run")
            << QByteArray("1+010015000042007x08009") << int(BadField::SkipByWidth) << true
            << QList<int>{1, 10, 150, 42, 7, 2, 9} << QStringList{"Run"};
        // Under Reject even the good Flag is not stored.
        QTest::newRow("reject: one bad field stores nothing")
            << QByteArray("1+0x1015000042007008009") << int(BadField::Reject) << false << before
            << QStringList{"Setpoint"};
        // Nine characters hold only Flag, Setpoint and Vacuum, so Big and Run are reported and
        // nothing is stored.
        QTest::newRow("reject: short body") << QByteArray("1+0100150") << int(BadField::Reject)
                                            << false << before << QStringList{"Big", "Run"};
        // Every field at its widest: Vacuum 9999 lies above the layout's 2000 yet is stored, so
        // decoding does not apply the limits.
        QTest::newRow("reject: all good")
            << QByteArray("2-100999999999001002003") << int(BadField::Reject) << true
            << QList<int>{2, -100, 9999, 99999, 1, 2, 3} << QStringList{};
    }
    void badFields() {
        QFETCH(QByteArray, body);
        QFETCH(int, rule);
        QFETCH(bool, accepted);
        QFETCH(QList<int>, expected);
        QFETCH(QStringList, bad);
        Values v;
        v.set("Flag", 2);
        v.set("Setpoint", 5);
        v.set("Vacuum", 6);
        v.set("Big", 7);
        v.setList("Run", {1, 2, 3});
        // Family A at version 1 leaves FullOnly and V3Only out of the body.
        const DecodeResult r = decodeBody(sample(), body, 'A', 1, BadField(rule), &v);
        QCOMPARE(r.accepted, accepted);
        QCOMPARE(r.badFields, bad);
        const QList<int> got = {v.value("Flag"),  v.value("Setpoint"), v.value("Vacuum"),
                                v.value("Big"),   v.value("Run", 0),   v.value("Run", 1),
                                v.value("Run", 2)};
        QCOMPARE(got, expected);
    }

    // Nibble characters read back from "0" to "?"; anything else is a bad field. A field
    // kept below a version is there for an unknown version (0) too.
    void nibblesAndVersionsBelow_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("version");
        QTest::addColumn<QList<int>>("expected"); // Low, High, Early; -1: not read
        // '?' reads as 15 and '0' as 0; at version 1 Early is part of the body.
        QTest::newRow("v1: both") << QByteArray("?0042") << 1 << QList<int>{15, 0, 42};
        // ':' reads as 10, the character after '9'.
        QTest::newRow("v0: both") << QByteArray(":9007") << 0 << QList<int>{10, 9, 7};
        // At version 3 Early is not part of the body, so two characters make the whole body and
        // Early keeps -1.
        QTest::newRow("v3: no early field") << QByteArray(";<") << 3 << QList<int>{11, 12, -1};
        // '@' and '/' fall just outside '0' to '?', so both nibbles stay -1.
        QTest::newRow("not a nibble") << QByteArray("@/") << 3 << QList<int>{-1, -1, -1};
    }
    void nibblesAndVersionsBelow() {
        QFETCH(QByteArray, body);
        QFETCH(int, version);
        QFETCH(QList<int>, expected);
        const Layout layout = {{"Low", Format::Nibble, 0, 15},
                               {"High", Format::Nibble, 0, 15},
                               {"Early", Format::Digits3, 0, 999, Condition::below(3)}};
        Values v;
        v.set("Low", -1);
        v.set("High", -1);
        v.set("Early", -1);
        decodeBody(layout, body, 'F', version, BadField::SkipByWidth, &v);
        QCOMPARE((QList<int>{v.value("Low"), v.value("High"), v.value("Early")}), expected);
        // The round trip is checked only where all three values were read.
        if (!expected.contains(-1))
            QCOMPARE(encodeBody(layout, v, 'F', version), body);
    }

    void limitsComeFromTheLayoutAndNeverWidenAField() {
        QCOMPARE(limitsOf(sample(), "Setpoint").min, -100);
        QCOMPARE(limitsOf(sample(), "Setpoint").max, 100);
        QCOMPARE(limitsOf(sample(), "Vacuum").max, 2000);
        // a table that asks for more than the field holds still gets what it holds
        const Layout wide = {{"Wide", Format::Digits3, -5, 5000}};
        // Digits3 has no sign and three digits, so the table's -5..5000 narrows to 0..999.
        QCOMPARE(limitsOf(wide, "Wide").min, 0);
        QCOMPARE(limitsOf(wide, "Wide").max, 999);
    }

    // A name the layout does not have is a fault of the program: it stops there, naming the
    // field, rather than give an editor the range 0..0. Run in a program of its own.
    void unknownNameStopsTheProgram_data() {
        QTest::addColumn<bool>("forFamily");
        QTest::newRow("any variant") << false;
        QTest::newRow("for a family") << true;
    }
    void unknownNameStopsTheProgram() {
        QFETCH(bool, forFamily);
        // Child side: with the variable set, the call itself must end the process, using the
        // misspelled name Setpiont.
        if (qEnvironmentVariableIsSet("LYO_ASK_UNKNOWN_FIELD")) {
            if (forFamily)
                limitsOf(sample(), "Setpiont", 'F', 3);
            else
                limitsOf(sample(), "Setpiont");
            return; // not reached
        }
        // Parent side: start this same binary with the variable set, asking for only this function
        // and the current data row by its tag.
        QProcess self;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LYO_ASK_UNKNOWN_FIELD", "1");
        self.setProcessEnvironment(env);
        self.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("unknownNameStopsTheProgram:%1")
                        .arg(QString::fromLatin1(QTest::currentDataTag()))});
        QVERIFY(self.waitForFinished(10000));
        // Either a crash or a nonzero exit counts as stopping.
        QVERIFY(self.exitStatus() == QProcess::CrashExit || self.exitCode() != 0);
        // The misspelled name must appear in the output, on either stream.
        QVERIFY2(self.readAllStandardError().contains("Setpiont") ||
                     self.readAllStandardOutput().contains("Setpiont"),
                 "the message names the field");
    }

    // A field whose limits differ by family or version has one variant each: its editor and
    // the check of a value take the variant of the equipment at hand, not the first one.
    void limitsFollowFamilyAndVersion_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::newRow("compact") << 'A' << 1 << 0 << 99;
        QTest::newRow("full size, version 1") << 'F' << 1 << 0 << 9999;
        QTest::newRow("full size, version 3") << 'X' << 3 << -100 << 100;
        // A family with no variant gets 0..0 rather than stopping the program, unlike an unknown
        // name.
        QTest::newRow("no variant for the family") << 'Q' << 1 << 0 << 0;
    }
    void limitsFollowFamilyAndVersion() {
        QFETCH(char, family);
        QFETCH(int, version);
        QFETCH(int, min);
        QFETCH(int, max);
        // Three variants of one name. Family X at version 3 must take the Signed3 limits
        // -100..100, and family F at version 1 the Digits4 ones.
        const Layout layout = {
            {"Year", Format::Digits2, 0, 99, {"ABCD"}},
            {"Year", Format::Digits4, 0, 9999, {"FX", 1}},
            {"Year", Format::Signed3, -100, 100, {"FX", 3}},
        };
        const Limits l = limitsOf(layout, "Year", family, version);
        QCOMPARE(l.min, min);
        QCOMPARE(l.max, max);
        // With no variant there is nothing to check values against.
        if (max == 0)
            return;
        Values v;
        // The limits themselves pass; one past either end yields exactly one problem.
        v.set("Year", max);
        QCOMPARE(checkValues(layout, v, family, version), QStringList());
        v.set("Year", max + 1);
        QCOMPARE(checkValues(layout, v, family, version).size(), 1);
        v.set("Year", min - 1);
        QCOMPARE(checkValues(layout, v, family, version).size(), 1);
    }

    void checkValuesNamesEveryProblem() {
        Values v;
        v.set("Flag", 3);         // above its limit
        v.set("Setpoint", -40);   // fine
        v.set("Vacuum", 2000);    // at the limit: fine
        v.setList("Run", {1, 2}); // one short
        // Problems come one per field, in layout order. Big was never set and is reported missing;
        // FullOnly and V3Only are not asked for at family A, version 1.
        const QStringList problems = checkValues(sample(), v, 'A', 1);
        QCOMPARE(problems.size(), 3);
        QVERIFY(problems.at(0).startsWith("Flag:"));
        QVERIFY(problems.at(1).startsWith("Big: missing"));
        QVERIFY(problems.at(2).startsWith("Run:"));
        v.set("Flag", 2);
        v.set("Big", 0);
        v.set("Run", 3, 2);
        QVERIFY(checkValues(sample(), v, 'A', 1).isEmpty());
        // the family's own fields are asked for only where they exist
        QCOMPARE(checkValues(sample(), v, 'F', 3).size(), 2);
    }
};

// The GUI-less main still creates a QCoreApplication, which applicationFilePath needs for the
// child run.
QTEST_GUILESS_MAIN(TestBodyCodec)
#include "tst_bodycodec.moc"
