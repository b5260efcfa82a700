/*
 * Works out at start where settings and working files live. folderOptionsFromArguments gathers the
 * command-line overrides and the application's own folders. resolveAppFolders then picks the
 * settings folder from these and calls seedSettingsFolder to fill it from the share folder that
 * findShareDir located. findFileNoCase underlies every file lookup, so names that differ only in
 * case still match. isInstalledLayout compares findShareDir's answer with the installed share path
 * to decide whether the executable's folder may hold settings.
 */
#include "settings/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

// The exact spelling is tried first, so the common case needs no folder listing.
QString findFileNoCase(const QString &dir, const QString &name) {
    const QDir d(dir);
    const QString exact = d.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    // Hidden and system entries are listed too, so a file with such attributes is still found.
    const QStringList entries =
        d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(entry);
    }
    // With no match, the exact path is returned so that a writer creates the file spelt as asked;
    // a missing dir also ends here.
    return exact;
}

FolderOptions folderOptionsFromArguments(const QStringList &arguments) {
    FolderOptions options;
    // Index 0 is the program name. The spaced form takes the next argument and steps past it, so
    // "--work-dir --settings-dir" sets the work folder to "--settings-dir". A flag given last
    // without a value is ignored, and a repeated flag keeps its last value.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        for (auto [flag, target] :
             {std::pair{QStringLiteral("--settings-dir"), &options.settingsDirOverride},
              std::pair{QStringLiteral("--work-dir"), &options.workDirOverride}}) {
            if (arg == flag && i + 1 < arguments.size())
                *target = arguments[++i];
            else if (arg.startsWith(flag + u'='))
                *target = arg.mid(flag.size() + 1);
        }
    }
    // These queries need the running QCoreApplication; configDir also depends on its organisation
    // and application names.
    options.executableDir = QCoreApplication::applicationDirPath();
    options.currentDir = QDir::currentPath();
    options.configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    options.shareDir = findShareDir(options.executableDir);
    return options;
}

QString findShareDir(const QString &executableDir) {
    if (executableDir.isEmpty())
        return {};
    const QDir exe(executableDir);
    // Candidates are tried in this order and the first holding ptbr.ini, in any case, wins. The
    // result is cleaned so ".." is resolved, which isInstalledLayout needs for its string
    // comparison.
    for (const QString &candidate : {exe.filePath(QStringLiteral("share")),
                                     exe.filePath(QStringLiteral("../share/lyoconsole")),
                                     exe.filePath(QStringLiteral("../share"))}) {
        if (QFileInfo::exists(findFileNoCase(candidate, QStringLiteral("ptbr.ini"))))
            return QDir::cleanPath(candidate);
    }
    return {};
}

bool isInstalledLayout(const QString &executableDir) {
    if (executableDir.isEmpty())
        return false;
    const QString installed =
        QDir::cleanPath(QDir(executableDir).filePath(QStringLiteral("../share/lyoconsole")));
    // A build tree with its own share folder beside the executable matches the first candidate, so
    // it is not taken as installed.
    return findShareDir(executableDir) == installed;
}

QStringList seedSettingsFolder(const QString &dir, const QString &shareDir) {
    QStringList copied;
    // With no share folder there is nothing to copy, and a folder seeded from itself would already
    // hold every file.
    if (shareDir.isEmpty() || QDir::cleanPath(dir) == QDir::cleanPath(shareDir))
        return copied;
    const QDir share(shareDir);
    const QStringList names = share.entryList({QStringLiteral("*.ini")}, QDir::Files);
    for (const QString &name : names) {
        // Existence is tested without case, so an existing "Password.ini" keeps a shipped
        // "password.ini" from being copied beside it.
        const QString target = findFileNoCase(dir, name);
        if (QFileInfo::exists(target))
            continue;
        // A failed copy is skipped silently and left out of the returned names.
        if (QFile::copy(share.filePath(name), target)) {
            // A copy of a read-only installed file must still take the operator's changes.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
            copied.append(name);
        }
    }
    return copied;
}

AppFolders resolveAppFolders(const FolderOptions &options) {
    AppFolders folders;
    // Settled before the early return, so an overridden settings folder still gets a working
    // folder.
    folders.workDir =
        options.workDirOverride.isEmpty() ? options.currentDir : options.workDirOverride;

    // An override is used as given: nothing is created or seeded.
    if (!options.settingsDirOverride.isEmpty()) {
        folders.settingsDir = options.settingsDirOverride;
        return folders;
    }
    const QString exeDir = options.executableDir;
    const bool exeHasFiles =
        !exeDir.isEmpty() &&
        QFileInfo::exists(findFileNoCase(exeDir, QStringLiteral("password.ini")));
    const QFileInfo exeInfo(exeDir);
    // An installed program uses the configuration folder even when its own folder is writable;
    // mkpath creates it on a first run.
    if (isInstalledLayout(exeDir)) {
        folders.settingsDir = options.configDir;
        QDir().mkpath(folders.settingsDir);
    } else if (exeHasFiles || (!exeDir.isEmpty() && exeInfo.isDir() && exeInfo.isWritable())) {
        folders.settingsDir = exeDir;
    } else {
        folders.settingsDir = options.configDir;
        QDir().mkpath(folders.settingsDir);
    }
    // Runs for both the executable and the configuration folder; existing files are never
    // replaced.
    folders.seededFiles = seedSettingsFolder(folders.settingsDir, options.shareDir);
    return folders;
}
