#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <deque>
#include <map>
#include <optional>

struct aparelho;

// The states of an alarm as alarm management names them.
enum class AlarmState {
    Normal,
    ActiveUnacknowledged,
    ActiveAcknowledged,
    ClearedUnacknowledged,
};

enum class AlarmEventKind { Raised, Cleared, Acknowledged, Flood };

// One change of an alarm (or the start of a flood: address 0, no alarm).
struct AlarmEvent {
    QDateTime time;
    int address = 0;
    QString alarm; // an alarmid
    AlarmEventKind kind = AlarmEventKind::Raised;
    bool firstOut = false; // raised while nothing else of the equipment was active
    QString user;          // who acknowledged
    QString comment;
    // The line the event happened on ("host:/dev/ttyUSB0"): pollers on two lines may write one
    // journal, and their addresses are not the same controllers. Empty in older journals.
    QString line;
};

// An alarm that is not normal.
struct BoardAlarm {
    int address = 0;
    QString alarm;
    AlarmState state = AlarmState::Normal;
    QDateTime raised;  // when it last went active
    QDateTime changed; // its last change of state
    bool firstOut = false;
};

QString alarmEventName(AlarmEventKind kind); // "raised", "cleared", "acknowledged", "flood"
std::optional<AlarmEventKind> alarmEventKind(const QString &name);
bool isActive(AlarmState state);
bool isUnacknowledged(AlarmState state);

// The alarms of every equipment, kept from what the equipment table shows. No widgets, no
// files: the caller writes the events it returns.
//
// A process alarm follows its bit only while the equipment's readings are fresh: not
// answering, offline, or back but not yet read again, nothing is raised or cleared, and on its
// return the bits are compared with what the board held before the loss. The link alarm is
// raised when an equipment this board saw answer stops answering (two polls missed), and
// cleared when it answers again: one never seen since the board was made is not yet seen, not
// lost, whatever a journal read back says of it.
class AlarmBoard {
public:
    static constexpr int FloodRaises = 10; // more than this many raises within FloodWindowSecs
    static constexpr int FloodWindowSecs = 600;

    // Compares the entry of an address with what the board holds; the events, in order.
    QList<AlarmEvent> observe(int address, const aparelho &e, const QDateTime &now);
    // The port alarm (address 0) follows whether the line's port could be opened.
    QList<AlarmEvent> observePort(bool open, const QDateTime &now);

    // Active unacknowledged becomes active acknowledged; cleared unacknowledged becomes
    // normal. Nothing (and no event) for an alarm that is not unacknowledged.
    std::optional<AlarmEvent> acknowledge(int address, const QString &alarm, const QString &user,
                                          const QString &comment, const QDateTime &now);
    QList<AlarmEvent> acknowledgeAll(const QString &user, const QString &comment,
                                     const QDateTime &now);

    // Takes an event as it happened elsewhere (a journal read back): the states follow it,
    // nothing is returned and no flood is counted.
    void apply(const AlarmEvent &event);

    // Every alarm that is not normal, oldest change first.
    QList<BoardAlarm> alarms() const;
    AlarmState state(int address, const QString &alarm) const;
    int unacknowledgedCount() const;
    int activeCount(int address) const;
    int activeCount() const;
    bool flooding() const { return flooding_; }

private:
    struct Entry {
        AlarmState state = AlarmState::Normal;
        QDateTime raised;
        QDateTime changed;
        bool firstOut = false;
    };
    using Key = std::pair<int, QString>;

    void raise(int address, const QString &alarm, const QDateTime &now, QList<AlarmEvent> &out);
    void clear(int address, const QString &alarm, const QDateTime &now, QList<AlarmEvent> &out);
    bool anyActive(int address) const;

    std::map<Key, Entry> entries_;
    std::map<int, bool> seen_;     // answered since the board was made
    std::deque<QDateTime> raises_; // the console's raises within the flood window
    bool flooding_ = false;
};
