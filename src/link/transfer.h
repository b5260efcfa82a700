#pragma once

#include "link/linktimings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class LinkPort;
class Poller;

// One request of a transfer and what counts as its answer.
struct Exchange {
    QByteArray request;          // complete frame, trailer included
    QByteArray expectedType;     // "14" for a command or values sent
    int minLength = 18;          // characters of the burst, junk before SOH included
    bool takesErrorCode = false; // a refusal "15" records its code (always for "14")
    int maxSends = 3;
    int pauseBeforeMs = 0; // e.g. between the trays of a recipe
    // Decodes the body of an answer of the expected type; false rejects it. Empty: accept.
    std::function<bool(const QByteArray &body)> decode;
};

struct TransferPlan {
    QList<Exchange> exchanges;
    int pauseBeforeFirstMs = 0;   // after the suspend pause; receives wait here
    int pauseAfterSuccessMs = -1; // -1: the timings' post-success pause
};

struct TransferResult {
    bool ok = false;
    int failedExchange = -1; // index of the exchange that got no answer
    int exchangesDone = 0;
    int lastErrorCode = 0;
};

// Runs request/answer exchanges with one controller while polling rests. The line is
// handed back to the poller exactly once, whatever happens. One transfer at a time.
class TransferEngine : public QObject {
    Q_OBJECT
public:
    enum class StartOutcome { Started, PortClosed, Busy };

    TransferEngine(Poller &poller, LinkPort &port, const LinkTimings &timings,
                   QObject *parent = nullptr);

    StartOutcome start(const TransferPlan &plan);
    bool isBusy() const { return busy_; }

    quint8 ReplyFlag = 0;
    int LastErrorCode = 0;

    // The acknowledgement handler's view of a burst, also used by callers that only
    // want to know whether a frame was an acknowledgement.
    void OnAckAnswer(const QByteArray &burst);

Q_SIGNALS:
    void sending(int exchange, int attempt);
    void waitEnded(int exchange, int attempt, bool answered);
    // Text for the status line: "Erro: " and a controller's code, or empty.
    void statusText(const QString &text);
    void finished(const TransferResult &result);

private:
    enum class Phase { Idle, Pausing, Waiting, Closing };

    void beginExchange();
    void send();
    void onBurst(const QByteArray &burst);
    void onTimer();
    void finish(bool ok);
    void takeErrorCode(const QByteArray &frame);

    Poller &poller_;
    LinkPort &port_;
    LinkTimings timings_;
    QTimer timer_;
    TransferPlan plan_;
    Phase phase_ = Phase::Idle;
    int index_ = 0;
    int attempt_ = 0;
    bool busy_ = false;
    bool pausedBeforeExchange_ = false;
};
