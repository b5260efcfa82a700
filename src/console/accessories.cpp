/*
 * Turns an accessory choice into a program and its argument list, and starts it detached.
 * AccessoryCommandFor reads the program from the [Accessories] section of the given ini file. When
 * none is set, it falls back to a built-in default for each platform. LaunchAccessory runs the
 * result without a shell.
 */
#include "console/accessories.h"

#include "settings/inifile.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {

// These strings are the key names in [Accessories]; the arguments are read from the same name with
// "Args" appended.
const char *keyOf(Accessory which) {
    switch (which) {
    case Accessory::Calculator:
        return "Calculator";
    case Accessory::Notes:
        return "Notes";
    case Accessory::Explorer:
        return "Explorer";
    }
    return "";
}

// On Windows the defaults are fixed system paths. Elsewhere, the first calculator found on PATH is
// used, or the bare name if none is found. Notes opens the notes file in workDir through xdg-open,
// and Explorer opens workDir itself.
AccessoryCommand platformDefault(Accessory which, const QString &workDir) {
#ifdef Q_OS_WIN
    Q_UNUSED(workDir);
    switch (which) {
    case Accessory::Calculator:
        return {QStringLiteral("c:\\windows\\system32\\calc.exe"), {}};
    case Accessory::Notes:
        return {QStringLiteral("c:\\windows\\system32\\notepad.exe"), {}};
    case Accessory::Explorer:
        return {QStringLiteral("c:\\windows\\explorer.exe"), {}};
    }
    return {};
#else
    switch (which) {
    case Accessory::Calculator:
        for (const char *candidate : {"gnome-calculator", "kcalc", "galculator"}) {
            const QString path = QStandardPaths::findExecutable(QLatin1String(candidate));
            if (!path.isEmpty())
                return {path, {}};
        }
        return {QStringLiteral("gnome-calculator"), {}};
    case Accessory::Notes:
        return {QStringLiteral("xdg-open"),
                {QDir(workDir).filePath(QStringLiteral("Anotacoes.txt"))}};
    case Accessory::Explorer:
        return {QStringLiteral("xdg-open"), {workDir}};
    }
    return {};
#endif
}

} // namespace

AccessoryCommand AccessoryCommandFor(Accessory which, const QString &passwordIni,
                                     const QString &workDir) {
    const IniFile ini(passwordIni);
    const QString key = QLatin1String(keyOf(which));
    // A blank or whitespace-only program means use the default; any Args key is then ignored.
    const QString program = ini.readString(QStringLiteral("Accessories"), key, QString()).trimmed();
    if (program.isEmpty())
        return platformDefault(which, workDir);
    const QString args = ini.readString(QStringLiteral("Accessories"), key + "Args", QString());
    // splitCommand splits on spaces and honours quotes, so "a \"b c\"" gives the two arguments a
    // and b c.
    return {program, QProcess::splitCommand(args)};
}

bool LaunchAccessory(const AccessoryCommand &command) {
    if (command.program.isEmpty())
        return false;
    // This applies only to xdg-open given one .txt target that does not exist. If creating the
    // file fails, the launch is still attempted.
    if (command.arguments.size() == 1 && command.program == QLatin1String("xdg-open")) {
        // A notes file that does not exist yet would make xdg-open fail: create it empty.
        const QString target = command.arguments.first();
        if (target.endsWith(QLatin1String(".txt")) && !QFile::exists(target)) {
            QFile file(target);
            if (file.open(QIODevice::WriteOnly))
                file.close();
        }
    }
    return QProcess::startDetached(command.program, command.arguments);
}
