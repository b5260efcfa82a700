#pragma once

#include <QString>
#include <QStringList>

// File names are matched without regard to case: older installations name the same file
// "password.ini" or "Password.ini", "Dados" or "dados". The existing entry whose name
// matches is returned; when there is none, dir/name (so a writer creates it as spelt).
QString findFileNoCase(const QString &dir, const QString &name);

// The settings folder holds password.ini, COM.INI and the language files; the working folder
// holds CONFIG.INI, "Dados", "Receitas" and the button pictures.
struct FolderOptions {
    QString settingsDirOverride; // --settings-dir
    QString workDirOverride;     // --work-dir
    QString executableDir;
    QString currentDir; // the current directory at start
    QString configDir;  // QStandardPaths::AppConfigLocation
    QString shareDir;   // the shipped password.ini and language files; may be empty
};

struct AppFolders {
    QString settingsDir;
    QString workDir;
    QStringList seededFiles; // copied from the share folder at this start
};

// Reads "--settings-dir DIR", "--settings-dir=DIR", "--work-dir DIR" and "--work-dir=DIR";
// fills the executable, current and configuration folders from the running application
// (call after QCoreApplication exists and has its names set).
FolderOptions folderOptionsFromArguments(const QStringList &arguments);

// The first of <exe>/share, <exe>/../share/lyoconsole, <exe>/../share holding ptbr.ini.
QString findShareDir(const QString &executableDir);

// True when the program runs from an installation (its shipped files in
// <exe>/../share/lyoconsole), not from a build tree. An installed program's folder is shared
// by every program of the system: it never holds anyone's settings, even when writable (root).
bool isInstalledLayout(const QString &executableDir);

// Settings folder: the override; else, outside an installation, the executable's folder when
// it holds password.ini or is writable; else the configuration folder. Files missing from a chosen
// executable or configuration folder are copied from the share folder (never over an existing
// file); an override is taken as it is. Working folder: the override, else the current folder.
AppFolders resolveAppFolders(const FolderOptions &options);

// Copies every *.ini of shareDir that dir lacks (compared without case); returns the names.
QStringList seedSettingsFolder(const QString &dir, const QString &shareDir);
