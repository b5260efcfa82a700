#pragma once

#include <QString>
#include <QStringList>

// The three accessory programs of the toolbar. Each is a program and its arguments kept as
// settings ([Accessories] of password.ini: Calculator, Notes, Explorer and their "...Args"
// keys), so nothing typed anywhere is ever handed to a shell.
enum class Accessory { Calculator, Notes, Explorer };

struct AccessoryCommand {
    QString program;
    QStringList arguments;
};

// The configured command, or this platform's default when none is configured.
AccessoryCommand AccessoryCommandFor(Accessory which, const QString &passwordIni,
                                     const QString &workDir);

// Starts the program without waiting for it; false when it could not be started.
bool LaunchAccessory(const AccessoryCommand &command);
