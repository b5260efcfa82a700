#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Run data files hold local clock readings without a time zone. Read back, a time stamp
// is kept as "wall-clock milliseconds": its date and time counted as if they were UTC. That
// is exact and fast (no time-zone look-up per line) and gives back the very text of the
// file; a chart that wants real instants converts with WallClockConverter.

qint64 WallClockMs(const QDate &date, const QTime &time);
// The date and time fields of a local date-time (its zone is ignored).
qint64 WallClockMs(const QDateTime &local);
// The date and time of wall-clock milliseconds, as a local date-time.
QDateTime WallClockDateTime(qint64 wallMs);

// Wall-clock milliseconds to milliseconds since the epoch in the local time zone. The zone
// offset is looked up once per hour of readings, so a month of them converts in
// microseconds.
class WallClockConverter {
public:
    qint64 operator()(qint64 wallMs);

private:
    qint64 hour_ = -1;
    qint64 offsetMs_ = 0;
};
