#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

struct aparelho;

// Seals of run files in the audit journal: whenever the recorder creates a run file, every
// hour of recording and when recording stops, a line of the journal's chain records the file's
// name, its number of lines and a SHA-256 over its bytes up to the end of that line. Each seal's
// hash goes on from the previous seal of the same file (the hash of the new lines, started from
// the previous hash), so a seal reads only what was written since, and a later check can say
// which stretch of lines no longer matches.
//
// A seal line: time, user, program, address, equipment name, model, "seal",
// "lines=N sha256=HEX file=NAME", "sealed".

struct RunSeal {
    QDateTime time;
    QString file; // the run file's name, without folder
    int lines = 0;
    QByteArray hash; // hex
    int journalLine = 0;
};

// The seals of one run file in a journal, oldest first.
QList<RunSeal> runSealsIn(const QString &journalPath, const QString &runFileName);

class RunSealer {
public:
    static constexpr int SealEverySecs = 3600;

    RunSealer(QString journalPath, QString program);
    QString journalPath() const { return journalPath_; }

    // After a record line went into the file: a file this sealer has not sealed yet is sealed
    // now (it was just created, or recording went on after a restart), and one whose last seal
    // is an hour old. False when a seal was due and could not be written.
    bool written(const QString &runFile, int address, const aparelho &e, const QDateTime &now);
    // Recording of the file stopped: its last seal (none for a file never written).
    bool stopped(const QString &runFile, int address, const aparelho &e, const QDateTime &now);

private:
    struct State {
        qint64 offset = 0; // just after the last sealed line
        int lines = 0;
        QByteArray hash;
        QDateTime sealed;
    };
    bool seal(const QString &runFile, int address, const aparelho &e, const QDateTime &now);

    QString journalPath_;
    QString program_;
    QHash<QString, State> states_;
};

// What `lyoctl verify` finds.
struct SealCheck {
    enum class Status {
        NoJournal,     // there is no journal where one was looked for: nothing was checked
        Intact,        // every seal matches
        Altered,       // seal `failedSeal` no longer matches (or the file is shorter)
        JournalBroken, // the journal's own chain breaks at `journalBrokenLine`
        Unsealed,      // the journal holds no seal for the file
        RunUnreadable,
        JournalUnreadable,
    };
    // Nothing is intact until a check has said so.
    Status status = Status::NoJournal;
    QString journalPath;
    int seals = 0;
    RunSeal last;           // the last seal (Intact)
    int linesAfter = 0;     // whole lines written after the last seal (Intact)
    qint64 sealedBytes = 0; // the file's bytes up to the end of the last sealed line (Intact)
    qint64 bytesAfter = 0;  // every byte after that, a last line without its break included
    qint64 tornBytes = 0;   // of those, the bytes after the file's last line break
    int fileLines = 0;      // whole lines in the file
    RunSeal failed;         // the first seal that no longer matches (Altered)
    int failedFrom = 0;     // the lines it covers, 1-based
    bool cutShort = false;  // the file ends before the seal's last line
    int journalBrokenLine = 0;
    QByteArray journalHead; // the journal's head (when its chain holds)
    QByteArray fileSha256;  // hex of the whole file (when readable)
    QString runError;       // why the run file cannot be read (RunUnreadable)
};
// The run file is looked at first: one that is not a readable regular file is RunUnreadable
// whatever the journal; a journal that does not exist is NoJournal.
SealCheck verifyRunFile(const QString &runFile, const QString &journalPath);
