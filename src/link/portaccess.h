#pragma once

#include <QSerialPort>
#include <QString>

// A port the user may not read and write is refused with a PermissionError, as one that
// another program holds is: only the device's own permissions tell the two apart. On Debian
// the serial devices belong to the group "dialout"; a user joins it once and logs in again.
inline constexpr const char *SerialDeviceGroup = "dialout";

// True when the user may read and write the device at path (as the kernel decides: root may).
bool MayReadWrite(const QString &path);

// Where the serial component opens a port given by name ("ttyUSB0") or by path: a name is a
// device under /dev. Its portName() drops that folder again, so the device's rights are
// asked of this location, never of the name.
QString SerialDeviceLocation(const QString &port);

// True when a refused opening is for lack of permission rather than another program's use.
bool PortAccessDenied(QSerialPort::SerialPortError error, bool mayReadWrite);

// The name of the user the program runs as (for the hint that names who must join the group).
QString CurrentUserName();
