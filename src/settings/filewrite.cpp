#include "settings/filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

FileWriteResult failed(FileWriteResult::Status status, const QString &why = {}) {
    FileWriteResult result;
    result.status = status;
    result.systemText = why;
    return result;
}

} // namespace

FileWriteResult writeWholeFile(const QString &path, const QByteArray &bytes,
                               const FileWriteOptions &options) {
    const QFileInfo info(path);
    if (info.exists()) {
        if (!info.isFile())
            return failed(FileWriteResult::NotRegular);
        if (options.refuseReadOnly &&
            !(info.permissions() &
              (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
            return failed(FileWriteResult::ReadOnly);
    }

    QSaveFile out(path);
    out.setDirectWriteFallback(options.inPlaceFallback);
    if (!out.open(QIODevice::WriteOnly))
        return failed(FileWriteResult::CannotCreate, out.errorString());
#ifdef Q_OS_UNIX
    // On the open file, so the secret never sits in a file others may read, not even for
    // the moment between the swap and a later change of mode.
    if (options.ownerOnly && ::fchmod(out.handle(), S_IRUSR | S_IWUSR) != 0) {
        out.cancelWriting();
        return failed(FileWriteResult::CannotCreate, QStringLiteral("cannot restrict access"));
    }
#else
    if (options.ownerOnly)
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
    // QSaveFile buffers: a write "succeeds" into memory and the disk's refusal only shows at
    // the flush, which commit() does not report. So the flush is checked on its own.
    if (out.write(bytes) != bytes.size() || !out.flush() || out.error() != QFileDevice::NoError) {
        const QString why = out.errorString();
        out.cancelWriting();
        return failed(FileWriteResult::WriteFailed, why);
    }
    if (!out.commit())
        return failed(FileWriteResult::WriteFailed, out.errorString());
    return {};
}
