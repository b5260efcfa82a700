#pragma once

#include "link/transfer.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class Equipments;

// The audit journal: one line per write sent to a controller, appended and never rewritten.
// Each line ends with a SHA-256 over the previous line's hash and its own text, so a line
// edited or taken out breaks the chain from there on. Only a regular file is a journal: a
// pipe or a device in its place is refused for reading and appending alike.
//
// A line: time with offset, OS user, program, address, equipment name, model, action, body
// sent, outcome, hash; tab-separated, with tab, line breaks, backslash and other control
// characters escaped.

struct JournalEntry {
    QDateTime time;
    QString user;
    QString program; // "console" or "lyoctl"
    int address = 0;
    QString equipmentName;
    QString model;
    QString action;
    QByteArray body; // exact bytes sent after the type
    QString outcome; // "acknowledged", "refused 12", "no answer"
};

class AuditJournal {
public:
    // The journal of a working folder.
    static QString pathIn(const QString &workDir);

    explicit AuditJournal(QString path) : path_(std::move(path)) {}
    QString path() const { return path_; }

    // Appends one line; false when the journal cannot be written (the write to the
    // controller goes on regardless).
    bool append(const JournalEntry &entry);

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
// to the last whole line; the chain goes on from there.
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
JournalCheck VerifyJournal(const QString &path);

// The user the program runs as.
QString CurrentUserName();

// Printable form of bytes sent: printable ASCII as is, everything else (and "<") as <hh>.
QString PrintableBody(const QByteArray &body);
QString OutcomeText(const WriteRecord &record);

// The engine's recorder for this journal: every write becomes a line naming the equipment
// the table knows at that address. The journal and the table must outlive the engine's use.
WriteRecorder JournalRecorder(std::shared_ptr<AuditJournal> journal, const Equipments &table,
                              const QString &program);
