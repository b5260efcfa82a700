#pragma once

#include "settings/comsettings.h"
#include "settings/language.h"

#include <QCommandLineParser>
#include <QString>

#include <optional>

// Exit statuses of lyoctl, named in its help text.
enum ExitStatus {
    ExitOk = 0,
    ExitRefused = 1,
    ExitBadData = 1, // export: unreadable file or bad value; poll --record: no folder
    ExitNoAnswer = 2,
    ExitPort = 3,
    ExitAccess = 4,  // wrong menu password or access code, or the menu is closed now
    ExitDiffers = 5, // recipe diff, put --verify: the controller's recipe is not the file's
    ExitUsage = 64,
};

int usageError(const QString &message);
// Parses a verb's arguments: an exit status when the verb ends here (a usage error, or the
// help printed on --help), nothing when it goes on.
std::optional<int> parseVerb(QCommandLineParser &parser, const QStringList &arguments);
int portError(const QString &message);

// Options shared by the commands that use the line.
struct LineOptions {
    QString settingsDir;
    QString workDir;
    ComSettings com;
};
void addLineOptions(QCommandLineParser &parser);
// Where COM.INI, password.ini and the language files are: the program's folder when COM.INI
// is there, else the user's configuration folder of lyoconsole, else the program's folder.
QString defaultSettingsDir();
// Fills the serial settings from COM.INI of the settings folder, then from the options.
bool readLineOptions(const QCommandLineParser &parser, LineOptions *out, QString *error);

// Printable form of raw frame bytes: control and non-ASCII bytes as <hh>.
QString printableBytes(const QByteArray &bytes);

// SIGINT, SIGTERM and SIGHUP end the event loop as quit() does.
void quitOnSignals();

class DeviceLink;
class Station;
struct StationOptions;
struct TransferResult;
// Every write on this link goes into the journal of the working folder, under the names
// CONFIG.INI gives the equipments.
void journalWrites(DeviceLink &link, const QString &workDir);
// Says on stderr when a write of the transfer could not be entered in the journal (the
// write itself went on).
void reportJournal(const TransferResult &result, const QString &workDir);
// --language 1|2|3: the language of the texts lyoctl writes into files.
void addLanguageOption(QCommandLineParser &parser);
// The texts of --language, else of the console's language (password.ini of the settings
// folder); false with the reason when --language is bad.
bool languageFromOptions(const QCommandLineParser &parser, const QString &settingsDir,
                         LanguageTexts *out, QString *error);
// poll --record DIR [--record-interval SECONDS]
void addRecordOptions(QCommandLineParser &parser);
// What --record asks of the station: every polled equipment recorded into DIR (made when
// missing) once both its status pages are in; an exit status other than ExitOk when the
// options or the folder are bad.
int recordingFromOptions(const QCommandLineParser &parser, StationOptions *options);
// What the station's recording does, said on stderr: each file started, and a file or a seal
// that cannot be written (once per streak).
void reportRecording(Station &station);

int runPoll(const QStringList &arguments);
int runExport(const QStringList &arguments);
int runStartStop(const QStringList &arguments, bool start);
int runPorts(const QStringList &arguments);
int runClock(const QStringList &arguments);
int runInternal(const QStringList &arguments);
int runFactory(const QStringList &arguments);
int runJournal(const QStringList &arguments);
int runVerify(const QStringList &arguments);
int runReport(const QStringList &arguments);
// verify and report: --work-dir (whose journals are looked at first) and the run data file.
void addRunFileArguments(QCommandLineParser &parser);
QString workDirFrom(const QCommandLineParser &parser); // --work-dir, else the current folder
// The audit journals that may hold a run file's seals: that of the working folder, then that
// of the folder the file was recorded from (its folder's parent).
QStringList sealJournalsFor(const QString &runFile, const QString &workDir);
// The first of them holding a seal of the file; else the first that exists; else the first.
QString sealJournalFor(const QString &runFile, const QString &workDir);
int runRecipe(const QStringList &arguments);
int runAlarms(const QStringList &arguments);
