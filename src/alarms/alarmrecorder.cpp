/*
 * Puts an AlarmBoard over an equipment table and the alarm journal. restore replays the journal's
 * events into the board. scan, acknowledge and acknowledgeAll each get events from the board and
 * pass them to write. write is the one place that turns events into records with name, model, text
 * and readings, appends them as one batch and emits the signals. The board has already changed
 * before write runs, so a journal that fails loses only the file's copy.
 */
#include "alarms/alarmrecorder.h"

#include "alarms/alarmid.h"
#include "link/equipment.h"

#include <QFileInfo>

AlarmRecorder::AlarmRecorder(const Equipments &table, QString journalPath, QObject *parent)
    : QObject(parent), table_(table), journal_(std::move(journalPath)) {}

bool AlarmRecorder::restore() {
    // No journal yet is no failure: the board stays empty and changed() is not emitted.
    if (!QFileInfo::exists(journal_.path()))
        return true;
    const bool readable = forEachAlarmEvent(journal_.path(), [this](const AlarmEvent &e) {
        // An event with no line comes from a journal older than lines and is taken whatever this
        // recorder's line is.
        if (e.line.isEmpty() || e.line == line_)
            board_.apply(e);
    });
    // Emitted even when the read failed partway, so views show whatever was applied.
    Q_EMIT changed();
    return readable;
}

QList<AlarmRecord> AlarmRecorder::scan(int count, const QDateTime &now) {
    // The port alarm is observed first, so its events lead the batch.
    QList<AlarmEvent> events = board_.observePort(portOpen_, now);
    // Addresses run from FirstAddress up to count, capped at LastAddress, so a count below
    // FirstAddress observes only the port.
    for (int a = Equipments::FirstAddress; a <= std::min(count, Equipments::LastAddress); ++a)
        events += board_.observe(a, table_[a], now);
    return write(events);
}

bool AlarmRecorder::acknowledge(int address, const QString &alarm, const QString &user,
                                const QString &comment, const QDateTime &now) {
    const std::optional<AlarmEvent> event = board_.acknowledge(address, alarm, user, comment, now);
    if (event)
        write({*event});
    return event.has_value();
}

int AlarmRecorder::acknowledgeAll(const QString &user, const QString &comment,
                                  const QDateTime &now) {
    const QList<AlarmEvent> events = board_.acknowledgeAll(user, comment, now);
    write(events);
    return int(events.size());
}

QString AlarmRecorder::alarmText(const QString &alarm) const {
    return alarmid::text(alarm, texts_);
}

QList<AlarmRecord> AlarmRecorder::write(const QList<AlarmEvent> &events) {
    QList<AlarmRecord> records;
    if (events.isEmpty())
        return records;
    for (const AlarmEvent &event : events) {
        AlarmRecord r;
        r.time = event.time;
        r.address = event.address;
        r.alarm = event.alarm;
        r.event = event.kind;
        r.firstOut = event.firstOut;
        r.user = event.user;
        r.comment = event.comment;
        r.line = line_;
        // A flood event has address 0 and no alarm id, so it gets a fixed text and no name, model
        // or readings.
        if (event.kind == AlarmEventKind::Flood) {
            r.text = texts_.text(lang::Alarmes_flood);
        } else {
            const aparelho &e = table_[event.address];
            // For the port alarm at address 0, name and model stay empty, but the readings are
            // still taken from the table's entry at that address.
            if (event.address != 0) {
                r.name = e.Name;
                r.model = e.Model.trimmed();
            }
            r.text = alarmText(event.alarm);
            r.readings = readingsSnapshot(e);
        }
        records << r;
    }
    // The whole batch is appended at once. recorded() still fires for each record when the append
    // fails.
    const bool failed = !journal_.append(records);
    for (const AlarmRecord &r : records)
        Q_EMIT recorded(r);
    // The signal fires only when the failing state flips, not on every failed write.
    if (failed != failing_) {
        failing_ = failed;
        Q_EMIT journalFailingChanged(failing_);
    }
    Q_EMIT changed();
    return records;
}
