/*
 * Tests the wire bodies of the factory, compact factory and technical menus, and the transfer
 * plans that carry them. The encoders and decoders (FactoryBody, FactoryAlarmBody, OnFactoryAnswer
 * and their compact and technical counterparts) are checked against fixed bodies. These checks
 * cover how a bad or short field leaves a value untouched. Plans run through Rig, an EngineRig
 * whose line hook records each written frame and replies through an optional answer function. This
 * lets the tests assert the sequence of requests, the retries and the journal entries. In a
 * receive, "48" must come before "49" because the tray count read from "48" decides how many tray
 * fields of "49" are read.
 */
#include "../link/enginerig.h"
#include "programming/factorymenu.h"
#include "programming/technicalmenu.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {
// A controller at address 7 answering each request through a function of its type and body
// (after the address); an empty answer keeps it silent. Every write is recorded as the
// journal would get it.
struct Rig : EngineRig {
    // When unset, or when it returns an empty array, nothing answers; the plans below then send a
    // request three times and fail.
    std::function<QByteArray(const QByteArray &typeAndBody)> answer;
    QList<QByteArray> requests; // type and body of every frame written

    // keepJournal makes each write recorded in rig.journal, which the send tests inspect.
    Rig() {
        keepJournal();
        // Every frame written is recorded before any answer, so requests also holds the retries
        // that went unanswered.
        line.onWrite = [this](const QByteArray &frame) {
            requests << typeAndBody(frame);
            if (answer)
                answerLater(7, answer(requests.last()));
        };
    }
};

// Values whose encoding is the sample bodies below. For example, model 6, 4 trays and 3 products
// give "060403", and freezing plus door closing give the option characters "09".
TFactoryValues sample() {
    TFactoryValues v;
    v.ModelIndex = 6;
    v.NumTrays = 4;
    v.NumProducts = 3;
    v.FreezingEnabled = true;
    v.DoorClosing = true;
    v.SecondPumpTime = 120;
    v.VacuumStartTemp = -40;
    v.RampStartVacuum = 1500;
    v.VacuumHysteresis = 25;
    v.MaxVacuum = 800;
    v.CondenserDelay = 5;
    v.AlarmMinVacuum = 500;
    v.AlarmCondenserTemp = -45;
    for (int i = 0; i < FactoryTrays; ++i)
        v.TrayMaxTemp[size_t(i)] = i % 2 ? 5 * i : -5 * i;
    return v;
}

const QByteArray sampleTrays = "+000+005-010+015-020+025-030+035-040+045";
// Model, trays, products and options; pump time and start temperature; ramp vacuum 1500,
// hysteresis 0025 and max vacuum 800; condenser delay. That is 8 + 8 + 11 + 3 = 30 characters.
const QByteArray sample48below3 = "06040309"
                                  "0120-040"
                                  "15000025800"
                                  "005";
// The same body without the three vacuum fields: 8 + 8 + 3 = 19 characters.
const QByteArray sample48v3 = "06040309"
                              "0120-040"
                              "005";
// Alarm minimum vacuum 0500 and condenser alarm -045, followed by all ten tray fields.
const QByteArray sample49 = "0500-045" + sampleTrays;
} // namespace

Q_DECLARE_METATYPE(TFactoryValues)
Q_DECLARE_METATYPE(CompactFactoryValues)

class TestFactoryMenus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Below version 3 body "48" carries the three vacuum fields (30 characters), from 3 on
    // it does not (19); "49" always carries ten trays on a write.
    void factoryBodies_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("body48");
        QTest::newRow("v1") << 1 << sample48below3;
        QTest::newRow("v2") << 2 << sample48below3;
        QTest::newRow("v3") << 3 << sample48v3;
        // Version 0 is encoded with the layout used below version 3.
        QTest::newRow("unknown version counts as below 3") << 0 << sample48below3;
    }
    void factoryBodies() {
        QFETCH(int, version);
        QFETCH(QByteArray, body48);
        const TFactoryValues v = sample();
        QCOMPARE(FactoryBody(v, version), body48);
        QCOMPARE(FactoryBody(v, version).size(), version < 3 ? 30 : 19);
        QCOMPARE(FactoryAlarmBody(v), sample49);

        // and back: an answer of the same body gives the same values
        TFactoryValues rx;
        QVERIFY(OnFactoryAnswer(body48, version, &rx));
        // OnFactoryAlarmAnswer reads as many tray fields as NumTrays says, so it is set to ten
        // here for all of sample49 to be read.
        rx.NumTrays = FactoryTrays;
        QVERIFY(OnFactoryAlarmAnswer(sample49, &rx));
        TFactoryValues expected = v;
        expected.NumTrays = FactoryTrays;
        // The raw Options byte comes from the option characters "09" in the answer, while sample()
        // set only the flags.
        expected.Options = 0x09;
        if (version >= 3)
            expected.RampStartVacuum = expected.VacuumHysteresis = expected.MaxVacuum = 0;
        QCOMPARE(rx, expected);
    }

    // The option characters: "0" plus a nibble, ":" to "?" above nine.
    void optionCharacters_data() {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QByteArray>("chars");
        // Each option character is '0' plus a nibble: freezing with door closing is 9, giving
        // "09"; 15 gives "0?"; two pumps alone is bit 4, giving "10".
        QTest::newRow("none") << 0 << QByteArray("00");
        QTest::newRow("freezing and door")
            << (OptionFreezing | OptionDoorClosing) << QByteArray("09");
        QTest::newRow("four low ones") << 15 << QByteArray("0?");
        QTest::newRow("two pumps only") << int(OptionTwoVacuumPumps) << QByteArray("10");
        QTest::newRow("valve and vials")
            << (OptionIsolationValve | OptionVialClosing) << QByteArray("06");
        QTest::newRow("all five") << 31 << QByteArray("1?");
    }
    void optionCharacters() {
        QFETCH(int, bits);
        QFETCH(QByteArray, chars);
        TFactoryValues v;
        v.setOptionBits(bits);
        QCOMPARE(v.optionBits(), bits);
        // At version 3 the option characters sit at offsets 6 and 7 of the body, after the
        // two-digit model, tray and product fields.
        QCOMPARE(FactoryBody(v, 3).mid(6, 2), chars);
        TFactoryValues rx;
        OnFactoryAnswer(FactoryBody(v, 3), 3, &rx);
        QCOMPARE(rx.optionBits(), bits);
        // Options keeps the first character's value in the high nibble, for example "1?" gives 1
        // << 4 | 15 = 31.
        QCOMPARE(int(rx.Options), (chars.at(0) - '0') << 4 | (chars.at(1) - '0'));
    }

    // A field that is not a number keeps its value and the next is read at its own place;
    // the answer still counts.
    void factoryAnswerBadFields_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<TFactoryValues>("expected");
        TFactoryValues before = sample();
        before.Options = 0x09;
        // "02x20109" gives model 02; "x2" is not a number, so the tray count stays 4; then
        // products 01 and options 09 are read.
        TFactoryValues badTrays = before;
        badTrays.ModelIndex = 2;
        badTrays.NumProducts = 1;
        QTest::newRow("tray count not a number") << 3
                                                 << QByteArray("02x20109"
                                                               "0120-040"
                                                               "005")
                                                 << badTrays;
        TFactoryValues badOption = before;
        badOption.ModelIndex = 1;
        badOption.Options = 0x0F; // the second character was read, the first kept
        // The flags follow the value read, 15, because the high nibble kept the 0 of 0x09.
        badOption.setOptionBits(15);
        QTest::newRow("option character that is no option") << 3
                                                            << QByteArray("010403!?"
                                                                          "0120-040"
                                                                          "005")
                                                            << badOption;
        // "15000030+8x" gives ramp 1500 and hysteresis 0030; "+8x" fails, so max vacuum keeps 800;
        // the condenser delay "007" is still read at its own place.
        TFactoryValues badVacuum = before;
        badVacuum.MaxVacuum = 800;
        badVacuum.CondenserDelay = 7;
        badVacuum.VacuumHysteresis = 30;
        QTest::newRow("v1 hysteresis, then the rest at their places") << 1
                                                                      << QByteArray("06040309"
                                                                                    "0120-040"
                                                                                    "15000030+8x"
                                                                                    "007")
                                                                      << badVacuum;
        TFactoryValues shortBody = before;
        shortBody.ModelIndex = 11;
        // "11" sets only the model to 11; every later field keeps its value and the answer is
        // still accepted.
        QTest::newRow("body that stops early") << 1 << QByteArray("11") << shortBody;
        TFactoryValues firstPumpBit = before;
        firstPumpBit.Options = 0x39;
        firstPumpBit.TwoVacuumPumps = true; // only bit 0 of the first character has a box
        // '3' puts 3 in the high nibble of Options, giving 0x39.
        QTest::newRow("first character 3") << 3
                                           << QByteArray("06040339"
                                                         "0120-040"
                                                         "005")
                                           << firstPumpBit;
    }
    void factoryAnswerBadFields() {
        QFETCH(int, version);
        QFETCH(QByteArray, body);
        QFETCH(TFactoryValues, expected);
        TFactoryValues rx = sample();
        rx.Options = 0x09;
        // Every row is accepted; bad or missing fields only leave values unchanged.
        QVERIFY(OnFactoryAnswer(body, version, &rx));
        QCOMPARE(rx, expected);
    }

    // "49" carries NumTrays tray fields in an answer; the trays beyond keep their values.
    void alarmAnswerFollowsTrayCount_data() {
        QTest::addColumn<int>("numTrays");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("traysRead");
        // Each row starts with alarm vacuum 0700 and condenser alarm +010, then tray fields -001,
        // -002 and so on.
        QTest::newRow("4 trays") << 4 << QByteArray("0700+010-001-002-003-004") << 4;
        QTest::newRow("no trays: no tray field") << 0 << QByteArray("0700+010") << 0;
        // With no trays, characters after the two alarm fields are ignored.
        QTest::newRow("no trays, junk after the alarms") << 0 << QByteArray("0700+010-001") << 0;
        QTest::newRow("a count above ten reads ten")
            << 12 << "0700+010" + QByteArray("-001-002-003-004-005-006-007-008-009-010-011") << 10;
    }
    void alarmAnswerFollowsTrayCount() {
        QFETCH(int, numTrays);
        QFETCH(QByteArray, body);
        QFETCH(int, traysRead);
        TFactoryValues rx = sample();
        rx.NumTrays = numTrays;
        const TFactoryValues before = rx;
        QVERIFY(OnFactoryAlarmAnswer(body, &rx));
        QCOMPARE(rx.AlarmMinVacuum, 700);
        QCOMPARE(rx.AlarmCondenserTemp, 10);
        for (int i = 0; i < FactoryTrays; ++i)
            QCOMPARE(rx.TrayMaxTemp[size_t(i)],
                     i < traysRead ? -(i + 1) : before.TrayMaxTemp[size_t(i)]);
        // Reading "49" never changes the fields that belong to "48".
        QCOMPARE(rx.NumTrays, numTrays);
        QCOMPARE(rx.ModelIndex, before.ModelIndex);
        QCOMPARE(rx.Options, before.Options);
    }

    void alarmAnswerBadTray() {
        TFactoryValues rx = sample();
        rx.NumTrays = 3;
        // "07x0" fails, so the vacuum alarm keeps its value; "+010" is read; tray 1 is -001; tray
        // 2 "+0a2" fails and is kept; tray 3 is -003.
        QVERIFY(OnFactoryAlarmAnswer("07x0+010-001+0a2-003", &rx));
        QCOMPARE(rx.AlarmMinVacuum, sample().AlarmMinVacuum);
        QCOMPARE(rx.AlarmCondenserTemp, 10);
        QCOMPARE(rx.TrayMaxTemp[0], -1);
        QCOMPARE(rx.TrayMaxTemp[1], sample().TrayMaxTemp[1]);
        QCOMPARE(rx.TrayMaxTemp[2], -3);
    }

    // The editors take what the wire fields hold (D6), from the layouts.
    void editorLimits_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::newRow("model") << "ModelIndex" << 0 << 11;
        QTest::newRow("trays") << "NumTrays" << 0 << 10;
        QTest::newRow("products") << "NumProducts" << 0 << 10;
        QTest::newRow("pump time") << "SecondPumpTime" << 0 << 9999;
        QTest::newRow("start temp") << "VacuumStartTemp" << -999 << 999;
        QTest::newRow("max vacuum") << "MaxVacuum" << 0 << 999;
        QTest::newRow("condenser delay") << "CondenserDelay" << 0 << 999;
        QTest::newRow("alarm vacuum") << "AlarmMinVacuum" << 0 << 9999;
        QTest::newRow("tray max") << "TrayMaxTemp" << -999 << 999;
        QTest::newRow("compact tray alarm") << "TrayAlarm" << -100 << 100;
        QTest::newRow("compact offset") << "CondenserOffset" << -20 << 20;
        QTest::newRow("compact vacuum alarm") << "VacuumAlarm" << 0 << 9999;
        // Power is bounded by its three wire digits, so 999 and not a larger value.
        QTest::newRow("power: three digits, not 2000") << "Power" << 0 << 999;
    }
    void editorLimits() {
        QFETCH(QString, name);
        QFETCH(int, min);
        QFETCH(int, max);
        // The compact names are looked up in the compact layout alone; the technical layout is
        // appended for Power.
        wire::Layout all = TFactoryValues::layout() + TFactoryValues::alarmLayout();
        if (name == "VacuumAlarm" || name == "TrayAlarm" || name == "CondenserOffset")
            all = CompactFactoryValues::layout();
        all += TechnicalMenu::layout();
        const wire::Limits l = wire::limitsOf(all, name);
        QCOMPARE(l.min, min);
        QCOMPARE(l.max, max);
    }

    void compactBodies_data() {
        QTest::addColumn<CompactFactoryValues>("values");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("PN6100 /C is 18")
            << CompactFactoryValues{4 * 4 + 2, 150, -35, 5} << QByteArray("180150-035+005");
        QTest::newRow("zeros") << CompactFactoryValues{} << QByteArray("000000+000+000");
        // The highest index, 31, is the last of the 32 model and type combinations that modelLists
        // counts.
        QTest::newRow("limits") << CompactFactoryValues{31, 9999, 100, -20}
                                << QByteArray("319999+100-020");
    }
    void compactBodies() {
        QFETCH(CompactFactoryValues, values);
        QFETCH(QByteArray, body);
        QCOMPARE(CompactFactoryBody(values), body);
        // rx starts with values other than those expected, so every field must be overwritten by
        // the answer.
        CompactFactoryValues rx{1, 2, 3, 4};
        QVERIFY(OnCompactFactoryAnswer(body, &rx));
        QCOMPARE(rx, values);
    }

    void compactAnswerBadFields_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<CompactFactoryValues>("expected");
        QTest::newRow("model not a number")
            << QByteArray("1x0150-035+005") << CompactFactoryValues{9, 150, -35, 5};
        QTest::newRow("vacuum alarm not a number")
            << QByteArray("13O150-035+005") << CompactFactoryValues{13, 8, -35, 5};
        // "130150" reads model 13 and vacuum 0150; the two signed fields are missing and keep 7
        // and 6.
        QTest::newRow("short") << QByteArray("130150") << CompactFactoryValues{13, 150, 7, 6};
    }
    void compactAnswerBadFields() {
        QFETCH(QByteArray, body);
        QFETCH(CompactFactoryValues, expected);
        CompactFactoryValues rx{9, 8, 7, 6};
        QVERIFY(OnCompactFactoryAnswer(body, &rx));
        QCOMPARE(rx, expected);
    }

    void modelLists() {
        QCOMPARE(FactoryModelNames().size(), 12);
        QCOMPARE(FactoryModelNames().at(6), QStringLiteral("KV2101"));
        // Twelve entries, of which the last is empty.
        QVERIFY(FactoryModelNames().last().isEmpty());
        // A compact model index divided by CompactTypeCount gives the position of the model name.
        QCOMPARE(CompactModelNames().at(13 / CompactTypeCount), QStringLiteral("PM5200"));
        QCOMPARE(CompactModelNames().size() * CompactTypeNames().size(), 32);
    }

    // Receive: "48" then "49", the tray fields of "49" counted by the "48" just received.
    void factoryReceive() {
        Rig rig;
        // A request is the type followed by '1' for a read and '0' for a write.
        rig.answer = [](const QByteArray &request) -> QByteArray {
            if (request == "481")
                return "48" + QByteArray("000200000000+010") + "020"; // v3, 2 trays
            if (request == "491")
                return "49" + QByteArray("0300-030+040+041");
            return {};
        };
        TFactoryValues rx = sample();
        const TransferResult r = rig.run(FactoryReceivePlan(7, 3, rig.timings, &rx));
        QVERIFY(r.ok);
        QCOMPARE(rig.requests, (QList<QByteArray>{"481", "491"}));
        QCOMPARE(rx.NumTrays, 2);
        QCOMPARE(rx.CondenserDelay, 20);
        QCOMPARE(rx.AlarmCondenserTemp, -30);
        QCOMPARE(rx.TrayMaxTemp[0], 40);
        QCOMPARE(rx.TrayMaxTemp[1], 41);
        // The third tray is not read because "48" set NumTrays to 2.
        QCOMPARE(rx.TrayMaxTemp[2], sample().TrayMaxTemp[2]);
        // Reads are not journalled.
        QVERIFY(rig.journal.isEmpty());
    }

    // A receive that fails at "48" does not ask for "49"; a send that fails at "48" does
    // not send "49".
    void failureAt48StopsThere() {
        Rig rig;
        TFactoryValues rx;
        // With no answer function set, "481" goes out three times, then the plan fails at exchange
        // 0.
        TransferResult r = rig.run(FactoryReceivePlan(7, 1, rig.timings, &rx));
        QVERIFY(!r.ok);
        QCOMPARE(r.failedExchange, 0);
        QCOMPARE(rig.requests, (QList<QByteArray>(3, "481")));

        rig.requests.clear();
        rig.answer = [](const QByteArray &request) -> QByteArray {
            // Every write of "48" gets this answer, which makes the plan fail with lastErrorCode
            // 12.
            return request.startsWith("48") ? QByteArray("150000000012") : QByteArray();
        };
        r = rig.run(FactorySendPlan(7, 1, sample()));
        QVERIFY(!r.ok);
        QCOMPARE(r.lastErrorCode, 12);
        // Only "48" writes appear, so "49" was never sent.
        QVERIFY(std::all_of(rig.requests.begin(), rig.requests.end(),
                            [](const QByteArray &q) { return q.startsWith("480"); }));
        // The refused write is journalled once, as Refused.
        QCOMPARE(rig.journal.size(), 1);
        QCOMPARE(rig.journal.first().outcome, WriteRecord::Outcome::Refused);
    }

    // Send: "48" then "49" with ten trays, each journalled with the factory mode.
    void factorySend_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("body48");
        QTest::newRow("v2") << 2 << sample48below3;
        QTest::newRow("v3") << 3 << sample48v3;
    }
    void factorySend() {
        QFETCH(int, version);
        QFETCH(QByteArray, body48);
        Rig rig;
        // "14" acknowledges every write.
        rig.answer = [](const QByteArray &) { return QByteArray("14"); };
        const TransferPlan plan = FactorySendPlan(7, version, sample());
        QCOMPARE(plan.progressMaximum, 13);
        QVERIFY(rig.run(plan).ok);
        // Each write is the type, the '0' that marks a write, then the body.
        QCOMPARE(rig.requests, (QList<QByteArray>{"480" + body48, "490" + sample49}));
        QCOMPARE(rig.journal.size(), 2);
        for (const WriteRecord &w : rig.journal) {
            QVERIFY2(w.action.contains("factory mode"), qPrintable(w.action));
            QCOMPARE(w.outcome, WriteRecord::Outcome::Acknowledged);
        }
        // The journalled body keeps the leading '0'.
        QCOMPARE(rig.journal.at(1).body, "0" + sample49);
    }

    void compactPlans() {
        Rig rig;
        rig.answer = [](const QByteArray &request) -> QByteArray {
            // The receive answers body "130150-035+005", and the send gets an acknowledgement.
            return request == "481" ? QByteArray("48130150-035+005") : QByteArray("14");
        };
        CompactFactoryValues rx;
        QVERIFY(rig.run(CompactFactoryReceivePlan(7, rig.timings, &rx)).ok);
        QCOMPARE(rx, (CompactFactoryValues{13, 150, -35, 5}));
        QVERIFY(rig.run(CompactFactorySendPlan(7, {18, 9999, 100, -20})).ok);
        QCOMPARE(rig.requests.last(), QByteArray("480"
                                                 "189999+100-020"));
        // Only the send is journalled, not the receive.
        QCOMPARE(rig.journal.size(), 1);
        QVERIFY(rig.journal.first().action.contains("factory mode"));
    }

    // An answer frame shorter than 18 characters does not count; the request goes again.
    void shortAnswerIsRetried() {
        Rig rig;
        int sends = 0;
        rig.answer = [&sends](const QByteArray &) -> QByteArray {
            // The first two answers are too short and are sent again; the third is full.
            return ++sends < 3 ? QByteArray("4811") : QByteArray("48130150-035+005");
        };
        CompactFactoryValues rx;
        QVERIFY(rig.run(CompactFactoryReceivePlan(7, rig.timings, &rx)).ok);
        QCOMPARE(sends, 3);
        QCOMPARE(rx.ModelIndex, 13);
    }

    void relayMask() {
        TechnicalMenu m;
        m.setRelay(1, true);
        m.setRelay(10, true);
        m.setRelay(11, true); // no such relay
        // Relay 0 is also out of range and is ignored.
        m.setRelay(0, true);
        // Relay n sets bit n - 1: relay 1 is 0x0001 and relay 10 is 0x0200.
        QCOMPARE(m.RelayMask, quint16(0x0201));
        QVERIFY(m.relay(10) && !m.relay(2));
        m.setRelay(10, false);
        QCOMPARE(m.RelayMask, quint16(0x0001));
    }

    void technicalBodies_data() {
        QTest::addColumn<int>("relays"); // mask
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("trays");
        QTest::addColumn<QByteArray>("body"); // empty: refused
        QTest::newRow("relays 1 and 10, v3, no trays") << 0x0201 << 3 << 0 << QByteArray("0201");
        QTest::newRow("all ten relays") << 0x03FF << 3 << 0 << QByteArray("03??");
        // From version 3, each tray adds a three-digit power: 4 trays give "100200300400" after
        // the mask.
        QTest::newRow("v3, 4 trays: 4 powers") << 0 << 3 << 4 << QByteArray("0000100200300400");
        QTest::newRow("v3, 12 trays: 10 powers")
            << 0 << 3 << 12 << QByteArray("0000100200300400999000000000000000");
        // Below version 3 only the mask is sent, whatever the tray count.
        QTest::newRow("v2: no powers") << 0x0001 << 2 << 4 << QByteArray("0001");
    }
    void technicalBodies() {
        QFETCH(int, relays);
        QFETCH(int, version);
        QFETCH(int, trays);
        QFETCH(QByteArray, body);
        TechnicalMenu m;
        m.RelayMask = quint16(relays);
        m.Power = {100, 200, 300, 400, 999};
        QCOMPARE(TechnicalBody(m, 'F', version, trays).value_or("refused"), body);
    }

    // A power that does not fit its three digits is refused, unless its tray has no field.
    void powerThatDoesNotFitIsRefused() {
        TechnicalMenu m;
        m.Power[3] = 1000;
        // The 1000 of tray 4 needs four digits, so both the body and the plan come back empty.
        QVERIFY(!TechnicalBody(m, 'F', 3, 4));
        QVERIFY(!TechnicalSendPlan(7, 'F', 3, 4, m));
        // With three trays, tray 4 has no field, so the body is built.
        QCOMPARE(TechnicalBody(m, 'F', 3, 3).value_or("refused"), QByteArray("0000000000000"));
        QCOMPARE(TechnicalBody(m, 'X', 2, 4).value_or("refused"), QByteArray("0000"));
    }

    void technicalSendAndLeave() {
        Rig rig;
        rig.answer = [](const QByteArray &) { return QByteArray("14"); };
        TechnicalMenu m;
        m.setRelay(3, true);
        m.Power[0] = 250;
        const auto plan = TechnicalSendPlan(7, 'X', 3, 2, m);
        QVERIFY(plan);
        QVERIFY(rig.run(*plan).ok);
        QVERIFY(rig.run(TechnicalLeavePlan(7)).ok);
        // Write of type 06: relay 3 gives mask "0004", then powers 250 and 000 for two trays.
        // Leaving is a write of type 07 with no body.
        QCOMPARE(rig.requests, (QList<QByteArray>{"060"
                                                  "0004"
                                                  "250000",
                                                  "070"}));
        QCOMPARE(rig.journal.size(), 2);
        for (const WriteRecord &w : rig.journal)
            QVERIFY2(w.action.contains("technician mode"), qPrintable(w.action));
    }

    // Leaving gives up after three sends, so a silent controller cannot hold the window
    // (or the console's exit) for ever.
    void leaveGivesUpAfterThreeSends() {
        Rig rig;
        const TransferResult r = rig.run(TechnicalLeavePlan(7));
        QVERIFY(!r.ok);
        QCOMPARE(rig.requests, (QList<QByteArray>(3, "070")));
        QCOMPARE(rig.journal.size(), 1);
        // The leave that nobody answered is still journalled, as NoAnswer.
        QCOMPARE(rig.journal.first().outcome, WriteRecord::Outcome::NoAnswer);
    }
};

// No widgets are made, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestFactoryMenus)
#include "tst_factorymenus.moc"
