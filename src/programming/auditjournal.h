#pragma once

#include "journal/chainedjournal.h"
#include "link/transfer.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class Equipments;

// The audit journal: one line per write sent to a controller, in a chained journal file.
//
// A line: time with offset, OS user, program, address, equipment name, model, action, body
// sent, outcome, hash.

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

// Printable form of bytes sent: printable ASCII as is, everything else (and "<") as <hh>.
QString PrintableBody(const QByteArray &body);
QString OutcomeText(const WriteRecord &record);

// Told of every line the recorder has made, whether or not the file took it (the plant link).
using JournalObserver = std::function<void(const JournalEntry &)>;

// The engine's recorder for this journal: every write becomes a line naming the equipment
// the table knows at that address. The journal and the table must outlive the engine's use.
WriteRecorder JournalRecorder(std::shared_ptr<AuditJournal> journal, const Equipments &table,
                              const QString &program, JournalObserver observer = {});
