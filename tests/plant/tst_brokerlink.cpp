#include "../support/testbroker.h"

#include "plant/brokerlink.h"

#include <QSignalSpy>
#include <QTest>

// The broker connection alone: the queue of a broker that is away, the growing pause between
// attempts, and what a returning broker gets.
class TestBrokerLink : public QObject {
    Q_OBJECT

    static BrokerLink::Options optionsFor(int port) {
        BrokerLink::Options o;
        o.address = {false, QStringLiteral("127.0.0.1"), port};
        o.clientId = QStringLiteral("tst_brokerlink");
        o.statusTopic = QStringLiteral("q/status");
        o.onlinePayload = "up";
        o.offlinePayload = "down";
        return o;
    }

private Q_SLOTS:
    void pauseGrowsToItsBound() {
        BrokerLink::Options o = optionsFor(freeLoopbackPort()); // nobody listens
        o.firstRetryMs = 20;
        o.maxRetryMs = 100;
        BrokerLink link(o);
        QList<int> pauses;
        connect(&link, &BrokerLink::disconnected, this, [&] { pauses << link.retryMs(); });
        QVERIFY(link.start());
        QTRY_VERIFY_WITH_TIMEOUT(pauses.size() >= 6, 5000);
        QCOMPARE(pauses.mid(0, 6), (QList<int>{20, 40, 80, 100, 100, 100}));
        QCOMPARE(link.state(), BrokerLink::State::Waiting);
    }

    // Events wait while the broker is away, the oldest going first when the queue is full;
    // readings do not wait. On the return the status comes first, then the events in order.
    void queueKeepsTheNewestEventsForTheReturn() {
        TestBroker broker;
        BrokerLink::Options o = optionsFor(broker.port());
        o.queueLimit = 3;
        o.firstRetryMs = 100;
        o.maxRetryMs = 100;
        BrokerLink link(o);
        QSignalSpy connected(&link, &BrokerLink::connected);
        QVERIFY(link.start());
        for (int n = 1; n <= 5; ++n)
            link.publish(QStringLiteral("q/event"), QByteArray::number(n), 1, false);
        link.publish(QStringLiteral("q/readings"), "r", 0, false);
        QCOMPARE(link.queued(), 3);
        QCOMPARE(link.dropped(), 2);

        QVERIFY(broker.start());
        QTRY_VERIFY_WITH_TIMEOUT(connected.size() >= 1, 5000);
        QCOMPARE(connected.first().first().toInt(), 2);
        QCOMPARE(link.queued(), 0);
        QCOMPARE(link.dropped(), 0);
    }

    void eventsReachASubscriberInOrderAfterTheStatus() {
        TestBroker broker;
        QVERIFY(broker.start());
        TopicWatch watch(broker.port(), "q/#");
        QVERIFY(watch.ready());
        BrokerLink::Options o = optionsFor(broker.port());
        o.address.host = QStringLiteral("localhost"); // a name, looked up beside the loop
        o.queueLimit = 3;
        BrokerLink link(o);
        // Queued before the first connection is made.
        for (int n = 1; n <= 5; ++n)
            link.publish(QStringLiteral("q/event"), QByteArray::number(n), 1, false);
        link.publish(QStringLiteral("q/readings"), "r", 0, false);
        QVERIFY(link.start());
        QVERIFY2(watch.waitFor("q/event", 5000, "5"), qPrintable(watch.lines().join("|")));
        QStringList got;
        for (const QString &l : watch.lines())
            if (!l.contains("probe"))
                got << l.section(u' ', 1);
        QCOMPARE(got, (QStringList{"q/status up", "q/event 3", "q/event 4", "q/event 5"}));

        // A clean end: the offline status, retained, and no will after it.
        link.finish();
        QVERIFY(watch.waitFor("q/status", 3000, "down"));
        QCOMPARE(retainedMessages(broker.port(), "q/status").value("q/status"), QByteArray("down"));
        QCOMPARE(link.state(), BrokerLink::State::Idle);
    }
};

QTEST_GUILESS_MAIN(TestBrokerLink)
#include "tst_brokerlink.moc"
