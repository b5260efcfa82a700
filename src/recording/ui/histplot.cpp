/*
 * Builds the history viewer's chart title and mouse readout texts, and breaks a run's curves where
 * readings are missing. The number formatters feed historyReadout; breakAtMissingReadings rebuilds
 * the table in place with a NaN row between readings too far apart.
 */
#include "recording/ui/histplot.h"

#include "recording/seriestable.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

QString historyChartTitle(const HistoryTitleTexts &t, const QString &headerLine1, int trays,
                          int products) {
    // With the recorder's header ("<title> <model> - dd/mm/yy_hh:nn:ss - *F-V1") this is the
    // equipment and the day and time to the minute the file was begun: the title's first word,
    // the seconds and the family mark are left out. Another header is shown as it is.
    static const QRegularExpression recorderTail(QStringLiteral(":\\d\\d - \\*\\S*$"));
    // Ten characters are dropped by count alone, whatever the header starts with.
    QString middle = headerLine1.mid(10);
    const QRegularExpressionMatch tail = recorderTail.match(middle);
    // A tail "14:30:12 - *F-V1" matches from ":12", leaving the text ending in "14:30".
    if (tail.hasMatch())
        middle.truncate(tail.capturedStart());
    return t.line1 + u'\n' + t.chartOf + u' ' + middle + QStringLiteral("  -  ") + t.trays + u' ' +
           QString::number(trays) + u' ' + t.products + u' ' + QString::number(products) +
           QStringLiteral(" ]");
}

namespace readoutformat {

QString formatSigned000(double v) {
    const long long n = std::llround(v);
    // Rounded first: -4.6 gives "-005", and 0.4 rounds to 0 and gives "+000".
    return (n < 0 ? u'-' : u'+') + QStringLiteral("%1").arg(std::llabs(n), 3, 10, QChar(u'0'));
}

QString format0000(double v) {
    const long long n = std::llround(v);
    // 275.4 gives "0275"; longer numbers are written in full.
    return (n < 0 ? QStringLiteral("-") : QString()) +
           QStringLiteral("%1").arg(std::llabs(n), 4, 10, QChar(u'0'));
}

} // namespace readoutformat

QString formatElapsed(qint64 ms, const QString &daysText) {
    constexpr qint64 MsPerDay = 86'400'000;
    const bool negative = ms < 0;
    const qint64 a = negative ? -ms : ms;
    const qint64 days = a / MsPerDay;
    // Split from the absolute value: 90061000 ms is 1 day and 3661 s, shown as "1", the days text,
    // "01:01:01"; -1500 ms gives "-0", the days text, "00:00:01".
    const qint64 seconds = (a % MsPerDay) / 1000;
    return (negative ? QStringLiteral("-") : QString()) + QString::number(days) + daysText +
           QStringLiteral("%1:%2:%3")
               .arg(seconds / 3600, 2, 10, QChar(u'0'))
               .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
               .arg(seconds % 60, 2, 10, QChar(u'0'));
}

QString historyReadout(const HistoryReadoutTexts &t, double temperature, double vacuum,
                       qint64 elapsedMs) {
    return t.cond + readoutformat::formatSigned000(temperature) + t.tempUnit + u'\n' + t.vacuum +
           readoutformat::format0000(vacuum) + t.vacuumUnit + u'\n' + t.elapsed +
           formatElapsed(elapsedMs, t.days) + u' ';
}

QString historyReadoutOutside(const HistoryReadoutTexts &t) {
    return t.outsideCond + u'\n' + t.outsideVacuum + u'\n' + t.outsideElapsed;
}

int breakAtMissingReadings(SeriesTable &table) {
    const qsizetype rows = table.rowCount();
    if (rows < 3 || !table.isSorted())
        return 0;
    const auto xs = table.xs();
    // The usual interval, from a sample of steps spread over the run.
    std::vector<qint64> steps;
    // Keeps the sample near 4000 steps: 100001 rows give a stride of 24 and about 4167 steps; with
    // three rows or more r = 1 always adds one.
    const qsizetype stride = std::max<qsizetype>(1, (rows - 1) / 4001);
    for (qsizetype r = 1; r < rows; r += stride)
        steps.push_back(xs[std::size_t(r)] - xs[std::size_t(r - 1)]);
    std::nth_element(steps.begin(), steps.begin() + qsizetype(steps.size() / 2), steps.end());
    // For an even count this is the upper median, found without a full sort.
    const qint64 usual = steps[steps.size() / 2];
    // 10000 ms readings give a limit of 15000; 1000 ms readings give 2500, where the 1.5 s term
    // wins.
    const qint64 limit = std::max(usual * 3 / 2, usual + 1500);

    std::vector<qsizetype> breaks;
    for (qsizetype r = 1; r < rows; ++r) {
        if (xs[std::size_t(r)] - xs[std::size_t(r - 1)] > limit)
            breaks.push_back(r);
    }
    if (breaks.empty())
        return 0;

    SeriesTable out(table.columnCount());
    out.reserveRows(rows + qsizetype(breaks.size()));
    std::vector<float> values(std::size_t(table.columnCount()));
    std::size_t next = 0;
    for (qsizetype r = 0; r < rows; ++r) {
        // Breaks were collected in rising order and each is at least 1, so one index walks them
        // and r - 1 is always a row.
        if (next < breaks.size() && breaks[next] == r) {
            // Halfway, so neither neighbour's line reaches into the hole.
            out.appendGap(xs[std::size_t(r - 1)] +
                          (xs[std::size_t(r)] - xs[std::size_t(r - 1)]) / 2);
            ++next;
        }
        for (int c = 0; c < table.columnCount(); ++c)
            values[std::size_t(c)] = table.value(c, r);
        out.appendRow(xs[std::size_t(r)], values);
    }
    table = std::move(out);
    return int(breaks.size());
}
