/*
 * Writes and checks the chain of seals that ties a run file's lines to the audit journal.
 * RunSealer keeps, per run file path, the byte offset, line count and hash of the last seal it
 * wrote. seal() reads only the bytes added since then, chains their SHA-256 onto that hash and
 * appends a seal line through ChainedJournal; the state moves on only when the append succeeded.
 * runSealsIn parses the journal back into the seals of one file, and verifyRunFile replays them
 * over the file's bytes, oldest first, stopping at the first seal that no longer fits.
 */
#include "report/runseal.h"

#include "journal/chainedjournal.h"
#include "link/equipment.h"
#include "recording/runfilereader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString sealAction = QStringLiteral("seal");
// Zero-based positions in a seal line's fields: the action "seal" and the "lines=... sha256=...
// file=..." body.
constexpr qsizetype ActionField = 6;
constexpr qsizetype BodyField = 7;

// Hex SHA-256 of the previous seal's hex hash followed by the new bytes. With an empty previous
// hash (a file's first seal) it is the plain hash of the bytes, so each link depends on every
// stretch before it.
QByteArray chained(const QByteArray &previous, const QByteArray &bytes) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(previous);
    hash.addData(bytes);
    return hash.result().toHex();
}

// Where line `lines` of the bytes ends (just after its line break), or -1 when there are fewer.
qsizetype endOfLine(const QByteArray &bytes, qsizetype from, int lines) {
    qsizetype at = from;
    for (int n = 0; n < lines; ++n) {
        const qsizetype nl = bytes.indexOf('\n', at);
        if (nl < 0)
            return -1;
        at = nl + 1;
    }
    return at;
}

std::optional<RunSeal> sealOf(const QStringList &fields) {
    static const QRegularExpression body(
        QStringLiteral("^lines=(\\d+) sha256=([0-9a-f]{64}) file=(.+)$"));
    // A line is a seal only if it has exactly nine fields, the action "seal" and a well-formed
    // body; the last group takes the rest of the body, so a file name may hold spaces.
    if (fields.size() != 9 || fields[ActionField] != sealAction)
        return std::nullopt;
    const QRegularExpressionMatch m = body.match(fields[BodyField]);
    if (!m.hasMatch())
        return std::nullopt;
    RunSeal seal;
    seal.time = QDateTime::fromString(fields[0], Qt::ISODateWithMs);
    seal.lines = m.captured(1).toInt();
    seal.hash = m.captured(2).toLatin1();
    seal.file = m.captured(3);
    return seal;
}

} // namespace

QList<RunSeal> runSealsIn(const QString &journalPath, const QString &runFileName) {
    QList<RunSeal> seals;
    const JournalLines journal = readJournalLines(journalPath);
    for (qsizetype n = 0; n < journal.lines.size(); ++n) {
        std::optional<RunSeal> seal = sealOf(journal.lines.at(n));
        // Seals are matched by the file name without its folder, which is how seal() writes it.
        if (seal && seal->file == runFileName) {
            // journal.lines and journal.fileLines run in step, so the seal keeps where it sits in
            // the journal file.
            seal->journalLine = journal.fileLines.at(n);
            seals << *seal;
        }
    }
    return seals;
}

RunSealer::RunSealer(QString journalPath, QString program)
    : journalPath_(std::move(journalPath)), program_(std::move(program)) {}

bool RunSealer::written(const QString &runFile, int address, const aparelho &e,
                        const QDateTime &now) {
    const auto it = states_.constFind(runFile);
    // A file already in states_ whose last seal is under SealEverySecs old needs nothing. A failed
    // seal leaves `sealed` unchanged, so the next record tries again.
    if (it != states_.constEnd() && it->sealed.secsTo(now) < SealEverySecs)
        return true;
    return seal(runFile, address, e, now);
}

bool RunSealer::stopped(const QString &runFile, int address, const aparelho &e,
                        const QDateTime &now) {
    // A path neither sealed in this session nor present on disk was never written, so there is
    // nothing to seal and that counts as success. Otherwise a final seal is written and the state
    // is dropped, so a later recording into the same path resumes from the journal.
    if (!states_.contains(runFile) && !QFileInfo::exists(runFile))
        return true;
    const bool sealed = seal(runFile, address, e, now);
    states_.remove(runFile);
    return sealed;
}

bool RunSealer::seal(const QString &runFile, int address, const aparelho &e, const QDateTime &now) {
    QFile file(runFile);
    // An unreadable file fails the seal and leaves states_ untouched.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString name = QFileInfo(runFile).fileName();
    if (!states_.contains(runFile)) {
        // Recording goes on in a file sealed before (the program was restarted): the chain
        // goes on from its last seal.
        State state;
        const QList<RunSeal> seals = runSealsIn(journalPath_, name);
        if (!seals.isEmpty()) {
            const QByteArray bytes = file.readAll();
            // The resume offset comes from counting the last seal's lines in the current bytes. If
            // the file now has fewer lines, the offset is its end, and the hash still goes on from
            // that seal.
            const qsizetype end = endOfLine(bytes, 0, seals.last().lines);
            state.lines = seals.last().lines;
            state.hash = seals.last().hash;
            state.offset = end < 0 ? bytes.size() : end;
        }
        states_.insert(runFile, state);
    }
    State &state = states_[runFile];
    file.seek(state.offset);
    QByteArray added = file.readAll();
    // A line still being written is left for the next seal. Example: added bytes "x\ny" keep "x\n"
    // (1 line). With no break at all, lastIndexOf gives -1 and nothing new is hashed.
    added.truncate(added.lastIndexOf('\n') + 1); // whole lines only
    const int lines = state.lines + int(added.count('\n'));
    const QByteArray hash = chained(state.hash, added);
    const QDateTime time = now.toOffsetFromUtc(now.offsetFromUtc());
    // The nine fields are in the order sealOf reads back, with the action at index 6 and the body
    // at index 7.
    const bool written =
        ChainedJournal(journalPath_)
            .append({time.toString(Qt::ISODateWithMs), currentUserName(), program_,
                     QString::number(address), e.Name, e.Model.trimmed(), sealAction,
                     QStringLiteral("lines=%1 sha256=%2 file=%3")
                         .arg(lines)
                         .arg(QString::fromLatin1(hash), name),
                     QStringLiteral("sealed")},
                    time);
    if (!written)
        return false; // the next seal covers these lines too
    // Offset, lines and hash advance together, by exactly the bytes hashed, so they always
    // describe the same sealed prefix.
    state.offset += added.size();
    state.lines = lines;
    state.hash = hash;
    state.sealed = now;
    return true;
}

SealCheck verifyRunFile(const QString &runFile, const QString &journalPath) {
    SealCheck check;
    check.journalPath = journalPath;
    QFile file;
    if (!openRunFile(file, runFile, &check.runError)) {
        check.status = SealCheck::Status::RunUnreadable;
        return check;
    }
    if (!QFileInfo::exists(journalPath)) {
        check.status = SealCheck::Status::NoJournal;
        return check;
    }
    // With TornLines the journal head is kept and the check goes on. A broken chain or an
    // unreadable journal ends the check before any seal is read.
    const JournalCheck chain = verifyJournal(journalPath);
    switch (chain.status) {
    case JournalCheck::Status::Intact:
    case JournalCheck::Status::TornLines:
        check.journalHead = chain.head;
        break;
    case JournalCheck::Status::Broken:
        check.status = SealCheck::Status::JournalBroken;
        check.journalBrokenLine = chain.brokenLine;
        return check;
    case JournalCheck::Status::Unreadable:
    case JournalCheck::Status::NotRegular:
        check.status = SealCheck::Status::JournalUnreadable;
        return check;
    }
    const QByteArray bytes = file.readAll();
    check.fileSha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    // Only whole lines are counted; a trailing line without its break is not.
    check.fileLines = int(bytes.count('\n'));
    const QList<RunSeal> seals = runSealsIn(journalPath, QFileInfo(runFile).fileName());
    check.seals = int(seals.size());
    if (seals.isEmpty()) {
        check.status = SealCheck::Status::Unsealed;
        return check;
    }
    QByteArray hash;
    qsizetype offset = 0;
    int lines = 0;
    for (const RunSeal &seal : seals) {
        const qsizetype end =
            seal.lines >= lines ? endOfLine(bytes, offset, seal.lines - lines) : -1;
        if (end < 0 || chained(hash, bytes.mid(offset, end - offset)) != seal.hash) {
            check.status = SealCheck::Status::Altered;
            check.failed = seal;
            check.failedFrom = lines + 1;
            // cutShort marks a file that ends before the seal's last line, or a seal counting
            // fewer lines than the one before it, as opposed to content that hashes differently.
            check.cutShort = end < 0;
            return check;
        }
        hash = seal.hash;
        offset = end;
        lines = seal.lines;
    }
    check.status = SealCheck::Status::Intact;
    check.last = seals.last();
    // These values describe what lies past the last seal: whole lines, all bytes, and, of those
    // bytes, the ones after the final line break.
    check.linesAfter = check.fileLines - lines;
    check.sealedBytes = offset;
    check.bytesAfter = bytes.size() - offset;
    check.tornBytes = bytes.size() - (bytes.lastIndexOf('\n') + 1);
    return check;
}
