#pragma once

#include "settings/consolesettings.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Settings in a folder of their own, with the shipped password.ini: a window that saves (the
// factory windows keep their zone limits there) touches no shipped file.
struct OwnSettings {
    QTemporaryDir dir;
    ConsoleSettings settings;
    OwnSettings() {
        QFile::copy(QDir(LYO_SHARE_DIR).filePath("password.ini"), dir.filePath("password.ini"));
        QFile(dir.filePath("password.ini")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        settings.setFolders(dir.path(), dir.path());
        settings.load();
    }
};
