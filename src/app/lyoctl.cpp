/*
 * Entry point of the lyoctl command-line tool. It picks the kind of Qt application, answers help
 * and version itself, and hands everything else to the run function of the named command. The
 * command word is taken out of the argument list before the hand-over, so each command parses its
 * own options as if it had been called alone. The command's return value becomes the exit status,
 * as the usage text lists.
 */
#include "lyoctl_common.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

namespace {
// Printed when no command is given or help is asked for. The exit statuses it lists are the ones
// the commands return.
const char *const usage =
    "Usage: lyoctl COMMAND [OPTIONS]\n"
    "\n"
    "Talks to the freeze-dryer controllers on a serial line.\n"
    "\n"
    "Commands:\n"
    "  ports                 list the serial ports of this machine\n"
    "  poll                  poll the controllers and show what they report (--record:\n"
    "                        run files; --mqtt: publish to the plant's MQTT broker)\n"
    "  start                 start the process of one controller\n"
    "  stop                  stop the process of one controller\n"
    "  export                print a run data file as JSON or CSV\n"
    "  clock get|set         read or set the controller's clock\n"
    "  internal get|set      read or write the internal menu (menu password)\n"
    "  factory get|set       read or write the factory menu (factory access code)\n"
    "  recipe get|put|show|diff  the recipe (external menu) and recipe files\n"
    "  alarms [FILE]         list the alarm journal's events, or --active alarms\n"
    "  alarms ack [FILE]     acknowledge an alarm in the alarm journal\n"
    "  journal verify [FILE] check the chain of a journal (audit or alarm journal)\n"
    "  verify RUN.dat        check a run data file against its seals in the journal\n"
    "  report RUN.dat        the batch report of a run data file (PDF or JSON)\n"
    "\n"
    "Run 'lyoctl COMMAND --help' for the options of a command.\n"
    "Options: --help, --version.\n"
    "\n"
    "Exit status: 0 done; 1 the controller refused (\"Erro: N\"), or (export, alarms) the\n"
    "file cannot be read or holds a bad value, or (poll --record) the folder cannot be\n"
    "made or (poll --mqtt) MQTT.INI is open to others, or (journal verify) the chain\n"
    "is broken, or (clock get) the clock text is no date, or (alarms ack) the alarm is not\n"
    "unacknowledged;\n"
    "2 no answer after the allowed sends; 3 the port cannot be opened; 4 access refused\n"
    "(wrong menu password or access code, or the menu is closed while the process\n"
    "runs); 5 (recipe diff, put --verify) the controller's recipe differs from the file;\n"
    "verify: 0 intact, 1 altered, 2 not sealed, 3 a file cannot be read;\n"
    "report: 3 the run file cannot be read or is damaged;\n"
    "64 bad arguments or input file.\n";
}

int main(int argc, char *argv[]) {
    // A report paints its PDF, and painting text needs a GUI application (fonts); it needs no
    // display.
    bool paints = false;
    // Only 'report' can need painting. Any later argument beginning with --out counts, so both
    // "--out FILE" and "--out=FILE" switch to a GUI application. Example: "lyoctl report RUN.dat
    // --out r.pdf" sets paints.
    for (int n = 2; argc > 1 && qstrcmp(argv[1], "report") == 0 && n < argc; ++n)
        paints = paints || qstrncmp(argv[n], "--out", 5) == 0;
    // offscreen lets QGuiApplication start without a display. A platform the user has already
    // chosen is kept.
    if (paints && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object must exist before arguments() is read below and before any command
    // runs. Holding it through the base-class pointer lets either kind live until main returns.
    const std::unique_ptr<QCoreApplication> app =
        paints ? std::make_unique<QGuiApplication>(argc, argv)
               : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lyoctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LYO_VERSION));
    QStringList args = QCoreApplication::arguments();
    const QString command = args.size() > 1 ? args.at(1) : QString();
    // Giving no command at all shows the usage but exits with the usage-error status. Asking for
    // help explicitly exits successfully.
    if (command.isEmpty() || command == "--help" || command == "-h" || command == "help") {
        QTextStream(stdout) << usage;
        return command.isEmpty() ? ExitUsage : ExitOk;
    }
    if (command == "--version" || command == "-v") {
        QTextStream(stdout) << "lyoctl " << LYO_VERSION << "\n";
        return ExitOk;
    }
    // Example: "lyoctl alarms ack --address 3" reaches runAlarms as "lyoctl ack --address 3".
    args.removeAt(1); // the command's own parser sees "lyoctl [options]"
    if (command == "ports")
        return runPorts(args);
    if (command == "poll")
        return runPoll(args);
    if (command == "export")
        return runExport(args);
    if (command == "clock")
        return runClock(args);
    if (command == "internal")
        return runInternal(args);
    if (command == "factory")
        return runFactory(args);
    if (command == "recipe")
        return runRecipe(args);
    if (command == "alarms")
        return runAlarms(args);
    if (command == "journal")
        return runJournal(args);
    if (command == "verify")
        return runVerify(args);
    if (command == "report")
        return runReport(args);
    // start and stop share one function, and the flag tells it which one was asked for.
    if (command == "start" || command == "stop")
        return runStartStop(args, command == "start");
    // Anything else ends here, including an option given before the command word.
    return usageError(QStringLiteral("unknown command '%1'").arg(command));
}
