#include "recording/wallclock.h"

namespace {
constexpr qint64 MsPerHour = 3600 * 1000;
constexpr qint64 MsPerDay = 24 * MsPerHour;
const QDate Epoch(1970, 1, 1);

qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
} // namespace

qint64 WallClockMs(const QDate &date, const QTime &time) {
    return Epoch.daysTo(date) * MsPerDay + time.msecsSinceStartOfDay();
}

qint64 WallClockMs(const QDateTime &local) {
    return WallClockMs(local.date(), local.time());
}

QDateTime WallClockDateTime(qint64 wallMs) {
    const qint64 days = floorDiv(wallMs, MsPerDay);
    const int msOfDay = int(wallMs - days * MsPerDay);
    return QDateTime(Epoch.addDays(days), QTime::fromMSecsSinceStartOfDay(msOfDay));
}

qint64 WallClockConverter::operator()(qint64 wallMs) {
    const qint64 hour = floorDiv(wallMs, MsPerHour);
    if (hour != hour_) {
        hour_ = hour;
        // A local time that does not exist (clocks put forward) is taken with the offset in
        // force just before the change, which is what the clock that wrote it still showed.
        const QDateTime start = WallClockDateTime(hour * MsPerHour);
        const qint64 offset = start.isValid()
                                  ? start.offsetFromUtc()
                                  : WallClockDateTime((hour - 1) * MsPerHour).offsetFromUtc();
        offsetMs_ = offset * 1000;
    }
    return wallMs - offsetMs_;
}
