// The audit journal's verifier on any file: it never hangs or crashes, a break names a line
// it read, and a journal it accepts stays acceptable after another append, torn tail or not.

#include "programming/auditjournal.h"
#include "tempfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzApplication();
    const QString path = writeInput("journal.txt", data, size);
    const JournalCheck check = verifyJournal(path);
    FUZZ_CHECK(check.status != JournalCheck::Status::Unreadable &&
               check.status != JournalCheck::Status::NotRegular);
    if (check.status == JournalCheck::Status::Broken) {
        FUZZ_CHECK(check.brokenLine >= 1 && check.brokenLine <= check.lines);
        return 0;
    }
    for (int n : check.tornLines)
        FUZZ_CHECK(n >= 1 && n <= check.lines);
    FUZZ_CHECK(check.head.size() == 64);

    JournalEntry e;
    e.time = QDateTime(QDate(2026, 12, 13), QTime(1, 2, 3), Qt::OffsetFromUTC, 3600);
    e.user = QStringLiteral("fuzz");
    e.program = QStringLiteral("lyoctl");
    e.address = 1;
    e.action = QStringLiteral("clock");
    e.body = QByteArray("\x01\t\n", 3);
    e.outcome = QStringLiteral("acknowledged");
    FUZZ_CHECK(AuditJournal(path).append(e));
    const JournalCheck after = verifyJournal(path);
    FUZZ_CHECK(after.status == JournalCheck::Status::Intact ||
               after.status == JournalCheck::Status::TornLines);
    FUZZ_CHECK(after.lines > check.lines);
    return 0;
}
