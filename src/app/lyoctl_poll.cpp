/*
 * Polls the configured controllers until a timer, a signal or the event loop ends it, and shows or
 * saves what they answered. runPoll takes CONFIG.INI for the equipment names and the default
 * count, then builds StationOptions from the options: alarm journal, recording and MQTT plant. The
 * Station is built and its plant started before the serial line is opened, so a bad broker setting
 * ends the run while the port is still untouched. The line is then opened and the trace, line-lost
 * and live-table hooks are connected. Station::start begins polling and the event loop runs. When
 * the loop returns, polling is suspended, alarms are scanned and the plant is finished, in that
 * order, before the JSON or the table is printed.
 */
#include "lyoctl_alarmpoll.h"
#include "lyoctl_common.h"
#include "lyoctl_format.h"
#include "lyoctl_plant.h"

#include "link/devicelink.h"
#include "link/portaccess.h"
#include "plant/plantlink.h"
#include "settings/configfile.h"
#include "settings/paths.h"
#include "station/station.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

namespace {

// Picks one message in a fixed order: not found, then access denied (with the group advice), then
// in use, then a bare PermissionError that cannot tell the two apart, then the system text alone.
// accessDenied and inUse are tested before the error code so that the more specific advice wins.
QString openFailure(const DeviceLink::OpenResult &result, const QString &port) {
    using Outcome = DeviceLink::OpenResult::Outcome;
    if (result.outcome == Outcome::NotFound)
        return QStringLiteral("the port %1 was not found").arg(port);
    if (result.accessDenied)
        return QStringLiteral("cannot open the port %1: permission denied (%2). Add the user %3 "
                              "to the group %4 (sudo adduser %3 %4), then log out and in again")
            .arg(port, result.systemText, CurrentUserName(), QLatin1String(SerialDeviceGroup));
    if (result.inUse)
        return QStringLiteral("cannot open the port %1: it is in use by another program (%2)")
            .arg(port, result.systemText);
    if (result.error == QSerialPort::PermissionError)
        return QStringLiteral("cannot open the port %1: it is in use by another program or "
                              "access is denied (%2)")
            .arg(port, result.systemText);
    return QStringLiteral("cannot open the port %1: %2").arg(port, result.systemText);
}

} // namespace

// Opens the line of the options; prints why when it cannot.
bool openLine(DeviceLink &link, const LineOptions &line) {
    const auto result = link.OpenPort(line.com);
    if (result.isOpen())
        return true;
    // The message names link.portName(), the port the link actually tried, rather than the option
    // text.
    portError(openFailure(result, link.portName()));
    return false;
}

int runPoll(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Polls addresses 1..N exactly as the console does: one request every 500 ms,\n"
        "identification until a controller is known, then status pages 1 and 0 in turn.\n"
        "Without --json a table of the readings is shown (refreshed every second on a\n"
        "terminal, printed at the end otherwise). With --record every equipment that\n"
        "answers is recorded into run data files, one line per interval. With --alarms\n"
        "(or --record) every alarm event goes into the alarm journal, and to stderr\n"
        "without --json.\n"
        "A line that is lost on the way (adapter unplugged) takes every equipment offline;\n"
        "the port is tried again every 2 s and polling goes on when it opens. The exit\n"
        "status is 3 when the line is still lost at the end.\n"
        "With --mqtt every equipment's identity, state, readings and alarm events are\n"
        "published to the plant's MQTT broker; a broker that is away never holds up polling."));
    parser.addHelpOption();
    addLineOptions(parser);
    parser.addOption({QStringLiteral("count"),
                      QStringLiteral("Poll addresses 1..N (default: the count of CONFIG.INI)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("seconds"),
                      QStringLiteral("Stop after S seconds (default with --json: 10; otherwise "
                                     "run until interrupted)."),
                      QStringLiteral("S")});
    parser.addOption({QStringLiteral("json"),
                      QStringLiteral("At the end print every address as one JSON array.")});
    parser.addOption({QStringLiteral("trace"),
                      QStringLiteral("Print every frame sent and received, with the time in "
                                     "seconds (to stderr with --json).")});
    addRecordOptions(parser);
    addAlarmPollOptions(parser);
    addPlantOptions(parser);
    addLanguageOption(parser);
    // A value here means the verb stops with that status: help was printed or a usage error was
    // reported.
    if (const std::optional<int> done = parseVerb(parser, arguments))
        return *done;
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    LineOptions line;
    QString error;
    if (!readLineOptions(parser, &line, &error))
        return usageError(error);

    ConfigData config;
    LoadConfigFile(findFileNoCase(line.workDir, QStringLiteral("CONFIG.INI")), config);
    // The count defaults to CONFIG.INI's EquipmentCount; --count replaces it only after the range
    // check 1..MaxConfiguredEquipments.
    int count = config.EquipmentCount;
    if (parser.isSet("count")) {
        bool ok = false;
        count = parser.value("count").toInt(&ok);
        if (!ok || count < 1 || count > MaxConfiguredEquipments)
            return usageError(QStringLiteral("--count takes 1..%1").arg(MaxConfiguredEquipments));
    }
    // Only a CONFIG.INI count can get here below 1, because --count is range-checked above; a zero
    // or missing count therefore asks for --count.
    if (count < 1)
        return usageError(QStringLiteral("no equipment to poll: give --count N or a CONFIG.INI "
                                         "in the working folder"));
    const bool json = parser.isSet("json");
    // Zero means run until interrupted. With --json the default is 10 s so the array is eventually
    // printed. --seconds must be positive, so zero cannot be asked for explicitly.
    double seconds = json ? 10 : 0;
    if (parser.isSet("seconds")) {
        bool ok = false;
        seconds = parser.value("seconds").toDouble(&ok);
        if (!ok || seconds <= 0)
            return usageError(QStringLiteral("--seconds takes a positive number"));
    }

    LanguageTexts texts;
    if (!languageFromOptions(parser, line.settingsDir, &texts, &error))
        return usageError(error);

    StationOptions options;
    options.program = QStringLiteral("lyoctl");
    options.workDir = line.workDir;
    options.equipmentCount = count;
    options.texts = texts;
    options.alarmJournal = alarmJournalFromOptions(parser, line.workDir);
    // recordingFromOptions may fill recording fields of options; any status other than ExitOk ends
    // the verb with that status.
    if (const int recording = recordingFromOptions(parser, &options); recording != ExitOk)
        return recording;
    // MQTT.INI and the broker options are checked before the line is taken.
    int plantStatus = ExitOk;
    const std::optional<PlantSettings> plantSettings =
        plantSettingsFromOptions(parser, line.settingsDir, &plantStatus);
    if (plantStatus != ExitOk)
        return plantStatus;

    Station station(options);
    DeviceLink &link = station.link();
    // Names are set on the equipment table before polling starts, so the first table and the first
    // records already carry them.
    link.equipments().setNames(config.Names);
    if (plantSettings) {
        // startPlant runs before openLine, so a broker failure is reported as a usage error
        // without the port ever being taken.
        if (!station.startPlant(*plantSettings, &error))
            return usageError(QStringLiteral("--mqtt: ") + error);
        reportPlant(*station.plant());
    }
    if (!openLine(link, line))
        return ExitPort;
    reportRecording(station);
    AlarmPoll *alarms = reportAlarms(station, json);

    QTextStream out(stdout);
    QTextStream err(stderr);
    // A single clock feeds both the trace timestamps and the seconds shown in the live header.
    QElapsedTimer clock;
    clock.start();
    if (parser.isSet("trace")) {
        // With --json the trace goes to stderr, so stdout holds nothing but the final JSON array.
        QTextStream &trace = json ? err : out;
        QObject::connect(&link.port(), &LinkPort::frameWritten, [&](const QByteArray &f) {
            // The elapsed milliseconds become seconds with three decimals in a 9-wide field, e.g.
            // 1234 ms gives "    1.234  -> ". The lambdas capture trace, clock and link by
            // reference; all of them stay in scope until runPoll returns, which is after exec.
            trace << QString::asprintf("%9.3f  -> ", clock.elapsed() / 1000.0) << printableBytes(f)
                  << Qt::endl;
        });
        QObject::connect(&link.port(), &LinkPort::burstReceived, [&](const QByteArray &f) {
            trace << QString::asprintf("%9.3f  <- ", clock.elapsed() / 1000.0) << printableBytes(f)
                  << Qt::endl;
        });
    }
    QObject::connect(&link, &DeviceLink::lineLost, [&] {
        // reopenMs is shown in seconds, e.g. 2000 gives "2".
        err << "lyoctl: the line on " << link.portName()
            << " was lost; every equipment is offline, reopening every "
            << link.timings().reopenMs / 1000.0 << " s" << Qt::endl;
    });
    QObject::connect(&link, &DeviceLink::lineReopened, [&] {
        err << "lyoctl: the line on " << link.portName()
            << " is open again; identifying the equipments" << Qt::endl;
    });

    // Equipment entries are indexed from 1, so the table covers addresses 1..count in order.
    auto table = [&] {
        QString text;
        for (int a = 1; a <= count; ++a)
            text += EquipmentText(a, link.equipments()[a]);
        return text;
    };
    // The live table appears only without --json and when stdout is a terminal; otherwise the
    // table is printed once after the loop.
    const bool live = !json && ::isatty(STDOUT_FILENO);
    QTimer refresh;
    if (live) {
        QObject::connect(&refresh, &QTimer::timeout, [&] {
            // The escape sequences move the cursor home and clear the screen, so each second's
            // table redraws from the top. The seconds shown use integer division, e.g. 2999 ms
            // shows 2.
            out << "\x1b[H\x1b[2J"
                << QStringLiteral("lyoctl poll  %1  %2 s  (Ctrl-C to stop)\n\n")
                       .arg(link.portName())
                       .arg(clock.elapsed() / 1000)
                << table() << alarmPollSummary(alarms) << Qt::flush;
        });
        refresh.start(1000);
    }
    if (seconds > 0)
        QTimer::singleShot(int(seconds * 1000), QCoreApplication::instance(),
                           &QCoreApplication::quit);
    quitOnSignals();
    station.start();
    QCoreApplication::exec();
    // Polling stops first so that no further answer changes the readings between the last alarm
    // scan and the output printed below.
    link.poller().SuspendPolling();
    // The journal ends with what the last poll showed.
    station.scanAlarms();
    station.finishPlant();

    // With --json every address goes into one indented array. In live mode the screen already
    // shows the table, so nothing more is printed.
    if (json) {
        QJsonArray all;
        for (int a = 1; a <= count; ++a)
            all.append(EquipmentJson(a, link.equipments()[a]));
        out << QJsonDocument(all).toJson(QJsonDocument::Indented) << Qt::flush;
    } else if (!live) {
        out << table() << Qt::flush;
    }
    // A line that was lost and never came back is a port failure, whatever was shown.
    return link.isOpen() ? ExitOk : ExitPort;
}
