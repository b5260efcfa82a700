/*
 * Tests BrokerLink, an MQTT client connection, against real brokers on loopback. TestBroker from
 * the support code gives plain brokers, with or without a password. TlsBroker uses openssl to make
 * an authority, a second unrelated authority and a broker certificate, then runs mosquitto with
 * two TLS listeners. PublishingBroker is a small hand-written server that answers CONNECT and at
 * once pushes an unasked PUBLISH of a chosen size. The tests cover the growing retry pause, the
 * bounded queue while the broker is away, the order of messages on return, how each failure is
 * classified, a TLS link under load, and leaving a broker that publishes unasked.
 */
#include "../support/testbroker.h"

#include "plant/brokerlink.h"

#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// A TLS broker on loopback whose certificate is for 127.0.0.1 only, signed by an authority
// of the test's own; beside it an authority that signed nothing of it. A second listener
// takes only clients with a certificate of that authority.
class TlsBroker {
public:
    // The authorities and the broker's certificate, for a broker or for a client alone.
    bool makeCertificates() {
        // Each openssl call runs in the temporary directory, so the relative file names land
        // there. A call counts as done only if it ends normally with exit code 0 within 30 s.
        const auto openssl = [this](const QStringList &args) {
            QProcess p;
            p.setWorkingDirectory(dir_.path());
            p.start(QStringLiteral("openssl"), args);
            return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit &&
                   p.exitCode() == 0;
        };
        // Each key is a new P-256 elliptic-curve key, written without a passphrase so that
        // mosquitto and QSslKey can read it directly.
        const QStringList key{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                              "-nodes"};
        QFile ext(dir_.filePath("ext"));
        if (!ext.open(QIODevice::WriteOnly) || ext.write("subjectAltName=IP:127.0.0.1\n") < 0)
            return false;
        ext.close();
        // Two self-signed authorities come first, then the broker's request, then the broker
        // certificate signed by ca.crt. The || chain stops at the first failing step, and the
        // certificates are valid for two days.
        if (!openssl(QStringList{"req", "-x509"} + key +
                     QStringList{"-keyout", "ca.key", "-out", "ca.crt", "-days", "2", "-subj",
                                 "/CN=plant test authority"}) ||
            !openssl(QStringList{"req", "-x509"} + key +
                     QStringList{"-keyout", "other.key", "-out", "other.crt", "-days", "2", "-subj",
                                 "/CN=another authority"}) ||
            !openssl(QStringList{"req"} + key +
                     QStringList{"-keyout", "broker.key", "-out", "broker.csr", "-subj",
                                 "/CN=127.0.0.1"}) ||
            !openssl({"x509", "-req", "-in", "broker.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                      "-CAcreateserial", "-out", "broker.crt", "-days", "2", "-extfile", "ext"}))
            return false;
        return true;
    }

    bool start() {
        if (!makeCertificates())
            return false;
        // Started as root, mosquitto reads them as its own unprivileged user.
        const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
        // The directory gets execute permission for everyone, so that another user can reach the
        // files inside it.
        QFile::setPermissions(dir_.path(), readable | QFileDevice::ExeOwner |
                                               QFileDevice::ExeGroup | QFileDevice::ExeOther);
        for (const QString &name : QDir(dir_.path()).entryList(QDir::Files))
            QFile::setPermissions(dir_.filePath(name), readable);
        QFile conf(dir_.filePath("mosquitto.conf"));
        if (!conf.open(QIODevice::WriteOnly))
            return false;
        // QString::arg fills the lowest-numbered placeholder first, so port_ becomes %1,
        // clientCertificatePort_ becomes %2, and the TLS block replaces both %3, which gives the
        // two listeners the same certificates.
        const QString tls = QStringLiteral("cafile %1\ncertfile %2\nkeyfile %3\n")
                                .arg(dir_.filePath("ca.crt"), dir_.filePath("broker.crt"),
                                     dir_.filePath("broker.key"));
        // per_listener_settings false makes allow_anonymous apply to both listeners. Only the
        // second listener adds require_certificate.
        conf.write(QStringLiteral("per_listener_settings false\nallow_anonymous true\n"
                                  "persistence false\nlog_dest none\n"
                                  "listener %1 127.0.0.1\n%3"
                                  "listener %2 127.0.0.1\n%3require_certificate true\n")
                       .arg(port_)
                       .arg(clientCertificatePort_)
                       .arg(tls)
                       .toUtf8());
        conf.close();
        process_.start(QStringLiteral("mosquitto"), {"-c", conf.fileName()});
        if (!process_.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        // waitForStarted only shows that the process runs. Readiness is polled every 50 ms for up
        // to 5 s, until both listeners accept a connection.
        while (clock.elapsed() < 5000) {
            if (acceptsConnections(port_) && acceptsConnections(clientCertificatePort_))
                return true;
            waitWithEvents(50);
        }
        return false;
    }
    // terminate asks mosquitto to stop, and kill follows only if it is still running after 5 s.
    ~TlsBroker() {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
    int port() const { return port_; }
    int clientCertificatePort() const { return clientCertificatePort_; }
    QString ca() const { return dir_.filePath("ca.crt"); }
    QString otherCa() const { return dir_.filePath("other.crt"); }
    QString file(const char *name) const { return dir_.filePath(QLatin1String(name)); }

private:
    QTemporaryDir dir_;
    // Both ports are picked when the object is built, before any config is written, so start can
    // put them into mosquitto.conf.
    int port_ = freeLoopbackPort();
    int clientCertificatePort_ = freeLoopbackPort();
    QProcess process_;
};

// A broker that takes the connection and then publishes to the client, which subscribed to
// nothing: one message of `payload` bytes, sent as fast as the client takes it. Over TLS
// with the certificates of `tls` when given.
class PublishingBroker : public QObject {
public:
    // With certificates, the server speaks TLS with the broker key and certificate and asks
    // nothing of the client. Without them, it is a plain TCP server on an ephemeral loopback port
    // that port() reports.
    explicit PublishingBroker(qint64 payload, const TlsBroker *tls = nullptr) : payload_(payload) {
        if (tls) {
            auto *server = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            QFile key(tls->file("broker.key"));
            key.open(QIODevice::ReadOnly);
            config.setPrivateKey(QSslKey(&key, QSsl::Ec));
            config.setLocalCertificateChain(QSslCertificate::fromPath(tls->file("broker.crt")));
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(config);
            server_ = server;
        } else {
            server_ = new QTcpServer(this);
        }
        server_->listen(QHostAddress::LocalHost);
        // The server keeps a single peer. Any data from it triggers onConnect, and every plain or
        // encrypted write completion triggers pump again, so sending goes on at the client's pace.
        connect(server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            peer_ = server_->nextPendingConnection();
            connect(peer_, &QTcpSocket::readyRead, this, &PublishingBroker::onConnect);
            connect(peer_, &QTcpSocket::bytesWritten, this, &PublishingBroker::pump);
            if (auto *ssl = qobject_cast<QSslSocket *>(peer_))
                connect(ssl, &QSslSocket::encryptedBytesWritten, this, &PublishingBroker::pump);
            connect(peer_, &QTcpSocket::disconnected, this, [this] { peerLeft_ = true; });
        });
    }
    int port() const { return server_->serverPort(); }
    bool peerLeft() const { return peerLeft_; }
    qint64 sent() const { return sent_; }
    qint64 total() const { return total_; }

private:
    // Whatever the client sent is read and dropped. The total_ guard makes only the first read
    // send CONNACK and the PUBLISH, so later reads are just drained.
    void onConnect() {
        peer_->readAll();
        if (total_ > 0)
            return;
        peer_->write(QByteArray::fromHex("20020000")); // CONNACK, accepted
        const QByteArray topic = "x";
        QByteArray header(1, char(0x30)); // PUBLISH, QoS 0
        // The remaining length counts two bytes of topic length, the topic and the payload, and is
        // written as MQTT's variable-length integer: seven bits per byte, with the high bit set on
        // every byte but the last. With payload 10, rest is 13, one byte 0x0D. With the largest
        // payload, rest is 268435455, four bytes FF FF FF 7F.
        for (qint64 rest = 2 + topic.size() + payload_;;) {
            const char digit = char(rest % 128);
            rest /= 128;
            header += rest > 0 ? char(digit | 0x80) : digit;
            if (rest == 0)
                break;
        }
        // The topic length is written as two big-endian bytes, which is correct here because the
        // one-byte topic leaves the high byte zero. QoS 0 needs no packet identifier.
        header += char(0) + QByteArray(1, char(topic.size())) + topic;
        // sent_ starts with the header bytes, so sent_ and total_ are counted in the same units.
        total_ = header.size() + payload_;
        sent_ = peer_->write(header);
        pump();
    }
    void pump() {
        static const QByteArray chunk(64 * 1024, 'z');
        // What is written waits in the socket's buffers, encrypted or not, until the
        // client takes it: never more than a few chunks of it.
        const auto waiting = [this] {
            const auto *ssl = qobject_cast<QSslSocket *>(peer_);
            return peer_->bytesToWrite() + (ssl ? ssl->encryptedBytesToWrite() : 0);
        };
        // Chunks of 64 KiB, the last one trimmed to what is left, are written only while the peer
        // is connected and less than 256 KiB waits in the buffers. This keeps sent_ close to what
        // the client has actually taken.
        while (peer_->state() == QAbstractSocket::ConnectedState && sent_ < total_ &&
               waiting() < 4 * chunk.size())
            sent_ += peer_->write(chunk.left(int(std::min<qint64>(chunk.size(), total_ - sent_))));
    }

    QTcpServer *server_ = nullptr;
    QTcpSocket *peer_ = nullptr;
    qint64 payload_;
    qint64 sent_ = 0;
    qint64 total_ = 0;
    bool peerLeft_ = false;
};

} // namespace

// The broker connection alone: the queue of a broker that is away, the growing pause between
// attempts, what a returning broker gets, why an attempt failed, and a broker that sends
// what nobody asked for.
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
    // Every failed attempt emits disconnected, and the pause is read at that moment. It doubles
    // from 20 ms, 20, 40, 80, until 160 is held at the 100 ms cap.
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
        // The broker is not started yet. Of five QoS 1 events with a queue limit of 3, events 1
        // and 2 are dropped to make room for 3 to 5, and the QoS 0 reading is not queued at all.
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
        // The first argument of connected is 2, the number of events dropped while the broker was
        // away, and both counters read zero once connected.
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
        // Probe messages are filtered out, and section(' ', 1) keeps everything after the first
        // field of each watch line, leaving "topic payload".
        QStringList got;
        for (const QString &l : watch.lines())
            if (!l.contains("probe"))
                got << l.section(u' ', 1);
        QCOMPARE(got, (QStringList{"q/status up", "q/event 3", "q/event 4", "q/event 5"}));

        // A clean end: the offline status, retained, and no will after it.
        link.finish();
        QVERIFY(watch.waitFor("q/status", 3000, "down"));
        // The offline payload is read back as the broker's retained value, so it was published
        // retained.
        QCOMPARE(retainedMessages(broker.port(), "q/status").value("q/status"), QByteArray("down"));
        QCOMPARE(link.state(), BrokerLink::State::Idle);
    }

    // Each failure is told for what it is: a refused password is no missing broker, and a
    // TLS failure says which.
    void failureSaysWhy_data() {
        // Columns: which broker runs, the host to connect to, the user name, which authority file
        // the client trusts (empty means plain text), the expected failure kind, and text the
        // reason must contain.
        QTest::addColumn<QString>("broker");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("ca");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("said");
        using K = BrokerFailure::Kind;
        QTest::newRow("nothing listens")
            << "none"
            << "127.0.0.1"
            << ""
            << "" << int(K::ConnectionRefused) << "nothing takes connections";
        QTest::newRow("unknown name")
            << "none"
            << "no-such-broker.invalid"
            << ""
            << "" << int(K::NameUnknown) << "the name no-such-broker.invalid cannot be resolved";
        QTest::newRow("wrong password")
            << "password"
            << "127.0.0.1"
            << "line1"
            << "" << int(K::CredentialsRefused) << "refused the user or password";
        QTest::newRow("no user where one is needed")
            << "password"
            << "127.0.0.1"
            << ""
            << "" << int(K::CredentialsRefused) << "refused the user or password";
        QTest::newRow("certificate of another authority")
            << "tls"
            << "127.0.0.1"
            << ""
            << "other" << int(K::TlsUntrusted) << "certificate is not trusted";
        QTest::newRow("certificate for another name")
            << "tls"
            << "localhost"
            << ""
            << "ca" << int(K::TlsNameMismatch) << "certificate is not for the name localhost";
        QTest::newRow("client certificate required")
            << "tls client"
            << "127.0.0.1"
            << ""
            << "ca" << int(K::TlsHandshake) << "refused the TLS handshake";
        // A TLS client meets a plain broker, which the link reports as a refused handshake rather
        // than a missing broker.
        QTest::newRow("no TLS at the broker")
            << "plain"
            << "127.0.0.1"
            << ""
            << "ca" << int(K::TlsHandshake) << "refused the TLS handshake";
    }
    void failureSaysWhy() {
        QFETCH(QString, broker);
        QFETCH(QString, host);
        QFETCH(QString, user);
        QFETCH(QString, ca);
        QFETCH(int, kind);
        QFETCH(QString, said);
        // All three brokers are built, but only the one named in the row is started. With "none",
        // port stays a free port where nothing listens.
        TestBroker plain;
        TestBroker guarded(QStringLiteral("line1"), QStringLiteral("right"));
        TlsBroker tls;
        int port = freeLoopbackPort();
        if (broker == "plain") {
            QVERIFY(plain.start());
            port = plain.port();
        } else if (broker == "password") {
            QVERIFY(guarded.start());
            port = guarded.port();
        } else if (broker.startsWith("tls")) {
            QVERIFY2(tls.start(), "openssl and mosquitto make a TLS broker");
            // "tls client" picks the listener that requires a client certificate. The client sends
            // none, so the handshake fails.
            port = broker == "tls" ? tls.port() : tls.clientCertificatePort();
        }
        BrokerLink::Options o = optionsFor(port);
        o.address.host = host;
        o.user = user;
        // The password is always "wrong", so the guarded broker, which expects line1/right,
        // refuses. The last check makes sure the reason never contains the password.
        o.password = QStringLiteral("wrong");
        if (!ca.isEmpty()) {
            // No TLS broker runs in this row, so the certificates are made only to give the client
            // an authority file.
            if (broker == "plain")
                QVERIFY2(tls.makeCertificates(), "openssl makes the authority's file");
            o.address.tls = true;
            o.caFile = ca == "ca" ? tls.ca() : tls.otherCa();
        }
        BrokerLink link(o);
        QSignalSpy lost(&link, &BrokerLink::disconnected);
        QVERIFY(link.start());
        QTRY_VERIFY_WITH_TIMEOUT(lost.size() >= 1, 10000);
        const QString reason = lost.first().first().toString();
        QVERIFY2(reason.contains(said), qPrintable(reason));
        QCOMPARE(int(link.lastFailure().kind), kind);
        QVERIFY(!reason.contains("wrong"));
    }

    // The broker's certificates and answers are no unasked data: a TLS broker of the right
    // authority keeps the link through a stream of events.
    void trustedTlsBrokerKeepsTheLink() {
        TlsBroker tls;
        QVERIFY2(tls.start(), "openssl and mosquitto make a TLS broker");
        BrokerLink::Options o = optionsFor(tls.port());
        o.address.tls = true;
        o.caFile = tls.ca();
        BrokerLink link(o);
        QSignalSpy connected(&link, &BrokerLink::connected);
        QSignalSpy lost(&link, &BrokerLink::disconnected);
        QVERIFY(link.start());
        QTRY_VERIFY_WITH_TIMEOUT(connected.size() == 1, 10000);
        // 2000 QoS 1 events of 40 bytes produce a steady stream of broker replies over TLS. None
        // of them may be taken as unasked data during the following 1.5 s.
        for (int n = 0; n < 2000; ++n)
            link.publish(QStringLiteral("q/event"), QByteArray(40, 'e'), 1, false);
        waitWithEvents(1500);
        QVERIFY2(lost.isEmpty(), lost.isEmpty() ? "" : qPrintable(lost.first().first().toString()));
        QVERIFY(link.isConnected());
    }

    // Nothing is subscribed, so a broker that publishes to the client is left at once; a
    // huge message is not taken whole first.
    void publishingBrokerIsLeft_data() {
        QTest::addColumn<qint64>("payload");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("said");
        const QString message = "a message, though nothing is subscribed";
        const QString unasked = "more than this client asked for";
        // The largest a packet can be: 256 MB less its topic.
        const qint64 largest = 268435455 - 3;
        QTest::newRow("a short message") << qint64(10) << false << message;
        QTest::newRow("256 MB") << largest << false << unasked;
        QTest::newRow("TLS, a short message") << qint64(10) << true << message;
        QTest::newRow("TLS, 256 MB") << largest << true << unasked;
    }
    void publishingBrokerIsLeft() {
        QFETCH(qint64, payload);
        QFETCH(bool, tls);
        QFETCH(QString, said);
        TlsBroker certificates;
        if (tls)
            QVERIFY2(certificates.makeCertificates(), "openssl makes the certificates");
        PublishingBroker broker(payload, tls ? &certificates : nullptr);
        BrokerLink::Options o = optionsFor(broker.port());
        // The status topic is cleared, so the first data the client meets after CONNACK is the
        // broker's unasked PUBLISH.
        o.statusTopic.clear();
        o.address.tls = tls;
        o.caFile = certificates.ca();
        BrokerLink link(o);
        QSignalSpy lost(&link, &BrokerLink::disconnected);
        QVERIFY(link.start());
        QTRY_VERIFY_WITH_TIMEOUT(lost.size() >= 1, 20000);
        QVERIFY2(lost.first().first().toString().contains(said),
                 qPrintable(lost.first().first().toString()));
        QCOMPARE(link.lastFailure().kind, BrokerFailure::Kind::Unexpected);
        QTRY_VERIFY_WITH_TIMEOUT(broker.peerLeft(), 5000);
        // Left long before the end of it: what the kernel's buffers held, no more.
        if (payload > 1024 * 1024)
            QVERIFY2(broker.sent() < 32 * 1024 * 1024, qPrintable(QString::number(broker.sent())));
    }
};

QTEST_GUILESS_MAIN(TestBrokerLink)
#include "tst_brokerlink.moc"
