/*
 * Lists serial port names for selection: the system's enumeration, sorted, plus a configured name
 * it missed when that path is an existing character device. Names are full paths except on
 * Windows.
 */
#include "link/portlist.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <sys/stat.h>

namespace {
bool isCharacterDevice(const QString &path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    // Only an existing character device qualifies, so a mistyped name or a plain file is not
    // offered; off Unix nothing is added.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
#else
    Q_UNUSED(path);
    return false;
#endif
}
} // namespace

QStringList SystemPortList(const QString &configuredName) {
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
        names << info.portName();
#else
        names << info.systemLocation();
#endif
    }
    names.sort();
    if (!configuredName.isEmpty() && !PortListContains(names, configuredName) &&
        isCharacterDevice(configuredName))
        names << configuredName;
    return names;
}

bool PortListContains(const QStringList &list, const QString &name) {
#ifdef Q_OS_WIN
    return list.contains(name, Qt::CaseInsensitive);
#else
    if (list.contains(name))
        return true;
    // "ttyUSB0" names the same port as "/dev/ttyUSB0".
    return !name.contains(u'/') && list.contains(QStringLiteral("/dev/") + name);
#endif
}
