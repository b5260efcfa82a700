#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

// Where a test finds the programs of the build and the files of the checkout. The build
// passes each as a path relative to the test program's folder (LYO_*_REL), so a compile
// command is the same in every checkout and ccache serves a fresh clone; here it becomes
// absolute again. /proc/self/exe: it also works before the application object exists.
inline QString lyoTestPath(const char *relative) {
    static const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QDir::cleanPath(programFolder + QLatin1Char('/') + QLatin1String(relative));
}

#define LYO_SHARE_DIR lyoTestPath(LYO_SHARE_DIR_REL)
#define LYO_TESTDATA_DIR lyoTestPath(LYO_TESTDATA_DIR_REL)
#define LYOSIM_PATH lyoTestPath(LYOSIM_PATH_REL)
#define LYOCTL_PATH lyoTestPath(LYOCTL_PATH_REL)
#define LYOCONSOLE_PATH lyoTestPath(LYOCONSOLE_PATH_REL)
