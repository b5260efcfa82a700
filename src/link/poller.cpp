#include "link/poller.h"

#include "link/frame.h"
#include "link/linkport.h"
#include "link/statusdecoder.h"

namespace {
// The shortest valid frame: SOH, address, type and trailer. Status pages can be that short
// (page "0" of a full-size controller without trays); the checks below do the guarding.
constexpr int MinPollAnswer = 11;
constexpr int TypeIdentification = 1;
constexpr int TypeStatus = 2;
} // namespace

QByteArray PollRequestFor(int address, const aparelho &e) {
    if (!e.Online || !e.hasKnownFamily())
        return BuildRequest(address, TypeIdentification);
    return BuildRequest(address, TypeStatus, e.LastPage == 1 ? "0" : "1");
}

Poller::Poller(Equipments &equipments, LinkPort &port, const LinkTimings &timings, QObject *parent)
    : QObject(parent), equipments_(equipments), port_(port) {
    timer_.setInterval(timings.pollMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Poller::Execute);
}

void Poller::setEquipmentCount(int count) {
    equipmentCount_ = qBound(0, count, Equipments::LastAddress);
    if (currentAddress_ > equipmentCount_)
        currentAddress_ = 1;
}

void Poller::SuspendPolling() {
    suspended_ = true;
    awaited_ = 0; // a transfer takes the line: its answers are not the poll's
    timer_.stop();
}

void Poller::ResumePolling() {
    suspended_ = false;
    AttachPollParser();
    timer_.start();
}

void Poller::AttachPollParser() {
    port_.setHandler([this](const QByteArray &burst) { OnPollAnswer(burst); });
}

void Poller::Execute() {
    if (!port_.isOpen() || suspended_ || equipmentCount_ < 1)
        return;
    // One request per tick: the last one's answer time is over.
    if (awaited_ != 0) {
        aparelho &silent = equipments_[awaited_];
        if (++silent.MissedPolls == MissedPollsNotAnswering && silent.Online)
            Q_EMIT answerLost(awaited_);
        awaited_ = 0;
    }
    const int address = currentAddress_;
    aparelho &e = equipments_[address];
    const QByteArray request = PollRequestFor(address, e);
    port_.write(request);
    awaited_ = address;
    Q_EMIT requestSent(address, request);
    if (e.LinkCounter > 0) {
        --e.LinkCounter;
        if (e.LinkCounter <= 0) {
            e.Online = false;
            e.Running = false;
            Q_EMIT linkLost(address);
        }
    }
    currentAddress_ = address >= equipmentCount_ ? 1 : address + 1;
}

void Poller::OnPollAnswer(const QByteArray &burst) {
    if (suspended_ || burst.size() < MinPollAnswer)
        return;
    const QByteArray frame = DropBeforeSoh(burst);
    if (!CheckTrailer(frame))
        return;
    const auto view = SplitFrame(frame);
    if (!view || !Equipments::isValidAddress(view->address))
        return;
    aparelho &e = equipments_[view->address];
    e.LinkCounter = LinkCounterFull;
    // A return (from a lost line, from ten unanswered polls or from a silence that made it
    // not answering): what the entry holds is from before, until each status page has come
    // in again.
    if (!e.answering())
        e.PagesPending = AllStatusPages;
    e.Online = true;
    e.MissedPolls = 0;
    if (view->address == awaited_)
        awaited_ = 0;
    if (view->type == TypeIdentification) {
        DecodeIdentification(e, view->body, &equipments_.ModelVariant);
    } else if (view->type == TypeStatus) {
        if (DecodeStatusPage(e, view->body))
            e.PagesPending &= quint8(~(1u << e.LastPage));
    }
    Q_EMIT frameDecoded(view->address, view->type);
}
