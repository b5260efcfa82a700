#pragma once

#include "link/equipment.h"
#include "link/linktimings.h"

#include <QObject>
#include <QTimer>

class LinkPort;

// Keeps the equipment table current: one request per tick to one configured address,
// round robin, and every burst that comes back decoded into the entry it names.
class Poller : public QObject {
    Q_OBJECT
public:
    Poller(Equipments &equipments, LinkPort &port, const LinkTimings &timings,
           QObject *parent = nullptr);

    // The highest address polled; fixed for the run like the controllers' wiring.
    void setEquipmentCount(int count);
    int equipmentCount() const { return equipmentCount_; }

    // Stops requests and parsing at once; the caller waits for a poll under way to finish.
    void SuspendPolling();
    // Gives the line back to the poll parser and restarts the timer.
    void ResumePolling();
    bool PollingSuspended() const { return suspended_; }
    void AttachPollParser();

    // One tick: send the next request and age the link of the polled address.
    void Execute();
    // The poll parser: one received burst.
    void OnPollAnswer(const QByteArray &burst);

    QTimer &PollTimer() { return timer_; }

Q_SIGNALS:
    void requestSent(int address, const QByteArray &frame);
    // A frame from an address was accepted and decoded into its entry.
    void frameDecoded(int address, int type);
    void linkLost(int address);
    // The address left MissedPollsNotAnswering polls in a row unanswered: its readings are
    // no longer the present (it stays in the table until linkLost).
    void answerLost(int address);

private:
    Equipments &equipments_;
    LinkPort &port_;
    QTimer timer_;
    int equipmentCount_ = 0;
    int currentAddress_ = 1;
    bool suspended_ = true;
    // The address of the last request whose answer has not come; 0 for none.
    int awaited_ = 0;
};

// The request the poller sends to an entry: identification until its family is known,
// then the status page after the last one received.
QByteArray PollRequestFor(int address, const aparelho &e);
