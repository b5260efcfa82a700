/*
 * Checks the transfer plans that move recipes between the console and a controller.
 * RecipeReceivePlan, RecipeSendPlan and the compact plans each build a list of exchanges, which
 * EngineRig::run carries out against a scripted controller. The local Rig logs every frame's type
 * and body with its send time and replies through `answer`. That lets the tests check frame order,
 * resends, pauses, progress positions, what each answer writes into the Recipe and what is
 * journalled. The answer parsers, the operator-name field and the layout limits are also tested on
 * their own.
 */
#include "../link/enginerig.h"
#include "programming/recipeplans.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {
// A controller at address 7 answering each request through a function of its body (after
// the type, direction included) and of how often that body was sent; an empty answer keeps
// it silent.
struct Rig : EngineRig {
    // Called with a frame's type and body and how many times that exact frame has been written,
    // which is 1 on the first send. An empty result sends no answer.
    std::function<QByteArray(const QByteArray &typeAndBody, int sendsOfIt)> answer;
    QList<QByteArray> frames; // type and body of each frame written
    QList<qint64> sentAt;     // ms since the start
    QElapsedTimer clock;

    Rig() {
        waitMs = 20000;
        // Makes the rig fill `journal`, which the send tests read for each write's action and
        // outcome.
        keepJournal();
        line.onWrite = [this](const QByteArray &frame) {
            // The frame is logged before `answer` is called, so frames.count already includes this
            // send.
            frames << typeAndBody(frame);
            sentAt << clock.elapsed();
            if (answer)
                answerLater(7, answer(frames.last(), int(frames.count(frames.last()))));
        };
    }
    TransferResult run(const TransferPlan &plan) {
        // Restarting the clock here makes sentAt relative to the start of this run.
        clock.start();
        return EngineRig::run(plan);
    }
};

// A block answer: tray, block and ten values of the block's width.
QByteArray block(int tray, int b, int base) {
    // Widths of the unsigned fields of blocks 1, 2 and 3. Block 0 holds setpoints as a sign and
    // three digits.
    static const int widths[] = {4, 4, 5, 3};
    // The answer carries tray and block digits but no direction digit. Example: block(8, 3, 83)
    // gives "1683" followed by 083 to 092.
    QByteArray out = "16" + QByteArray::number(tray) + QByteArray::number(b);
    for (int s = 0; s < 10; ++s)
        out += b == 0 ? QString::asprintf("%+04d", base + s).toLatin1()
                      : QByteArray::number(base + s).rightJustified(widths[b], '0');
    return out;
}

// Answers block reads with block(), the settings read with settings, writes with "14".
QByteArray controller(const QByteArray &tb, const QByteArray &settings) {
    // A third character of '0' marks a write, and every write is acknowledged with "14".
    if (tb.at(2) == '0')
        return "14";
    // A version 2 or 3 block read is five characters long. Each block answers with base 10·tray +
    // block, so tray digit 8, block 2 yields times 82 to 91.
    if (tb.startsWith("161") && tb.size() == 5)
        return block(tb.at(3) - '0', tb.at(4) - '0', 10 * (tb.at(3) - '0') + tb.at(4) - '0');
    // A settings read is answered with "17" followed by the given settings body.
    if (tb == "171")
        return "17" + settings;
    return {};
}

QByteArray v3Name(const QByteArray &name, quint8 high, quint8 low) {
    // Name padded to 20 characters, then the high and low tray-enable bytes. In version3Receive,
    // 0x01 in both bytes enables tray indexes 0 and 8.
    return name.leftJustified(20, ' ') + char(high) + char(low);
}
} // namespace

class TestRecipePlans : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Version 1, two trays: one block read per tray without block digit, then the settings;
    // the bar: 2n and 2n + 1 per block read, 12 per tray done, then the settings' own pair.
    void version1Receive() {
        Rig rig;
        rig.answer = [](const QByteArray &tb, int) -> QByteArray {
            // Each v1 tray answer holds two segments as setpoint, power, time: +025 050 00090,
            // then -030 040 00001.
            if (tb == "1610")
                return "160+02505000090-03004000001";
            if (tb == "1611")
                return "161-01010005999+00000000001";
            if (tb == "171")
                return "171024-030";
            return {};
        };
        Recipe rx;
        // 27 = 12 per tray for two trays, plus 3 for the settings.
        const TransferPlan plan = RecipeReceivePlan(7, 1, 2, rig.timings, &rx);
        QCOMPARE(plan.progressMaximum, 27);
        const TransferResult r = rig.run(plan);
        QVERIFY(r.ok);
        QCOMPARE(rig.frames, (QList<QByteArray>{"1610", "1611", "171"}));
        QCOMPARE(rig.positions, (QList<int>{0, 1, 12, 2, 3, 24, 24, 25, 27}));
        QCOMPARE(rx.Trays[0][0], (RecipeSegment{25, 0, 90, 50}));
        // The second segment's time field, 00001, is read into Time.
        QCOMPARE(rx.Trays[0][1], (RecipeSegment{-30, 0, 1, 40}));
        QCOMPARE(rx.Trays[1][0], (RecipeSegment{-10, 0, 5999, 100}));
        QCOMPARE(rx.FreezeEnabled, 1);
        QCOMPARE(rx.FreezeHours, 24);
        QCOMPARE(rx.DefrostTemp, -30);
        // 100 ms after each tray, the last one too
        QVERIFY(rig.sentAt[1] - rig.sentAt[0] >= rig.timings.trayPauseMs);
        QVERIFY(rig.sentAt[2] - rig.sentAt[1] >= rig.timings.trayPauseMs);
        QVERIFY(rig.journal.isEmpty());
    }

    // Version 3: blocks 0, 2 and 3 per tray (never the ramps); the tray-enable bits and the
    // operator name come with the settings.
    void version3Receive() {
        Rig rig;
        rig.answer = [](const QByteArray &tb, int) {
            // After the name and both enable bytes 0x01 come freeze flag 0, hours 096 and defrost
            // +005.
            return controller(tb, v3Name("Rui", 0x01, 0x01) + "0096+005");
        };
        Recipe rx;
        const TransferResult r = rig.run(RecipeReceivePlan(7, 3, 9, rig.timings, &rx));
        QVERIFY(r.ok);
        // Nine trays of three block reads each, plus the settings read.
        QCOMPARE(rig.frames.size(), 9 * 3 + 1);
        // Block 1, the ramps, is not read in version 3.
        QCOMPARE(rig.frames.mid(0, 4), (QList<QByteArray>{"16100", "16102", "16103", "16110"}));
        // Tray digit 8's block 0 has base 80, so segment 10 gets setpoint 89, time 82+9 = 91 and
        // power 83+9 = 92, while the ramp stays 0.
        QCOMPARE(rx.Trays[8][9].Setpoint, 89);
        QCOMPARE(rx.Trays[8][9].Time, 91);
        QCOMPARE(rx.Trays[8][9].Power, 92);
        QCOMPARE(rx.Trays[8][9].Ramp, 0);
        QCOMPARE(rx.OperatorName, QStringLiteral("Rui"));
        const std::array<bool, 10> enabled{true,  false, false, false, false,
                                           false, false, false, true,  false};
        QCOMPARE(rx.TrayEnabled, enabled);
        QCOMPARE(rx.FreezeHours, 96);
        QCOMPARE(rx.DefrostTemp, 5);
        // 111 = 12 · 9 + 3, the full bar.
        QCOMPARE(rig.positions.last(), 12 * 9 + 3);
    }

    // The block reads share three sends: once the first needed all three, every later block
    // read goes out once; the settings read keeps its own three.
    void sharedSendBudget_data() {
        QTest::addColumn<QByteArray>("silentBlock");
        QTest::addColumn<bool>("ok");
        QTest::newRow("all answered") << QByteArray() << true;
        QTest::newRow("a later block once silent") << QByteArray("16102") << false;
    }
    void sharedSendBudget() {
        QFETCH(QByteArray, silentBlock);
        QFETCH(bool, ok);
        Rig rig;
        rig.answer = [silentBlock](const QByteArray &tb, int sends) -> QByteArray {
            // The first block read and the settings read stay silent until their third send.
            if ((tb == "16100" || tb == "171") && sends < 3)
                return {};
            if (tb == silentBlock)
                return {};
            // v2 settings: mode 1, ramp 0, freeze flag 1, hours 024, defrost -030.
            return controller(tb, "101024-030");
        };
        Recipe rx;
        const TransferResult r = rig.run(RecipeReceivePlan(7, 2, 2, rig.timings, &rx));
        QCOMPARE(r.ok, ok);
        QCOMPARE(rig.frames.count("16100"), 3);
        if (ok) {
            // Three sends of 16100, one send each for the other seven block reads (two trays of
            // four blocks), and three settings reads.
            QCOMPARE(rig.frames.size(), 3 + 7 + 3);
            QCOMPARE(rig.frames.count("171"), 3);
            QCOMPARE(rx.ControlMode, 1);
            QCOMPARE(rx.RampType, 0);
            // bar: three sends of the first read, then 2n for the n-th send of the receive
            QCOMPARE(rig.positions.mid(0, 8), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        } else {
            // 16102 is the third block read. With the sends already spent it goes out once and the
            // receive stops, reported as exchange 2.
            QCOMPARE(rig.frames, (QList<QByteArray>{"16100", "16100", "16100", "16101", "16102"}));
            QCOMPARE(r.failedExchange, 2);
            QCOMPARE(rig.positions.last(), 27); // full when it gives up
        }
    }

    // An answer for another tray or block than the one asked (a late answer to an earlier
    // send) is stored nowhere: the request is sent again as for silence, which the shared
    // budget of block reads allows early in a receive and not once it is spent.
    void answersForAnotherTrayOrBlockAreRefused_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("lateAnswer");
        QTest::addColumn<bool>("ok");
        QTest::newRow("v3 block 2 answered for block 0")
            << 3 << QByteArray("16102") << block(0, 0, -50) << true;
        QTest::newRow("v1 tray 1 answered for tray 0")
            << 1 << QByteArray("1611") << QByteArray("160-05005000090-03004000001") << true;
        // In the first two rows the late answer arrives on the second block read, which still has
        // sends left of the three. In the last two it arrives on the fourth, after three sends
        // were made, so that read is not sent again.
        QTest::newRow("v3 tray 1 answered for tray 0, no send left")
            << 3 << QByteArray("16110") << block(0, 0, -50) << false;
        QTest::newRow("v2 block 3 answered for block 0 of tray 0, no send left")
            << 2 << QByteArray("16113") << block(0, 0, -50) << false;
    }
    void answersForAnotherTrayOrBlockAreRefused() {
        QFETCH(int, version);
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, lateAnswer);
        QFETCH(bool, ok);
        Rig rig;
        // Only the first send of `request` gets the late answer. Every other frame is answered as
        // a working controller would.
        rig.answer = [&](const QByteArray &tb, int sends) -> QByteArray {
            if (tb == request && sends == 1)
                return lateAnswer;
            if (tb == "1610")
                return "160+02505000090-03004000001";
            if (tb == "1611")
                return "161-01010005999+00000000001";
            // A settings body for each version; the v1 body has no mode and ramp.
            return controller(tb, version == 3   ? v3Name("Rui", 0x01, 0x01) + "0096+005"
                                  : version == 2 ? QByteArray("101024-030")
                                                 : QByteArray("1024-030"));
        };
        Recipe rx;
        const TransferResult r = rig.run(RecipeReceivePlan(7, version, 2, rig.timings, &rx));
        QCOMPARE(r.ok, ok);
        // The request is sent again when a send is left. Otherwise the receive ends with that
        // request as the last frame.
        QCOMPARE(rig.frames.count(request), ok ? 2 : 1);
        if (!ok)
            QCOMPARE(rig.frames.last(), request);
        // tray 0 holds what its own answers said, never the late answer's -50
        QCOMPARE(rx.Trays[0][0].Setpoint, version == 1 ? 25 : 0);
        if (ok)
            QCOMPARE(rx.Trays[1][0].Setpoint, version == 1 ? -10 : 10);
    }

    // A refusal "15" of a block read is remembered.
    void refusedBlockReadKeepsItsCode() {
        Rig rig;
        rig.answer = [](const QByteArray &tb, int) -> QByteArray {
            // "15" is a refusal, and its last four digits hold the code, here 42.
            if (tb == "16102")
                return "150000000042";
            return controller(tb, "1024-030");
        };
        Recipe rx;
        const TransferResult r = rig.run(RecipeReceivePlan(7, 3, 2, rig.timings, &rx));
        QVERIFY(!r.ok);
        QCOMPARE(r.lastErrorCode, 42);
    }

    // Settings first, then every tray's blocks, then 400 ms later the closing "18"; the bar
    // follows tray + 1 + 2k; every write is journalled under its own action.
    void version3Send() {
        Rig rig;
        // Shortens the pause before the closing command, which is checked below.
        rig.timings.postSuccessMs = 120;
        rig.answer = [](const QByteArray &, int) { return QByteArray("14"); };
        Recipe recipe;
        recipe.OperatorName = QStringLiteral("Rui");
        recipe.TrayEnabled[1] = false;
        recipe.FreezeEnabled = 1;
        recipe.FreezeHours = 24;
        recipe.DefrostTemp = -30;
        for (int s = 0; s < 10; ++s)
            recipe.Trays[0][s] = {25 - s, 7, 90 + s, 50};
        const TransferPlan plan = RecipeSendPlan(7, 3, 2, recipe, rig.timings);
        QCOMPARE(plan.progressMaximum, 13);
        const TransferResult r = rig.run(plan);
        QVERIFY(r.ok);
        // One settings write, three blocks for each of two trays, and "180".
        QCOMPARE(rig.frames.size(), 1 + 2 * 3 + 1);
        // With tray index 1 disabled the enable bytes are 0x00 and 0x01, followed by flag 1, hours
        // 024 and defrost -030.
        QCOMPARE(rig.frames.first(), "170" + v3Name("Rui", 0x00, 0x01) + "1024-030");
        // Block 0 of tray 0 carries the ten setpoints 25 down to 16, each as a sign and three
        // digits.
        QCOMPARE(rig.frames[1], QByteArray("16000+025+024+023+022+021+020+019+018+017+016"));
        QByteArray times = "16002";
        for (int s = 0; s < 10; ++s)
            times += QByteArray::number(90 + s).rightJustified(5, '0');
        QCOMPARE(rig.frames[2], times);
        QCOMPARE(rig.frames[3], "16003" + QByteArray("050").repeated(10));
        QCOMPARE(rig.frames[4].left(5), QByteArray("16010"));
        QCOMPARE(rig.frames.last(), QByteArray("180"));
        // sentAt[6] is the last block write, and the closing "180" waits at least postSuccessMs
        // after it.
        QVERIFY(rig.sentAt.last() - rig.sentAt[6] >= 120);
        QCOMPARE(rig.positions, (QList<int>{0, 1, 1, 2, 1, 2, 1, 2, 2, 3, 2, 3, 2, 3, 13, 13}));
        QStringList actions;
        for (const WriteRecord &w : rig.journal) {
            QCOMPARE(w.outcome, WriteRecord::Outcome::Acknowledged);
            actions << w.action;
        }
        // Action names number trays from 1, although the frames number them from 0.
        QCOMPARE(actions,
                 (QStringList{"recipe settings", "recipe tray 1 block 0", "recipe tray 1 block 2",
                              "recipe tray 1 block 3", "recipe tray 2 block 0",
                              "recipe tray 2 block 2", "recipe tray 2 block 3", "recipe end"}));
    }

    // Every request says what it addresses, and that is what its frame carries: a read's
    // selector and a write's body start with the tray (from 0) and, from version 2, the block.
    void requestsSayWhatTheyAddress_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("send");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("v1 receive")
            << 1 << false
            << QStringList{"recipe tray 1 read (16)", "recipe tray 2 read (16)",
                           "recipe settings read (17)"};
        QTest::newRow("v1 send") << 1 << true
                                 << QStringList{"recipe settings (17)", "recipe tray 1 (16)",
                                                "recipe tray 2 (16)", "recipe end (18)"};
        QTest::newRow("v3 receive")
            << 3 << false
            << QStringList{"recipe tray 1 block 0 read (16)", "recipe tray 1 block 2 read (16)",
                           "recipe tray 1 block 3 read (16)", "recipe tray 2 block 0 read (16)",
                           "recipe tray 2 block 2 read (16)", "recipe tray 2 block 3 read (16)",
                           "recipe settings read (17)"};
        QTest::newRow("v2 send") << 2 << true
                                 << QStringList{
                                        "recipe settings (17)",       "recipe tray 1 block 0 (16)",
                                        "recipe tray 1 block 1 (16)", "recipe tray 1 block 2 (16)",
                                        "recipe tray 1 block 3 (16)", "recipe tray 2 block 0 (16)",
                                        "recipe tray 2 block 1 (16)", "recipe tray 2 block 2 (16)",
                                        "recipe tray 2 block 3 (16)", "recipe end (18)"};
    }
    void requestsSayWhatTheyAddress() {
        QFETCH(int, version);
        QFETCH(bool, send);
        QFETCH(QStringList, names);
        Recipe rx;
        const TransferPlan plan = send ? RecipeSendPlan(7, version, 2, Recipe{}, LinkTimings{})
                                       : RecipeReceivePlan(7, version, 2, LinkTimings{}, &rx);
        QStringList got;
        for (int i = 0; i < plan.exchanges.size(); ++i) {
            got << RecipeExchangeName(plan, i);
            const Exchange &x = plan.exchanges.at(i);
            // The target's type must equal the frame's first two digits.
            QCOMPARE(x.target.type, EngineRig::typeAndBody(x.request).left(2).toInt());
            if (x.target.kind != RequestTarget::Kind::RecipeTray)
                continue;
            // Targets count trays from 1 and frames count them from 0. Version-1 targets have a
            // negative block and carry only the tray digit. For example, tray 2, block 3 must
            // start its body, after type and direction, with "13".
            QByteArray place = QByteArray::number(x.target.tray - 1);
            if (x.target.block >= 0)
                place += QByteArray::number(x.target.block);
            QVERIFY2(EngineRig::typeAndBody(x.request).mid(3).startsWith(place),
                     x.request.constData());
        }
        QCOMPARE(got, names);
        // An index past the last exchange names nothing.
        QCOMPARE(RecipeExchangeName(plan, int(plan.exchanges.size())), QString());
    }

    // Version 1: the settings and one 26-character segment body per tray, ending in
    // "00001"; version 2 sends the mode and ramp type first and four blocks per tray.
    void version1And2SendBodies() {
        Rig rig;
        rig.answer = [](const QByteArray &, int) { return QByteArray("14"); };
        Recipe recipe;
        // Tray index 1, segments 0 and 1. The v1 body carries neither the ramps nor the second
        // segment's time.
        recipe.Trays[1][0] = {-40, 9, 125, 80};
        recipe.Trays[1][1] = {10, 9, 77, 20};
        QVERIFY(rig.run(RecipeSendPlan(7, 1, 2, recipe, rig.timings)).ok);
        // "1700001+000" is flag 0, hours 001 and defrost +000. Each tray body is setpoint, power
        // and time of the first segment, then setpoint and power of the second and a fixed 00001:
        // -040 080 00125 +010 020 00001.
        QCOMPARE(rig.frames, (QList<QByteArray>{"1700001+000", "1600+00000000000+00000000001",
                                                "1601-04008000125+01002000001", "180"}));
        QCOMPARE(rig.frames[1].size() - 2, 26); // direction, tray digit and 24 characters

        Rig rig2;
        rig2.answer = rig.answer;
        recipe.ControlMode = ControlPower;
        recipe.RampType = RampTime;
        QVERIFY(rig2.run(RecipeSendPlan(7, 2, 1, recipe, rig2.timings)).ok);
        // In v2 the settings start with mode 1 and ramp type 1, before flag, hours and defrost.
        QCOMPARE(rig2.frames.first(), QByteArray("170110001+000"));
        QCOMPARE(rig2.frames.size(), 1 + 4 + 1);
        // Frame 2 is block 1 of tray 0, because version 2 sends the ramps.
        QCOMPARE(rig2.frames[2].left(5), QByteArray("16001"));
    }

    // A refusal part-way stops the send there: three sends of that frame, no closing
    // command, the refusal's code in the result and in the journal.
    void refusalMidwayAndClosingUnacknowledged_data() {
        QTest::addColumn<QByteArray>("refused");
        QTest::addColumn<int>("failedExchange");
        QTest::addColumn<int>("code");
        // Exchange 5 of a two-tray v3 send is tray index 1, block 2. Before it come the settings,
        // three blocks of tray 0 and block 0 of tray 1.
        QTest::newRow("tray 2 block 2 refused") << QByteArray("16012") << 5 << 7;
        QTest::newRow("closing command never acknowledged") << QByteArray("180") << 7 << 3;
    }
    void refusalMidwayAndClosingUnacknowledged() {
        QFETCH(QByteArray, refused);
        QFETCH(int, failedExchange);
        QFETCH(int, code);
        Rig rig;
        rig.answer = [refused, code](const QByteArray &tb, int) -> QByteArray {
            if (tb.startsWith(refused))
                return "15000000" + QByteArray::number(code).rightJustified(4, '0');
            return "14";
        };
        const TransferPlan plan = RecipeSendPlan(7, 3, 2, Recipe{}, rig.timings);
        const TransferResult r = rig.run(plan);
        QVERIFY(!r.ok);
        QCOMPARE(r.failedExchange, failedExchange);
        QCOMPARE(r.lastErrorCode, code);
        QCOMPARE(rig.frames.count(rig.frames.last()), 3);
        // Each frame before the failed exchange went out once, and the failed one three times.
        QCOMPARE(rig.frames.size(), failedExchange + 3);
        QCOMPARE(rig.journal.last().outcome, WriteRecord::Outcome::Refused);
        QCOMPARE(rig.journal.last().errorCode, code);
        // The failed exchange's name ends with the refused frame's type in brackets.
        QVERIFY(RecipeExchangeName(plan, failedExchange)
                    .endsWith(QStringLiteral("(%1)").arg(QString::fromLatin1(refused.left(2)))));
    }

    void compactTransfers() {
        Rig rig;
        rig.answer = [](const QByteArray &tb, int) -> QByteArray {
            // The compact answer is "16" followed by -040, +025 and 080 in fields of 4, 4 and 3
            // characters.
            if (tb == "161")
                return "16-040+025080";
            return "14";
        };
        CompactRecipe rx;
        const TransferPlan receive = CompactRecipeReceivePlan(7, rig.timings, &rx);
        QCOMPARE(receive.progressMaximum, 7);
        QVERIFY(rig.run(receive).ok);
        QCOMPARE(rx, (CompactRecipe{-40, 25, 80}));
        // Cleared so the send's frames and bar positions are checked on their own.
        rig.frames.clear();
        rig.positions.clear();
        QVERIFY(rig.run(CompactRecipeSendPlan(7, rx, rig.timings)).ok);
        // The send writes the received values back with direction 0, then the closing "180".
        QCOMPARE(rig.frames, (QList<QByteArray>{"160-040+025080", "180"}));
        QCOMPARE(rig.positions, (QList<int>{0, 1, 13, 13}));
        QCOMPARE(rig.journal.first().action, QStringLiteral("external menu"));
    }

    void compactAnswerSkipsBadFieldsByWidth() {
        CompactRecipe rx{1, 2, 3};
        // Fields are cut by width 4, 4, 3. "+0x5" fails, so the second value keeps its 2 while -40
        // and 80 are taken.
        QVERIFY(OnCompactExternalAnswer("-040+0x5080", &rx));
        QCOMPARE(rx, (CompactRecipe{-40, 2, 80}));
    }

    void settingsAnswers_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QList<int>>("modeRampFlagHoursDefrost");
        // Version 1 settings are flag, hours and defrost. Mode and ramp are set to 0.
        QTest::newRow("v1") << 1 << QByteArray("1024-030") << true << QList<int>{0, 0, 1, 24, -30};
        QTest::newRow("hours 0 raised to 1")
            << 1 << QByteArray("0000+010") << true << QList<int>{0, 0, 0, 1, 10};
        // A sign where the flag would be means a defrost value alone. The flag becomes 0 and the
        // hours 1, while mode and ramp are kept.
        QTest::newRow("defrost alone (sign at the flag)")
            << 1 << QByteArray("-030") << true << QList<int>{9, 9, 0, 1, -30};
        QTest::newRow("v2 power, time ramp")
            << 2 << QByteArray("111024-030") << true << QList<int>{1, 1, 1, 24, -30};
        // A refused answer changes none of the fields.
        QTest::newRow("v2 mode 2 refused")
            << 2 << QByteArray("201024-030") << false << QList<int>{9, 9, 9, 9, 9};
        QTest::newRow("v2 defrost alone keeps mode")
            << 2 << QByteArray("10+005") << true << QList<int>{9, 9, 0, 1, 5};
        QTest::newRow("hours not a number")
            << 1 << QByteArray("10x4-030") << false << QList<int>{9, 9, 9, 9, 9};
    }
    void settingsAnswers() {
        QFETCH(int, version);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        QFETCH(QList<int>, modeRampFlagHoursDefrost);
        Recipe rx;
        // All five fields start at 9, so each row shows which ones the answer changed.
        rx.ControlMode = rx.RampType = rx.FreezeEnabled = rx.FreezeHours = rx.DefrostTemp = 9;
        QCOMPARE(OnRecipeSettingsAnswer(body, version, &rx), accepted);
        QCOMPARE((QList<int>{rx.ControlMode, rx.RampType, rx.FreezeEnabled, rx.FreezeHours,
                             rx.DefrostTemp}),
                 modeRampFlagHoursDefrost);
    }

    void blockAnswers_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QList<int>>("tray3Setpoints");
        // Body: tray digit 2, block digit 0, then ten setpoints.
        QTest::newRow("v2 setpoints")
            << 2 << QByteArray("20+001+002+003+004+005+006+007+008+009+010") << true
            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // From the bad field on, every setpoint of the block becomes 0, yet the answer counts as
        // accepted.
        QTest::newRow("v2: zeros from a bad field on")
            << 2 << QByteArray("20+001+002+0x3+004+005+006+007+008+009+010") << true
            << QList<int>{1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("block digit 4 ignored")
            << 2 << QByteArray("24+001+002+003+004+005+006+007+008+009+010") << false
            << QList<int>{5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
        // A v1 body holds only the first two segments, and the others are cleared.
        QTest::newRow("v1 segments 1 and 2, the rest zero")
            << 1 << QByteArray("2+01105000090-02204000001") << true
            << QList<int>{11, -22, 0, 0, 0, 0, 0, 0, 0, 0};
        // In version 1, one bad field refuses the whole answer, and the tray keeps its 5s.
        QTest::newRow("v1 one bad field ignores the answer")
            << 1 << QByteArray("2+011050000x0-02204000001") << false
            << QList<int>{5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    }
    void blockAnswers() {
        QFETCH(int, version);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        QFETCH(QList<int>, tray3Setpoints);
        Recipe rx;
        for (RecipeSegment &s : rx.Trays[2])
            s.Setpoint = 5;
        QCOMPARE(OnRecipeBlockAnswer(body, version, &rx), accepted);
        QList<int> setpoints;
        for (const RecipeSegment &s : rx.Trays[2])
            setpoints << s.Setpoint;
        QCOMPARE(setpoints, tray3Setpoints);
    }

    void operatorNameField() {
        // Padded with spaces to 20 characters and cut at 20; a newline becomes a space.
        QCOMPARE(OperatorNameField(QStringLiteral("Rui")), QByteArray("Rui") + QByteArray(17, ' '));
        QCOMPARE(OperatorNameField(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY")),
                 QByteArray("ABCDEFGHIJKLMNOPQRST"));
        QCOMPARE(OperatorNameField(QStringLiteral("a\nb")), QByteArray("a b").leftJustified(20));
    }

    void limitsComeFromTheLayouts() {
        // The limits are looked up by field name in the layouts.
        QCOMPARE(wire::limitsOf(Recipe::segmentLayout(), "Time").max, 5999);
        QCOMPARE(wire::limitsOf(Recipe::settingsLayout(), "FreezeHours").min, 1);
        Recipe r;
        r.Trays[1][4].Time = 6000;
        r.Trays[3][4].Time = 6000; // beyond the trays sent
        // Only the two trays sent are checked. The message numbers trays and segments from 1.
        QCOMPARE(CheckRecipe(r, 3, 2),
                 QStringList{"tray 2 segment 5 Time: 6000 is outside 0..5999"});
        r.Trays[1][4].Time = 0;
        r.Trays[0][1].Time = 99999; // version 1 keeps no time for segment 2
        QVERIFY(CheckRecipe(r, 1, 2).isEmpty());
        // A third compact value above 100 gives one problem.
        QCOMPARE(CheckCompactRecipe({0, 0, 101}).size(), 1);
    }
};

// GUI-less main, since no widgets are built here.
QTEST_GUILESS_MAIN(TestRecipePlans)
#include "tst_recipeplans.moc"
