#pragma once

#include <QByteArray>
#include <QString>

// The one way settings, recipe and other small files are replaced. A file is never left
// empty or half-written: the new content goes to a temporary file next to it, every write
// and the final flush are checked (a full disk shows at the flush, not at the write), and
// only then does it take the old file's place. Whatever fails, the old file stays whole and
// the caller is told.

struct FileWriteOptions {
    // A file whose mode lets nobody write it was protected on purpose: refused even where
    // the user could override the mode (an administrator).
    bool refuseReadOnly = true;
    // A writable file in a folder that takes no new files is rewritten in place instead (the
    // old content is then lost if the write fails half-way: there is no other way).
    bool inPlaceFallback = true;
    // The file ends up readable and writable by its owner only, whatever it was before.
    bool ownerOnly = false;
};

struct FileWriteResult {
    enum Status {
        Written,
        ReadOnly,     // refused: the file is marked read-only for everyone
        NotRegular,   // refused: a folder, device, pipe or socket is in the file's place
        CannotCreate, // the new file could not be made (no such folder, no permission)
        WriteFailed,  // a write, the flush or the swap failed (a full disk); old file whole
    };
    Status status = Written;
    QString systemText; // the platform's words, for CannotCreate and WriteFailed
    bool ok() const { return status == Written; }
};

FileWriteResult writeWholeFile(const QString &path, const QByteArray &bytes,
                               const FileWriteOptions &options = {});
