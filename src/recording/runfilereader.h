#pragma once

#include "recording/storedseries.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <functional>

// What header lines 1 and 2 of a run data file say.
struct RunFileHeader {
    QString line1; // decoded (Windows-1252 or UTF-8), without its line end
    // From the ending " - *", letter, "-V", level that the recorder writes (the letter may be
    // missing: null). A line without that ending: the letter after the first "*" (the first
    // character without one; null if empty), the (up to) two digits after the first "-V"
    // (1 without them).
    QChar family;
    int versionLevel = 1;
    int trays = 0;    // T
    int products = 0; // P
};

class QFile;

// The largest run data file read: a year of records at one a second, each as wide as the
// recorder ever writes one (ten trays and their powers at level 3), and a header.
inline constexpr qint64 MaxRunFileBytes = 365LL * 24 * 3600 * 160 + 4096;

// Opens a run data file for reading. A regular file only: a pipe would block the opening and
// a device never ends. One larger than MaxRunFileBytes is refused with its size. False with
// the reason in *error.
bool openRunFile(QFile &file, const QString &path, QString *error = nullptr);

enum class RunFileStatus {
    Ok,
    CannotOpen,
    BadValue,     // a text that is not a number where a number belongs
    BadTimeStamp, // not "dd/mm/yy hh:nn:ss"
    Cancelled,
};

// A run data file read back. The records before an error are kept.
struct RunFileData {
    RunFileHeader header;
    // One row per record; x in wall-clock milliseconds (see wallclock.h). Columns as the
    // stored chart series: condenser, vacuum and freezer as read, ten temperature slots,
    // and at level 3 the powers of trays 1..min(T, 10).
    SeriesTable records{chartcolumn::Count};
    RunFileStatus status = RunFileStatus::Ok;
    qint64 errorLine = 0; // 1-based line of the bad text
    QByteArray badText;   // the offending time stamp or number, as it stands in the file
    QString errorText;    // why, in plain words (file name not included)
    // The file ended inside a record: the line being written when it was read, or a record
    // whose numbers never came. That record is left out; this is the line it began on.
    qint64 incompleteLine = 0;
    bool empty = false; // nothing in the file but blanks and line ends
    qint64 bytes = 0;

    bool ok() const { return status == RunFileStatus::Ok; }
    // Powers held per record: min(T, 10) at level 3 with T > 0, else 0.
    int powerCount() const;
};

// Reads run data files the way the history viewer loads them:
// - line 1 whole; line 2: T and P (numbers may run on to the next line; missing ones are 0);
// - each record: the first 17 characters as "dd/mm/yy hh:nn:ss" (year 2000 + yy), then
//   vacuum, condenser, freezer, ten temperature slots and, at level 3 with T > 0, T powers;
//   numbers are separated by blanks and run on to the next line when a line holds too few;
//   the rest of the line after the last number is skipped; blank lines are skipped;
// - T and P are counts from 0 to 10; outside that the header is refused;
// - a text that is not a number, or a time stamp that does not convert, ends the read;
// - a record counts once the line holding its last number has ended; a last record the file
//   ends inside (the recorder may be writing it, or a crash cut it) is left out and reported,
//   unless what it ends in could never become a number or a time stamp (an error then);
// - Windows-1252 or UTF-8 (with or without BOM), LF or CR LF.
//
// The reader holds no shared state: run it on any thread. Progress and cancelling are
// checked every progressStep bytes.
class RunFileReader {
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;

    void setProgress(Progress progress, qint64 progressStep = 1 << 20) {
        progress_ = std::move(progress);
        step_ = progressStep > 0 ? progressStep : 1 << 20;
    }
    void setCancelFlag(const std::atomic_bool *cancel) { cancel_ = cancel; }
    // read() takes regular files only, no larger than MaxRunFileBytes (openRunFile). The
    // history viewer's loader, whose worker thread a cancel ends, also waits on a pipe.
    void setRegularFilesOnly(bool only) { regularOnly_ = only; }

    RunFileData read(const QString &path) const;
    RunFileData parse(QByteArrayView bytes) const;

private:
    Progress progress_;
    qint64 step_ = 1 << 20;
    const std::atomic_bool *cancel_ = nullptr;
    bool regularOnly_ = true;
};
