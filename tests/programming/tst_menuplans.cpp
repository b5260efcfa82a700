/*
 * Drives the controller-side plans for the internal menu and the clock against a simulated line,
 * then checks the pieces those plans are built from. The pieces are body builders
 * (CompactInternalBody, FullInternalBody, ClockBody), answer parsers (OnCompactInternalAnswer,
 * OnInternalAnswer, OnDateTimeAnswer, ParseClockText) and the TransferPlan values that chain them.
 * A plan runs through EngineRig::run, which reports a TransferResult and records the progress
 * positions. A Rig records every body written and can answer from address 7, which lets each test
 * check the exact request sequence, the retries and the parsed menu.
 */
#include "../link/enginerig.h"
#include "programming/clockmenu.h"
#include "programming/internalmenu.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {
// A controller at address 7 answering each request through a function of its body (after
// the type); an empty answer keeps it silent.
struct Rig : EngineRig {
    // Takes the body with its two-character type stripped and returns the answer to queue, type
    // included, as in "32" + body.
    std::function<QByteArray(const QByteArray &body)> answer;
    QList<QByteArray> bodies; // bodies of the frames written, after the type

    Rig() {
        line.onWrite = [this](const QByteArray &frame) {
            // Each written frame loses its first two characters, so a clock send recorded as "0" +
            // ClockBody compares directly.
            bodies << typeAndBody(frame).mid(2);
            if (answer)
                answerLater(7, answer(bodies.last()));
        };
    }
};

// Builds one version-2 parameter block as digits: the block number, then ParamRows values of 100 *
// block + row, each three digits wide. With ten rows, block 2 gives "2200201...209", 31
// characters, and block 5 ends in "509".
QByteArray column(int block) {
    QByteArray out = QByteArray::number(block);
    for (int row = 0; row < ParamRows; ++row)
        out += QByteArray::number(100 * block + row).rightJustified(3, '0');
    return out;
}
} // namespace

// Needed so QTest columns and QFETCH can carry CompactInternalMenu by value.
Q_DECLARE_METATYPE(CompactInternalMenu)

class TestMenuPlans : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compactReceive() {
        Rig rig;
        // After the "32" type, the body splits as language 1, "-040", "0120", "1500" and "0025".
        // That gives the expected {1, -40, 120, 1500, 25}.
        rig.answer = [](const QByteArray &) { return QByteArray("321-040012015000025"); };
        CompactInternalMenu rx;
        QElapsedTimer clock;
        clock.start();
        const TransferResult r = rig.run(CompactInternalReceivePlan(7, rig.timings, &rx));
        QVERIFY(r.ok);
        QVERIFY(clock.elapsed() >= rig.timings.suspendPauseMs + rig.timings.preReceivePauseMs +
                                       rig.timings.postSuccessMs);
        QCOMPARE(rig.bodies, QList<QByteArray>{"1"});
        QCOMPARE(rx, (CompactInternalMenu{1, -40, 120, 1500, 25}));
        // A receive that succeeds at once sets the bar to 0 and 1 and then to its full value of 7.
        QCOMPARE(rig.positions, (QList<int>{0, 1, 7}));
    }

    // Every "32" answer counts for the compact window; a field that is not a number keeps its
    // value and the next one is read at its own place.
    void compactAnswerFields_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<CompactInternalMenu>("expected");
        QTest::newRow("all fields")
            << QByteArray("0+010000100020003") << CompactInternalMenu{0, 10, 1, 2, 3};
        QTest::newRow("bad setpoint")
            << QByteArray("0+x10000100020003") << CompactInternalMenu{0, 5, 1, 2, 3};
        QTest::newRow("language 3 kept as received")
            << QByteArray("3+010000100020003") << CompactInternalMenu{3, 10, 1, 2, 3};
        QTest::newRow("body too short: nothing but the language")
            << QByteArray("1") << CompactInternalMenu{1, 5, 6, 7, 8};
    }
    void compactAnswerFields() {
        QFETCH(QByteArray, body);
        QFETCH(CompactInternalMenu, expected);
        // The starting values differ from every expected field, so a field left unparsed shows up
        // as its old value; the short row keeps 5, 6, 7 and 8.
        CompactInternalMenu rx{2, 5, 6, 7, 8};
        QVERIFY(OnCompactInternalAnswer(body, &rx));
        QCOMPARE(rx, expected);
    }

    void writeBodies_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("version");
        QTest::addColumn<QList<QByteArray>>("bodies");
        // Every send body starts with "0". The compact row then holds language 1, "+025" and
        // four-digit "0150", "2000" and "0999".
        QTest::newRow("compact") << 'B' << 1 << QList<QByteArray>{"01+025015020000999"};
        QTest::newRow("full v1") << 'F' << 1 << QList<QByteArray>{"01+025"};
        QTest::newRow("full v3: hysteresis in three digits")
            << 'X' << 3 << QList<QByteArray>{"01+02501502000999"};
        // Version 2 sends block 0 first, then one column per block 1 to 5, filled from
        // ParamTable[row][b - 1] = 100 * b + row.
        QList<QByteArray> v2 = {"001+025"};
        for (int b = 1; b <= 5; ++b)
            v2 << "0" + column(b);
        QTest::newRow("full v2: six blocks") << 'F' << 2 << v2;
    }
    void writeBodies() {
        QFETCH(char, family);
        QFETCH(int, version);
        QFETCH(QList<QByteArray>, bodies);
        Rig rig;
        // Each exchange of a send is answered "14", the answer these plans accept, as r.ok checks.
        rig.answer = [](const QByteArray &) { return QByteArray("14"); };
        TransferPlan plan;
        if (family == 'B') {
            plan = CompactInternalSendPlan(7, {1, 25, 150, 2000, 999});
        } else {
            FullInternalMenu m;
            m.Language = 1;
            m.StartTemperature = 25;
            m.VacuumMinRamp = 150;
            m.VacuumMax = 2000;
            m.VacuumHysteresis = 999;
            for (int row = 0; row < ParamRows; ++row)
                for (int c = 0; c < ParamColumns; ++c)
                    m.ParamTable[row][c] = 100 * (c + 1) + row;
            plan = FullInternalSendPlan(7, family, version, m);
        }
        // Every send plan here, of whichever family, version or block count, has a bar maximum of
        // 13.
        QCOMPARE(plan.progressMaximum, 13);
        const TransferResult r = rig.run(plan);
        QVERIFY(r.ok);
        QCOMPARE(rig.bodies, bodies);
    }

    void noLanguageChosenSendsEnglish() {
        CompactInternalMenu m;
        m.Language = -1;
        // A language of -1 and one of 5 both fall outside what is sent, and each is written as
        // '2'.
        QVERIFY(CompactInternalBody(m).startsWith('2'));
        FullInternalMenu f;
        f.Language = 5;
        QVERIFY(FullInternalBody(f, 'F', 1, 0).startsWith('2'));
    }

    // A menu never filled by a receive still sends five full blocks: the block digit followed by
    // 30 zeros.
    void version2SendWithoutReceiveWritesZeros() {
        const FullInternalMenu fresh;
        for (int b = 1; b <= 5; ++b)
            QCOMPARE(FullInternalBody(fresh, 'F', 2, b),
                     QByteArray::number(b) + QByteArray(30, '0'));
    }

    void version2ReceiveReadsSixBlocks() {
        Rig rig;
        rig.answer = [](const QByteArray &body) -> QByteArray {
            // The request body is "1" followed by the block digit, so the answer is chosen by the
            // second character.
            const int block = body.at(1) - '0';
            // Block 0 answers "01-015": block digit 0, language 1 and start temperature -15.
            return "32" + (block == 0 ? QByteArray("01-015") : column(block));
        };
        FullInternalMenu rx;
        const TransferResult r = rig.run(FullInternalReceivePlan(7, 'F', 2, rig.timings, &rx));
        QVERIFY(r.ok);
        QCOMPARE(rig.bodies, (QList<QByteArray>{"10", "11", "12", "13", "14", "15"}));
        QCOMPARE(rx.Language, 1);
        QCOMPARE(rx.StartTemperature, -15);
        QCOMPARE(rx.ParamTable[0][0], 100);
        QCOMPARE(rx.ParamTable[9][4], 509);
        // the bar goes back to full after every block
        QCOMPARE(rig.positions.count(7), 6);
    }

    // A block left unanswered stops the receive there: three sends, nothing after it.
    void version2BlockFailureStopsTheReceive() {
        Rig rig;
        rig.answer = [](const QByteArray &body) -> QByteArray {
            const int block = body.at(1) - '0';
            // An empty answer leaves block 3 silent, so the plan sends "13" three times and stops.
            if (block == 3)
                return {};
            return "32" + (block == 0 ? QByteArray("01-015") : column(block));
        };
        FullInternalMenu shown;
        shown.ParamTable[5][2] = 42;
        FullInternalMenu rx = shown;
        const TransferResult r = rig.run(FullInternalReceivePlan(7, 'F', 2, rig.timings, &rx));
        QVERIFY(!r.ok);
        QCOMPARE(r.failedExchange, 3);
        // Blocks 0 to 2 are each answered at the first send.
        QCOMPARE(rig.bodies, (QList<QByteArray>{"10", "11", "12", "13", "13", "13"}));
        QCOMPARE(rig.positions.last(), 7); // a receive shows the bar full when it gives up
        // what was shown stays as it was: a window copies rx only after a success
        QCOMPARE(shown.ParamTable[5][2], 42);
    }

    void fullAnswers_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("block");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("v1") << 1 << 0 << QByteArray("2+030") << true;
        QTest::newRow("v1 bad temperature") << 1 << 0 << QByteArray("2+0x0") << false;
        QTest::newRow("v3") << 3 << 0 << QByteArray("0-01001500200050") << true;
        QTest::newRow("v3 short") << 3 << 0 << QByteArray("0-0100150020005") << false;
        QTest::newRow("v2 block 0") << 2 << 0 << QByteArray("00+005") << true;
        QTest::newRow("v2 block 0 without digit") << 2 << 0 << QByteArray("1+005") << false;
        QTest::newRow("v2 block 2") << 2 << 2 << column(2) << true;
        // The block digit in the answer must match the block asked for.
        QTest::newRow("v2 block 2 answered as 3") << 2 << 2 << column(3) << false;
        // Only blocks 0 to 5 exist; a sixth is refused even though its digits are valid.
        QTest::newRow("v2 block 6") << 2 << 6 << QByteArray("6") + QByteArray(30, '1') << false;
        QTest::newRow("v2 block with one bad value")
            << 2 << 1 << QByteArray("1") + QByteArray(27, '1') + "1a1" << false;
    }
    void fullAnswers() {
        QFETCH(int, version);
        QFETCH(int, block);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        FullInternalMenu rx;
        rx.StartTemperature = 99;
        // Marks the parameter cell that this row's block would write, bounded to columns 0 to 4 so
        // that blocks 0 and 6 stay in range. A refused answer then must leave 777 in place.
        rx.ParamTable[0][qBound(0, block - 1, 4)] = 777;
        const FullInternalMenu before = rx;
        QCOMPARE(OnInternalAnswer(body, version, block, &rx), accepted);
        if (!accepted)
            QCOMPARE(rx, before); // a refused answer stores nothing
        else if (block == 0)
            QVERIFY(rx.StartTemperature != 99);
    }

    void clockBodies_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("version");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QByteArray>("body");
        // Tuesday is day 2 and Sunday day 7 in QDate::dayOfWeek, and those digits lead the family
        // 'F' version-3 bodies.
        const QDateTime tuesday(QDate(2024, 3, 5), QTime(14, 7, 9));
        const QDateTime sunday(QDate(2024, 3, 10), QTime(23, 59, 58));
        // The compact body is day, month, two-digit year, hours, minutes and seconds, with no
        // weekday.
        QTest::newRow("compact") << 'A' << 1 << tuesday << QByteArray("050324140709");
        QTest::newRow("F v3 weekday") << 'F' << 3 << tuesday << QByteArray("205032024140709");
        QTest::newRow("F v3 on a Sunday") << 'F' << 3 << sunday << QByteArray("710032024235958");
        QTest::newRow("X v1") << 'X' << 1 << tuesday << QByteArray("05032024140709");
        QTest::newRow("X v2") << 'X' << 2 << tuesday << QByteArray("05032024140709");
        // A family the clock does not know gives an empty body, yet its send still goes out as "0"
        // and succeeds.
        QTest::newRow("unknown family") << 'Z' << 3 << tuesday << QByteArray();
    }
    void clockBodies() {
        QFETCH(char, family);
        QFETCH(int, version);
        QFETCH(QDateTime, time);
        QFETCH(QByteArray, body);
        QCOMPARE(ClockBody(time, family, version), body);
        Rig rig;
        rig.answer = [](const QByteArray &) { return QByteArray("14"); };
        QVERIFY(rig.run(ClockSendPlan(7, family, version, time)).ok);
        QCOMPARE(rig.bodies, QList<QByteArray>{"0" + body});
    }

    void clockTexts_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QDateTime>("parsed"); // invalid: does not convert
        // Both day/month/year forms parse, with a two-digit year read as 20yy; other separators,
        // blanks or impossible dates give no value.
        QTest::newRow("two-digit year")
            << QByteArray("05/03/24 14:07:09") << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        QTest::newRow("four-digit year") << QByteArray("31/12/2023 23:59:59")
                                         << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59));
        QTest::newRow("no such day") << QByteArray("31/02/2024 10:00:00") << QDateTime();
        QTest::newRow("no such hour") << QByteArray("01/02/24 24:00:00") << QDateTime();
        QTest::newRow("other separators") << QByteArray("05-03-24 14.07.09") << QDateTime();
        QTest::newRow("blanks") << QByteArray("                 ") << QDateTime();
    }
    void clockTexts() {
        QFETCH(QByteArray, text);
        QFETCH(QDateTime, parsed);
        const auto got = ParseClockText(text);
        QCOMPARE(got.has_value(), parsed.isValid());
        if (got)
            QCOMPARE(*got, parsed);
    }

    void clockAnswerCountsEvenWhenItDoesNotConvert() {
        ClockReading rx;
        // An answer is accepted whatever its text, and Text always holds it raw. DateTime changes
        // only when the text converts.
        QVERIFY(OnDateTimeAnswer("05/03/24 14:07:09", 'A', &rx));
        QCOMPARE(rx.DateTime->date(), QDate(2024, 3, 5));
        QVERIFY(OnDateTimeAnswer("garbage garbage!!", 'B', &rx));
        QCOMPARE(rx.Text, QByteArray("garbage garbage!!"));
        QCOMPARE(rx.DateTime->date(), QDate(2024, 3, 5)); // the last one that converted
        QVERIFY(OnDateTimeAnswer("10/03/2024 01:02:03", 'X', &rx));
        QCOMPARE(*rx.DateTime, QDateTime(QDate(2024, 3, 10), QTime(1, 2, 3)));
    }

    // Nothing answers: three sends one answer-wait apart, then the failure.
    void silenceGivesUpAfterThreeSends() {
        Rig rig;
        ClockReading rx;
        QElapsedTimer clock;
        clock.start();
        const TransferResult r = rig.run(ClockReceivePlan(7, 'A', rig.timings, &rx));
        QVERIFY(!r.ok);
        // The clock receive request body is "1", sent once per answer-wait until three sends go
        // unanswered.
        QCOMPARE(rig.bodies, (QList<QByteArray>{"1", "1", "1"}));
        QVERIFY(clock.elapsed() >= rig.timings.suspendPauseMs + rig.timings.preReceivePauseMs +
                                       3 * rig.timings.answerWaitMs);
        // Each unanswered send moves the bar one step, and the bar ends full at 7 when the receive
        // gives up.
        QCOMPARE(rig.positions, (QList<int>{0, 1, 2, 3, 4, 5, 7}));
        // Polling is resumed after the failure, not left suspended by the plan.
        QVERIFY(!rig.poller.PollingSuspended());
    }

    void answeredOnTheThirdSend() {
        Rig rig;
        int sends = 0;
        rig.answer = [&sends](const QByteArray &) {
            // Only the third send is answered, so the bar steps through 0 to 5 and then jumps to
            // the send maximum of 13.
            return ++sends == 3 ? QByteArray("14") : QByteArray();
        };
        const TransferResult r = rig.run(CompactInternalSendPlan(7, {}));
        QVERIFY(r.ok);
        QCOMPARE(rig.positions, (QList<int>{0, 1, 2, 3, 4, 5, 13}));
    }

    void refusalEndsInTheResult() {
        Rig rig;
        // The refusal ends in "0012", which the plan reports as lastErrorCode 12.
        rig.answer = [](const QByteArray &) { return QByteArray("15000000") + "0012"; };
        const TransferResult r = rig.run(FullInternalSendPlan(7, 'F', 2, {}));
        QVERIFY(!r.ok);
        QCOMPARE(r.failedExchange, 0);
        QCOMPARE(r.lastErrorCode, 12);
        // Block 0 is refused at each of its three sends, so no later block is written.
        QCOMPARE(rig.bodies.size(), 3); // no block after block 0
    }
};

// These plans run without widgets, so the test needs only a core application.
QTEST_GUILESS_MAIN(TestMenuPlans)
#include "tst_menuplans.moc"
