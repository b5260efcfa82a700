#pragma once

#include "console/ui/tfmain.h"
#include "settings/inifile.h"
#include "testpaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A settings folder filled from share/ in the given language and a working folder with the
// button pictures and `config` as CONFIG.INI; the main window's options point at both and
// keep every message box in `boxes`. A `port` writes COM.INI; without one, no port is opened.
struct ConsoleFolders {
    QTemporaryDir settings, work;

    explicit ConsoleFolders(const QByteArray &config, int language = 1,
                            const QString &port = QString()) {
        const QDir share(LYO_SHARE_DIR);
        for (const QString &name : share.entryList({"*.ini"}))
            QFile::copy(share.filePath(name), settings.filePath(name));
        for (const QString &name : share.entryList({"*.bmp"}))
            QFile::copy(share.filePath(name), work.filePath(name));
        IniFile(settings.filePath("password.ini"))
            .writeInteger(QStringLiteral("Idiomas"), QStringLiteral("Language"), language);
        write(work.filePath("CONFIG.INI"), config);
        if (!port.isEmpty())
            write(settings.filePath("COM.INI"),
                  ("[ComPort1]\r\nPort=" + port + "\r\nBaudRate=38400\r\n").toUtf8());
        port_ = port;
    }

    TFMain::Options options(MessageBoxes *boxes) const {
        TFMain::Options o;
        o.settingsDir = settings.path();
        o.workDir = work.path();
        o.boxes = boxes;
        o.openPort = !port_.isEmpty();
        return o;
    }

private:
    static void write(const QString &path, const QByteArray &bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }

    QString port_;
};
