/*
 * Reports what a station's alarm recorder does while lyoctl polls. An AlarmPoll is parented to the
 * station and listens to the recorder's signals. It writes each event as a line on stderr and
 * keeps the last few for the live table's summary. The free functions pick the journal path from
 * the poll options, create the reporter only when the station has a recorder, and format one alarm
 * record as a line of text.
 */
#include "lyoctl_alarmpoll.h"

#include "alarms/alarmjournal.h"
#include "alarms/alarmrecorder.h"
#include "settings/language.h"
#include "station/station.h"

#include <QDateTime>
#include <QTextStream>

namespace {
// How many recent event lines the summary keeps; the oldest is dropped first.
constexpr int SummaryEvents = 5;
} // namespace

// What the station's alarm recorder does, said on stderr and kept for the live table.
class AlarmPoll : public QObject {
public:
    // Parenting to the station ties the reporter's lifetime to it. The path is captured by value
    // once, so every message names the journal the recorder had when the reporter was built.
    AlarmPoll(Station &station, bool quiet) : QObject(&station), station_(station), quiet_(quiet) {
        AlarmRecorder &recorder = *station.alarms();
        const QString path = recorder.journalPath();
        connect(&station, &Station::alarmJournalUnreadable, this, [path] {
            QTextStream(stderr) << "lyoctl: cannot read the alarm journal " << path
                                << "; alarms start from nothing" << Qt::endl;
        });
        connect(&recorder, &AlarmRecorder::recorded, this, &AlarmPoll::onRecorded);
        // Both changes are said: when the journal starts failing and when it can be written again.
        connect(&recorder, &AlarmRecorder::journalFailingChanged, this, [path](bool failing) {
            QTextStream err(stderr);
            if (failing)
                err << "lyoctl: cannot write the alarm journal " << path << "; polling goes on"
                    << Qt::endl;
            else
                err << "lyoctl: the alarm journal " << path << " is written again" << Qt::endl;
        });
    }

    // The counts are read from the recorder's board at call time. The event lines come from this
    // reporter's own short history.
    QString summary() const {
        const AlarmRecorder &recorder = *station_.alarms();
        const AlarmBoard &board = recorder.board();
        QString text = QStringLiteral("Alarms: %1 active, %2 unacknowledged  (%3)\n")
                           .arg(board.activeCount())
                           .arg(board.unacknowledgedCount())
                           .arg(recorder.journalPath());
        if (recorder.journalFailing())
            text += QStringLiteral("  the journal cannot be written; polling goes on\n");
        for (const QString &line : recent_)
            text += QStringLiteral("  ") + line + u'\n';
        return text;
    }

private:
    // Keeps at most SummaryEvents lines: the sixth event pushes out the first. An event is kept
    // for the summary even when quiet silences stderr.
    void onRecorded(const AlarmRecord &record) {
        const QString line = alarmEventLine(record);
        recent_ << line;
        if (recent_.size() > SummaryEvents)
            recent_.removeFirst();
        if (!quiet_)
            QTextStream(stderr) << "lyoctl: " << line << Qt::endl;
    }

    Station &station_;
    bool quiet_;
    QStringList recent_;
};

void addAlarmPollOptions(QCommandLineParser &parser) {
    parser.addOption({QStringLiteral("alarms"),
                      QStringLiteral("Write every alarm event into the alarm journal FILE while "
                                     "polling (with --record: alarms.txt of the working folder "
                                     "unless given)."),
                      QStringLiteral("FILE")});
}

// An explicit --alarms wins. --record alone means the working folder's journal. With neither, the
// path is empty and no journal is written.
QString alarmJournalFromOptions(const QCommandLineParser &parser, const QString &workDir) {
    if (parser.isSet("alarms"))
        return parser.value("alarms");
    if (parser.isSet("record"))
        return AlarmJournal::pathIn(workDir);
    return {};
}

// Returns null when the station keeps no recorder. alarmPollSummary accepts that null and gives an
// empty string for it.
AlarmPoll *reportAlarms(Station &station, bool quiet) {
    return station.alarms() ? new AlarmPoll(station, quiet) : nullptr;
}

QString alarmPollSummary(const AlarmPoll *poll) {
    return poll ? poll->summary() : QString();
}

// A flood shows only its time and text. Any other event reads like "TIME address 3 ID EVENT
// (first-out): TEXT by USER \"COMMENT\"", where the flag, the user and the comment appear only
// when present.
QString alarmEventLine(const AlarmRecord &r) {
    const QString time = r.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (r.event == AlarmEventKind::Flood)
        return QStringLiteral("%1 flood: %2").arg(time, r.text);
    QString line = QStringLiteral("%1 address %2 %3 %4")
                       .arg(time)
                       .arg(r.address)
                       .arg(r.alarm, alarmEventName(r.event));
    if (r.firstOut)
        line += QStringLiteral(" (first-out)");
    line += QStringLiteral(": ") + r.text;
    if (!r.user.isEmpty())
        line += QStringLiteral(" by ") + r.user;
    if (!r.comment.isEmpty())
        line += QStringLiteral(" \"%1\"").arg(r.comment);
    return line;
}
