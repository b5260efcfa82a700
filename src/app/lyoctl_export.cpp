/*
 * Prints a run data file on stdout as JSON or CSV. RunFileReader first reads the whole file into
 * RunFileData. writeJson or writeCsv then formats each row of its SeriesTable by hand into a
 * Writer's byte buffer. The buffer goes to stdout whenever it passes 64 KiB and when the Writer is
 * destroyed. Records read before a bad line are still printed, and the error goes to stderr only
 * after that output has been flushed, so status 1 follows the partial output.
 */
#include "lyoctl_common.h"

#include "recording/runfilereader.h"

#include <QDate>
#include <QFile>
#include <QTextStream>

#include <charconv>
#include <cmath>

namespace {

// 86,400,000 ms; appendTime splits wall-clock milliseconds into whole days and the time of day.
constexpr qint64 MsPerDay = 24 * 3600 * 1000;

// Shortest text that reads back as the same float: "-52.3", not "-52.29999923706055".
void appendNumber(QByteArray &out, float v) {
    // NaN and infinities have no JSON number form, so they become null; CSV cells use this helper
    // too and read "null" for them.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buffer[32];
    // to_chars without a format gives the shortest text that reads back as the same float, and 32
    // chars is more than any float needs.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, r.ptr - buffer);
}

// "2020-12-25<sep>14:31:01" from wall-clock milliseconds, without a time-zone look-up.
void appendTime(QByteArray &out, qint64 wallMs, char separator) {
    // Division truncates toward zero, so times before 1970 leave a negative remainder that is
    // carried into the day. For example, -1000 ms gives days -1 and ms 86399000, which prints as
    // 1969-12-31 23:59:59.
    qint64 days = wallMs / MsPerDay;
    qint64 ms = wallMs % MsPerDay;
    if (ms < 0) {
        ms += MsPerDay;
        --days;
    }
    const QDate d = QDate(1970, 1, 1).addDays(days);
    // Milliseconds are dropped, not rounded.
    const int s = int(ms / 1000);
    char buffer[40];
    const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d%c%02d:%02d:%02d", d.year(),
                                d.month(), d.day(), separator, s / 3600, s / 60 % 60, s % 60);
    out.append(buffer, n);
}

void appendJsonString(QByteArray &out, const QString &text) {
    out += '"';
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (quint8(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(quint8(c)));
            out += buffer;
        } else {
            out += c;
        }
    }
    out += '"';
}

// What a spreadsheet user reads over each column.
QByteArrayList csvColumnNames(const RunFileData &d) {
    QByteArrayList names{"Time", "Vacuum (uHg)", "Condenser (°C)", "Freezer (°C)"};
    const int trays = d.header.trays;
    const int products = d.header.products;
    // The ten slots are labelled as trays first, then products numbered from 1, then spare slots.
    // With 4 trays and 2 products the labels are Tray 1–4, Product 1–2 and Slot 7–10.
    for (int n = 1; n <= 10; ++n) {
        if (n <= trays)
            names << "Tray " + QByteArray::number(n) + " (°C)";
        else if (n <= trays + products)
            names << "Product " + QByteArray::number(n - trays) + " (°C)";
        else
            names << "Slot " + QByteArray::number(n) + " (°C)";
    }
    // There are powerCount power columns, the same count writeCsv writes for each row, so the
    // header and rows line up.
    for (int n = 1; n <= d.powerCount(); ++n)
        names << "Tray " + QByteArray::number(n) + " power (%)";
    return names;
}

class Writer {
public:
    // The QFile wraps the already open stdout.
    Writer() { out_.open(stdout, QIODevice::WriteOnly); }
    ~Writer() { flush(); }
    QByteArray &buffer() { return buffer_; }
    void maybeFlush() {
        // The buffer is checked once per record, so a flush happens just after it passes 65536
        // bytes rather than at exactly that size.
        if (buffer_.size() > 1 << 16)
            flush();
    }
    void flush() {
        out_.write(buffer_);
        out_.flush();
        buffer_.clear();
    }

private:
    QFile out_;
    QByteArray buffer_;
};

void writeJson(const RunFileData &d, Writer &w) {
    QByteArray &b = w.buffer();
    b += "{\n  \"family\": ";
    // A null family prints as JSON null, not as an empty string.
    if (d.header.family.isNull())
        b += "null";
    else
        appendJsonString(b, QString(d.header.family));
    b += ",\n  \"versionLevel\": " + QByteArray::number(d.header.versionLevel);
    b += ",\n  \"trays\": " + QByteArray::number(d.header.trays);
    b += ",\n  \"products\": " + QByteArray::number(d.header.products);
    b += ",\n  \"records\": [";
    const SeriesTable &t = d.records;
    // Powers appear in JSON only at version level 3, whereas writeCsv writes powerCount columns at
    // every level.
    const bool powers = d.header.versionLevel == 3;
    for (qsizetype r = 0; r < t.rowCount(); ++r) {
        // A comma goes before every record but the first, so no trailing comma appears.
        b += r == 0 ? "\n    {\"time\": \"" : ",\n    {\"time\": \"";
        appendTime(b, t.x(r), 'T');
        b += "\", \"vacuum\": ";
        appendNumber(b, t.value(chartcolumn::Vacuum, r));
        b += ", \"condenser\": ";
        appendNumber(b, t.value(chartcolumn::Condenser, r));
        b += ", \"freezer\": ";
        appendNumber(b, t.value(chartcolumn::Freezer, r));
        b += ", \"slots\": [";
        for (int n = 1; n <= 10; ++n) {
            if (n > 1)
                b += ", ";
            appendNumber(b, t.value(chartcolumn::Temp(n), r));
        }
        b += ']';
        if (powers) {
            b += ", \"powers\": [";
            for (int n = 1; n <= d.powerCount(); ++n) {
                if (n > 1)
                    b += ", ";
                appendNumber(b, t.value(chartcolumn::Power(n), r));
            }
            b += ']';
        }
        b += '}';
        w.maybeFlush();
    }
    // An empty table closes as "records": [] on one line.
    b += t.rowCount() > 0 ? "\n  ]\n}\n" : "]\n}\n";
}

void writeCsv(const RunFileData &d, Writer &w) {
    QByteArray &b = w.buffer();
    b += csvColumnNames(d).join(',') + '\n';
    const SeriesTable &t = d.records;
    for (qsizetype r = 0; r < t.rowCount(); ++r) {
        appendTime(b, t.x(r), ' ');
        for (int c : {chartcolumn::Vacuum, chartcolumn::Condenser, chartcolumn::Freezer}) {
            b += ',';
            appendNumber(b, t.value(c, r));
        }
        for (int n = 1; n <= 10; ++n) {
            b += ',';
            appendNumber(b, t.value(chartcolumn::Temp(n), r));
        }
        for (int n = 1; n <= d.powerCount(); ++n) {
            b += ',';
            appendNumber(b, t.value(chartcolumn::Power(n), r));
        }
        b += '\n';
        w.maybeFlush();
    }
}

} // namespace

int runExport(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints a run data file (.dat) read the way the history viewer reads it.\n"
        "JSON: family, versionLevel, trays, products and the records, each with its time\n"
        "(ISO 8601), vacuum, condenser, freezer, the ten temperature slots and, at version\n"
        "level 3, the tray powers. CSV: the same, one record a row under a header row.\n"
        "A bad value or time stamp ends the export after the records before it, with the\n"
        "line number on stderr and exit status 1. A last record the file ends inside is left\n"
        "out, and an empty file exported, each with a note on stderr and exit status 0."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The run data file."));
    parser.addOption({QStringLiteral("json"), QStringLiteral("Print JSON (the default).")});
    parser.addOption({QStringLiteral("csv"), QStringLiteral("Print CSV.")});
    if (const std::optional<int> done = parseVerb(parser, arguments))
        return *done;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return usageError(QStringLiteral("export takes one file"));
    if (parser.isSet("json") && parser.isSet("csv"))
        return usageError(QStringLiteral("--json and --csv exclude each other"));

    const QString path = files.first();
    const RunFileData data = RunFileReader().read(path);
    QTextStream err(stderr);
    // Only a file that cannot be opened stops before any output; other read errors still print the
    // records before them.
    if (data.status == RunFileStatus::CannotOpen) {
        err << "lyoctl: cannot read " << path << ": " << data.errorText << Qt::endl;
        return ExitBadData;
    }
    {
        // The scope destroys the Writer, which flushes all output before any error or note is
        // written to stderr.
        Writer writer;
        if (parser.isSet("csv"))
            writeCsv(data, writer);
        else
            writeJson(data, writer);
    }
    if (!data.ok()) {
        err << "lyoctl: " << path << ": line " << data.errorLine << ": " << data.errorText
            << Qt::endl;
        return ExitBadData;
    }
    // An empty file and a cut-off last record give notes only, and the export still returns
    // ExitOk.
    if (data.empty)
        err << "lyoctl: " << path << ": the file is empty" << Qt::endl;
    if (data.incompleteLine > 0)
        err << "lyoctl: " << path << ": the record of line " << data.incompleteLine
            << " is not complete (still being written?) and was left out" << Qt::endl;
    return ExitOk;
}
