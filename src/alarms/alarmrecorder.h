#pragma once

#include "alarms/alarmboard.h"
#include "alarms/alarmjournal.h"
#include "settings/language.h"

#include <QObject>

class Equipments;

// Keeps the alarm board of an equipment table and writes every event to the alarm journal.
// The console and lyoctl poll call scan() once a second. A journal that cannot be written
// never stops the scan: the board goes on, the event is lost from the file and
// journalFailing() says so until a write succeeds again.
class AlarmRecorder : public QObject {
    Q_OBJECT
public:
    AlarmRecorder(const Equipments &table, QString journalPath, QObject *parent = nullptr);

    // The language the alarm texts are written in.
    void setTexts(const LanguageTexts &texts) { texts_ = texts; }
    const LanguageTexts &texts() const { return texts_; }
    QString journalPath() const { return journal_.path(); }
    // The line this recorder's equipment table is polled on (lineName()): what its events
    // carry, and the only line whose events restore() takes.
    void setLine(const QString &line) { line_ = line; }
    QString line() const { return line_; }
    // Whether the line's port is open; while it is not, scan() holds the port alarm raised.
    void setPortOpen(bool open) { portOpen_ = open; }

    // Takes the states the journal ends with, so a restart keeps what is still unacknowledged.
    // Events of another line are not this board's; those of a journal older than lines are.
    // False when the journal exists but cannot be read.
    bool restore();

    // Observes addresses 1..count; the records written (or meant to be, when failing).
    QList<AlarmRecord> scan(int count, const QDateTime &now);
    // False when the alarm is not unacknowledged.
    bool acknowledge(int address, const QString &alarm, const QString &user, const QString &comment,
                     const QDateTime &now);
    int acknowledgeAll(const QString &user, const QString &comment, const QDateTime &now);

    const AlarmBoard &board() const { return board_; }
    bool journalFailing() const { return failing_; }
    // The text of an alarm in the recorder's language.
    QString alarmText(const QString &alarm) const;

Q_SIGNALS:
    // After any event: the board changed.
    void changed();
    // Each record as it is written (plant link, windows).
    void recorded(const AlarmRecord &record);
    // The journal could not be written (true) or could be again (false).
    void journalFailingChanged(bool failing);

private:
    QList<AlarmRecord> write(const QList<AlarmEvent> &events);

    const Equipments &table_;
    AlarmJournal journal_;
    AlarmBoard board_;
    LanguageTexts texts_;
    QString line_;
    bool portOpen_ = true;
    bool failing_ = false;
};
