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

// A small line: controllers answer identification and both status pages at once.
struct Rig {
    LinkTimings timings = fastTimings();
    Equipments table;
    FakeLine line;
    LinkPort port{timings};
    Poller poller{table, port, timings};
    QSet<int> silent;

    explicit Rig(int count) {
        port.attach(&line);
        poller.setEquipmentCount(count);
        line.onWrite = [this](const QByteArray &f) {
            const int address = f.mid(1, 2).toInt();
            if (silent.contains(address))
                return;
            if (f.mid(3, 2) == "01")
                line.feedLater(2, identAnswer(address, "KV2100 TEST", 2, 1));
            else if (f.mid(3, 3) == "021")
                line.feedLater(2, answerFrame(address, "02103000000002200750-0400100100"));
            else if (f.mid(3, 3) == "020")
                line.feedLater(2,
                               answerFrame(address, "0201+0100+0100000+00501-0200-0200000+0050"));
        };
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
        QSignalSpy sent(&rig.poller, &Poller::requestSent);
        rig.poller.ResumePolling();
        QTRY_VERIFY_WITH_TIMEOUT(sent.count() >= 6, 2000);
        rig.poller.SuspendPolling();
        const QList<QByteArray> r = rig.requestsOf(1);
        QCOMPARE(r.mid(0, 6), (QList<QByteArray>{"01", "021", "020", "021", "020", "021"}));
        const aparelho &e = rig.table[1];
        QVERIFY(e.Online);
        QCOMPARE(e.Family, 'X');
        QCOMPARE(e.ProcessState, 3);
        QCOMPARE(e.Trays[1].Temperature, -20.0);
        QCOMPARE(e.Vacuum, 750.0);
    }

    void oneRequestPerTickRoundRobin() {
        Rig rig(3);
        QSignalSpy sent(&rig.poller, &Poller::requestSent);
        rig.poller.ResumePolling();
        QTRY_VERIFY_WITH_TIMEOUT(sent.count() >= 7, 2000);
        QList<int> order;
        for (const auto &call : sent)
            order << call.at(0).toInt();
        QCOMPARE(order.mid(0, 7), (QList<int>{1, 2, 3, 1, 2, 3, 1}));
    }

    void silentEquipmentDropsAfterTenPolls() {
        Rig rig(3);
        rig.poller.ResumePolling();
        QTRY_VERIFY_WITH_TIMEOUT(rig.table[2].Vacuum == 750.0, 2000);
        rig.table[2].Running = true;
        rig.silent.insert(2);
        QSignalSpy lost(&rig.poller, &Poller::linkLost);
        const int before = rig.requestsOf(2).size();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.table[2].Online, 5000);
        rig.poller.SuspendPolling();
        QCOMPARE(lost.count(), 1);
        // exactly ten more polls of address 2 counted it out (one answer may have been
        // under way when it fell silent)
        const int polls = rig.requestsOf(2).size() - before;
        QVERIFY2(polls >= 10 && polls <= 11, qPrintable(QString::number(polls)));
        QVERIFY(!rig.table[2].Running);
        // readings stay; the others keep their status cycle
        QCOMPARE(rig.table[2].Vacuum, 750.0);
        QVERIFY(rig.table[1].Online && rig.table[3].Online);
        QCOMPARE(rig.requestsOf(1).last().left(2), QByteArray("02"));
        rig.poller.ResumePolling();
        QTRY_VERIFY_WITH_TIMEOUT(rig.requestsOf(2).last() == "01", 2000);
    }

    void answersAreStoredUnderTheirOwnAddress() {
        Rig rig(1);
        rig.poller.ResumePolling();
        // a late answer from an address never polled, above the configured count
        rig.line.feed(identAnswer(7, "KV2101", 3, 2));
        QTRY_VERIFY(rig.table[7].Online);
        QCOMPARE(rig.table[7].LinkCounter, LinkCounterFull);
        QCOMPARE(rig.table[7].Family, 'F');
        // addresses outside 1..32 have no entry and are dropped
        rig.line.feed(identAnswer(33, "KV2101", 3, 2));
        rig.line.feed(identAnswer(0, "KV2101", 3, 2));
        QTest::qWait(30);
        QVERIFY(!rig.table[Equipments::LastAddress].Online);
    }

    void statusFrameBeforeIdentificationOnlyMarksOnline() {
        Rig rig(1);
        rig.poller.AttachPollParser();
        rig.poller.ResumePolling();
        rig.poller.SuspendPolling();
        rig.poller.ResumePolling();
        rig.poller.PollTimer().stop();
        rig.line.feed(answerFrame(5, "02103000000002200750-0400100100"));
        QTRY_VERIFY(rig.table[5].Online);
        QCOMPARE(rig.table[5].ProcessState, 0);
    }

    void suspendedPollingSendsAndCountsNothing() {
        Rig rig(2);
        rig.poller.ResumePolling();
        QTRY_VERIFY_WITH_TIMEOUT(rig.table[1].Online && rig.table[2].Online, 2000);
        rig.poller.SuspendPolling();
        QTest::qWait(40); // answers under way land before we look
        const int written = rig.line.written.size();
        const int counter = rig.table[1].LinkCounter;
        QTest::qWait(200);
        QCOMPARE(rig.line.written.size(), written);
        QCOMPARE(rig.table[1].LinkCounter, counter);
        // and a burst arriving now is not parsed
        rig.line.feed(identAnswer(9, "KV2101", 1, 1));
        QTest::qWait(30);
        QVERIFY(!rig.table[9].Online);
    }

    // A long answer that arrives in pieces with short pauses is one burst, however long.
    void largeAnswerInPiecesIsDecodedWhole() {
        Rig rig(1);
        rig.line.onWrite = nullptr;
        rig.poller.ResumePolling();
        rig.poller.PollTimer().stop();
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
        for (int i = 0; i < frame.size(); i += 64)
            rig.line.feedLater(1 + i / 64, frame.mid(i, 64)); // 1 ms apart: one burst
        QTRY_COMPARE(e.Products[9].Temperature, -20.9);
        QCOMPARE(e.Trays[9].Temperature, 10.9);
        QCOMPARE(e.Trays[9].PowerV3, 50);
    }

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
    }
    void garbageAndBrokenFramesChangeNothing() {
        QFETCH(QByteArray, burst);
        Rig rig(1);
        rig.poller.ResumePolling();
        rig.poller.PollTimer().stop();
        rig.line.feed(burst);
        QTest::qWait(30);
        QVERIFY(!rig.table[4].Online);
    }

    void junkBeforeSohAndZeroTrailerAccepted() {
        Rig rig(1);
        rig.poller.ResumePolling();
        rig.poller.PollTimer().stop();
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
