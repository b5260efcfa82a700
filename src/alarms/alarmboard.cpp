/*
 * Keeps the console's alarm board: for each address and alarm id there is an entry that is
 * active-unacknowledged, active-acknowledged or cleared-unacknowledged, and an alarm in the Normal
 * state has no entry. observe and observePort turn each polled controller and the port's open
 * state into raised and cleared events, acknowledge lowers or removes entries at an operator's
 * request, and apply replays recorded events into the same states. raise also counts raises within
 * a time window and emits one Flood event when they pass the limit. Events are handed back to the
 * caller instead of being stored here.
 */
#include "alarms/alarmboard.h"

#include "alarms/alarmid.h"
#include "link/equipment.h"

#include <QSet>

#include <algorithm>

// Flood leaves the switch and falls to the final return, so any value not handled by a case also
// gets "flood".
QString alarmEventName(AlarmEventKind kind) {
    switch (kind) {
    case AlarmEventKind::Raised:
        return QStringLiteral("raised");
    case AlarmEventKind::Cleared:
        return QStringLiteral("cleared");
    case AlarmEventKind::Acknowledged:
        return QStringLiteral("acknowledged");
    case AlarmEventKind::Flood:
        break;
    }
    return QStringLiteral("flood");
}

// The inverse of alarmEventName, found by trying each kind; an unknown name gives nothing.
std::optional<AlarmEventKind> alarmEventKind(const QString &name) {
    for (AlarmEventKind kind : {AlarmEventKind::Raised, AlarmEventKind::Cleared,
                                AlarmEventKind::Acknowledged, AlarmEventKind::Flood})
        if (alarmEventName(kind) == name)
            return kind;
    return std::nullopt;
}

bool isActive(AlarmState state) {
    return state == AlarmState::ActiveUnacknowledged || state == AlarmState::ActiveAcknowledged;
}

bool isUnacknowledged(AlarmState state) {
    return state == AlarmState::ActiveUnacknowledged || state == AlarmState::ClearedUnacknowledged;
}

// The link alarm comes first. Process alarms are compared only when the controller answers with
// fresh readings of a known family.
QList<AlarmEvent> AlarmBoard::observe(int address, const aparelho &e, const QDateTime &now) {
    QList<AlarmEvent> out;
    // The flood ends once the window holds no more than the limit again.
    while (!raises_.empty() && raises_.front().secsTo(now) >= FloodWindowSecs)
        raises_.pop_front();
    // flooding_ is reset only here, so a second Flood event needs the window to drain to the limit
    // first.
    if (int(raises_.size()) <= FloodRaises)
        flooding_ = false;

    // The first call for an address inserts false. A link alarm is raised only for an address that
    // has answered before, so a controller that never answered raises none.
    bool &seen = seen_[address];
    if (!e.answering()) {
        if (seen && !isActive(state(address, alarmid::link)))
            raise(address, alarmid::link, now, out);
        return out; // what the process alarms do now is unknown: they stay as they were
    }
    seen = true;
    if (isActive(state(address, alarmid::link)))
        clear(address, alarmid::link, now, out);
    // Back, but not every status page read again: the bits may still be the old ones.
    if (!e.readingsFresh() || !e.hasKnownFamily())
        return out;

    QSet<QString> active;
    for (int bit = 0; bit < alarmid::bitCount(e.Family); ++bit) {
        // Compact controllers keep their bits in CompactAlarms; the family decides how many bits
        // are read.
        const bool set =
            e.isCompact() ? e.CompactAlarms[std::size_t(bit)] : e.Alarms[std::size_t(bit)];
        if (set)
            active.insert(alarmid::forBit(e.Family, bit));
    }
    // Cleared first, then raised in bit order: a change of controller at the address clears
    // what the old family's bits held.
    QStringList held;
    // Collected first because clear can erase an entry from entries_, which would break the loop
    // over it.
    for (const auto &[key, entry] : entries_)
        if (key.first == address && key.second != alarmid::link && isActive(entry.state) &&
            !active.contains(key.second))
            held << key.second;
    for (const QString &alarm : held)
        clear(address, alarm, now, out);
    // Raised in the family's own alarm order; alarms already active are not raised again.
    for (const QString &alarm : alarmid::forFamily(e.Family))
        if (active.contains(alarm) && !isActive(state(address, alarm)))
            raise(address, alarm, now, out);
    return out;
}

QList<AlarmEvent> AlarmBoard::observePort(bool open, const QDateTime &now) {
    QList<AlarmEvent> out;
    // The port alarm sits at address 0.
    const bool active = isActive(state(0, alarmid::port));
    if (!open && !active)
        raise(0, alarmid::port, now, out);
    else if (open && active)
        clear(0, alarmid::port, now, out);
    return out;
}

void AlarmBoard::raise(int address, const QString &alarm, const QDateTime &now,
                       QList<AlarmEvent> &out) {
    AlarmEvent event;
    event.time = now;
    event.address = address;
    event.alarm = alarm;
    event.kind = AlarmEventKind::Raised;
    // Taken before this alarm's entry is written: true when no other alarm at the address is
    // active. A cleared-unacknowledged entry for the same alarm is overwritten and becomes active
    // again.
    event.firstOut = !anyActive(address);
    Entry &entry = entries_[{address, alarm}];
    entry.state = AlarmState::ActiveUnacknowledged;
    entry.raised = now;
    entry.changed = now;
    entry.firstOut = event.firstOut;
    out << event;

    raises_.push_back(now);
    if (int(raises_.size()) > FloodRaises && !flooding_) {
        flooding_ = true;
        AlarmEvent flood;
        // The Flood event carries a time only, with no address or alarm.
        flood.time = now;
        flood.kind = AlarmEventKind::Flood;
        out << flood;
    }
}

void AlarmBoard::clear(int address, const QString &alarm, const QDateTime &now,
                       QList<AlarmEvent> &out) {
    const auto it = entries_.find({address, alarm});
    // Clearing an absent or already cleared alarm emits nothing.
    if (it == entries_.end() || !isActive(it->second.state))
        return;
    AlarmEvent event;
    event.time = now;
    event.address = address;
    event.alarm = alarm;
    event.kind = AlarmEventKind::Cleared;
    // An acknowledged alarm goes straight to Normal. An unacknowledged one keeps its entry, and
    // its raise time, until it is acknowledged.
    if (it->second.state == AlarmState::ActiveAcknowledged) {
        entries_.erase(it);
    } else {
        it->second.state = AlarmState::ClearedUnacknowledged;
        it->second.changed = now;
    }
    out << event;
}

std::optional<AlarmEvent> AlarmBoard::acknowledge(int address, const QString &alarm,
                                                  const QString &user, const QString &comment,
                                                  const QDateTime &now) {
    const auto it = entries_.find({address, alarm});
    // Gives nothing for an absent or already acknowledged alarm, so repeated acknowledgements emit
    // no event.
    if (it == entries_.end() || !isUnacknowledged(it->second.state))
        return std::nullopt;
    if (it->second.state == AlarmState::ClearedUnacknowledged) {
        entries_.erase(it);
    } else {
        it->second.state = AlarmState::ActiveAcknowledged;
        it->second.changed = now;
    }
    AlarmEvent event;
    event.time = now;
    event.address = address;
    event.alarm = alarm;
    event.kind = AlarmEventKind::Acknowledged;
    event.user = user;
    event.comment = comment;
    return event;
}

QList<AlarmEvent> AlarmBoard::acknowledgeAll(const QString &user, const QString &comment,
                                             const QDateTime &now) {
    QList<AlarmEvent> out;
    // Works on the list from alarms(), not on entries_ itself, because acknowledge may erase
    // entries; events come out in order of last change.
    for (const BoardAlarm &a : alarms())
        if (const auto event = acknowledge(a.address, a.alarm, user, comment, now))
            out << *event;
    return out;
}

// Replays a recorded transition without emitting events or counting floods. The next state depends
// only on the event kind and the current state, so a Cleared for an alarm with no entry leaves a
// cleared-unacknowledged entry.
void AlarmBoard::apply(const AlarmEvent &event) {
    if (event.kind == AlarmEventKind::Flood)
        return;
    const Key key{event.address, event.alarm};
    const AlarmState now = state(event.address, event.alarm);
    AlarmState next = now;
    switch (event.kind) {
    case AlarmEventKind::Raised:
        next = AlarmState::ActiveUnacknowledged;
        break;
    case AlarmEventKind::Cleared:
        next = now == AlarmState::ActiveAcknowledged ? AlarmState::Normal
                                                     : AlarmState::ClearedUnacknowledged;
        break;
    case AlarmEventKind::Acknowledged:
        next = now == AlarmState::ClearedUnacknowledged ? AlarmState::Normal
                                                        : AlarmState::ActiveAcknowledged;
        break;
    case AlarmEventKind::Flood:
        break;
    }
    if (next == AlarmState::Normal) {
        entries_.erase(key);
        return;
    }
    Entry &entry = entries_[key];
    entry.state = next;
    entry.changed = event.time;
    // Only a Raised event sets the raise time and first-out flag; the other kinds keep them.
    if (event.kind == AlarmEventKind::Raised) {
        entry.raised = event.time;
        entry.firstOut = event.firstOut;
    }
}

QList<BoardAlarm> AlarmBoard::alarms() const {
    QList<BoardAlarm> list;
    for (const auto &[key, entry] : entries_)
        list << BoardAlarm{key.first,    key.second,    entry.state,
                           entry.raised, entry.changed, entry.firstOut};
    // A stable sort, so entries changed at the same moment keep the order they have in entries_.
    std::stable_sort(list.begin(), list.end(), [](const BoardAlarm &a, const BoardAlarm &b) {
        return a.changed < b.changed;
    });
    return list;
}

AlarmState AlarmBoard::state(int address, const QString &alarm) const {
    const auto it = entries_.find({address, alarm});
    return it == entries_.end() ? AlarmState::Normal : it->second.state;
}

// Counts both active-unacknowledged and cleared-unacknowledged entries.
int AlarmBoard::unacknowledgedCount() const {
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [](const auto &kv) { return isUnacknowledged(kv.second.state); }));
}

int AlarmBoard::activeCount(int address) const {
    return int(std::count_if(entries_.begin(), entries_.end(), [address](const auto &kv) {
        return kv.first.first == address && isActive(kv.second.state);
    }));
}

// Counts every address, so the port alarm at address 0 is included.
int AlarmBoard::activeCount() const {
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [](const auto &kv) { return isActive(kv.second.state); }));
}

bool AlarmBoard::anyActive(int address) const {
    return activeCount(address) > 0;
}
