#pragma once

#include "alarms/alarmboard.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

struct aparelho;

// The alarm journal: one line per alarm event in a chained journal file (alarms.txt of the
// working folder), written by the console and by lyoctl poll.
//
// A line: time with offset, address, equipment name, model, alarm id, event ("raised",
// "cleared", "acknowledged", "flood"), "first-out" or empty, the alarm's text in the
// writer's language, user, comment, the readings at the event as JSON, the line (lineName();
// absent in journals written before lines were told apart), hash.
struct AlarmRecord {
    QDateTime time;
    int address = 0;
    QString name;
    QString model;
    QString alarm;
    AlarmEventKind event = AlarmEventKind::Raised;
    bool firstOut = false;
    QString text;
    QString user;
    QString comment;
    QJsonObject readings; // "vacuum", "condenser", "trays" (array); empty while offline
    QString line;
    int fileLine = 0; // read back: the 1-based line of the journal it stands on

    AlarmEvent toEvent() const;
};

// The name of a line in alarm events: this host and the port's system location, so two
// pollers of one journal on different lines or hosts never take each other's addresses.
QString lineName(const QString &portLocation);

class AlarmJournal {
public:
    static QString pathIn(const QString &workDir); // alarms.txt

    explicit AlarmJournal(QString path) : path_(std::move(path)) {}
    QString path() const { return path_; }
    bool append(const AlarmRecord &record);
    // A scan's events at once (one opening of the file for a flood of them).
    bool append(const QList<AlarmRecord> &records);

private:
    QString path_;
};

struct AlarmJournalRead {
    bool readable = false;
    QList<AlarmRecord> records;
    QList<int> badLines; // 1-based file lines that are no alarm event (kept out of records)
};
AlarmJournalRead readAlarmJournal(const QString &path);
// The events alone, without the texts and readings around them: what rebuilding the alarm
// states needs, read faster. False when the file cannot be read.
bool forEachAlarmEvent(const QString &path, const std::function<void(const AlarmEvent &)> &visit);

// What the equipment showed at an event: vacuum, condenser, the trays' temperatures; empty
// when its readings are not fresh.
QJsonObject readingsSnapshot(const aparelho &e);

// A record as lyoctl and the plant link give it: time (ISO 8601 with offset), address, name,
// model, alarm, event, text, user, comment, firstOut, readings.
QJsonObject alarmRecordJson(const AlarmRecord &record);

// Records as CSV (RFC 4180, a header line first): what the alarm window exports and lyoctl
// alarms --csv prints.
QByteArray alarmRecordsCsv(const QList<AlarmRecord> &records);
// One CSV line (RFC 4180: a cell with a comma, quote or line break is quoted; CR LF at the end).
QByteArray csvLine(const QStringList &cells);
