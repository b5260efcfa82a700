#include "lyoctl_alarmpoll.h"

#include "alarms/alarmjournal.h"
#include "alarms/alarmrecorder.h"
#include "link/devicelink.h"
#include "settings/language.h"

#include <QDateTime>
#include <QTextStream>
#include <QTimer>

namespace {
constexpr int ScanMs = 1000;
constexpr int SummaryEvents = 5;
} // namespace

class AlarmPoll : public QObject {
public:
    AlarmPoll(DeviceLink &link, int count, const QString &path, const LanguageTexts &texts,
              bool quiet)
        : QObject(&link), count_(count), recorder_(link.equipments(), path, this), quiet_(quiet) {
        recorder_.setTexts(texts);
        recorder_.setLine(lineName(link.portName()));
        // What the journal left unacknowledged or active is so again: an alarm still on is
        // not raised twice, one that went away meanwhile is cleared.
        if (!recorder_.restore())
            QTextStream(stderr) << "lyoctl: cannot read the alarm journal " << path
                                << "; alarms start from nothing" << Qt::endl;
        connect(&recorder_, &AlarmRecorder::recorded, this, &AlarmPoll::onRecorded);
        connect(&recorder_, &AlarmRecorder::journalFailingChanged, this, [path](bool failing) {
            QTextStream err(stderr);
            if (failing)
                err << "lyoctl: cannot write the alarm journal " << path << "; polling goes on"
                    << Qt::endl;
            else
                err << "lyoctl: the alarm journal " << path << " is written again" << Qt::endl;
        });
        connect(&timer_, &QTimer::timeout, this, &AlarmPoll::scan);
        timer_.start(ScanMs);
    }

    AlarmRecorder &recorder() { return recorder_; }
    void scan() { recorder_.scan(count_, QDateTime::currentDateTime()); }

    QString summary() const {
        const AlarmBoard &board = recorder_.board();
        QString text = QStringLiteral("Alarms: %1 active, %2 unacknowledged  (%3)\n")
                           .arg(board.activeCount())
                           .arg(board.unacknowledgedCount())
                           .arg(recorder_.journalPath());
        if (recorder_.journalFailing())
            text += QStringLiteral("  the journal cannot be written; polling goes on\n");
        for (const QString &line : recent_)
            text += QStringLiteral("  ") + line + u'\n';
        return text;
    }

private:
    void onRecorded(const AlarmRecord &record) {
        const QString line = alarmEventLine(record);
        recent_ << line;
        if (recent_.size() > SummaryEvents)
            recent_.removeFirst();
        if (!quiet_)
            QTextStream(stderr) << "lyoctl: " << line << Qt::endl;
    }

    int count_;
    AlarmRecorder recorder_;
    QTimer timer_;
    bool quiet_;
    QStringList recent_;
};

AlarmRecorder *alarmPollRecorder(AlarmPoll *poll) {
    return poll ? &poll->recorder() : nullptr;
}

void addAlarmPollOptions(QCommandLineParser &parser) {
    parser.addOption({QStringLiteral("alarms"),
                      QStringLiteral("Write every alarm event into the alarm journal FILE while "
                                     "polling (with --record: alarms.txt of the working folder "
                                     "unless given)."),
                      QStringLiteral("FILE")});
}

QString alarmJournalFromOptions(const QCommandLineParser &parser, const QString &workDir) {
    if (parser.isSet("alarms"))
        return parser.value("alarms");
    if (parser.isSet("record"))
        return AlarmJournal::pathIn(workDir);
    return {};
}

AlarmPoll *startAlarmPoll(DeviceLink &link, int count, const QString &path,
                          const LanguageTexts &texts, bool quiet) {
    return new AlarmPoll(link, count, path, texts, quiet);
}

void finishAlarmPoll(AlarmPoll *poll) {
    if (poll)
        poll->scan();
}

QString alarmPollSummary(const AlarmPoll *poll) {
    return poll ? poll->summary() : QString();
}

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
