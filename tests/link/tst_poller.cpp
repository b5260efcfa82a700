#include "fakeline.h"
#include "link/linkport.h"
#include "link/poller.h"

#include <QSignalSpy>
#include <QTest>

namespace {
QByteArray identAnswer(int address, const QByteArray &model, int trays, int products) {
    return answerFrame(address, "01" + model.leftJustified(20, ' ') +
                                    QByteArray("Vers. 1.00").leftJustified(16, ' ') +
                                    QByteArray::number(trays).rightJustified(2, '0') +
                                    QByteArray::number(products).rightJustified(2, '0'));
}

const QByteArray Page1 = "02103000000002200750-0400100100";
const QByteArray Page0 = "0201+0100+0100000+00501-0200-0200000+0050";

// A small line driven by hand: each tick sends one request, and the answers of the
// controllers reach the poll parser after it, in order, as they would from the line. No
// timer and no wall clock decide what happens.
struct Rig {
    LinkTimings timings = fastTimings();
    Equipments table;
    FakeLine line;
    LinkPort port{timings};
    Poller poller{table, port, timings};
    QSet<int> silent;
    QList<QByteArray> answers;

    explicit Rig(int count) {
        port.attach(&line);
        poller.setEquipmentCount(count);
        poller.ResumePolling();
        poller.PollTimer().stop();
        line.onWrite = [this](const QByteArray &f) {
            const int address = f.mid(1, 2).toInt();
            if (silent.contains(address))
                return;
            if (f.mid(3, 2) == "01")
                answers << identAnswer(address, "KV2100 TEST", 2, 1);
            else if (f.mid(3, 3) == "021")
                answers << answerFrame(address, Page1);
            else if (f.mid(3, 3) == "020")
                answers << answerFrame(address, Page0);
        };
    }
    void tick() {
        poller.Execute();
        for (const QByteArray &a : std::exchange(answers, {}))
            poller.OnPollAnswer(a);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            tick();
    }
    QList<QByteArray> requestsOf(int address) const {
        QList<QByteArray> out;
        for (const QByteArray &f : line.written)
            if (f.mid(1, 2).toInt() == address)
                out << f.mid(3, f.size() - 3 - TrailerLength);
        return out;
    }
};
} // namespace

class TestPoller : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneEquipmentIdentifiesThenAlternatesPages() {
        Rig rig(1);
        rig.ticks(6);
        QCOMPARE(rig.requestsOf(1), (QList<QByteArray>{"01", "021", "020", "021", "020", "021"}));
        const aparelho &e = rig.table[1];
        QVERIFY(e.Online);
        QCOMPARE(e.Family, 'X');
        QCOMPARE(e.ProcessState, 3);
        QCOMPARE(e.Trays[1].Temperature, -20.0);
        QCOMPARE(e.Vacuum, 750.0);
    }

    // The timer is what drives the ticks in the running program: one request per tick,
    // round robin over the configured addresses.
    void theTimerSendsOneRequestPerTickRoundRobin() {
        Rig rig(3);
        QCOMPARE(Poller(rig.table, rig.port, LinkTimings{}).PollTimer().interval(), 500);
        QSignalSpy sent(&rig.poller, &Poller::requestSent);
        rig.poller.ResumePolling();
        QTRY_VERIFY_WITH_TIMEOUT(sent.count() >= 7, 5000);
        rig.poller.SuspendPolling();
        QList<int> order;
        for (const auto &call : sent)
            order << call.at(0).toInt();
        QCOMPARE(order.mid(0, 7), (QList<int>{1, 2, 3, 1, 2, 3, 1}));
    }

    void silentEquipmentDropsAfterTenPolls() {
        Rig rig(3);
        rig.ticks(6); // each identified and one status page in
        QCOMPARE(rig.table[2].Vacuum, 750.0);
        rig.table[2].Running = true;
        rig.silent.insert(2);
        QSignalSpy lost(&rig.poller, &Poller::linkLost);
        const int before = rig.requestsOf(2).size();
        // nine unanswered polls of address 2 leave it online ...
        while (rig.requestsOf(2).size() - before < 9)
            rig.tick();
        QVERIFY(rig.table[2].Online);
        QCOMPARE(rig.table[2].LinkCounter, 1);
        // ... the tenth takes it offline
        while (rig.requestsOf(2).size() - before < 10)
            rig.tick();
        QVERIFY(!rig.table[2].Online);
        QVERIFY(!rig.table[2].Running);
        QCOMPARE(lost.count(), 1);
        QCOMPARE(lost.first().at(0).toInt(), 2);
        // readings stay; the others keep their status cycle
        QCOMPARE(rig.table[2].Vacuum, 750.0);
        QVERIFY(rig.table[1].Online && rig.table[3].Online);
        QCOMPARE(rig.requestsOf(1).last().left(2), QByteArray("02"));
        rig.ticks(3);
        QCOMPARE(rig.requestsOf(2).last(), QByteArray("01"));
        QCOMPARE(lost.count(), 1);
    }

    // A return, from ten unanswered polls or from a lost line, makes nothing fresh until both
    // status pages are in again: the first of them alone leaves the other page's readings
    // from before the outage.
    void readingsAreFreshOnlyOnceEveryPageIsReadAfterAReturn_data() {
        QTest::addColumn<bool>("lineLost");
        QTest::newRow("ten unanswered polls") << false;
        QTest::newRow("line lost") << true;
    }
    void readingsAreFreshOnlyOnceEveryPageIsReadAfterAReturn() {
        QFETCH(bool, lineLost);
        Rig rig(1);
        QVERIFY(!rig.table[1].readingsFresh());
        rig.tick(); // identification
        QVERIFY(rig.table[1].Online);
        QVERIFY(!rig.table[1].readingsFresh());
        rig.tick(); // page 1
        QVERIFY(!rig.table[1].readingsFresh());
        rig.tick(); // page 0
        QVERIFY(rig.table[1].readingsFresh());

        if (lineLost) {
            rig.table[1].Online = false; // what the link does to every entry on a lost line
            rig.table[1].LinkCounter = 0;
        } else {
            rig.silent.insert(1);
            rig.ticks(LinkCounterFull);
        }
        QVERIFY(!rig.table[1].Online);
        rig.silent.clear();
        // back: identified again, then the page after the last one read before the outage
        rig.tick();
        QCOMPARE(rig.requestsOf(1).last(), QByteArray("01"));
        QVERIFY(rig.table[1].Online);
        QVERIFY(!rig.table[1].readingsFresh());
        rig.tick();
        QCOMPARE(rig.requestsOf(1).last(), QByteArray("021"));
        QVERIFY(!rig.table[1].readingsFresh());
        rig.tick();
        QCOMPARE(rig.requestsOf(1).last(), QByteArray("020"));
        QVERIFY(rig.table[1].readingsFresh());
        // one unanswered poll while online is forgiven
        rig.silent.insert(1);
        rig.ticks(2); // the second poll's answer time is not over yet
        QVERIFY(rig.table[1].readingsFresh());
    }

    // Two polls in a row unanswered: not answering, long before the ten polls that drop the
    // entry. Its readings are no longer the present, and when it answers again they are
    // fresh only once both status pages are in once more.
    void twoMissedPollsAreNotAnswering() {
        Rig rig(3);
        rig.ticks(9); // each identified and both pages in
        QVERIFY(rig.table[2].readingsFresh());
        QSignalSpy lost(&rig.poller, &Poller::answerLost);
        rig.silent.insert(2);
        const int before = rig.requestsOf(2).size();
        while (rig.requestsOf(2).size() - before < 2)
            rig.tick();
        QVERIFY(rig.table[2].answering()); // the second one's answer may still come
        rig.tick();
        QVERIFY(!rig.table[2].answering());
        QVERIFY(!rig.table[2].readingsFresh());
        QVERIFY(rig.table[2].Online); // the entry is kept
        QCOMPARE(lost.count(), 1);
        QCOMPARE(lost.first().at(0).toInt(), 2);
        rig.ticks(6);
        QCOMPARE(lost.count(), 1); // said once
        QVERIFY(rig.table[1].readingsFresh() && rig.table[3].readingsFresh());

        rig.silent.clear();
        while (!rig.table[2].answering())
            rig.tick();
        QVERIFY(!rig.table[2].readingsFresh()); // one page in
        rig.ticks(3);
        QVERIFY(rig.table[2].readingsFresh());
    }

    void answersAreStoredUnderTheirOwnAddress() {
        Rig rig(1);
        // a late answer from an address never polled, above the configured count
        rig.poller.OnPollAnswer(identAnswer(7, "KV2101", 3, 2));
        QVERIFY(rig.table[7].Online);
        QCOMPARE(rig.table[7].LinkCounter, LinkCounterFull);
        QCOMPARE(rig.table[7].Family, 'F');
        // addresses outside 1..32 have no entry and are dropped
        QSignalSpy decoded(&rig.poller, &Poller::frameDecoded);
        rig.poller.OnPollAnswer(identAnswer(33, "KV2101", 3, 2));
        rig.poller.OnPollAnswer(identAnswer(0, "KV2101", 3, 2));
        QCOMPARE(decoded.count(), 0);
    }

    void statusFrameBeforeIdentificationOnlyMarksOnline() {
        Rig rig(1);
        rig.poller.OnPollAnswer(answerFrame(5, Page1));
        QVERIFY(rig.table[5].Online);
        QCOMPARE(rig.table[5].ProcessState, 0);
    }

    void suspendedPollingSendsAndCountsNothing() {
        Rig rig(2);
        rig.ticks(4);
        QVERIFY(rig.table[1].Online && rig.table[2].Online);
        rig.poller.SuspendPolling();
        QVERIFY(!rig.poller.PollTimer().isActive());
        const int written = rig.line.written.size();
        const int counter = rig.table[1].LinkCounter;
        rig.ticks(4); // a tick that comes anyway
        QCOMPARE(rig.line.written.size(), written);
        QCOMPARE(rig.table[1].LinkCounter, counter);
        // and a burst arriving now is not parsed
        QSignalSpy decoded(&rig.poller, &Poller::frameDecoded);
        rig.poller.OnPollAnswer(identAnswer(9, "KV2101", 1, 1));
        QVERIFY(!rig.table[9].Online);
        QCOMPARE(decoded.count(), 0);
    }

    // Status pages shorter than the old 17-character floor: page "0" of a 'D' controller
    // (16) and of a full-size controller without trays (12).
    void shortStatusPagesAreDecoded_data() {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<int>("trays");
        QTest::addColumn<QByteArray>("page0");
        QTest::addColumn<int>("frameSize");
        QTest::newRow("D") << QByteArray("MINI/D") << 1 << QByteArray("0200123") << 16;
        QTest::newRow("X without trays") << QByteArray("KV2100") << 0 << QByteArray("020") << 12;
    }
    void shortStatusPagesAreDecoded() {
        QFETCH(QByteArray, model);
        QFETCH(int, trays);
        QFETCH(QByteArray, page0);
        QFETCH(int, frameSize);
        Rig rig(1);
        rig.line.onWrite = [&](const QByteArray &f) {
            if (f.mid(3, 2) == "01")
                rig.answers << identAnswer(1, model, trays, 0);
            else if (f.mid(3, 3) == "021")
                rig.answers << answerFrame(1,
                                           model == "KV2100" ? Page1 : "0210300002200750-0400100");
            else
                rig.answers << answerFrame(1, page0);
        };
        QCOMPARE(answerFrame(1, page0).size(), frameSize);
        rig.ticks(13); // more than ten polls: an unread page would have dropped the link
        QCOMPARE(rig.requestsOf(1).count("01"), 1);
        QCOMPARE(rig.requestsOf(1).mid(1, 4), (QList<QByteArray>{"021", "020", "021", "020"}));
        QVERIFY(rig.table[1].Online);
        QCOMPARE(rig.table[1].LastPage, quint8(0));
        if (model.contains("/D"))
            QCOMPARE(rig.table[1].ElapsedMinutes, 123);
    }

    // A long answer that arrives in pieces with short pauses is one burst, however long.
    void largeAnswerInPiecesIsDecodedWhole() {
        Rig rig(1);
        rig.line.onWrite = nullptr;
        aparelho &e = rig.table[1];
        e.Family = 'F';
        e.TrayCount = 10;
        e.ProductCount = 10;
        e.VersionLevel = 3;
        QByteArray body = "020";
        for (int n = 0; n < 10; ++n) {
            body += "1+0" + QByteArray::number(100 + n) + "-040" + "0003" + "050";
            for (int k = 0; k < 10; ++k)
                body += "-0" + QByteArray::number(200 + k);
        }
        const QByteArray frame = answerFrame(1, body);
        QVERIFY(frame.size() > 600); // twice what a capped read would take
        QSignalSpy bursts(&rig.port, &LinkPort::burstReceived);
        for (int i = 0; i < frame.size(); i += 64)
            rig.line.feedLater(1 + i / 64, frame.mid(i, 64)); // 1 ms apart: one burst
        QTRY_COMPARE(bursts.count(), 1);
        QCOMPARE(bursts.first().at(0).toByteArray(), frame);
        QCOMPARE(e.Products[9].Temperature, -20.9);
        QCOMPARE(e.Trays[9].Temperature, 10.9);
        QCOMPARE(e.Trays[9].PowerV3, 50);
    }

    // Each burst reaches the parser whole (the spy shows it) and is refused there.
    void garbageAndBrokenFramesChangeNothing_data() {
        QTest::addColumn<QByteArray>("burst");
        const QByteArray good = identAnswer(4, "KV2101", 1, 1);
        QByteArray badSum = good;
        badSum[badSum.size() - 4] = char(badSum[badSum.size() - 4] ^ 1);
        QTest::newRow("bad sum") << badSum;
        QTest::newRow("garbage after trailer") << good + "xx";
        QTest::newRow("too short") << QByteArray("\x01"
                                                 "0401abc");
        QTest::newRow("address not a number") << answerFrame(0, "01").replace(1, 2, "x4");
        // intact trailers around an address or type that is not two digits
        const QByteArray body = good.mid(5, good.size() - 5 - TrailerLength);
        auto framed = [](QByteArray f) {
            AppendTrailer(true, f);
            return f;
        };
        QTest::newRow("blank in the address") << framed(SOH + QByteArray(" 401") + body);
        QTest::newRow("signed address") << framed(SOH + QByteArray("+401") + body);
        QTest::newRow("blank in the type") << framed(SOH + QByteArray("04 1") + body);
    }
    void garbageAndBrokenFramesChangeNothing() {
        QFETCH(QByteArray, burst);
        Rig rig(1);
        QSignalSpy bursts(&rig.port, &LinkPort::burstReceived);
        QSignalSpy decoded(&rig.poller, &Poller::frameDecoded);
        rig.line.feed(burst);
        QTRY_COMPARE(bursts.count(), 1);
        QCOMPARE(bursts.first().at(0).toByteArray(), burst);
        QCOMPARE(decoded.count(), 0);
        QVERIFY(!rig.table[4].Online);
    }

    void junkBeforeSohAndZeroTrailerAccepted() {
        Rig rig(1);
        QByteArray f = identAnswer(6, "KV2101", 1, 1);
        f.chop(6);
        f += "000\r\r\r";
        rig.line.feed("\xFF\x13noise" + f);
        QTRY_VERIFY(rig.table[6].Online);
        QCOMPARE(rig.table[6].Family, 'F');
    }
};

QTEST_GUILESS_MAIN(TestPoller)
#include "tst_poller.moc"
