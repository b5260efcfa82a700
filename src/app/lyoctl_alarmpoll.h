#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

class Station;
struct AlarmRecord;

// poll --alarms FILE: the alarm journal written while polling.
void addAlarmPollOptions(QCommandLineParser &parser);

// The file the options name: --alarms FILE, else with --record the alarm journal of the
// working folder, else none (empty).
QString alarmJournalFromOptions(const QCommandLineParser &parser, const QString &workDir);

// What the station's alarm recorder does (when it keeps one), said on stderr: each event as
// one line unless `quiet`, and once a journal that cannot be read or written (and again when
// it can be written). Owned by the station; null when the station keeps no alarms.
class AlarmPoll;
AlarmPoll *reportAlarms(Station &station, bool quiet);
// A few lines for the live table: the counts and the latest events.
QString alarmPollSummary(const AlarmPoll *poll);

// One event as one line of text, without alignment.
QString alarmEventLine(const AlarmRecord &record);
