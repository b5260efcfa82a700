#pragma once

#include "plant/brokerlink.h"
#include "plant/plantpayloads.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>
#include <optional>

class Equipments;
class Poller;
struct AlarmRecord;
struct JournalEntry;

// Publishes what the poller learns of each equipment under `<prefix>/eq/<address>/`: its
// identity and state (retained, on change), its readings (at most once per interval, only
// while they are fresh), and the alarm and audit-journal events handed to it. Watching is
// all it does: it never touches the line's timing and never takes anything from the broker.
class PlantPublisher : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString prefix;
        int intervalMs = 5000;
        int equipmentCount = 0;
    };

    PlantPublisher(const Equipments &table, Poller &poller, BrokerLink &broker, Options options,
                   QObject *parent = nullptr);

    void setEquipmentCount(int count) { options_.equipmentCount = count; }
    // Looks at every equipment now (the poller's frames and losses do it as they come; a
    // second's timer catches what changes without a frame: recording, a lost line).
    void scan();
    void publishAlarm(const AlarmRecord &record);
    void publishJournal(const JournalEntry &entry);

    QString topic(const QString &leaf) const { return options_.prefix + '/' + leaf; }
    QString equipmentTopic(int address, const QString &leaf) const;

private:
    struct Seen {
        std::optional<PlantIdentity> identity;
        std::optional<PlantState> state;
        QDateTime stateTime; // when the state last changed
        QElapsedTimer lastReadings;
    };

    void look(int address, bool decoded);
    // The broker is back: what it holds retained may be older than what we know.
    void republish();

    const Equipments &table_;
    BrokerLink &broker_;
    Options options_;
    QTimer scan_;
    std::array<Seen, 33> seen_{};
};
