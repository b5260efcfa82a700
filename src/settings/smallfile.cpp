#include "settings/smallfile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Reads at most maxBytes + 1, so a file that grows past the cap after it was measured (or a
// size the system does not know, as in /proc) is still caught. Reads in pieces of about the
// size measured, not of the cap: settings are read often and are a few kilobytes.
SmallFileRead readOpened(QFile &file, qint64 maxBytes, qint64 sizeHint) {
    SmallFileRead result;
    QByteArray bytes;
    const qint64 piece = qBound<qint64>(4096, sizeHint + 1, maxBytes + 1);
    while (bytes.size() <= maxBytes) {
        const QByteArray more = file.read(qMin(piece, maxBytes + 1 - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (file.error() != QFileDevice::NoError) {
        result.status = SmallFileRead::Unreadable;
    } else if (bytes.size() > maxBytes) {
        result.status = SmallFileRead::TooLarge;
    } else {
        result.status = SmallFileRead::Ok;
        result.bytes = std::move(bytes);
    }
    return result;
}

} // namespace

SmallFileRead readSmallFile(const QString &path, qint64 maxBytes) {
    SmallFileRead result;
    if (path.isEmpty())
        return result;
#ifdef Q_OS_UNIX
    // Opened without blocking and checked on the open descriptor, so a pipe put in the file's
    // place between a check and the open cannot stall the read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.status = errno == ENOENT || errno == ENOTDIR ? SmallFileRead::Missing
                                                            : SmallFileRead::Unreadable;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        result.status = SmallFileRead::Unreadable;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        result.status = SmallFileRead::NotRegular;
        return result;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        result.status = SmallFileRead::TooLarge;
        return result;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.status = SmallFileRead::Unreadable;
        return result;
    }
    return readOpened(file, maxBytes, st.st_size);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return result;
    if (!info.isFile()) {
        result.status = SmallFileRead::NotRegular;
        return result;
    }
    if (info.size() > maxBytes) {
        result.status = SmallFileRead::TooLarge;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = SmallFileRead::Unreadable;
        return result;
    }
    return readOpened(file, maxBytes, info.size());
#endif
}
