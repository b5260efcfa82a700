// The audit journal's verifier, as `lyoctl journal verify` runs it, on any file: a break
// names a line it read, the lines before a break are a chain of their own, and in a file it
// finds whole any one line altered or taken out is found (journalcheck.h).

#include "journalcheck.h"
#include "tempfile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = writeInput("journal.txt", data, size);
    const JournalCheck check = verifyJournal(path);
    const int lines = int(bytes.count('\n')) + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1);
    FUZZ_CHECK(check.status != JournalCheck::Status::Unreadable);
    FUZZ_CHECK(check.lines >= 0 && check.lines <= lines);
    if (check.status == JournalCheck::Status::Broken) {
        FUZZ_CHECK(check.brokenLine >= 1 && check.brokenLine <= check.lines);
        qsizetype end = 0;
        for (int k = 1; k < check.brokenLine; ++k)
            end = bytes.indexOf('\n', end) + 1;
        const JournalCheck before = journalcheck::verifyBytes(path, bytes.left(end));
        FUZZ_CHECK(before.status != JournalCheck::Status::Broken);
        FUZZ_CHECK(before.lines == check.brokenLine - 1);
        return 0;
    }
    if (check.status == JournalCheck::Status::Intact) {
        FUZZ_CHECK(check.lines == lines);
        journalcheck::checkTampering(path, bytes, lines);
    }
    return 0;
}
