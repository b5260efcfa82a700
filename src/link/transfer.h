#pragma once

#include "link/linktimings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class LinkPort;
class Poller;

// What one request of a transfer addresses. The texts that name a request (where a transfer
// stopped, how far a send got) are made from this; nothing reads it back out of the frame or
// out of the journal's words.
struct RequestTarget {
    enum class Kind {
        Request,        // known by its place in the transfer only
        MenuBlock,      // one block of a menu that travels in several
        RecipeSettings, // the process settings of a recipe
        RecipeTray,     // one tray of a recipe, or one block of it
        CompactRecipe,  // the compact controllers' three recipe values
    };
    Kind kind = Kind::Request;
    int type = 0;   // the request's message type
    int tray = 0;   // from 1; 0: none
    int block = -1; // -1: none
};

// One request of a transfer and what counts as its answer.
struct Exchange {
    QByteArray request;          // complete frame, trailer included
    QByteArray expectedType;     // "14" for a command or values sent
    int minLength = 18;          // characters of the burst, junk before SOH included
    bool takesErrorCode = false; // a refusal "15" records its code (always for "14")
    int maxSends = 3;
    // The recipe receive counts the sends of all its block reads together: a block read is
    // sent again only while fewer than maxSends of them went out in this transfer, and the
    // bar follows that count (2n before the n-th wait, 2n + 1 after it).
    bool sharedSendCount = false;
    int pauseBeforeMs = 0;        // e.g. between the trays of a recipe
    int progressBase = 0;         // the bar shows progressBase + 2 × attempt before a wait
    bool showsProgress = true;    // false: the bar stays where it is (closing commands)
    int progressAfterAnswer = -1; // the bar's position once this request was answered
    // Decodes the body of an answer of the expected type; false rejects it. Empty: accept.
    std::function<bool(const QByteArray &body)> decode;
    // What a write does, in the audit journal's words ("start", "internal menu"); a write
    // with an action gets one journal line once it has been sent.
    QString action;
    RequestTarget target;
};

struct TransferPlan {
    QList<Exchange> exchanges;
    int pauseBeforeFirstMs = 0;        // after the suspend pause; receives wait here
    int pauseAfterSuccessMs = -1;      // -1: the timings' post-success pause
    int progressMaximum = 7;           // the progress bar's maximum for this transfer
    bool fullBarAfterExchange = false; // the bar shows full after every answered request
    bool fullBarOnFailure = false;     // receives show the bar full when they give up too
};

// How one write of a transfer ended, as the audit journal records it.
struct WriteRecord {
    enum class Outcome { Acknowledged, Refused, NoAnswer };
    int address = 0;
    QString action;
    QByteArray body; // after the type: direction character and values
    Outcome outcome = Outcome::NoAnswer;
    int errorCode = 0; // the controller's refusal code, when refused
};
// Keeps a record of a write; false when it could not be kept. It must never stop a write.
using WriteRecorder = std::function<bool(const WriteRecord &)>;

struct TransferResult {
    bool ok = false;
    int failedExchange = -1; // index of the exchange that got no answer
    int exchangesDone = 0;
    quint8 replyFlag = 0;  // the last request's answer was accepted
    int lastErrorCode = 0; // code of the last refusal "15" seen in this transfer, 0: none
    bool refused() const { return lastErrorCode != 0; }
    bool journalFailed = false; // a write could not be entered in the audit journal
};
Q_DECLARE_METATYPE(TransferResult)

// One running transfer: its own progress and its own result. It deletes itself after
// finished().
class TransferJob : public QObject {
    Q_OBJECT
public:
    const TransferPlan &plan() const { return plan_; }

Q_SIGNALS:
    void sending(int exchange, int attempt);
    void waitEnded(int exchange, int attempt, bool answered);
    // The progress bar's position; its maximum is plan().progressMaximum.
    void progress(int position);
    // An answer to a write that was no acknowledgement: the status line shows "Erro: " and
    // this code (0 when no controller has refused in this transfer).
    void errorStatus(int code);
    // A write was acknowledged: the status line is cleared.
    void statusCleared();
    void finished(const TransferResult &result);

private:
    friend class TransferEngine;
    enum class Phase { Idle, Pausing, Waiting, Closing };

    TransferJob(Poller &poller, LinkPort &port, const LinkTimings &timings,
                const TransferPlan &plan, const WriteRecorder &recorder, QObject *parent);
    void begin();
    void beginExchange();
    void send();
    void onBurst(const QByteArray &burst);
    void onAckAnswer(const QByteArray &burst);
    void onTimer();
    void exchangeEnded(bool answered);
    void finish(bool ok);
    void takeErrorCode(const QByteArray &frame);

    Poller &poller_;
    LinkPort &port_;
    LinkTimings timings_;
    TransferPlan plan_;
    WriteRecorder recorder_;
    QTimer timer_;
    Phase phase_ = Phase::Idle;
    int index_ = 0;
    int attempt_ = 0;
    int sharedSends_ = 0;  // sends of the exchanges that count them together
    int sendPosition_ = 0; // the bar's position before the current wait
    bool pausedBeforeExchange_ = false;
    quint8 replyFlag_ = 0;
    int lastErrorCode_ = 0;
    int exchangeErrorCode_ = 0;
    bool journalFailed_ = false;
};

// Starts transfers with one controller while polling rests. The line is handed back to the
// poller exactly once per transfer, whatever happens. One transfer at a time.
class TransferEngine : public QObject {
    Q_OBJECT
public:
    enum class StartOutcome { Started, PortClosed, Busy };

    TransferEngine(Poller &poller, LinkPort &port, const LinkTimings &timings,
                   QObject *parent = nullptr);

    // The running job, or nullptr with the reason in *outcome. Connect to the job's signals
    // right away: nothing is sent before control returns to the event loop.
    TransferJob *start(const TransferPlan &plan, StartOutcome *outcome = nullptr);
    bool isBusy() const { return !job_.isNull(); }

    // Every write of every transfer is handed to the recorder once it has ended.
    void setWriteRecorder(WriteRecorder recorder) { recorder_ = std::move(recorder); }

Q_SIGNALS:
    // Every job's status and end, for the one status line of the main window.
    void errorStatus(int code);
    void statusCleared();
    void finished(const TransferResult &result);

private:
    Poller &poller_;
    LinkPort &port_;
    LinkTimings timings_;
    WriteRecorder recorder_;
    QPointer<TransferJob> job_;
};
