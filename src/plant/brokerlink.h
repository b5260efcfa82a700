#pragma once

#include "plant/brokerfailure.h"
#include "plant/plantsettings.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>

class QSocketNotifier;
struct mosquitto;
struct mosquitto_message;

// One client connection to the plant's broker, driven from the Qt event loop: the socket's
// readiness and a timer run the client library, so nothing here ever waits on the network
// while the line is polled. Publishes only; it subscribes to nothing, so nothing sent by
// the broker can reach the controllers, and a broker that sends anything but its short
// answers (a message, or more than this client ever asked for) is left at once. It speaks
// MQTT 3.1.1, whose CONNECT cannot ask for a maximum packet size: the limit is kept here.
//
// While the broker is away, QoS 1 messages wait in a bounded queue (the oldest dropped first,
// and counted) and go out on the next connection; QoS 0 messages are dropped. A lost or
// refused connection is tried again after a pause that doubles from 1 s up to 30 s.
class BrokerLink : public QObject {
    Q_OBJECT
public:
    struct Options {
        BrokerAddress address;
        QString user;
        QString password;
        QString caFile;
        QString clientId;
        // The status topic: `online` on every connection, `offline` as the will and on finish().
        QString statusTopic;
        QByteArray onlinePayload;
        QByteArray offlinePayload;
        int keepAliveSeconds = 30;
        int queueLimit = 1000;
        int firstRetryMs = 1000;
        int maxRetryMs = 30000;
        int connectTimeoutMs = 10000;
    };
    enum class State { Idle, Connecting, Connected, Waiting };

    explicit BrokerLink(Options options, QObject *parent = nullptr);
    ~BrokerLink() override;

    // Starts connecting; false with the reason when the client cannot even be set up (no
    // CA file, bad client id): then nothing is tried again.
    bool start(QString *error = nullptr, PlantSetupFault *fault = nullptr);
    // Publishes the offline status, waits at most timeoutMs for the broker to take it, and
    // disconnects (so the broker sends no will). For the end of the program.
    void finish(int timeoutMs = 2000);

    void publish(const QString &topic, const QByteArray &payload, int qos, bool retain);

    State state() const { return state_; }
    bool isConnected() const { return state_ == State::Connected; }
    int queued() const { return int(queue_.size()); }
    // QoS 1 messages dropped from a full queue since the last connection.
    int dropped() const { return dropped_; }
    // The pause before the next attempt (while Waiting).
    int retryMs() const { return retry_.interval(); }
    // Why the last attempt failed or the connection was lost.
    const BrokerFailure &lastFailure() const { return lastFailure_; }
    const Options &options() const { return options_; }

Q_SIGNALS:
    // Connected and the status published; the queue has been sent. `dropped` QoS 1 messages
    // were lost to the full queue while away.
    void connected(int dropped);
    // The connection was lost or could not be made; the next attempt comes after retryMs.
    // `reason` is lastFailure() in English.
    void disconnected(const QString &reason);

private:
    struct Message {
        QString topic;
        QByteArray payload;
        int qos = 0;
        bool retain = false;
    };

    static void onConnectCallback(mosquitto *, void *self, int rc);
    static void onDisconnectCallback(mosquitto *, void *self, int rc);
    static void onPublishCallback(mosquitto *, void *self, int mid);
    static void onMessageCallback(mosquitto *, void *self, const mosquitto_message *);
    static void onLogCallback(mosquitto *, void *self, int level, const char *text);

    void connectNow();
    void connectTo(const QString &host);
    void abortLookup();
    void attachSocket();
    void detachSocket();
    void onReadable();
    void onWritable();
    void onMisc();
    // Lost, refused or timed out: tears the socket down and schedules the next attempt.
    void lose(const BrokerFailure &failure);
    void afterLoop(int rc);
    // The failure a library code stands for, in what this attempt has seen.
    BrokerFailure failureOf(int rc, int error) const;
    // More has come from the broker than this client's answers can make up.
    bool receivedUnasked() const;
    void updateWriteInterest();
    bool send(const Message &message, int *mid = nullptr);
    void handleConnack(int rc);

    Options options_;
    mosquitto *client_ = nullptr;
    State state_ = State::Idle;
    QSocketNotifier *readNotifier_ = nullptr;
    QSocketNotifier *writeNotifier_ = nullptr;
    QTimer misc_;
    QTimer retry_;
    QTimer connectTimeout_;
    int retryMs_ = 0;
    int lookupId_ = -1;
    std::deque<Message> queue_;
    int dropped_ = 0;
    int finishMid_ = -1;
    bool finishAcked_ = false;
    // What the library's callbacks saw of the current attempt, dealt with once it returns.
    int refusal_ = 0;
    bool messageArrived_ = false;
    QStringList errorLines_;
    BrokerFailure lastFailure_;
};

// Says in words why a connection attempt failed (the library's code).
QString brokerErrorText(int rc);
