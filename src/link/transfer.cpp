#include "link/transfer.h"

#include "link/frame.h"
#include "link/linkport.h"
#include "link/poller.h"

namespace {
constexpr int MinAckLength = 11;
}

TransferEngine::TransferEngine(Poller &poller, LinkPort &port, const LinkTimings &timings,
                               QObject *parent)
    : QObject(parent), poller_(poller), port_(port), timings_(timings) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TransferEngine::onTimer);
}

TransferEngine::StartOutcome TransferEngine::start(const TransferPlan &plan) {
    if (busy_)
        return StartOutcome::Busy;
    if (!port_.isOpen())
        return StartOutcome::PortClosed;
    busy_ = true;
    plan_ = plan;
    index_ = 0;
    attempt_ = 0;
    pausedBeforeExchange_ = false;
    ReplyFlag = 0;
    // A code left by an earlier transfer must never be reported as this one's refusal.
    LastErrorCode = 0;
    poller_.SuspendPolling();
    phase_ = Phase::Pausing;
    timer_.start(timings_.suspendPauseMs + qMax(0, plan_.pauseBeforeFirstMs));
    return StartOutcome::Started;
}

void TransferEngine::beginExchange() {
    const Exchange &x = plan_.exchanges.at(index_);
    if (x.pauseBeforeMs > 0 && !pausedBeforeExchange_) {
        pausedBeforeExchange_ = true;
        phase_ = Phase::Pausing;
        timer_.start(x.pauseBeforeMs);
        return;
    }
    pausedBeforeExchange_ = false;
    port_.setHandler([this](const QByteArray &burst) { onBurst(burst); });
    ReplyFlag = 0;
    attempt_ = 0;
    send();
}

void TransferEngine::send() {
    port_.write(plan_.exchanges.at(index_).request);
    Q_EMIT sending(index_, attempt_);
    phase_ = Phase::Waiting;
    timer_.start(timings_.answerWaitMs);
}

void TransferEngine::onTimer() {
    switch (phase_) {
    case Phase::Pausing:
        if (plan_.exchanges.isEmpty()) {
            finish(true);
            return;
        }
        beginExchange();
        return;
    case Phase::Waiting: {
        Q_EMIT waitEnded(index_, attempt_, false);
        ++attempt_;
        if (attempt_ < plan_.exchanges.at(index_).maxSends)
            send();
        else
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

void TransferEngine::OnAckAnswer(const QByteArray &burst) {
    if (burst.size() < MinAckLength)
        return;
    const QByteArray frame = DropBeforeSoh(burst);
    if (!CheckTrailer(frame) || frame.size() < 5)
        return;
    if (frame.mid(3, 2) == "14") {
        ReplyFlag = 1;
        Q_EMIT statusText(QString());
        return;
    }
    if (frame.mid(3, 2) == "15")
        takeErrorCode(frame);
    Q_EMIT statusText(QStringLiteral("Erro: %1").arg(LastErrorCode));
}

void TransferEngine::takeErrorCode(const QByteArray &frame) {
    if (const auto code = RefusalCode(frame))
        LastErrorCode = *code;
}

void TransferEngine::onBurst(const QByteArray &burst) {
    if (phase_ != Phase::Waiting)
        return;
    const Exchange &x = plan_.exchanges.at(index_);
    if (x.expectedType == "14") {
        OnAckAnswer(burst);
    } else if (burst.size() >= x.minLength) {
        const QByteArray frame = DropBeforeSoh(burst);
        if (CheckTrailer(frame) && frame.size() >= 5 + TrailerLength) {
            if (frame.mid(3, 2) == x.expectedType) {
                const QByteArray body = frame.mid(5, frame.size() - 5 - TrailerLength);
                if (!x.decode || x.decode(body))
                    ReplyFlag = 1;
            } else if (x.takesErrorCode && frame.mid(3, 2) == "15") {
                takeErrorCode(frame);
            }
        }
    }
    if (!ReplyFlag)
        return;
    timer_.stop();
    Q_EMIT waitEnded(index_, attempt_, true);
    ++index_;
    if (index_ < plan_.exchanges.size()) {
        phase_ = Phase::Idle;
        beginExchange();
        return;
    }
    phase_ = Phase::Closing;
    timer_.start(plan_.pauseAfterSuccessMs >= 0 ? plan_.pauseAfterSuccessMs
                                                : timings_.postSuccessMs);
}

void TransferEngine::finish(bool ok) {
    timer_.stop();
    phase_ = Phase::Idle;
    TransferResult result;
    result.ok = ok;
    result.exchangesDone = index_;
    result.failedExchange = ok ? -1 : index_;
    result.lastErrorCode = LastErrorCode;
    busy_ = false;
    poller_.ResumePolling();
    Q_EMIT finished(result);
}
