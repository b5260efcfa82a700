#include "lyoctl_common.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {
const char *const usage =
    "Usage: lyoctl COMMAND [OPTIONS]\n"
    "\n"
    "Talks to the freeze-dryer controllers on a serial line.\n"
    "\n"
    "Commands:\n"
    "  ports                 list the serial ports of this machine\n"
    "  poll                  poll the controllers and show what they report\n"
    "  start                 start the process of one controller\n"
    "  stop                  stop the process of one controller\n"
    "  export                print a run data file as JSON or CSV\n"
    "\n"
    "Run 'lyoctl COMMAND --help' for the options of a command.\n"
    "Options: --help, --version.\n"
    "\n"
    "Exit status: 0 done; 1 the controller refused, or (export) the file cannot be\n"
    "read or holds a bad value, or (poll --record) the folder cannot be made; 2 no\n"
    "answer after the allowed sends; 3 the port cannot be opened; 64 bad arguments.\n";
}

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lyoctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LYO_VERSION));
    QStringList args = QCoreApplication::arguments();
    const QString command = args.size() > 1 ? args.at(1) : QString();
    if (command.isEmpty() || command == "--help" || command == "-h" || command == "help") {
        QTextStream(stdout) << usage;
        return command.isEmpty() ? ExitUsage : ExitOk;
    }
    if (command == "--version" || command == "-v") {
        QTextStream(stdout) << "lyoctl " << LYO_VERSION << "\n";
        return ExitOk;
    }
    args.removeAt(1); // the command's own parser sees "lyoctl [options]"
    if (command == "ports")
        return runPorts(args);
    if (command == "poll")
        return runPoll(args);
    if (command == "export")
        return runExport(args);
    if (command == "start" || command == "stop")
        return runStartStop(args, command == "start");
    return usageError(QStringLiteral("unknown command '%1'").arg(command));
}
