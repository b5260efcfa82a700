/*
 * Builds an audit report of one run data file and writes it out as JSON. buildRunReport reads and
 * parses the file, stopping with an error on a file it cannot open, one that does not parse, or
 * one with no records. From the parsed records it derives the time span, the usual interval,
 * per-channel statistics, gaps and a SHA-256 of the raw bytes. It then checks the seal and uses
 * journal seal lines to find the recording controller, whose writes and alarms within the run are
 * collected. runReportJson turns the finished RunReport into header, channels, gaps, alarms,
 * writes and integrity sections.
 */
#include "report/runreport.h"

#include "journal/chainedjournal.h"
#include "recording/storedseries.h"
#include "recording/wallclock.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to steps of 1/scale: 12.349 with scale 10 gives round(123.49) = 123, so 12.3.
double rounded(double value, double scale) {
    return std::round(value * scale) / scale;
}

// The local time of a record, with the offset it had then.
QDateTime recordTime(qint64 wallMs) {
    // The wall-clock date and time read as local, then pinned to the offset in force at that
    // moment, so the ISO text carries it (for example "+01:00").
    const QDateTime local = WallClockDateTime(wallMs);
    return local.toOffsetFromUtc(local.offsetFromUtc());
}

// One pass over the column. NaN counts as no reading and is skipped, while infinities go to
// notFinite. Min and max are tracked by row so that their times can be looked up, and strict
// comparisons keep the first row on ties.
ChannelStats statsOf(const RunFileData &data, const QString &name, int column) {
    ChannelStats s;
    s.name = name;
    s.column = column;
    const std::span<const float> values = data.records.column(column);
    double sum = 0;
    qsizetype minRow = -1;
    qsizetype maxRow = -1;
    for (qsizetype row = 0; row < qsizetype(values.size()); ++row) {
        const float v = values[std::size_t(row)];
        if (std::isnan(v))
            continue;
        if (!std::isfinite(v)) {
            ++s.notFinite; // beyond what a float holds: no reading, and no sum
            continue;
        }
        ++s.count;
        sum += double(v);
        if (minRow < 0 || v < values[std::size_t(minRow)])
            minRow = row;
        if (maxRow < 0 || v > values[std::size_t(maxRow)])
            maxRow = row;
    }
    // With no finite reading, min, max, mean and their times keep their defaults, and
    // runReportJson leaves them out.
    if (s.count == 0)
        return s;
    // The file holds tenths at most: the float the reader keeps is rounded back to them.
    s.min = rounded(double(values[std::size_t(minRow)]), 10);
    s.max = rounded(double(values[std::size_t(maxRow)]), 10);
    // The mean is kept to hundredths: readings 25.1 and 25.2 give 50.3 / 2 = 25.15.
    s.mean = rounded(sum / s.count, 100);
    s.minTime = recordTime(data.records.x(minRow));
    s.maxTime = recordTime(data.records.x(maxRow));
    return s;
}

// Channels come in the order vacuum, condenser, freezer (family F only), trays, products, then
// powers. Families A to C have one tray, D has none, and neither has products.
QList<ChannelStats> channelsOf(const RunFileData &data) {
    using namespace chartcolumn;
    const RunFileHeader &h = data.header;
    QList<ChannelStats> out{statsOf(data, QStringLiteral("vacuum"), Vacuum),
                            statsOf(data, QStringLiteral("condenser"), Condenser)};
    if (h.family == u'F')
        out << statsOf(data, QStringLiteral("freezer"), Freezer);
    const bool compact = h.family >= u'A' && h.family <= u'D';
    // Other families share ten temperature columns. Trays are capped at 10 and products at what is
    // left: 8 trays and 5 products give 2 products.
    const int trays = compact ? (h.family == u'D' ? 0 : 1) : std::min(h.trays, 10);
    const int products = compact ? 0 : std::clamp(h.products, 0, 10 - trays);
    for (int n = 1; n <= trays; ++n)
        out << statsOf(data, QStringLiteral("tray%1").arg(n), Temp(n));
    for (int n = 1; n <= products; ++n)
        out << statsOf(data, QStringLiteral("product%1").arg(n), Temp(trays + n));
    for (int n = 1; n <= data.powerCount(); ++n)
        out << statsOf(data, QStringLiteral("power%1").arg(n), Power(n));
    return out;
}

// The usual step between records: the median, so that gaps do not stretch it.
int usualStepSecs(const RunFileData &data) {
    // Fewer than two records give 0. With an even count the upper middle step is taken, so steps
    // 60, 60, 60 and 600 give index 2, which is 60 s. Backward steps are included too.
    const std::span<const qint64> xs = data.records.xs();
    if (xs.size() < 2)
        return 0;
    std::vector<qint64> steps;
    steps.reserve(xs.size() - 1);
    for (std::size_t i = 1; i < xs.size(); ++i)
        steps.push_back(xs[i] - xs[i - 1]);
    std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() / 2), steps.end());
    return int(steps[steps.size() / 2] / 1000);
}

// A step longer than twice the usual interval is a gap: with 60 s, a 121 s step counts and 120 s
// does not. A backward step always counts and records a negative number of seconds. With an
// interval of 0, only backward steps count.
QList<DataGap> gapsOf(const RunFileData &data, int intervalSecs) {
    QList<DataGap> gaps;
    const std::span<const qint64> xs = data.records.xs();
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const qint64 step = (xs[i] - xs[i - 1]) / 1000;
        if ((intervalSecs > 0 && step > 2 * qint64(intervalSecs)) || xs[i] < xs[i - 1])
            gaps << DataGap{recordTime(xs[i - 1]), recordTime(xs[i]), step};
    }
    return gaps;
}

// Inclusive at both ends.
bool during(const QDateTime &t, const RunReport &r) {
    return t >= r.first && t <= r.last;
}

// Keeps the trimmed text before the first " - ", or the whole line if there is none. A seal line
// naming a model replaces this later.
QString modelOf(const QString &line1) {
    // "<title> <model> - dd/mm/yy_hh:nn:ss - *F-V3": the model is what the seals name best;
    // without them, the text before the date.
    const qsizetype dash = line1.indexOf(QStringLiteral(" - "));
    return (dash < 0 ? line1 : line1.left(dash)).trimmed();
}

// An invalid time becomes an empty string in the JSON.
QString iso(const QDateTime &t) {
    return t.isValid() ? t.toString(Qt::ISODate) : QString();
}

} // namespace

// On any early return, error is set, ok stays false and the report is only partly filled.
ReportBuild buildRunReport(const ReportRequest &request) {
    ReportBuild build;
    QFile file;
    QString why;
    if (!openRunFile(file, request.runFile, &why)) {
        build.error = QStringLiteral("cannot read %1: %2").arg(request.runFile, why);
        return build;
    }
    // The same bytes are parsed and hashed, so the hash matches the records that were reported.
    const QByteArray bytes = file.readAll();
    RunReport &r = build.report;
    r.data = RunFileReader().parse(bytes);
    if (!r.data.ok()) {
        build.error = QStringLiteral("%1, line %2: %3")
                          .arg(request.runFile)
                          .arg(r.data.errorLine)
                          .arg(r.data.errorText);
        return build;
    }
    if (r.data.records.isEmpty()) {
        build.error = QStringLiteral("%1 holds no record").arg(request.runFile);
        return build;
    }
    r.program = QStringLiteral("lyoconsole");
    r.version = QStringLiteral(LYO_VERSION);
    r.fileName = QFileInfo(request.runFile).fileName();
    r.family = r.data.header.family;
    r.versionLevel = r.data.header.versionLevel;
    r.trays = r.data.header.trays;
    r.products = r.data.header.products;
    r.model = modelOf(r.data.header.line1);
    r.lot = request.lot;
    r.product = request.product;
    r.operatorName = request.operatorName;
    r.records = r.data.records.rowCount();
    r.incompleteLine = r.data.incompleteLine;
    // From the earliest to the latest record: a clock set back puts later records first.
    const std::span<const qint64> xs = r.data.records.xs();
    // The file is known to be non-empty at this point, so both iterators can be dereferenced.
    const auto [earliest, latest] = std::minmax_element(xs.begin(), xs.end());
    r.first = recordTime(*earliest);
    r.last = recordTime(*latest);
    r.intervalSecs = usualStepSecs(r.data);
    r.channels = channelsOf(r.data);
    r.gaps = gapsOf(r.data, r.intervalSecs);
    r.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();

    r.seal = verifyRunFile(request.runFile, request.journal);
    // Altered and JournalBroken both read as "altered", and any other status as "unsealed".
    switch (r.seal.status) {
    case SealCheck::Status::Intact:
        r.sealResult = QStringLiteral("intact");
        break;
    case SealCheck::Status::Altered:
    case SealCheck::Status::JournalBroken:
        r.sealResult = QStringLiteral("altered");
        break;
    default:
        r.sealResult = QStringLiteral("unsealed");
        break;
    }
    r.journalHead = r.seal.journalHead;
    // Which controller recorded the file, from the seal lines (address, name, model).
    const JournalLines journal = readJournalLines(request.journal);
    // A seal line has 9 fields with "seal" in field 6 and this file's name at the end of field 7.
    // The first match sets the address, and an address of 0 afterwards turns off the write and
    // alarm search below.
    for (const QStringList &f : journal.lines) {
        if (f.size() == 9 && f[6] == QLatin1String("seal")) {
            if (f[7].endsWith(QStringLiteral(" file=") + r.fileName) && r.address == 0) {
                r.address = f[3].toInt();
                r.equipmentName = f[4];
                if (!f[5].isEmpty())
                    r.model = f[5];
            }
        }
    }
    // Bytes after the last seal: the recorder has not stopped (or was cut off). The records
    // among them are no sealed ones: those are the records of the sealed lines alone.
    r.stillRecording = r.seal.status == SealCheck::Status::Intact && r.seal.bytesAfter > 0;
    // For an intact seal with 500 records, of which 480 parse from the sealed prefix, 20 are
    // unsealed. Without an intact seal, every record counts as unsealed.
    if (r.seal.status == SealCheck::Status::Intact && r.seal.bytesAfter == 0)
        r.unsealedRecords = 0;
    else if (r.seal.status == SealCheck::Status::Intact)
        r.unsealedRecords = r.records - RunFileReader()
                                            .parse(QByteArrayView(bytes).first(r.seal.sealedBytes))
                                            .records.rowCount();
    else
        r.unsealedRecords = r.records;
    // Non-seal lines of the same controller whose ISO time with milliseconds lies within the run
    // span become writes.
    for (const QStringList &f : journal.lines) {
        if (f.size() != 9 || f[6] == QLatin1String("seal") || r.address == 0 ||
            f[3].toInt() != r.address)
            continue;
        const QDateTime time = QDateTime::fromString(f[0], Qt::ISODateWithMs);
        if (time.isValid() && during(time, r))
            r.writes << ControllerWrite{time, f[1], f[2], f[6], f[8]};
    }
    if (r.address != 0 && QFileInfo::exists(request.alarms)) {
        // Raised during the run, or raised before it and still active when it began.
        AlarmBoard before;
        for (const AlarmRecord &a : readAlarmJournal(request.alarms).records) {
            // Other controllers' records are skipped, except Flood events.
            if (a.address != r.address && a.event != AlarmEventKind::Flood)
                continue;
            // Alarms from before the run are replayed on a board to learn which were still active
            // at its start.
            if (a.time < r.first) {
                before.apply(a.toEvent());
                continue;
            }
            if (a.time <= r.last)
                r.alarms << a;
        }
        // Each one still active becomes a Raised record at its raise time. Prepending puts these
        // ahead of the alarms from the run, in reverse board order.
        for (const BoardAlarm &b : before.alarms()) {
            if (!isActive(b.state) || b.address != r.address)
                continue;
            AlarmRecord held;
            held.time = b.raised;
            held.address = b.address;
            held.alarm = b.alarm;
            held.event = AlarmEventKind::Raised;
            held.firstOut = b.firstOut;
            r.alarms.prepend(held);
        }
    }
    build.ok = true;
    return build;
}

// A null family becomes an empty string. durationSeconds runs from the earliest to the latest
// record.
QJsonObject runReportJson(const RunReport &r) {
    QJsonObject header{
        {QStringLiteral("program"), r.program},
        {QStringLiteral("version"), r.version},
        {QStringLiteral("file"), r.fileName},
        {QStringLiteral("model"), r.model},
        {QStringLiteral("name"), r.equipmentName},
        {QStringLiteral("address"), r.address},
        {QStringLiteral("family"), r.family.isNull() ? QString() : QString(r.family)},
        {QStringLiteral("versionLevel"), r.versionLevel},
        {QStringLiteral("trays"), r.trays},
        {QStringLiteral("products"), r.products},
        {QStringLiteral("lot"), r.lot},
        {QStringLiteral("product"), r.product},
        {QStringLiteral("operator"), r.operatorName},
        {QStringLiteral("first"), iso(r.first)},
        {QStringLiteral("last"), iso(r.last)},
        {QStringLiteral("durationSeconds"), r.first.secsTo(r.last)},
        {QStringLiteral("records"), r.records},
        {QStringLiteral("intervalSeconds"), r.intervalSecs},
        {QStringLiteral("stillRecording"), r.stillRecording},
        {QStringLiteral("incompleteLine"), r.incompleteLine},
    };
    QJsonArray channels;
    for (const ChannelStats &c : r.channels) {
        QJsonObject o{{QStringLiteral("name"), c.name},
                      {QStringLiteral("count"), c.count},
                      {QStringLiteral("notFinite"), c.notFinite}};
        // Statistics appear only for a channel that has at least one finite reading.
        if (c.count > 0) {
            o[QStringLiteral("min")] = c.min;
            o[QStringLiteral("max")] = c.max;
            o[QStringLiteral("mean")] = c.mean;
            o[QStringLiteral("minTime")] = iso(c.minTime);
            o[QStringLiteral("maxTime")] = iso(c.maxTime);
        }
        channels.append(o);
    }
    QJsonArray gaps;
    for (const DataGap &g : r.gaps)
        gaps.append(QJsonObject{{QStringLiteral("start"), iso(g.start)},
                                {QStringLiteral("end"), iso(g.end)},
                                {QStringLiteral("seconds"), g.seconds}});
    QJsonArray alarms;
    for (const AlarmRecord &a : r.alarms)
        alarms.append(alarmRecordJson(a));
    QJsonArray writes;
    for (const ControllerWrite &w : r.writes)
        writes.append(QJsonObject{{QStringLiteral("time"), iso(w.time)},
                                  {QStringLiteral("user"), w.user},
                                  {QStringLiteral("program"), w.program},
                                  {QStringLiteral("action"), w.action},
                                  {QStringLiteral("outcome"), w.outcome}});
    // The hash and journal head are stored as bytes and written out as Latin-1 text.
    const QJsonObject integrity{
        {QStringLiteral("sha256"), QString::fromLatin1(r.sha256)},
        {QStringLiteral("seal"), r.sealResult},
        {QStringLiteral("unsealedRecords"), r.unsealedRecords},
        {QStringLiteral("bytesAfterLastSeal"), r.seal.bytesAfter},
        {QStringLiteral("journalHead"), QString::fromLatin1(r.journalHead)},
    };
    return {{QStringLiteral("header"), header}, {QStringLiteral("channels"), channels},
            {QStringLiteral("gaps"), gaps},     {QStringLiteral("alarms"), alarms},
            {QStringLiteral("writes"), writes}, {QStringLiteral("integrity"), integrity}};
}
