#include "plant/brokerlink.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QSocketNotifier>

#include <mosquitto.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <mutex>

#ifdef Q_OS_LINUX
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace {
void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

BrokerLink *linkOf(void *self) {
    return static_cast<BrokerLink *>(self);
}

// What a publishing client may receive beyond the bytes it sent: the TLS handshake (the
// broker's certificates) and session tickets. Its MQTT answers are each shorter than what
// they answer.
constexpr quint64 ReceiveAllowance = 64 * 1024;
} // namespace

QString brokerErrorText(int rc) {
    if (rc == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(strerror(errno));
    return QString::fromUtf8(mosquitto_strerror(rc));
}

BrokerLink::BrokerLink(Options options, QObject *parent)
    : QObject(parent), options_(std::move(options)) {
    initLibrary();
    misc_.setInterval(1000);
    connect(&misc_, &QTimer::timeout, this, &BrokerLink::onMisc);
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &BrokerLink::connectNow);
    connectTimeout_.setSingleShot(true);
    connect(&connectTimeout_, &QTimer::timeout, this, [this] {
        lose({BrokerFailure::Kind::NoAnswer, {}});
    });
}

BrokerLink::~BrokerLink() {
    abortLookup();
    detachSocket();
    if (client_)
        mosquitto_destroy(client_);
}

bool BrokerLink::start(QString *error, PlantSetupFault *fault) {
    const auto fail = [&](PlantSetupFault kind, const QString &why) {
        if (error)
            *error = why;
        if (fault)
            *fault = kind;
        return false;
    };
    if (client_)
        return true;
    const QByteArray id = options_.clientId.toUtf8();
    client_ = mosquitto_new(id.isEmpty() ? nullptr : id.constData(), true, this);
    if (!client_)
        return fail(PlantSetupFault::ClientNotCreated,
                    QStringLiteral("the MQTT client could not be created"));
    mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(client_, &BrokerLink::onConnectCallback);
    mosquitto_disconnect_callback_set(client_, &BrokerLink::onDisconnectCallback);
    mosquitto_publish_callback_set(client_, &BrokerLink::onPublishCallback);
    mosquitto_message_callback_set(client_, &BrokerLink::onMessageCallback);
    mosquitto_log_callback_set(client_, &BrokerLink::onLogCallback);
    const QByteArray statusTopic = options_.statusTopic.toUtf8();
    if (!statusTopic.isEmpty()) {
        const int rc = mosquitto_will_set(client_, statusTopic.constData(),
                                          int(options_.offlinePayload.size()),
                                          options_.offlinePayload.constData(), 1, true);
        if (rc != MOSQ_ERR_SUCCESS)
            return fail(PlantSetupFault::BadStatusTopic,
                        QStringLiteral("the status topic cannot be used: ") + brokerErrorText(rc));
    }
    if (!options_.user.isEmpty()) {
        const QByteArray user = options_.user.toUtf8();
        const QByteArray password = options_.password.toUtf8();
        mosquitto_username_pw_set(client_, user.constData(),
                                  password.isEmpty() ? nullptr : password.constData());
    }
    if (options_.address.tls) {
        const QByteArray ca = QFileInfo(options_.caFile).absoluteFilePath().toLocal8Bit();
        if (options_.caFile.isEmpty() || !QFileInfo(options_.caFile).isReadable())
            return fail(PlantSetupFault::NoCaFile,
                        QStringLiteral("mqtts:// needs a readable CA file"));
        const int rc =
            mosquitto_tls_set(client_, ca.constData(), nullptr, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS)
            return fail(PlantSetupFault::BadCaFile,
                        QStringLiteral("the CA file cannot be used: ") + brokerErrorText(rc));
    }
    retryMs_ = options_.firstRetryMs;
    connectNow();
    return true;
}

void BrokerLink::connectNow() {
    state_ = State::Connecting;
    refusal_ = 0;
    messageArrived_ = false;
    errorLines_.clear();
    connectTimeout_.start(options_.connectTimeoutMs);
    const QString host = options_.address.host;
    if (!QHostAddress(host).isNull()) {
        connectTo(host);
        return;
    }
    // The library would look the name up itself, waiting for the name server in the middle of
    // the line's event loop (seconds when it is away); Qt asks it on a thread of its own.
    lookupId_ = QHostInfo::lookupHost(host, this, [this](const QHostInfo &info) {
        lookupId_ = -1;
        if (state_ != State::Connecting)
            return;
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            lose({BrokerFailure::Kind::NameUnknown, info.hostName()});
            return;
        }
        // A TLS broker's certificate is checked against its name, so there the library gets
        // the name and looks it up once more itself; the answer just had says the name
        // server is there.
        connectTo(options_.address.tls ? info.hostName()
                                       : info.addresses().constFirst().toString());
    });
}

void BrokerLink::connectTo(const QString &host) {
    const QByteArray name = host.toUtf8();
    const int rc = mosquitto_connect_async(client_, name.constData(), options_.address.port,
                                           options_.keepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS) {
        lose(failureOf(rc, errno));
        return;
    }
    attachSocket();
}

void BrokerLink::attachSocket() {
    detachSocket();
    const int fd = mosquitto_socket(client_);
    if (fd < 0)
        return;
    readNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &BrokerLink::onReadable);
    writeNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &BrokerLink::onWritable);
    updateWriteInterest();
    misc_.start();
}

void BrokerLink::detachSocket() {
    misc_.stop();
    // Later: this may run inside one of their own signals.
    for (QSocketNotifier *n : {readNotifier_, writeNotifier_}) {
        if (!n)
            continue;
        n->setEnabled(false);
        n->deleteLater();
    }
    readNotifier_ = nullptr;
    writeNotifier_ = nullptr;
}

void BrokerLink::updateWriteInterest() {
    if (writeNotifier_)
        writeNotifier_->setEnabled(client_ && mosquitto_want_write(client_));
}

void BrokerLink::onReadable() {
    // Asked before the library reads: it would take a packet of any size whole.
    if (receivedUnasked()) {
        lose({BrokerFailure::Kind::Unexpected, QStringLiteral("more than this client asked for")});
        return;
    }
    afterLoop(mosquitto_loop_read(client_, 1));
}

bool BrokerLink::receivedUnasked() const {
#ifdef Q_OS_LINUX
    const int fd = mosquitto_socket(client_);
    if (fd < 0)
        return false;
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
        size < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
        return false; // a kernel that does not count: the messages are still refused
    return info.tcpi_bytes_received > info.tcpi_bytes_acked + ReceiveAllowance;
#else
    return false;
#endif
}

void BrokerLink::onWritable() {
    afterLoop(mosquitto_loop_write(client_, 1));
}

void BrokerLink::onMisc() {
    afterLoop(mosquitto_loop_misc(client_));
}

void BrokerLink::afterLoop(int rc) {
    const int error = errno;
    if (state_ == State::Idle || state_ == State::Waiting)
        return; // a callback inside the loop has already dealt with it
    // Nothing is subscribed, so whatever the broker publishes to us is not for us.
    if (messageArrived_) {
        lose({BrokerFailure::Kind::Unexpected,
              QStringLiteral("a message, though nothing is subscribed")});
        return;
    }
    // The library reports a refused CONNACK as a lost connection: the broker's own reason
    // is the one to tell.
    if (refusal_ != 0) {
        lose(connackFailure(refusal_));
        return;
    }
    if (rc != MOSQ_ERR_SUCCESS || mosquitto_socket(client_) < 0) {
        lose(rc == MOSQ_ERR_SUCCESS ? BrokerFailure{BrokerFailure::Kind::Closed, {}}
                                    : failureOf(rc, error));
        return;
    }
    updateWriteInterest();
}

BrokerFailure BrokerLink::failureOf(int rc, int error) const {
    using Kind = BrokerFailure::Kind;
    if (rc == MOSQ_ERR_ERRNO) {
        const BrokerFailure system = systemFailure(error);
        if (system.kind == Kind::ConnectionRefused || system.kind == Kind::Unreachable)
            return system; // no TCP connection: no TLS either
    }
    // A TLS attempt that breaks off before the broker's answer failed in the handshake; the
    // library's error lines tell how.
    const bool tlsSaid = !errorLines_.filter(QLatin1String("OpenSSL")).isEmpty() ||
                         !errorLines_.filter(QLatin1String("verification")).isEmpty();
    if (options_.address.tls && state_ == State::Connecting && (rc == MOSQ_ERR_TLS || tlsSaid))
        return tlsFailure(errorLines_, options_.address.host);
    switch (rc) {
    case MOSQ_ERR_ERRNO:
        return systemFailure(error);
    case MOSQ_ERR_CONN_LOST:
    case MOSQ_ERR_NO_CONN:
        return {Kind::Closed, {}};
    case MOSQ_ERR_KEEPALIVE:
        return {Kind::NoAnswer, {}};
    default:
        return {Kind::Other, brokerErrorText(rc)};
    }
}

void BrokerLink::lose(const BrokerFailure &failure) {
    if (state_ == State::Waiting || state_ == State::Idle)
        return;
    abortLookup();
    connectTimeout_.stop();
    detachSocket();
    if (client_)
        mosquitto_disconnect(client_); // closes a socket still half open; a no-op otherwise
    state_ = State::Waiting;
    const int pause = retryMs_;
    retryMs_ = std::min(retryMs_ * 2, options_.maxRetryMs);
    retry_.start(pause);
    lastFailure_ = failure;
    emit disconnected(englishText(failure));
}

void BrokerLink::handleConnack(int rc) {
    if (state_ != State::Connecting)
        return; // lost or finished meanwhile
    if (rc != 0) {
        lose(connackFailure(rc));
        return;
    }
    connectTimeout_.stop();
    state_ = State::Connected;
    retryMs_ = options_.firstRetryMs;
    if (!options_.statusTopic.isEmpty())
        send({options_.statusTopic, options_.onlinePayload, 1, true});
    std::deque<Message> waiting;
    waiting.swap(queue_);
    for (const Message &m : waiting)
        send(m);
    const int dropped = dropped_;
    dropped_ = 0;
    updateWriteInterest();
    emit connected(dropped);
}

// The library holds its own locks while it calls back: whatever follows (publishing, the
// signals and what their receivers do, closing) runs once it has returned.
void BrokerLink::onConnectCallback(mosquitto *, void *self, int rc) {
    BrokerLink *link = linkOf(self);
    link->refusal_ = rc;
    QMetaObject::invokeMethod(
        link, [link, rc] { link->handleConnack(rc); }, Qt::QueuedConnection);
}

void BrokerLink::onDisconnectCallback(mosquitto *, void *self, int rc) {
    BrokerLink *link = linkOf(self);
    const int error = errno;
    QMetaObject::invokeMethod(
        link,
        [link, rc, error] {
            link->lose(rc == 0 ? BrokerFailure{BrokerFailure::Kind::Closed, {}}
                               : link->failureOf(rc, error));
        },
        Qt::QueuedConnection);
}

void BrokerLink::onMessageCallback(mosquitto *, void *self, const mosquitto_message *) {
    linkOf(self)->messageArrived_ = true;
}

void BrokerLink::onLogCallback(mosquitto *, void *self, int level, const char *text) {
    // Only the errors, for telling a failed attempt; the library's other lines name topics
    // and the client, and are of no use here.
    BrokerLink *link = linkOf(self);
    if ((level & MOSQ_LOG_ERR) && text && link->errorLines_.size() < 20)
        link->errorLines_ << QString::fromUtf8(text);
}

void BrokerLink::onPublishCallback(mosquitto *, void *self, int mid) {
    BrokerLink *link = linkOf(self);
    if (mid == link->finishMid_)
        link->finishAcked_ = true;
}

bool BrokerLink::send(const Message &m, int *mid) {
    const QByteArray topic = m.topic.toUtf8();
    const int rc = mosquitto_publish(client_, mid, topic.constData(), int(m.payload.size()),
                                     m.payload.constData(), m.qos, m.retain);
    return rc == MOSQ_ERR_SUCCESS;
}

void BrokerLink::publish(const QString &topic, const QByteArray &payload, int qos, bool retain) {
    const Message m{topic, payload, qos, retain};
    if (state_ == State::Connected && send(m)) {
        updateWriteInterest();
        return;
    }
    if (qos == 0 || options_.queueLimit <= 0)
        return;
    if (int(queue_.size()) >= options_.queueLimit) {
        queue_.pop_front();
        ++dropped_;
    }
    queue_.push_back(m);
}

void BrokerLink::abortLookup() {
    if (lookupId_ >= 0)
        QHostInfo::abortHostLookup(lookupId_);
    lookupId_ = -1;
}

void BrokerLink::finish(int timeoutMs) {
    abortLookup();
    retry_.stop();
    connectTimeout_.stop();
    if (!client_ || state_ != State::Connected) {
        detachSocket();
        state_ = State::Idle;
        return;
    }
    detachSocket();
    finishAcked_ = false;
    if (!options_.statusTopic.isEmpty() &&
        send({options_.statusTopic, options_.offlinePayload, 1, true}, &finishMid_)) {
        // The program is ending: nothing else waits on this loop any more.
        QElapsedTimer clock;
        clock.start();
        while (!finishAcked_ && state_ == State::Connected && clock.elapsed() < timeoutMs) {
            if (receivedUnasked() || mosquitto_loop(client_, 50, 1) != MOSQ_ERR_SUCCESS)
                break;
        }
    }
    state_ = State::Idle;
    retry_.stop();
    mosquitto_disconnect(client_);
    mosquitto_loop(client_, 50, 1);
}
