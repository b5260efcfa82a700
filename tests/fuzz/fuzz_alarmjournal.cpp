// The alarm journal as the alarm window, lyoctl alarms and the console's restart read it, on
// any file: every record read is whole (a time, an address, a known event), writing it again
// reads back the same, and replaying the records into a board never fails.

#include "alarms/alarmjournal.h"
#include "fuzzcheck.h"
#include "tempfile.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = writeInput("alarms.txt", data, size);
    const AlarmJournalRead read = readAlarmJournal(path);
    FUZZ_CHECK(read.readable);
    FUZZ_CHECK(read.records.size() + read.badLines.size() <= bytes.count('\n'));
    AlarmBoard board;
    const QString again = path + QStringLiteral(".again");
    QFile::remove(again);
    AlarmJournal rewritten(again);
    for (const AlarmRecord &r : read.records) {
        FUZZ_CHECK(r.time.isValid());
        board.apply(r.toEvent());
        FUZZ_CHECK(rewritten.append(r));
    }
    FUZZ_CHECK(board.unacknowledgedCount() <= read.records.size());
    const AlarmJournalRead back = readAlarmJournal(again);
    FUZZ_CHECK(back.records.size() == read.records.size());
    for (qsizetype n = 0; n < back.records.size(); ++n) {
        const AlarmRecord &a = read.records.at(n);
        const AlarmRecord &b = back.records.at(n);
        FUZZ_CHECK(a.time == b.time && a.address == b.address && a.name == b.name &&
                   a.model == b.model && a.alarm == b.alarm && a.event == b.event &&
                   a.firstOut == b.firstOut && a.text == b.text && a.user == b.user &&
                   a.comment == b.comment && a.readings == b.readings);
    }
    QFile::remove(again);
    return 0;
}
