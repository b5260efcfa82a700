/*
 * Writes alarm records as lines of a chained journal and reads them back. append turns each record
 * into twelve text fields, keeping the time with its own UTC offset, and hands a whole batch to
 * ChainedJournal in one call. readEvent checks a line's field count, event name, time and address.
 * It serves both readAlarmJournal, which builds full records and lists the bad lines, and
 * forEachAlarmEvent, which passes on only the events. The other functions format records: a
 * rounded snapshot of the readings, JSON, and CSV.
 */
#include "alarms/alarmjournal.h"

#include "journal/chainedjournal.h"
#include "link/equipment.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>

#include <cmath>

namespace {
// A line before lines were told apart had no line field.
constexpr int FieldCountWithoutLine = 11;
constexpr int FieldCount = 12;
const QString firstOutMark = QStringLiteral("first-out");

// Readings as the display rounds them: the journal says what the operator could see.
double rounded(double value, int decimals) {
    // Only 0, 1 or 2 decimals are told apart; any other count above 1 rounds to two. Example:
    // 12.345 at 1 decimal gives 123.45, rounded to 123, so 12.3.
    const double scale = decimals == 0 ? 1 : decimals == 1 ? 10 : 100;
    return std::round(value * scale) / scale;
}

// The test runs on the UTF-8 bytes. Inner quotes are doubled before the cell is wrapped: say "hi"
// becomes "say ""hi""".
QByteArray csvField(const QString &text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') ||
        bytes.contains('\r')) {
        bytes.replace("\"", "\"\"");
        return '"' + bytes + '"';
    }
    return bytes;
}
} // namespace

AlarmEvent AlarmRecord::toEvent() const {
    AlarmEvent event;
    event.time = time;
    event.address = address;
    event.alarm = alarm;
    event.kind = this->event;
    event.firstOut = firstOut;
    event.user = user;
    event.comment = comment;
    event.line = line;
    return event;
}

QString lineName(const QString &portLocation) {
    return QSysInfo::machineHostName() + u':' + portLocation;
}

QString AlarmJournal::pathIn(const QString &workDir) {
    return QDir(workDir).filePath(QStringLiteral("alarms.txt"));
}

bool AlarmJournal::append(const AlarmRecord &r) {
    return append(QList<AlarmRecord>{r});
}

bool AlarmJournal::append(const QList<AlarmRecord> &records) {
    // An empty batch succeeds without touching the file.
    if (records.isEmpty())
        return true;
    // The time becomes a fixed-offset time at the same instant and the same offset, so the ISO
    // text written carries that offset.
    const auto withOffset = [](const QDateTime &t) { return t.toOffsetFromUtc(t.offsetFromUtc()); };
    QList<QStringList> lines;
    lines.reserve(records.size());
    for (const AlarmRecord &r : records) {
        const QDateTime time = withOffset(r.time);
        lines.append({time.toString(Qt::ISODateWithMs), QString::number(r.address), r.name, r.model,
                      r.alarm, alarmEventName(r.event), r.firstOut ? firstOutMark : QString(),
                      r.text, r.user, r.comment,
                      QString::fromUtf8(QJsonDocument(r.readings).toJson(QJsonDocument::Compact)),
                      r.line});
    }
    // The first record's time, converted the same way, goes with the batch.
    return ChainedJournal(path_).append(lines, withOffset(records.first().time));
}

namespace {

QString fieldText(QByteArrayView field) {
    return journalUnescaped(QString::fromUtf8(field));
}

// What the board needs of a line; false for a line that is no alarm event.
bool readEvent(const QList<QByteArrayView> &f, AlarmEvent &event) {
    // Both the older eleven-field lines and the twelve-field lines are accepted.
    if (f.size() != FieldCount && f.size() != FieldCountWithoutLine)
        return false;
    // An unknown event name rejects the line before its time or address is parsed.
    const std::optional<AlarmEventKind> kind = alarmEventKind(fieldText(f[5]));
    if (!kind)
        return false;
    bool addressOk = false;
    event.time = QDateTime::fromString(fieldText(f[0]), Qt::ISODateWithMs);
    event.address = fieldText(f[1]).toInt(&addressOk);
    if (!event.time.isValid() || !addressOk)
        return false;
    event.alarm = fieldText(f[4]);
    event.kind = *kind;
    // The raw field bytes are compared with the mark, so any other content, quoted or not, reads
    // as not first-out.
    event.firstOut = f[6] == firstOutMark.toLatin1();
    event.user = fieldText(f[8]);
    event.comment = fieldText(f[9]);
    // An eleven-field line gets an empty line name, which AlarmRecorder::restore takes as
    // belonging to any line.
    event.line = f.size() == FieldCount ? fieldText(f[11]) : QString();
    return true;
}

} // namespace

AlarmJournalRead readAlarmJournal(const QString &path) {
    AlarmJournalRead read;
    // A line that fails readEvent is kept out of the records and only its number is listed.
    read.readable = forEachNumberedJournalLine(path, [&](const QList<QByteArrayView> &f, int n) {
        AlarmEvent event;
        if (!readEvent(f, event)) {
            read.badLines << n;
            return;
        }
        AlarmRecord r;
        r.time = event.time;
        r.address = event.address;
        r.name = fieldText(f[2]);
        r.model = fieldText(f[3]);
        r.alarm = event.alarm;
        r.event = event.kind;
        r.firstOut = event.firstOut;
        r.text = fieldText(f[7]);
        r.user = event.user;
        r.comment = event.comment;
        r.line = event.line;
        r.fileLine = n;
        // Readings that are not a JSON object come back as an empty object.
        r.readings = QJsonDocument::fromJson(fieldText(f[10]).toUtf8()).object();
        read.records << r;
    });
    return read;
}

bool forEachAlarmEvent(const QString &path, const std::function<void(const AlarmEvent &)> &visit) {
    // Lines that are no alarm event are skipped silently here, and nothing counts them.
    return forEachJournalLine(path, [&visit](const QList<QByteArrayView> &f) {
        AlarmEvent event;
        if (readEvent(f, event))
            visit(event);
    });
}

QByteArray csvLine(const QStringList &cells) {
    QList<QByteArray> quoted;
    for (const QString &cell : cells)
        quoted << csvField(cell);
    return quoted.join(',') + "\r\n";
}

QJsonObject readingsSnapshot(const aparelho &e) {
    // Without fresh readings the object is empty, so the CSV export leaves the vacuum, condenser
    // and trays cells empty.
    if (!e.readingsFresh())
        return {};
    QJsonObject readings;
    readings[QStringLiteral("vacuum")] = rounded(e.Vacuum, 0);
    readings[QStringLiteral("condenser")] = rounded(e.Condenser, 1);
    QJsonArray trays;
    // At most MaxTrays temperatures are taken, however large TrayCount is.
    for (int n = 0; n < std::min<int>(e.TrayCount, MaxTrays); ++n)
        trays.append(rounded(e.Trays[std::size_t(n)].Temperature, 1));
    readings[QStringLiteral("trays")] = trays;
    return readings;
}

QJsonObject alarmRecordJson(const AlarmRecord &r) {
    return {
        {QStringLiteral("time"), r.time.toString(Qt::ISODateWithMs)},
        {QStringLiteral("address"), r.address},
        {QStringLiteral("name"), r.name},
        {QStringLiteral("model"), r.model},
        {QStringLiteral("alarm"), r.alarm},
        {QStringLiteral("event"), alarmEventName(r.event)},
        {QStringLiteral("text"), r.text},
        {QStringLiteral("user"), r.user},
        {QStringLiteral("comment"), r.comment},
        {QStringLiteral("firstOut"), r.firstOut},
        {QStringLiteral("readings"), r.readings},
        {QStringLiteral("line"), r.line},
    };
}

QByteArray alarmRecordsCsv(const QList<AlarmRecord> &records) {
    QByteArray out = "time,address,name,model,alarm,event,firstOut,text,user,comment,vacuum,"
                     "condenser,trays,line\r\n";
    for (const AlarmRecord &r : records) {
        QStringList trays;
        // The temperatures are joined by spaces so they stay in one cell: [-40.5, -41] gives
        // "-40.5 -41".
        for (const QJsonValue &t : r.readings.value(QStringLiteral("trays")).toArray())
            trays << QString::number(t.toDouble());
        const auto reading = [&r](const char *key) {
            const QJsonValue v = r.readings.value(QLatin1String(key));
            // A reading that is missing or not a number gives an empty cell.
            return v.isDouble() ? QString::number(v.toDouble()) : QString();
        };
        const QStringList fields = {r.time.toString(Qt::ISODateWithMs),
                                    QString::number(r.address),
                                    r.name,
                                    r.model,
                                    r.alarm,
                                    alarmEventName(r.event),
                                    r.firstOut ? QStringLiteral("1") : QStringLiteral("0"),
                                    r.text,
                                    r.user,
                                    r.comment,
                                    reading("vacuum"),
                                    reading("condenser"),
                                    trays.join(u' '),
                                    r.line};
        out += csvLine(fields);
    }
    return out;
}
