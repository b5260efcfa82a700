#pragma once

#include "fuzzcheck.h"

#include <QFile>
#include <QTemporaryDir>

// The loaders read files by name; each input is written to the one file they are given.
inline QString writeInput(const char *name, const uint8_t *data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    return path;
}
