/*
 * Serial port helpers: a kernel access check on a path, the /dev location of a bare name, a test
 * for a permission refusal, and the user's name.
 */
#include "link/portaccess.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

bool MayReadWrite(const QString &path) {
    return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
}

QString SerialDeviceLocation(const QString &port) {
    if (port.startsWith(u'/') || port.startsWith(QLatin1String("./")) ||
        port.startsWith(QLatin1String("../")))
        return port;
    return QStringLiteral("/dev/") + port;
}

bool PortAccessDenied(QSerialPort::SerialPortError error, bool mayReadWrite) {
    return error == QSerialPort::PermissionError && !mayReadWrite;
}

QString CurrentUserName() {
    if (const passwd *entry = ::getpwuid(::geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    // Without a password entry, the USER variable is used, or else the literal text $USER.
    return qEnvironmentVariable("USER", QStringLiteral("$USER"));
}
