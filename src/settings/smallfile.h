#pragma once

#include <QByteArray>
#include <QString>

// Settings, language and recipe files are small text files other people and programs may
// replace: a link to a device, a named pipe or a file of gigabytes must neither hang the
// console nor eat its memory. Such a file is refused and reported like an unreadable one.

// No real settings, language or recipe file comes near this.
inline constexpr qint64 MaxSmallFileBytes = 1024 * 1024;

struct SmallFileRead {
    enum Status {
        Ok,
        Missing,
        NotRegular, // a folder, device, pipe or socket (links are followed)
        TooLarge,
        Unreadable,
    };
    Status status = Missing;
    QByteArray bytes; // the whole file when Ok, else empty
    bool ok() const { return status == Ok; }
};

// Reads a whole regular file of at most maxBytes without ever blocking on it.
SmallFileRead readSmallFile(const QString &path, qint64 maxBytes = MaxSmallFileBytes);
