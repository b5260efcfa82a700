#pragma once

#include "../support/testpaths.h"
#include "simline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The settings and working folders of one lyoctl test, and the journal lyoctl keeps in the
// working folder.
struct CtlFolders {
    QTemporaryDir settings, work;

    enum class Passwords { Shipped, None }; // the shipped password.ini, or none at all

    explicit CtlFolders(Passwords passwords = Passwords::Shipped) {
        if (passwords == Passwords::Shipped)
            QFile::copy(QDir(LYO_SHARE_DIR).filePath("password.ini"),
                        settings.filePath("password.ini"));
    }
    // args with both folders, the settings folder left out for "journal" (it takes none).
    QStringList withFolders(QStringList args) const {
        if (args.first() != "journal")
            args << "--settings-dir" << settings.path();
        return args << "--work-dir" << work.path();
    }
    // A file of the working folder with these bytes; its path.
    QString write(const QString &name, const QByteArray &bytes) const {
        const QString path = work.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write a test file");
        f.write(bytes);
        return path;
    }
    QByteArray read(const QString &name) const {
        QFile f(work.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString journal() const { return work.filePath("journal.txt"); }
    QList<QByteArray> journalLines() const {
        QFile f(journal());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = f.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }
};
