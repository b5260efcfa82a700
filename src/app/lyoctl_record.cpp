/*
 * Adds and reads the command-line options for recording run data and for the language of written
 * texts. It also hooks stderr messages to a Station's recording signals. Each add* function must
 * be given the parser before the matching *FromOptions function reads it. Recording settings reach
 * the Station only through the StationOptions that recordingFromOptions fills in.
 */
#include "lyoctl_common.h"

#include "settings/language.h"
#include "settings/passwordini.h"
#include "settings/paths.h"
#include "station/station.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cmath>

void addRecordOptions(QCommandLineParser &parser) {
    parser.addOption({QStringLiteral("record"),
                      QStringLiteral("Record every equipment that answers into run data files "
                                     "in DIR (created when missing), as the console does."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("record-interval"),
                      QStringLiteral("Seconds between record lines (default 30)."),
                      QStringLiteral("SECONDS")});
}

void addLanguageOption(QCommandLineParser &parser) {
    parser.addOption({QStringLiteral("language"),
                      QStringLiteral("Language of the texts written into files: 1 Portuguese, "
                                     "2 Spanish, 3 English (default: the console's)."),
                      QStringLiteral("N")});
}

// The language index comes from password.ini unless --language overrides it, and an override must
// be 1, 2 or 3. A usage failure leaves *out untouched and fills *error.
bool languageFromOptions(const QCommandLineParser &parser, const QString &settingsDir,
                         LanguageTexts *out, QString *error) {
    // Without a language file (or with a language number of no file) the built-in
    // Portuguese texts are used, as the console does.
    int index = readLanguageIndex(findFileNoCase(settingsDir, QStringLiteral("password.ini")));
    if (parser.isSet("language")) {
        bool ok = false;
        index = parser.value("language").toInt(&ok);
        if (!ok || index < 1 || index > 3) {
            *error = QStringLiteral("--language takes 1, 2 or 3");
            return false;
        }
    }
    *out = LanguageTexts::fromFile(LanguageFilePath(settingsDir, index));
    return true;
}

// This returns ExitOk both when recording is not requested and when it is fully set up; options is
// changed only in the second case. The interval is converted to milliseconds, so 2.5 s gives 2500
// ms and the 86400 s maximum gives 86400000, which still fits in an int.
int recordingFromOptions(const QCommandLineParser &parser, StationOptions *options) {
    if (!parser.isSet("record")) {
        if (parser.isSet("record-interval"))
            return usageError(QStringLiteral("--record-interval needs --record"));
        return ExitOk;
    }
    double seconds = 30;
    if (parser.isSet("record-interval")) {
        bool ok = false;
        seconds = parser.value("record-interval").toDouble(&ok);
        // The time stamps count whole seconds: a shorter interval would repeat them.
        if (!ok || seconds < 1 || seconds > 86400)
            return usageError(QStringLiteral("--record-interval takes 1..86400 seconds"));
    }
    const QString folder = parser.value("record");
    // An existing folder is used as is; otherwise mkpath also creates any missing parent folders.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        QTextStream(stderr) << "lyoctl: cannot create the folder " << folder << Qt::endl;
        return ExitBadData;
    }
    options->record = true;
    options->recordEveryEquipment = true;
    options->dataFolder = folder;
    options->recordIntervalMs = int(std::lround(seconds * 1000));
    return ExitOk;
}

// Every connection uses the station as its context, so it ends with the station. The journal path
// is read once, when the connection is made.
void reportRecording(Station &station) {
    QObject::connect(&station, &Station::recordingStarted, &station,
                     [](int address, const QString &file) {
                         QTextStream(stderr) << "lyoctl: recording address " << address << " into "
                                             << file << Qt::endl;
                     });
    QObject::connect(&station, &Station::recordFailed, &station, [](const RecordFailure &f) {
        if (f.newStreak) // once per streak, not every interval
            QTextStream(stderr) << "lyoctl: cannot write " << f.path << ": " << f.error << Qt::endl;
    });
    const QString journal = station.auditJournalPath();
    QObject::connect(&station, &Station::sealJournalWritable, &station, [journal](bool writable) {
        if (!writable)
            QTextStream(stderr) << "lyoctl: cannot seal the run files in " << journal << Qt::endl;
    });
}
