#pragma once

#include "fuzzcheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// The loaders read files by name; each input is written to the one file they are given, in
// memory where the system offers a folder there.
inline QString writeInput(const char *name, const uint8_t *data, size_t size) {
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/lyofuzz-XXXXXX")
                                 : QDir::temp().filePath(QStringLiteral("lyofuzz-XXXXXX")));
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    return path;
}
