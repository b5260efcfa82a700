/*
 * Builds the display texts for the readings column from an equipment record: fixed-format numbers,
 * the state text index, the alarm banner, elapsed time and tray temperature ranges. The number
 * formats round half away from zero. Their widths are minimums, so larger values print all of
 * their digits.
 */
#include "console/readingstext.h"

#include <algorithm>
#include <cmath>

namespace {
// Rounds half away from zero, as the display formats do (-5.25 gives -005.3).
long long roundAway(double v) {
    return std::llround(v);
}
} // namespace

namespace readingsformat {

namespace {
// The sign follows the value, not its rounding: -0.04 reads -000.0, as a reading just
// below zero should.
QString tenths(double value, int integerDigits) {
    // Works in whole tenths to avoid printing float digits. For example, 12.34 becomes 123 tenths
    // and prints "+012.3", and 1234.5 with three integer digits prints "+1234.5".
    const long long tenths = roundAway(value * 10.0);
    const long long magnitude = tenths < 0 ? -tenths : tenths;
    return QStringLiteral("%1%2.%3")
        .arg(value < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(magnitude / 10, integerDigits, 10, QLatin1Char('0'))
        .arg(magnitude % 10);
}
} // namespace

QString FormatTenths(double value) {
    return tenths(value, 3);
}

QString FormatTenthsShort(double value) {
    return tenths(value, 1);
}

// The sign comes from the unrounded value: 7.6 gives "+008", and -0.4 rounds to 0 but still gives
// "-000".
QString FormatSigned3(double value) {
    const long long v = roundAway(value);
    return QStringLiteral("%1%2")
        .arg(value < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(v < 0 ? -v : v, 3, 10, QLatin1Char('0'));
}

// Here the sign comes from the rounded value, so -0.4 gives "000" and -7 with width 3 gives
// "-007". The width counts digits only.
QString FormatZeroPadded(double value, int width) {
    const long long v = roundAway(value);
    if (v < 0)
        return QStringLiteral("-%1").arg(-v, width, 10, QLatin1Char('0'));
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

} // namespace readingsformat

// A compact controller maps codes 0..6 directly, except that family C or D with code 5 maps to
// index 6. A full-size controller maps codes 0..7. Any other code, or a controller of neither
// kind, leaves index -1.
StateTextRef StateTextFor(const aparelho &e) {
    StateTextRef ref;
    const int state = e.ProcessState;
    if (e.isCompact()) {
        ref.compact = true;
        // 'C' and 'D' report a process under way with the code that means "finished" on
        // the others.
        if (state == 5 && (e.Family == 'C' || e.Family == 'D'))
            ref.index = 6;
        else if (state >= 0 && state <= 6)
            ref.index = state;
    } else if (e.isFullSize()) {
        if (state >= 0 && state <= 7)
            ref.index = state;
    }
    return ref;
}

// On a compact controller, element 0 (vacuum) wins over element 1 (tray), and trayNumber stays 0.
// On a full-size controller, the lowest set element of 0..15 decides: 10 means vacuum, 11 means
// condenser, and any other element n is tray n + 1, so element 12 gives tray 13.
AlarmBanner AlarmBannerFor(const aparelho &e) {
    AlarmBanner banner;
    if (e.isCompact()) {
        if (e.CompactAlarms[0])
            banner.kind = AlarmBanner::Vacuum;
        else if (e.CompactAlarms[1])
            banner.kind = AlarmBanner::Tray;
        return banner;
    }
    if (!e.isFullSize())
        return banner;
    for (int n = 0; n < 16; ++n) {
        if (!e.Alarms[std::size_t(n)])
            continue;
        if (n == 10) {
            banner.kind = AlarmBanner::Vacuum;
        } else if (n == 11) {
            banner.kind = AlarmBanner::Condenser;
        } else {
            banner.kind = AlarmBanner::Tray;
            banner.trayNumber = n + 1;
        }
        break;
    }
    return banner;
}

// For example, 1500 minutes splits into 1 day, 1 hour and 0 minutes.
QString ElapsedText(int minutes, const QString &days) {
    return QStringLiteral("%1 %2 %3 hr. %4 min.")
        .arg(minutes / 1440)
        .arg(days.trimmed())
        .arg((minutes % 1440) / 60)
        .arg(minutes % 60);
}

// A step text of "0" is treated as no step.
QString StepColumnText(const TTray &tray) {
    if (tray.StepText.isEmpty() || tray.StepText == QLatin1String("0"))
        return QStringLiteral("----");
    return tray.StepText;
}

QString TrayRangeText(const aparelho &e) {
    // TrayCount is capped at MaxTrays. The two ends are compared after formatting, so trays at
    // 12.01 and 12.04 both print "+12.0" and show as one value.
    const int trays = std::min<int>(e.TrayCount, MaxTrays);
    if (trays <= 0)
        return QStringLiteral("----");
    const auto first = e.Trays.begin();
    const auto [low, high] =
        std::minmax_element(first, first + trays, [](const TTray &a, const TTray &b) {
            return a.Temperature < b.Temperature;
        });
    const QString lowText = readingsformat::FormatTenthsShort(low->Temperature);
    const QString highText = readingsformat::FormatTenthsShort(high->Temperature);
    return lowText == highText ? lowText : lowText + QStringLiteral(" .. ") + highText;
}
