#pragma once

#include <QStringList>

// The serial ports the system reports, plus the configured name when it is an existing
// character device that the system list leaves out (pseudo-terminals, by-id links).
QStringList SystemPortList(const QString &configuredName = QString());

// Whether a port name is in a list; names compare without case on Windows only.
bool PortListContains(const QStringList &list, const QString &name);
