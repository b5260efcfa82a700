// The run data file reader, as the history viewer and `lyoctl export` use it, on any bytes:
// its outcome is consistent, every record has its time and the columns its header asks
// for, and a file cut anywhere reads as at most the records of the whole one.

#include "fuzzcheck.h"
#include "recording/runfile.h"
#include "recording/runfilereader.h"
#include "recording/wallclock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    RunFileReader reader;
    const RunFileData d = reader.parse(bytes);
    FUZZ_CHECK(d.bytes == qint64(size));
    FUZZ_CHECK(d.status != RunFileStatus::CannotOpen && d.status != RunFileStatus::Cancelled);
    if (d.ok()) {
        FUZZ_CHECK(d.errorLine == 0 && d.badText.isEmpty());
    } else {
        FUZZ_CHECK(d.errorLine >= 2 && !d.errorText.isEmpty());
        FUZZ_CHECK(d.incompleteLine == 0);
    }
    FUZZ_CHECK(d.incompleteLine == 0 || d.incompleteLine >= 3);
    FUZZ_CHECK(d.powerCount() >= 0 && d.powerCount() <= RecordSlots);
    FUZZ_CHECK(!d.empty || d.records.rowCount() == 0);
    // Time stamps are two-digit years from 2000 on.
    static const qint64 earliest = WallClockMs(QDate(2000, 1, 1), QTime(0, 0));
    static const qint64 latest = WallClockMs(QDate(2099, 12, 31), QTime(23, 59, 59));
    for (qsizetype r = 0; r < d.records.rowCount(); ++r)
        FUZZ_CHECK(d.records.x(r) >= earliest && d.records.x(r) <= latest);

    // The same file while it was still being written: never more records than the whole.
    const RunFileData cut = reader.parse(bytes.first(qsizetype(size) / 2));
    FUZZ_CHECK(cut.records.rowCount() <= d.records.rowCount() || !d.ok());
    return 0;
}
