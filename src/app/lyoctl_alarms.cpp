/*
 * Implements lyoctl's alarms command. It can list the alarm journal's events, list the alarms
 * still active or unacknowledged at the journal's end, or append an acknowledgement. Every path
 * starts with readJournal, which reads the file and checks its hash chain, so each event can be
 * marked trusted or not before it is shown. The active list and the acknowledgement both rebuild
 * alarm state by replaying the recorded events through an AlarmBoard, one line (host and port) at
 * a time, because the same address can appear on several lines. Output is aligned text, JSON or
 * CSV.
 */
#include "lyoctl_alarmpoll.h"
#include "lyoctl_common.h"

#include "alarms/alarmid.h"
#include "alarms/alarmjournal.h"
#include "journal/chainedjournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <optional>

namespace {

enum class Format { Text, Json, Csv };

// Normal breaks out to the shared return below, so any value not named in the switch also reads as
// normal.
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

// An invalid time, such as that of an alarm never raised, gives an empty cell.
QString shownTime(const QDateTime &time) {
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// Keeps an empty name or model visible as a cell of its own in the aligned text.
QString orDash(const QString &text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Rows as lines, every column but the last padded to its widest cell.
QString alignedLines(const QList<QStringList> &rows) {
    // Widths grow as longer cells appear. The last cell of a row is never measured, so a long text
    // tail widens no column.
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
        // trimmed removes the padding left over when a row's later cells are empty.
        out += line.trimmed() + u'\n';
    }
    return out;
}

// The journal as read, and from which of its lines on the chain cannot vouch for it (0: all of
// it can).
struct CheckedRead {
    AlarmJournalRead read;
    // A 1-based file line; 0 means the chain vouches for the whole file.
    int untrustedFrom = 0;
    bool trusted(const AlarmRecord &r) const {
        return untrustedFrom == 0 || r.fileLine < untrustedFrom;
    }
};

// A journal that was never written holds no alarm: that is an answer, not a failure.
std::optional<CheckedRead> readJournal(const QString &path) {
    CheckedRead checked;
    if (!QFileInfo::exists(path)) {
        QTextStream(stderr) << "lyoctl: no alarm has been recorded (" << path
                            << " does not exist)\n";
        // Counted as readable with no records, so callers list nothing and exit successfully.
        checked.read.readable = true;
        return checked;
    }
    checked.read = readAlarmJournal(path);
    AlarmJournalRead &read = checked.read;
    // Only an unreadable file fails here, and callers turn nullopt into an error exit.
    if (!read.readable) {
        QTextStream(stderr) << "lyoctl: cannot read the alarm journal " << path << "\n";
        return std::nullopt;
    }
    // Bad lines are only reported; the records that did parse are kept.
    for (int line : read.badLines)
        QTextStream(stderr) << "lyoctl: " << path << ": line " << line
                            << " is no alarm event; left out\n";
    // The events are shown only after the chain says what may be believed of them.
    const JournalCheck check = verifyJournal(path);
    if (check.status == JournalCheck::Status::Broken) {
        // A line slipped in with a hash of its own breaks the chain at the line after it.
        checked.untrustedFrom = std::max(1, check.brokenLine - 1);
        QTextStream(stderr) << "lyoctl: " << path << ": the chain breaks at line "
                            << check.brokenLine << "; the events from line "
                            << checked.untrustedFrom
                            << " on cannot be trusted (lyoctl journal verify)\n";
    }
    return checked;
}

// What the file last said of each equipment and alarm of each line: names, models and texts.
struct Labels {
    QHash<QString, AlarmRecord> equipment; // "line address"
    QHash<QString, QString> text;          // "line address alarm"

    // Later records overwrite earlier ones, so each key holds the last thing the file said. Floods
    // name no equipment and are skipped.
    explicit Labels(const QList<AlarmRecord> &records) {
        for (const AlarmRecord &r : records) {
            if (r.event == AlarmEventKind::Flood)
                continue;
            equipment[key(r.line, r.address)] = r;
            text[key(r.line, r.address, r.alarm)] = r.text;
        }
    }
    // With the default empty alarm the key ends in a space; that is the form the equipment map
    // uses.
    static QString key(const QString &line, int address, const QString &alarm = QString()) {
        return line + u' ' + QString::number(address) + u' ' + alarm;
    }
};

// Rebuilds one line's alarm states by applying its events in file order. With trustedOnly, events
// after the chain break are left out, so comparing the two boards shows which states depend on
// untrusted lines.
AlarmBoard replay(const CheckedRead &read, const QString &line, bool trustedOnly = false) {
    AlarmBoard board;
    for (const AlarmRecord &r : read.read.records)
        if (r.line == line && (!trustedOnly || read.trusted(r)))
            board.apply(r.toEvent());
    return board;
}

// Line names in the order they first appear, each once; the active list follows this order.
QStringList linesOf(const QList<AlarmRecord> &records) {
    QStringList lines;
    for (const AlarmRecord &r : records)
        if (!lines.contains(r.line))
            lines << r.line;
    return lines;
}

// An invalid since keeps every record. Untrusted events are still listed, only marked.
void listEvents(const CheckedRead &read, const QDateTime &since, Format format) {
    QList<AlarmRecord> records;
    for (const AlarmRecord &r : read.read.records)
        if (!since.isValid() || r.time >= since)
            records << r;
    QTextStream out(stdout);
    if (format == Format::Json) {
        QJsonArray array;
        for (const AlarmRecord &r : records) {
            QJsonObject event = alarmRecordJson(r);
            event[QStringLiteral("trusted")] = read.trusted(r);
            array.append(event);
        }
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return;
    }
    if (format == Format::Csv) {
        // The text stream is flushed first so that its buffered output cannot land after the raw
        // CSV bytes. Those bytes go through a second handle, a QFile opened on stdout.
        out.flush();
        QFile file;
        file.open(stdout, QIODevice::WriteOnly);
        file.write(alarmRecordsCsv(records));
        return;
    }
    QList<QStringList> rows;
    for (const AlarmRecord &r : records) {
        const QString mark = read.trusted(r) ? QString() : QStringLiteral("UNTRUSTED ");
        // A flood row fills the columns it lacks with empty cells, so its event name and text
        // still line up with the event and text columns of the other rows.
        if (r.event == AlarmEventKind::Flood) {
            rows << QStringList{
                mark + shownTime(r.time), QString(), QString(), QString(), QString(),
                alarmEventName(r.event),  QString(), r.text};
            continue;
        }
        // The last column is never padded, so user, comment and line can extend it freely.
        QString tail = r.text;
        if (!r.user.isEmpty())
            tail += QStringLiteral("  by ") + r.user;
        if (!r.comment.isEmpty())
            tail += QStringLiteral("  \"%1\"").arg(r.comment);
        if (!r.line.isEmpty())
            tail += QStringLiteral("  (line %1)").arg(r.line);
        rows << QStringList{mark + shownTime(r.time),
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

// An alarm of the journal's end, with the line it is on; trusted when the events the chain
// vouches for alone leave it in the same state.
struct ActiveAlarm {
    BoardAlarm alarm;
    QString line;
    bool trusted = true;
};

// Each line is replayed twice, with and without the untrusted events. An alarm counts as trusted
// when the trusted-only board leaves it in the same state.
void listActive(const CheckedRead &read, const QDateTime &since, Format format) {
    const QList<AlarmRecord> &records = read.read.records;
    const Labels labels(records);
    QList<ActiveAlarm> alarms;
    for (const QString &line : linesOf(records)) {
        const AlarmBoard trustedBoard = replay(read, line, true);
        for (const BoardAlarm &a : replay(read, line).alarms()) {
            // since is compared with the raise time, or with the last change when the alarm has no
            // raise time.
            const QDateTime from = a.raised.isValid() ? a.raised : a.changed;
            if (!since.isValid() || from >= since)
                alarms << ActiveAlarm{a, line, trustedBoard.state(a.address, a.alarm) == a.state};
        }
    }
    QTextStream out(stdout);
    if (format == Format::Json) {
        QJsonArray array;
        for (const ActiveAlarm &x : alarms) {
            const BoardAlarm &a = x.alarm;
            // Names and models are looked up by line and address. An unknown pair gives a default
            // record with empty fields.
            const AlarmRecord &e = labels.equipment.value(Labels::key(x.line, a.address));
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
                {QStringLiteral("text"),
                 labels.text.value(Labels::key(x.line, a.address, a.alarm))},
                {QStringLiteral("line"), x.line},
                {QStringLiteral("trusted"), x.trusted},
            });
        }
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return;
    }
    if (format == Format::Csv) {
        // The header names the fields of each row below, in the same order.
        out << "address,name,model,alarm,state,raised,firstOut,text,line,trusted\r\n";
        for (const ActiveAlarm &x : alarms) {
            const BoardAlarm &a = x.alarm;
            const AlarmRecord &e = labels.equipment.value(Labels::key(x.line, a.address));
            const QStringList fields{QString::number(a.address),
                                     e.name,
                                     e.model,
                                     a.alarm,
                                     stateName(a.state),
                                     a.raised.toString(Qt::ISODateWithMs),
                                     a.firstOut ? QStringLiteral("1") : QStringLiteral("0"),
                                     labels.text.value(Labels::key(x.line, a.address, a.alarm)),
                                     x.line,
                                     x.trusted ? QStringLiteral("1") : QStringLiteral("0")};
            out << csvLine(fields);
        }
        return;
    }
    QList<QStringList> rows;
    for (const ActiveAlarm &x : alarms) {
        const BoardAlarm &a = x.alarm;
        const AlarmRecord &e = labels.equipment.value(Labels::key(x.line, a.address));
        QString tail = labels.text.value(Labels::key(x.line, a.address, a.alarm));
        if (!x.line.isEmpty())
            tail += QStringLiteral("  (line %1)").arg(x.line);
        rows << QStringList{(x.trusted ? QString() : QStringLiteral("UNTRUSTED ")) +
                                QString::number(a.address),
                            orDash(e.name),
                            orDash(e.model),
                            a.alarm,
                            stateName(a.state),
                            shownTime(a.raised),
                            a.firstOut ? QStringLiteral("first-out") : QString(),
                            tail};
    }
    out << alignedLines(rows);
}

// Checks the address and the alarm id, finds the line the alarm belongs to, and replays that line
// to see whether the alarm is unacknowledged. Only then does it append an acknowledgement record.
int acknowledge(const QString &path, const QCommandLineParser &parser) {
    bool ok = false;
    const int address = parser.value("address").toInt(&ok);
    const QString alarm = parser.value("alarm");
    // The port alarm is the line's, at address 0.
    const int lowest = alarm == alarmid::port ? 0 : 1;
    // Example: "--alarm port --address 0" passes, while "--alarm vacuum --address 0" is refused.
    // ok being false covers an address that is not a number.
    if (!parser.isSet("address") || !ok || address < lowest || address > 32)
        return usageError(QStringLiteral("alarms ack takes --address %1..32").arg(lowest));
    if (!alarmid::isKnown(alarm))
        return usageError(
            QStringLiteral("unknown alarm '%1' (vacuum, condenser, tray, tray1..tray10, "
                           "alarm0..alarm15, link, port)")
                .arg(alarm));
    // The journal is read and checked again here, so the state comes from the file as it is now.
    const std::optional<CheckedRead> read = readJournal(path);
    if (!read)
        return ExitBadData;
    // The alarm is that of the line whose events last spoke of it.
    QString line;
    // The last matching record wins. With no match the line stays empty, and the replay below then
    // holds no event of this alarm.
    for (const AlarmRecord &r : read->read.records)
        if (r.address == address && r.alarm == alarm)
            line = r.line;
    // Replayed with untrusted events included, so the acknowledgement follows the file as it
    // stands.
    AlarmBoard board = replay(*read, line);
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<AlarmEvent> event =
        board.acknowledge(address, alarm, currentUserName(), parser.value("comment"), now);
    if (!event) {
        QTextStream(stderr) << "lyoctl: alarm " << alarm << " of address " << address
                            << " is not unacknowledged (" << stateName(board.state(address, alarm))
                            << "); nothing written\n";
        return ExitRefused;
    }
    const Labels labels(read->read.records);
    AlarmRecord record;
    record.time = now;
    record.address = address;
    record.name = labels.equipment.value(Labels::key(line, address)).name;
    record.model = labels.equipment.value(Labels::key(line, address)).model;
    record.alarm = alarm;
    record.event = AlarmEventKind::Acknowledged;
    record.line = line;
    // In the language the journal already speaks of this alarm.
    record.text = labels.text.value(Labels::key(line, address, alarm));
    // User and comment are taken from the board's event, so the journal records what the board
    // accepted.
    record.user = event->user;
    record.comment = event->comment;
    // The record is appended to the same file it was checked against. A failed write gives the
    // bad-data exit.
    if (!AlarmJournal(path).append(record)) {
        QTextStream(stderr) << "lyoctl: cannot write the alarm journal " << path << "\n";
        return ExitBadData;
    }
    QTextStream(stdout) << alarmEventLine(record) << "\n";
    return ExitOk;
}

} // namespace

// Parses the options and splits off a leading "ack" word. It then rejects the options that belong
// to the other mode, reads the journal once, and either lists or acknowledges.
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
        "alarm0..alarm15, link, port. Each event names the line it happened on (host and\n"
        "port). The file's chain is checked first: events it cannot vouch for are marked\n"
        "UNTRUSTED (JSON: \"trusted\": false).\n"
        "Exit status 0 done (also when no alarm was ever recorded); 1 the file cannot be\n"
        "read or written, its chain is broken, or (ack) the alarm is not unacknowledged;\n"
        "64 bad arguments."));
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
    // When parseVerb gives a value, that value is returned at once and nothing further runs.
    if (const std::optional<int> done = parseVerb(parser, arguments))
        return *done;

    QStringList args = parser.positionalArguments();
    // "ack" is recognised only as the first positional argument. "lyoctl alarms FILE ack" reads as
    // two files and is refused below.
    const bool ack = !args.isEmpty() && args.first() == "ack";
    if (ack)
        args.removeFirst();
    if (args.size() > 1)
        return usageError(QStringLiteral("unexpected argument '%1'").arg(args.at(1)));
    const QString workDir =
        parser.isSet("work-dir") ? parser.value("work-dir") : QDir::currentPath();
    // A named FILE overrides --work-dir, which matters only when no file is given.
    const QString path = args.isEmpty() ? AlarmJournal::pathIn(workDir) : args.first();

    if (ack) {
        // Listing options mean nothing for an acknowledgement, so they are refused rather than
        // ignored.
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
        // Parsed as local time to the minute; a value that also gives seconds fails the fixed
        // format and is refused.
        since = QDateTime::fromString(parser.value("since"), QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!since.isValid())
            return usageError(QStringLiteral("--since takes \"YYYY-MM-DD hh:mm\", not '%1'")
                                  .arg(parser.value("since")));
    }
    const Format format = parser.isSet("json")  ? Format::Json
                          : parser.isSet("csv") ? Format::Csv
                                                : Format::Text;
    const std::optional<CheckedRead> read = readJournal(path);
    if (!read)
        return ExitBadData;
    if (parser.isSet("active"))
        listActive(*read, since, format);
    else
        listEvents(*read, since, format);
    // The listing is printed in full even when the chain is broken, but the exit status still
    // reports the break.
    return read->untrustedFrom ? ExitBadData : ExitOk;
}
