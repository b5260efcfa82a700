/*
 * Turns what the poller learns of each equipment into broker messages. The constructor wires
 * decoded frames, link losses and a one-second timer into look(). Frames pass decoded=true; losses
 * and the timer pass false. look() keeps the last identity and state per address in seen_ and
 * publishes either only when it differs, retained. Readings go out only after a decoded frame, at
 * most once per interval. When the broker connects again, republish() resends the kept identity
 * and state with the time the state last changed. Alarms and journal entries are published as
 * handed in, not retained.
 */
#include "plant/plantpublisher.h"

#include "alarms/alarmjournal.h"
#include "link/equipment.h"
#include "link/poller.h"
#include "programming/auditjournal.h"

PlantPublisher::PlantPublisher(const Equipments &table, Poller &poller, BrokerLink &broker,
                               Options options, QObject *parent)
    : QObject(parent), table_(table), broker_(broker), options_(std::move(options)) {
    // The frame's second argument is ignored; only a decoded frame lets look() consider publishing
    // readings.
    connect(&poller, &Poller::frameDecoded, this,
            [this](int address, int) { look(address, true); });
    // A lost line carries no readings, so only identity and state are re-checked.
    connect(&poller, &Poller::linkLost, this, [this](int address) { look(address, false); });
    connect(&broker_, &BrokerLink::connected, this, &PlantPublisher::republish);
    // The timer's look() calls catch changes that arrive without a frame, such as recording or a
    // line gone silent.
    scan_.setInterval(1000);
    connect(&scan_, &QTimer::timeout, this, &PlantPublisher::scan);
    scan_.start();
}

QString PlantPublisher::equipmentTopic(int address, const QString &leaf) const {
    return topic(QStringLiteral("eq/%1/%2").arg(address).arg(leaf));
}

void PlantPublisher::scan() {
    // Addresses above equipmentCount are not scanned, though their frames and losses still reach
    // look().
    for (int a = Equipments::FirstAddress;
         a <= std::min(options_.equipmentCount, Equipments::LastAddress); ++a)
        look(a, false);
}

void PlantPublisher::look(int address, bool decoded) {
    // Guards the indexing of both table_ and seen_ below.
    if (!Equipments::isValidAddress(address))
        return;
    const aparelho &e = table_[address];
    Seen &seen = seen_[std::size_t(address)];
    // Nothing is said of an address until it has been identified: an empty address is no
    // equipment. Once known, it is followed through every silence.
    if (!e.hasKnownFamily() && !seen.state)
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (e.hasKnownFamily()) {
        const PlantIdentity identity = plantIdentityOf(e);
        // PlantIdentity compares every field, so a change in any one of them republishes the whole
        // identity.
        if (!seen.identity || *seen.identity != identity) {
            seen.identity = identity;
            broker_.publish(equipmentTopic(address, QStringLiteral("identity")),
                            compactJson(identityJson(address, identity)), 1, true);
        }
    }
    const PlantState state = plantStateOf(e);
    // seen is updated whether or not the broker is connected, so republish() later sends the
    // newest state rather than the last one that got through.
    if (!seen.state || *seen.state != state) {
        seen.state = state;
        // Set only on change, so a republished state keeps the time of the change, not the time of
        // the reconnect.
        seen.stateTime = now;
        broker_.publish(equipmentTopic(address, QStringLiteral("state")),
                        compactJson(stateJson(address, state, now)), 1, true);
    }
    // The connection is checked before the interval timer restarts, so an offline spell does not
    // use up the next readings slot.
    if (!decoded || !e.readingsFresh() || !broker_.isConnected())
        return;
    // With intervalMs 5000 and a frame every second, one readings message goes out about every
    // fifth frame; an unstarted timer lets the first one through.
    if (seen.lastReadings.isValid() && seen.lastReadings.elapsed() < options_.intervalMs)
        return;
    seen.lastReadings.start();
    // Readings are neither retained nor published at the higher level given to identity and state,
    // so a stale reading is not kept on the broker.
    broker_.publish(equipmentTopic(address, QStringLiteral("readings")),
                    compactJson(readingsJson(address, e, now)), 0, false);
}

void PlantPublisher::republish() {
    // Covers every valid address, not only those up to equipmentCount, because anything ever seen
    // may still be held retained.
    for (int a = Equipments::FirstAddress; a <= Equipments::LastAddress; ++a) {
        const Seen &seen = seen_[std::size_t(a)];
        if (seen.identity)
            broker_.publish(equipmentTopic(a, QStringLiteral("identity")),
                            compactJson(identityJson(a, *seen.identity)), 1, true);
        if (seen.state)
            broker_.publish(equipmentTopic(a, QStringLiteral("state")),
                            compactJson(stateJson(a, *seen.state, seen.stateTime)), 1, true);
    }
}

namespace {
// The journal's line, with its time in UTC as every time the plant link sends.
QJsonObject alarmJson(const AlarmRecord &record) {
    // The journal's JSON is kept and only its time is replaced with the plant's UTC form.
    QJsonObject json = alarmRecordJson(record);
    json[QStringLiteral("time")] = plantTime(record.time);
    return json;
}
} // namespace

void PlantPublisher::publishAlarm(const AlarmRecord &record) {
    // A record with an address outside the table is dropped without a message.
    if (!Equipments::isValidAddress(record.address))
        return;
    broker_.publish(equipmentTopic(record.address, QStringLiteral("alarms")),
                    compactJson(alarmJson(record)), 1, false);
}

void PlantPublisher::publishJournal(const JournalEntry &entry) {
    // The journal topic sits directly under the prefix, not under an equipment, and is not
    // retained.
    broker_.publish(topic(QStringLiteral("journal")), compactJson(journalEntryJson(entry)), 1,
                    false);
}
