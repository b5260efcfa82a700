#include "lyoctl_alarmpoll.h"
#include "lyoctl_common.h"

#include "alarms/alarmid.h"
#include "alarms/alarmjournal.h"
#include "journal/chainedjournal.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <optional>

namespace {

enum class Format { Text, Json, Csv };

QString stateName(AlarmState state) {
    switch (state) {
    case AlarmState::Normal:
        break;
    case AlarmState::ActiveUnacknowledged:
        return QStringLiteral("active unacknowledged");
    case AlarmState::ActiveAcknowledged:
        return QStringLiteral("active acknowledged");
    case AlarmState::ClearedUnacknowledged:
        return QStringLiteral("cleared unacknowledged");
    }
    return QStringLiteral("normal");
}

QString shownTime(const QDateTime &time) {
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString orDash(const QString &text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Rows as lines, every column but the last padded to its widest cell.
QString alignedLines(const QList<QStringList> &rows) {
    QList<qsizetype> widths;
    for (const QStringList &row : rows)
        for (qsizetype c = 0; c + 1 < row.size(); ++c) {
            if (widths.size() <= c)
                widths << 0;
            widths[c] = std::max(widths[c], row[c].size());
        }
    QString out;
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row[c].leftJustified(widths[c] + 2) : row[c];
        out += line.trimmed() + u'\n';
    }
    return out;
}

std::optional<AlarmJournalRead> readJournal(const QString &path) {
    AlarmJournalRead read = readAlarmJournal(path);
    if (!read.readable) {
        QTextStream(stderr) << "lyoctl: cannot read the alarm journal " << path << "\n";
        return std::nullopt;
    }
    for (int line : read.badLines)
        QTextStream(stderr) << "lyoctl: " << path << ": line " << line
                            << " is no alarm event; left out\n";
    return read;
}

// What the file last said of each equipment and alarm: names, models and texts.
struct Labels {
    QHash<int, AlarmRecord> equipment;
    QHash<QString, QString> text; // "address alarm"

    explicit Labels(const QList<AlarmRecord> &records) {
        for (const AlarmRecord &r : records) {
            if (r.event == AlarmEventKind::Flood)
                continue;
            equipment[r.address] = r;
            text[key(r.address, r.alarm)] = r.text;
        }
    }
    static QString key(int address, const QString &alarm) {
        return QString::number(address) + u' ' + alarm;
    }
};

AlarmBoard replay(const QList<AlarmRecord> &records) {
    AlarmBoard board;
    for (const AlarmRecord &r : records)
        board.apply(r.toEvent());
    return board;
}

void listEvents(const QList<AlarmRecord> &all, const QDateTime &since, Format format) {
    QList<AlarmRecord> records;
    for (const AlarmRecord &r : all)
        if (!since.isValid() || r.time >= since)
            records << r;
    QTextStream out(stdout);
    if (format == Format::Json) {
        QJsonArray array;
        for (const AlarmRecord &r : records)
            array.append(alarmRecordJson(r));
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return;
    }
    if (format == Format::Csv) {
        out.flush();
        QFile file;
        file.open(stdout, QIODevice::WriteOnly);
        file.write(alarmRecordsCsv(records));
        return;
    }
    QList<QStringList> rows;
    for (const AlarmRecord &r : records) {
        if (r.event == AlarmEventKind::Flood) {
            rows << QStringList{shownTime(r.time),       QString(), QString(), QString(), QString(),
                                alarmEventName(r.event), QString(), r.text};
            continue;
        }
        QString tail = r.text;
        if (!r.user.isEmpty())
            tail += QStringLiteral("  by ") + r.user;
        if (!r.comment.isEmpty())
            tail += QStringLiteral("  \"%1\"").arg(r.comment);
        rows << QStringList{shownTime(r.time),
                            QString::number(r.address),
                            orDash(r.name),
                            orDash(r.model),
                            r.alarm,
                            alarmEventName(r.event),
                            r.firstOut ? QStringLiteral("first-out") : QString(),
                            tail};
    }
    out << alignedLines(rows);
}

void listActive(const QList<AlarmRecord> &records, const QDateTime &since, Format format) {
    const Labels labels(records);
    QList<BoardAlarm> alarms;
    for (const BoardAlarm &a : replay(records).alarms()) {
        const QDateTime from = a.raised.isValid() ? a.raised : a.changed;
        if (!since.isValid() || from >= since)
            alarms << a;
    }
    QTextStream out(stdout);
    if (format == Format::Json) {
        QJsonArray array;
        for (const BoardAlarm &a : alarms) {
            const AlarmRecord &e = labels.equipment.value(a.address);
            array.append(QJsonObject{
                {QStringLiteral("address"), a.address},
                {QStringLiteral("name"), e.name},
                {QStringLiteral("model"), e.model},
                {QStringLiteral("alarm"), a.alarm},
                {QStringLiteral("state"), stateName(a.state)},
                {QStringLiteral("raised"), a.raised.isValid()
                                               ? QJsonValue(a.raised.toString(Qt::ISODateWithMs))
                                               : QJsonValue()},
                {QStringLiteral("firstOut"), a.firstOut},
                {QStringLiteral("text"), labels.text.value(Labels::key(a.address, a.alarm))},
            });
        }
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return;
    }
    if (format == Format::Csv) {
        out << "address,name,model,alarm,state,raised,firstOut,text\r\n";
        for (const BoardAlarm &a : alarms) {
            const AlarmRecord &e = labels.equipment.value(a.address);
            const QStringList fields{QString::number(a.address),
                                     e.name,
                                     e.model,
                                     a.alarm,
                                     stateName(a.state),
                                     a.raised.toString(Qt::ISODateWithMs),
                                     a.firstOut ? QStringLiteral("1") : QStringLiteral("0"),
                                     labels.text.value(Labels::key(a.address, a.alarm))};
            out << csvLine(fields);
        }
        return;
    }
    QList<QStringList> rows;
    for (const BoardAlarm &a : alarms) {
        const AlarmRecord &e = labels.equipment.value(a.address);
        rows << QStringList{QString::number(a.address),
                            orDash(e.name),
                            orDash(e.model),
                            a.alarm,
                            stateName(a.state),
                            shownTime(a.raised),
                            a.firstOut ? QStringLiteral("first-out") : QString(),
                            labels.text.value(Labels::key(a.address, a.alarm))};
    }
    out << alignedLines(rows);
}

int acknowledge(const QString &path, const QCommandLineParser &parser) {
    bool ok = false;
    const int address = parser.value("address").toInt(&ok);
    if (!parser.isSet("address") || !ok || address < 1 || address > 32)
        return usageError(QStringLiteral("alarms ack takes --address 1..32"));
    const QString alarm = parser.value("alarm");
    if (!alarmid::isKnown(alarm))
        return usageError(
            QStringLiteral("unknown alarm '%1' (vacuum, condenser, tray, tray1..tray10, "
                           "alarm0..alarm15, link)")
                .arg(alarm));
    const std::optional<AlarmJournalRead> read = readJournal(path);
    if (!read)
        return ExitBadData;
    AlarmBoard board = replay(read->records);
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<AlarmEvent> event =
        board.acknowledge(address, alarm, currentUserName(), parser.value("comment"), now);
    if (!event) {
        QTextStream(stderr) << "lyoctl: alarm " << alarm << " of address " << address
                            << " is not unacknowledged (" << stateName(board.state(address, alarm))
                            << "); nothing written\n";
        return ExitRefused;
    }
    const Labels labels(read->records);
    AlarmRecord record;
    record.time = now;
    record.address = address;
    record.name = labels.equipment.value(address).name;
    record.model = labels.equipment.value(address).model;
    record.alarm = alarm;
    record.event = AlarmEventKind::Acknowledged;
    // In the language the journal already speaks of this alarm.
    record.text = labels.text.value(Labels::key(address, alarm));
    record.user = event->user;
    record.comment = event->comment;
    if (!AlarmJournal(path).append(record)) {
        QTextStream(stderr) << "lyoctl: cannot write the alarm journal " << path << "\n";
        return ExitBadData;
    }
    QTextStream(stdout) << alarmEventLine(record) << "\n";
    return ExitOk;
}

} // namespace

int runAlarms(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "lyoctl alarms [FILE] [--since \"YYYY-MM-DD hh:mm\"] [--active] [--json|--csv]\n"
        "lyoctl alarms ack [FILE] --address N --alarm ID [--comment TEXT]\n"
        "\n"
        "Lists the events of the alarm journal (default: alarms.txt of the working folder),\n"
        "one line each; with --active the alarms that are active or unacknowledged at the\n"
        "file's end (with --since: raised since then). 'ack' acknowledges an alarm that is\n"
        "unacknowledged, as the user lyoctl runs as, and appends the event to the file.\n"
        "Alarm ids: vacuum, condenser, tray (compact controllers), tray1..tray10,\n"
        "alarm0..alarm15, link.\n"
        "Exit status 0 done; 1 the file cannot be read or written, or (ack) the alarm is\n"
        "not unacknowledged; 64 bad arguments."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("work-dir"),
                      QStringLiteral("Folder of alarms.txt (default: the current folder)."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("since"),
                      QStringLiteral("Only events from this local time on."),
                      QStringLiteral("YYYY-MM-DD hh:mm")});
    parser.addOption({QStringLiteral("active"),
                      QStringLiteral("The alarms active or unacknowledged at the end.")});
    parser.addOption({QStringLiteral("json"), QStringLiteral("Print a JSON array.")});
    parser.addOption({QStringLiteral("csv"), QStringLiteral("Print CSV with a header line.")});
    parser.addOption({QStringLiteral("address"), QStringLiteral("ack: the equipment's address."),
                      QStringLiteral("N")});
    parser.addOption(
        {QStringLiteral("alarm"), QStringLiteral("ack: the alarm id."), QStringLiteral("ID")});
    parser.addOption({QStringLiteral("comment"), QStringLiteral("ack: a comment for the journal."),
                      QStringLiteral("TEXT")});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The alarm journal."),
                                 QStringLiteral("[ack] [FILE]"));
    if (const std::optional<int> done = parseVerb(parser, arguments))
        return *done;

    QStringList args = parser.positionalArguments();
    const bool ack = !args.isEmpty() && args.first() == "ack";
    if (ack)
        args.removeFirst();
    if (args.size() > 1)
        return usageError(QStringLiteral("unexpected argument '%1'").arg(args.at(1)));
    const QString workDir =
        parser.isSet("work-dir") ? parser.value("work-dir") : QDir::currentPath();
    const QString path = args.isEmpty() ? AlarmJournal::pathIn(workDir) : args.first();

    if (ack) {
        for (const char *listing : {"since", "active", "json", "csv"})
            if (parser.isSet(QLatin1String(listing)))
                return usageError(QStringLiteral("alarms ack takes no --%1").arg(listing));
        if (!parser.isSet("alarm"))
            return usageError(QStringLiteral("alarms ack needs --alarm ID"));
        return acknowledge(path, parser);
    }
    for (const char *ackOnly : {"address", "alarm", "comment"})
        if (parser.isSet(QLatin1String(ackOnly)))
            return usageError(QStringLiteral("--%1 belongs to 'alarms ack'").arg(ackOnly));
    if (parser.isSet("json") && parser.isSet("csv"))
        return usageError(QStringLiteral("give --json or --csv, not both"));
    QDateTime since;
    if (parser.isSet("since")) {
        since = QDateTime::fromString(parser.value("since"), QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!since.isValid())
            return usageError(QStringLiteral("--since takes \"YYYY-MM-DD hh:mm\", not '%1'")
                                  .arg(parser.value("since")));
    }
    const Format format = parser.isSet("json")  ? Format::Json
                          : parser.isSet("csv") ? Format::Csv
                                                : Format::Text;
    const std::optional<AlarmJournalRead> read = readJournal(path);
    if (!read)
        return ExitBadData;
    if (parser.isSet("active"))
        listActive(read->records, since, format);
    else
        listEvents(read->records, since, format);
    return ExitOk;
}
