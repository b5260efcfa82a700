#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

class DeviceLink;
class LanguageTexts;
struct AlarmRecord;

// poll --alarms FILE: the alarm journal written while polling.
void addAlarmPollOptions(QCommandLineParser &parser);

// The file the options name: --alarms FILE, else with --record the alarm journal of the
// working folder, else none (empty).
QString alarmJournalFromOptions(const QCommandLineParser &parser, const QString &workDir);

// Starts recording the alarms of addresses 1..count into `path`, once a second. Events go to
// stderr as one line each unless `quiet`; a journal that cannot be written is said once on
// stderr (and again when it can be written), and polling goes on. Owned by the link.
class AlarmPoll;
AlarmPoll *startAlarmPoll(DeviceLink &link, int count, const QString &path,
                          const LanguageTexts &texts, bool quiet);
// The recorder behind the poll, for whoever else wants its events (the plant link).
class AlarmRecorder;
AlarmRecorder *alarmPollRecorder(AlarmPoll *poll);
// Scans once more, so the journal ends with what the last poll showed.
void finishAlarmPoll(AlarmPoll *poll);
// A few lines for the live table: the counts and the latest events.
QString alarmPollSummary(const AlarmPoll *poll);

// One event as one line of text, without alignment.
QString alarmEventLine(const AlarmRecord &record);
