/*
 * Holds the helpers that the verbs share. They print errors and return the matching exit status,
 * register the serial-line options, and resolve those options to a settings folder, a working
 * folder and ComSettings. They also install an audit-journal recorder on a link's engine.
 * readLineOptions reads options by name, so addLineOptions must have been called on the same
 * parser first. reportJournal only adds a note on stderr and never changes the exit status a verb
 * returns.
 */
#include "lyoctl_common.h"

#include "stopsignals.h"

#include "link/devicelink.h"
#include "programming/auditjournal.h"
#include "settings/configfile.h"
#include "settings/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

int usageError(const QString &message) {
    QTextStream(stderr) << "lyoctl: " << message << "\nTry 'lyoctl --help'.\n";
    return ExitUsage;
}

std::optional<int> parseVerb(QCommandLineParser &parser, const QStringList &arguments) {
    // parse fails on unknown options or missing values, and its errorText becomes a usage error
    // with status ExitUsage (64).
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // --help is looked at only after a successful parse, and it ends the verb with ExitOk.
    if (parser.isSet("help")) {
        QTextStream(stdout) << parser.helpText();
        return ExitOk;
    }
    return std::nullopt;
}

int portError(const QString &message) {
    QTextStream(stderr) << "lyoctl: " << message << "\n";
    return ExitPort;
}

void addLineOptions(QCommandLineParser &parser) {
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("Serial port (default: Port of COM.INI)."),
                      QStringLiteral("PATH")});
    parser.addOption({QStringLiteral("baud"),
                      QStringLiteral("Baud rate (default: BaudRate of COM.INI, else 38400)."),
                      QStringLiteral("RATE")});
    parser.addOption({QStringLiteral("settings-dir"),
                      QStringLiteral("Folder of COM.INI (default: the program's folder, else the "
                                     "user's configuration folder)."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("work-dir"),
                      QStringLiteral("Folder of CONFIG.INI (default: the current folder)."),
                      QStringLiteral("DIR")});
}

QString defaultSettingsDir() {
    const QString exeDir = QCoreApplication::applicationDirPath();
    // The program's folder wins when it holds COM.INI. Next comes the lyoconsole folder, and with
    // neither present the layout decides.
    if (QFileInfo::exists(findFileNoCase(exeDir, ComIniName)))
        return exeDir;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // The lyoconsole folder is a sibling of this program's AppConfigLocation: the parent of that
    // path joined with "lyoconsole".
    const QString lyoconsole = QFileInfo(config).dir().filePath(QStringLiteral("lyoconsole"));
    if (QFileInfo::exists(findFileNoCase(lyoconsole, ComIniName)))
        return lyoconsole;
    // Installed, the console keeps its settings in the user's configuration folder only.
    return isInstalledLayout(exeDir) ? lyoconsole : exeDir;
}

bool readLineOptions(const QCommandLineParser &parser, LineOptions *out, QString *error) {
    out->settingsDir =
        parser.isSet("settings-dir") ? parser.value("settings-dir") : defaultSettingsDir();
    out->workDir = parser.isSet("work-dir") ? parser.value("work-dir") : QDir::currentPath();
    // Only the working folder is checked to exist; the settings folder is used as given.
    if (!QFileInfo(out->workDir).isDir()) {
        *error = QStringLiteral("working folder %1 does not exist").arg(out->workDir);
        return false;
    }
    out->com = loadComSettings(findFileNoCase(out->settingsDir, ComIniName));
    // Options override the file, so --port and --baud are applied after COM.INI has been loaded.
    if (parser.isSet("port"))
        out->com.Port = parser.value("port");
    if (parser.isSet("baud")) {
        bool ok = false;
        const int rate = parser.value("baud").toInt(&ok);
        // Values such as "abc", "0" or "-9600" are refused. On false, out may already hold the
        // folders and the loaded COM.INI settings.
        if (!ok || rate <= 0) {
            *error = QStringLiteral("bad baud rate '%1'").arg(parser.value("baud"));
            return false;
        }
        // A rate from --baud is stored as the Custom choice; for example --baud 57600 gives
        // BaudText "Custom" and CustomBaudRate 57600.
        out->com.BaudText = QStringLiteral("Custom");
        out->com.CustomBaudRate = rate;
    }
    return true;
}

QString printableBytes(const QByteArray &bytes) {
    // The trace shows frames as the audit journal shows the bodies it records.
    return PrintableBody(bytes);
}

void quitOnSignals() {
    onStopSignals([] { QCoreApplication::quit(); });
}

void journalWrites(DeviceLink &link, const QString &workDir) {
    ConfigData config;
    // The result of LoadConfigFile is not looked at, so the names set are whatever config holds
    // after the call.
    LoadConfigFile(findFileNoCase(workDir, QStringLiteral("CONFIG.INI")), config);
    link.equipments().setNames(config.Names);
    // The journal path comes from AuditJournal::pathIn(workDir), which is the same path
    // reportJournal names when an entry fails.
    link.engine().setWriteRecorder(
        JournalRecorder(std::make_shared<AuditJournal>(AuditJournal::pathIn(workDir)),
                        link.equipments(), QStringLiteral("lyoctl")));
}

void reportJournal(const TransferResult &result, const QString &workDir) {
    // Silent unless the transfer flagged journalFailed, and the verb's status is left alone either
    // way.
    if (!result.journalFailed)
        return;
    QTextStream(stderr) << "lyoctl: the audit journal " << AuditJournal::pathIn(workDir)
                        << " could not be written\n";
}
