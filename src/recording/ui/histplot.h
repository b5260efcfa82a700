#pragma once

#include <QString>
#include <QtGlobal>

class SeriesTable;

// The texts the history viewer builds, apart from the widgets that show them.

struct HistoryTitleTexts {
    QString line1;    // "titulo1QRep"
    QString chartOf;  // "titulo2QRep"
    QString trays;    // "titulo3QRep"
    QString products; // "titulo4QRep"
};

// Two lines joined by "\n": the first line of the texts; then the chart-of text, a blank,
// header line 1 without its first 10 characters (and, for the recorder's header, without the
// seconds and the family mark at its end), "  -  ", the trays text, a blank, T, a blank, the
// products text, a blank, P and " ]".
QString historyChartTitle(const HistoryTitleTexts &texts, const QString &headerLine1, int trays,
                          int products);

struct HistoryReadoutTexts {
    QString cond, vacuum, elapsed, days, tempUnit, vacuumUnit; // MSG texts
    QString outsideCond, outsideVacuum, outsideElapsed;        // HistGraf "leg…" texts
};

namespace readoutformat {
// A whole number with a sign always written and at least three digits: "+025", "-005",
// "+000" (a value that rounds to zero takes the plus sign).
QString formatSigned000(double v);
// At least four digits, a minus sign when negative: "0275", "-0012".
QString format0000(double v);
} // namespace readoutformat
// The whole days of an elapsed time in milliseconds, then the days text, then the rest as
// "hh:mm:ss" (whole seconds). A negative time (before the first reading) gets a minus sign.
QString formatElapsed(qint64 ms, const QString &daysText);

// Three lines for the mouse over the plot: temperature and vacuum under the mouse and the
// time since the first reading; the whole ends in a blank.
QString historyReadout(const HistoryReadoutTexts &texts, double temperature, double vacuum,
                       qint64 elapsedMs);
// The fixed texts shown while the mouse is off the plot or no file is loaded.
QString historyReadoutOutside(const HistoryReadoutTexts &texts);

// Where a reading is missing (the equipment did not answer, the console was closed), a row
// of NaN goes in between so the curves break there instead of joining across the hole: a
// step longer than one and a half usual intervals, and longer than the usual interval by
// more than the file's one-second resolution can explain. Every reading stays. The usual
// interval is the median step between readings. Returns the number of breaks put in.
// Tables whose time goes backwards are left alone.
int breakAtMissingReadings(SeriesTable &table);
