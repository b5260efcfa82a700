#pragma once

#include "link/equipment.h"

#include <QString>

// The texts of the readings column, apart from any widget, so they can be checked as text.

// The display formats: a shown value is never clamped, wider values print in full.
namespace readingsformat {
// "+000.0;-000.0": sign, three integer digits, one decimal.
QString FormatTenths(double value);
// The same without the leading zeros: "-40.2", "+5.0".
QString FormatTenthsShort(double value);
// "+000;-000": sign and three digits.
QString FormatSigned3(double value);
// "000", "0000": zero padded, no sign.
QString FormatZeroPadded(double value, int width);
} // namespace readingsformat

// Which state text a state code shows: index into "msgOrbe" (compact) or "msgKV"
// (full-size) texts, or -1 for an empty state line.
struct StateTextRef {
    bool compact = false;
    int index = -1;
};
StateTextRef StateTextFor(const aparelho &e);

// The alarm banner: which text, and for a tray alarm of a full-size controller its number.
struct AlarmBanner {
    enum Kind { None, Vacuum, Tray, Condenser } kind = None;
    int trayNumber = 0; // n + 1 of the lowest alarm element n that is a tray alarm
};
AlarmBanner AlarmBannerFor(const aparelho &e);

// "1 Dias 1 hr. 0 min." from minutes, with the language's word for days.
QString ElapsedText(int minutes, const QString &days);

// The range of an equipment's tray temperatures, "-40.2 .. +12.0" (one tray: its value),
// or "----" when it has none.
QString TrayRangeText(const aparelho &e);

// The tray step column: the step text, or "----" while the step is 0.
QString StepColumnText(const TTray &tray);
