#pragma once

// What the examples that render the console's windows have in common: the command line
// OUTPUT_DIR LANGUAGE(1 pt, 2 es, 3 en) SHARE_DIR [MORE...], a settings folder filled from
// SHARE_DIR in that language, one picture per window, and a line with no controller on it
// for the programming windows.

#include "link/devicelink.h"
#include "programming/ui/programmingwindow.h"
#include "programming/ui/tformprogress.h"
#include "settings/consolesettings.h"
#include "settings/inifile.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

struct ExampleRun {
    QString out;
    int language = 1;
    QDir share;
    QStringList more;          // what follows SHARE_DIR
    QTemporaryDir settingsDir; // the .ini files of SHARE_DIR, password.ini in `language`

    // False, with the usage on stderr, when an argument is missing.
    bool take(int argc, char *argv[], const QString &usage) {
        if (argc < 4) {
            QTextStream(stderr) << "usage: " << usage << "\n";
            return false;
        }
        out = QString::fromLocal8Bit(argv[1]);
        language = QString::fromLocal8Bit(argv[2]).toInt();
        share.setPath(QString::fromLocal8Bit(argv[3]));
        for (int i = 4; i < argc; ++i)
            more << QString::fromLocal8Bit(argv[i]);
        QDir().mkpath(out);
        for (const QString &name : share.entryList({QStringLiteral("*.ini")}))
            QFile::copy(share.filePath(name), settingsFile(name));
        IniFile(settingsFile(QStringLiteral("password.ini")))
            .writeInteger(QStringLiteral("Idiomas"), QStringLiteral("Language"), language);
        return true;
    }
    QString settingsFile(const QString &name) const {
        return QDir(settingsDir.path()).filePath(name);
    }
    // The console's settings from the settings folder (which is the working folder too).
    ConsoleSettings &loadSettings() const {
        ConsoleSettings &settings = consoleSettings();
        settings.setFolders(settingsDir.path(), settingsDir.path());
        settings.load();
        return settings;
    }

    // The window as shown, saved as OUT/name.png; the path goes to stdout.
    bool save(QWidget &w, const QString &name) const {
        w.show();
        QApplication::processEvents();
        const QString path = QDir(out).filePath(name + QStringLiteral(".png"));
        if (!w.grab().save(path)) {
            QTextStream(stderr) << "cannot write " << path << "\n";
            return false;
        }
        QTextStream(stdout) << path << "\n";
        w.hide();
        return true;
    }
};

// No port is open: the windows show what the equipment table says of each address.
struct ExampleLine {
    UnattendedBoxes boxes;
    DeviceLink link;
    TFormProgress progress;
    Equipments &table = link.equipments();
    ProgrammingContext context;

    ExampleLine() {
        context.link = &link;
        context.progress = &progress;
        context.boxes = &boxes;
    }
};
