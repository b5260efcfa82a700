/*
 * Implements the start and stop verbs for one controller. It checks the address and line options,
 * opens the line, starts polling, and runs a single StartStopPlan transfer job inside the Qt event
 * loop. It then maps the job's result to a message and an exit status.
 */
#include "lyoctl_common.h"

#include "link/devicelink.h"
#include "link/startstop.h"

#include <QCoreApplication>
#include <QTextStream>

bool openLine(DeviceLink &link, const LineOptions &line);

int runStartStop(const QStringList &arguments, bool start) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        start ? QStringLiteral("Starts the process of one controller (command 04).")
              : QStringLiteral("Stops the process of one controller (command 05)."));
    parser.addHelpOption();
    addLineOptions(parser);
    parser.addOption({QStringLiteral("address"), QStringLiteral("Controller address, 1..32."),
                      QStringLiteral("A")});
    if (const std::optional<int> done = parseVerb(parser, arguments))
        return *done;
    bool ok = false;
    const int address = parser.value("address").toInt(&ok);
    // The address is checked for presence, parsing and range, and all three failures give the same
    // message.
    if (!parser.isSet("address") || !ok || !Equipments::isValidAddress(address))
        return usageError(QStringLiteral("--address takes 1..32"));
    LineOptions line;
    QString error;
    if (!readLineOptions(parser, &line, &error))
        return usageError(error);

    DeviceLink link;
    if (!openLine(link, line))
        return ExitPort;
    QTextStream out(stdout);
    // Writes are journalled before the job starts, and reportJournal reports on them after the
    // loop returns.
    journalWrites(link, line.workDir);
    // The console starts polling before anything else; so does this, so that the command
    // meets the line exactly as it would there.
    link.poller().setEquipmentCount(0);
    link.poller().ResumePolling();
    TransferJob *job = link.engine().start(StartStopPlan(address, start));
    if (!job)
        return portError(QStringLiteral("the port is not open"));
    TransferResult result;
    // The result is captured by reference, and the finished signal ends the event loop, so result
    // is filled in by the time exec returns.
    QObject::connect(job, &TransferJob::finished, QCoreApplication::instance(),
                     [&result](const TransferResult &r) {
                         result = r;
                         QCoreApplication::quit();
                     });
    quitOnSignals();
    QCoreApplication::exec();
    reportJournal(result, line.workDir);

    // Refused prints the controller's error code and returns ExitRefused. NoAnswer leaves the
    // switch and is reported on stderr with ExitNoAnswer.
    switch (ClassifyStartStop(result)) {
    case StartStopOutcome::Acknowledged:
        out << (start ? "started" : "stopped") << " (address " << address << ")\n";
        return ExitOk;
    case StartStopOutcome::Refused:
        out << "Erro: " << result.lastErrorCode << "\n";
        return ExitRefused;
    case StartStopOutcome::NoAnswer:
        break;
    }
    QTextStream(stderr) << "lyoctl: the controller at address " << address
                        << " did not acknowledge the " << (start ? "start" : "stop")
                        << " request\n";
    return ExitNoAnswer;
}
