#pragma once

#include "link/devicelink.h"
#include "lyoctl_common.h"

#include <QCommandLineParser>

#include <optional>

// What the programming verbs (clock, internal, factory) share: the options, the line with the
// identified controller, the menu password and running a plan to its end.

struct ProgramTarget {
    LineOptions line;
    int address = 0;
    bool json = false;
};
// --address, --json and the line options. ExitOk, or the usage error already reported.
void addProgramOptions(QCommandLineParser &parser);
int readProgramOptions(const QCommandLineParser &parser, ProgramTarget *out);

// A get|set verb as typed: which of the two, and on what.
struct GetSetCall {
    bool set = false;
    ProgramTarget target;
};
// Sets parser up for `lyoctl VERB get|set` (description, the program options, then the
// verb's own) and parses arguments. Nothing when the verb goes on with *call filled and the
// verb's options readable from parser; otherwise the exit status, with the help printed or the
// usage error reported.
std::optional<int> parseGetSet(QCommandLineParser &parser, const QStringList &arguments,
                               const QString &verb, const QString &description,
                               const QList<QCommandLineOption> &verbOptions, GetSetCall *call);

// The menu password from LYOCTL_PASSWORD or asked on the terminal without echo, checked
// against password.ini of the settings folder. ExitOk, or ExitAccess already reported.
int askMenuPassword(const LineOptions &line);

// The factory access code from LYOCTL_ACCESS_CODE or asked on the terminal without echo,
// checked against the hashes of password.ini (or the built-in ones). The technician code
// does not open the factory menu. ExitOk, or ExitAccess already reported; the code is never
// printed.
int checkFactoryAccessCode(const LineOptions &line);

// Opens the line, hands writes to the journal, and asks the controller for its
// identification ("01"). ExitOk with the entry filled, or the exit status already reported.
int openAndIdentify(DeviceLink &link, const ProgramTarget &target);

// Reads status page "1" so that the entry's Running is current. False when unanswered.
bool readRunningState(DeviceLink &link, int address);

// Runs a plan to its end.
TransferResult runPlan(DeviceLink &link, const TransferPlan &plan);

// ExitOk for a success; otherwise says what failed (what: "internal menu receive") and
// returns ExitRefused with "Erro: N" or ExitNoAnswer. Given the plan of a send that failed
// after some of its writes were acknowledged, it also says which were and that the send must
// be repeated.
int reportTransfer(const TransferResult &result, const QString &what, const ProgramTarget &target,
                   const TransferPlan *plan = nullptr);
