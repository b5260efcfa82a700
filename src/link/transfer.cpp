/*
 * Runs one TransferPlan on the line the poller otherwise owns. TransferJob suspends polling and
 * pauses so a poll under way can finish. It then takes the port's handler and walks the exchanges:
 * each send arms answerWaitMs, a timeout resends up to maxSends, and an accepted answer moves to
 * the next exchange. After the last exchange, a closing pause leads to finish, which resumes
 * polling, reports a TransferResult and deletes the job. TransferEngine runs one job at a time and
 * forwards its status signals.
 */
#include "link/transfer.h"

#include "link/frame.h"
#include "link/linkport.h"
#include "link/poller.h"

namespace {
constexpr int MinAckLength = 11;
constexpr int TypeAndAddressLength = 5;

// Only the addressed controller answers a request: a frame from another address (a late
// answer to the poll, another controller's noise) is not this request's answer.
bool fromAddressee(const QByteArray &frame, const QByteArray &request) {
    // Characters 1 and 2 hold the address, the same place the journal reads the request's address
    // from.
    return frame.mid(1, 2) == request.mid(1, 2);
}
} // namespace

TransferJob::TransferJob(Poller &poller, LinkPort &port, const LinkTimings &timings,
                         const TransferPlan &plan, const WriteRecorder &recorder, QObject *parent)
    : QObject(parent), poller_(poller), port_(port), timings_(timings), plan_(plan),
      recorder_(recorder) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TransferJob::onTimer);
}

void TransferJob::begin() {
    poller_.SuspendPolling();
    phase_ = Phase::Pausing;
    // Example: suspendPauseMs 200 and pauseBeforeFirstMs 300 give 500 ms before the first
    // exchange; a negative plan pause adds nothing.
    timer_.start(timings_.suspendPauseMs + qMax(0, plan_.pauseBeforeFirstMs));
}

void TransferJob::beginExchange() {
    const Exchange &x = plan_.exchanges.at(index_);
    // With a pause this runs twice: first to start the pause, then from onTimer, with the flag
    // set, to start the exchange and reset the flag.
    if (x.pauseBeforeMs > 0 && !pausedBeforeExchange_) {
        pausedBeforeExchange_ = true;
        phase_ = Phase::Pausing;
        timer_.start(x.pauseBeforeMs);
        return;
    }
    pausedBeforeExchange_ = false;
    // The handler moves here, after the pauses, so bursts before it still reach the poll parser,
    // which drops them while polling is suspended.
    port_.setHandler([this](const QByteArray &burst) { onBurst(burst); });
    replyFlag_ = 0;
    attempt_ = 0;
    exchangeErrorCode_ = 0;
    send();
}

void TransferJob::send() {
    const Exchange &x = plan_.exchanges.at(index_);
    port_.write(x.request);
    Q_EMIT sending(index_, attempt_);
    // Each send takes two progress positions, its send and its end. Example: progressBase 10 on
    // the third attempt (attempt_ 2) gives 14, and the wait's end reports 15. With sharedSendCount
    // the count runs over every exchange that shares it.
    sendPosition_ = x.progressBase + 2 * (x.sharedSendCount ? sharedSends_++ : attempt_);
    if (x.showsProgress)
        Q_EMIT progress(sendPosition_);
    phase_ = Phase::Waiting;
    timer_.start(timings_.answerWaitMs);
}

void TransferJob::onTimer() {
    switch (phase_) {
    case Phase::Pausing:
        // An empty plan ends successfully after the first pause, with nothing sent.
        if (plan_.exchanges.isEmpty()) {
            finish(true);
            return;
        }
        beginExchange();
        return;
    case Phase::Waiting: {
        const Exchange &x = plan_.exchanges.at(index_);
        Q_EMIT waitEnded(index_, attempt_, false);
        if (x.showsProgress)
            Q_EMIT progress(sendPosition_ + 1);
        ++attempt_;
        // With sharedSendCount the limit counts the sends of all sharing exchanges, so a later
        // exchange gets fewer tries when earlier ones used some.
        if ((x.sharedSendCount ? sharedSends_ : attempt_) < x.maxSends) {
            send();
            return;
        }
        exchangeEnded(false);
        finish(false);
        return;
    }
    case Phase::Closing:
        finish(true);
        return;
    case Phase::Idle:
        return;
    }
}

void TransferJob::onAckAnswer(const QByteArray &burst) {
    if (burst.size() < MinAckLength)
        return;
    const QByteArray frame = DropBeforeSoh(burst);
    if (!CheckTrailer(frame) || frame.size() < TypeAndAddressLength ||
        !fromAddressee(frame, plan_.exchanges.at(index_).request))
        return;
    // "14" acknowledges. Any other type from the addressee emits errorStatus with the last code
    // taken, which a "15" without a readable code leaves unchanged.
    if (frame.mid(3, 2) == "14") {
        replyFlag_ = 1;
        Q_EMIT statusCleared();
        return;
    }
    if (frame.mid(3, 2) == "15")
        takeErrorCode(frame);
    Q_EMIT errorStatus(lastErrorCode_);
}

void TransferJob::takeErrorCode(const QByteArray &frame) {
    if (const auto code = RefusalCode(frame)) {
        lastErrorCode_ = *code;
        exchangeErrorCode_ = *code;
    }
}

void TransferJob::onBurst(const QByteArray &burst) {
    if (phase_ != Phase::Waiting)
        return;
    const Exchange &x = plan_.exchanges.at(index_);
    if (x.expectedType == "14") {
        onAckAnswer(burst);
    } else {
        // The minimum is the expected answer's: a refusal "15" is shorter than most answers
        // and still carries its code.
        const QByteArray frame = DropBeforeSoh(burst);
        if (CheckTrailer(frame) && frame.size() >= TypeAndAddressLength + TrailerLength &&
            fromAddressee(frame, x.request)) {
            if (frame.mid(3, 2) == x.expectedType && burst.size() >= x.minLength) {
                const QByteArray body = frame.mid(
                    TypeAndAddressLength, frame.size() - TypeAndAddressLength - TrailerLength);
                // A decoder that rejects the body leaves the wait running, so the exchange resends
                // or fails on timeout.
                if (!x.decode || x.decode(body))
                    replyFlag_ = 1;
            } else if (x.takesErrorCode && frame.mid(3, 2) == "15") {
                takeErrorCode(frame);
            }
        }
    }
    // A refusal does not set replyFlag_, so the wait goes on and the timeout resends.
    if (!replyFlag_)
        return;
    timer_.stop();
    Q_EMIT waitEnded(index_, attempt_, true);
    if (x.showsProgress)
        Q_EMIT progress(sendPosition_ + 1);
    if (x.progressAfterAnswer >= 0)
        Q_EMIT progress(x.progressAfterAnswer);
    exchangeEnded(true);
    ++index_;
    if (index_ < plan_.exchanges.size()) {
        if (plan_.fullBarAfterExchange)
            Q_EMIT progress(plan_.progressMaximum);
        phase_ = Phase::Idle;
        beginExchange();
        return;
    }
    Q_EMIT progress(plan_.progressMaximum);
    phase_ = Phase::Closing;
    timer_.start(plan_.pauseAfterSuccessMs >= 0 ? plan_.pauseAfterSuccessMs
                                                : timings_.postSuccessMs);
}

void TransferJob::exchangeEnded(bool answered) {
    const Exchange &x = plan_.exchanges.at(index_);
    // Only exchanges with an action are journalled, and only when a recorder is set.
    if (x.action.isEmpty() || !recorder_)
        return;
    WriteRecord record;
    record.address = x.request.mid(1, 2).toInt();
    record.action = x.action;
    record.body = x.request.mid(TypeAndAddressLength,
                                x.request.size() - TypeAndAddressLength - TrailerLength);
    if (answered) {
        record.outcome = WriteRecord::Outcome::Acknowledged;
    } else if (exchangeErrorCode_ != 0) {
        record.outcome = WriteRecord::Outcome::Refused;
        record.errorCode = exchangeErrorCode_;
    }
    // A failed journal write does not stop the transfer; the result reports it.
    if (!recorder_(record))
        journalFailed_ = true;
}

void TransferJob::finish(bool ok) {
    timer_.stop();
    phase_ = Phase::Idle;
    if (!ok && plan_.fullBarOnFailure)
        Q_EMIT progress(plan_.progressMaximum);
    TransferResult result;
    result.ok = ok;
    result.exchangesDone = index_;
    // On failure index_ names the exchange that ran out of sends, since it only advances on an
    // answer.
    result.failedExchange = ok ? -1 : index_;
    result.replyFlag = replyFlag_;
    result.lastErrorCode = lastErrorCode_;
    result.journalFailed = journalFailed_;
    // Polling resumes before finished is emitted, so a slot that starts another transfer suspends
    // it again.
    poller_.ResumePolling();
    Q_EMIT finished(result);
    deleteLater();
}

TransferEngine::TransferEngine(Poller &poller, LinkPort &port, const LinkTimings &timings,
                               QObject *parent)
    : QObject(parent), poller_(poller), port_(port), timings_(timings) {
    qRegisterMetaType<TransferResult>();
}

TransferJob *TransferEngine::start(const TransferPlan &plan, StartOutcome *outcome) {
    StartOutcome why = StartOutcome::Started;
    // Busy is checked first, so a busy engine reports Busy even when the port is closed.
    if (isBusy())
        why = StartOutcome::Busy;
    else if (!port_.isOpen())
        why = StartOutcome::PortClosed;
    if (outcome)
        *outcome = why;
    if (why != StartOutcome::Started)
        return nullptr;
    auto *job = new TransferJob(poller_, port_, timings_, plan, recorder_, this);
    job_ = job;
    connect(job, &TransferJob::errorStatus, this, &TransferEngine::errorStatus);
    connect(job, &TransferJob::statusCleared, this, &TransferEngine::statusCleared);
    connect(job, &TransferJob::finished, this, [this](const TransferResult &result) {
        job_.clear(); // a transfer may be started from a finished() slot
        Q_EMIT finished(result);
    });
    job->begin();
    return job;
}
