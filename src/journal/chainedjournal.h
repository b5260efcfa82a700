#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A journal file: text lines appended and never rewritten, each ending with a SHA-256 over the
// previous line's hash and its own text, so a line edited or taken out breaks the chain from
// there on. Fields are tab-separated, with tab, line breaks, backslash and other control
// characters escaped. Only a regular file is a journal: a pipe or a device in its place is
// refused for reading and appending alike.
//
// The console and lyoctl may append to the same file at once: every append takes the file's
// lock ("<file>.lock"), so the lines never interleave and each chains to the one before it.
class ChainedJournal {
public:
    explicit ChainedJournal(QString path) : path_(std::move(path)) {}
    QString path() const { return path_; }

    // Appends one line of the fields; false when the journal cannot be written. `time` dates
    // the line that closes one torn by a crash, if there is one to close.
    bool append(const QStringList &fields, const QDateTime &time);
    // Several lines under one lock and in one write: a burst costs one opening of the file.
    bool append(const QList<QStringList> &lines, const QDateTime &time);

private:
    QString path_;
};

// What the chain proves: no line inside the file was edited, inserted or removed since it was
// written. It cannot show lines cut off the end, nor a chain computed afresh by someone who
// may write the file; for that the head (the last line's hash) must be kept outside this PC
// and compared.
//
// A line torn by a crash during an append (no line break, not a line of the chain) is closed
// by the next append with a line "<time> #torn <length> <sha-256 of the torn bytes>" chained
// to the last whole line; the chain goes on from there. A line longer than any the program
// writes (MaxJournalLineBytes) is no torn append but damage: the chain breaks there.
inline constexpr qint64 MaxJournalLineBytes = 1 << 20;
struct JournalCheck {
    enum class Status {
        Intact,
        TornLines,  // intact, but with lines torn by a crash (tornLines), each closed properly
        Broken,     // edited, inserted or removed at or just before brokenLine
        Unreadable, // missing or no permission
        NotRegular, // a pipe, a device or a folder: no journal
    };
    Status status = Status::Intact;
    int lines = 0;        // lines read
    int brokenLine = 0;   // 1-based line where the chain breaks
    QList<int> tornLines; // 1-based lines torn by a crash
    QByteArray head;      // the hash the chain ends with (Intact, TornLines)
};
JournalCheck verifyJournal(const QString &path);

// The lines of a journal as their fields, unescaped and without the hash; torn lines and the
// lines that close them are left out. The chain is not checked here (verifyJournal does).
struct JournalLines {
    bool readable = false;
    QList<QStringList> lines;
    QList<int> fileLines; // the 1-based line of the file each of `lines` stands on
};
JournalLines readJournalLines(const QString &path);
// The same lines as their fields still escaped, for a reader that wants only some of them
// (journalUnescaped gives a field's text); false when the file cannot be read.
bool forEachJournalLine(const QString &path,
                        const std::function<void(const QList<QByteArrayView> &fields)> &visit);
// The same, with the 1-based line of the file each entry stands on (torn lines and the lines
// that close them count, as an editor counts them).
bool forEachNumberedJournalLine(
    const QString &path,
    const std::function<void(const QList<QByteArrayView> &fields, int line)> &visit);

// A field as a journal line holds it, and back.
QString journalEscaped(const QString &text);
QString journalUnescaped(const QString &field);

// The user the program runs as.
QString currentUserName();
