#pragma once

#include "fuzzcheck.h"
#include "programming/auditjournal.h"

#include <QFile>

// What the chain of a journal the verifier finds whole must catch: any one line altered or
// taken out is never "intact" again, and the chain breaks no later than that line. Taking
// off the last line is not found; the chain cannot tell a shorter journal from one cut.

namespace journalcheck {

inline JournalCheck verifyBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
    file.close();
    return verifyJournal(path);
}

// One line made different (0x0B is turned into a tab, so that no byte becomes a line break).
inline void expectCaught(const QString &path, const QByteArray &bytes, int lineNumber) {
    const JournalCheck check = verifyBytes(path, bytes);
    FUZZ_CHECK(check.status != JournalCheck::Status::Intact);
    FUZZ_CHECK(check.status != JournalCheck::Status::Broken ||
               (check.brokenLine >= 1 && check.brokenLine <= lineNumber));
}

// journal: what `path` held when the verifier found it intact with `lines` lines. Leaves
// `path` holding other bytes.
inline void checkTampering(const QString &path, const QByteArray &journal, int lines) {
    QList<qsizetype> starts;
    for (qsizetype at = 0; at < journal.size();) {
        starts << at;
        const qsizetype newline = journal.indexOf('\n', at);
        at = newline < 0 ? journal.size() : newline + 1;
    }
    FUZZ_CHECK(starts.size() == lines);
    for (int k = 0; k < lines; ++k) {
        const qsizetype from = starts.at(k);
        const qsizetype newline = journal.indexOf('\n', from);
        const qsizetype to = newline < 0 ? journal.size() : newline;
        // Its first character, one in its middle and the last of its hash.
        for (qsizetype at : {from, from + (to - from) / 2, to - 1}) {
            if (at < from || at >= to)
                continue;
            QByteArray altered = journal;
            altered[at] = char(altered.at(at) ^ (altered.at(at) == '\x0b' ? 2 : 1));
            expectCaught(path, altered, k + 1);
        }
        if (k + 1 < lines)
            expectCaught(path, QByteArray(journal).remove(from, starts.at(k + 1) - from), k + 1);
    }
    if (lines > 0) {
        const JournalCheck cut = verifyBytes(path, journal.left(starts.at(lines - 1)));
        FUZZ_CHECK(cut.status == JournalCheck::Status::Intact && cut.lines == lines - 1);
    }
}

} // namespace journalcheck
