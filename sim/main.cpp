#include "simfaults.h"
#include "simline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <unistd.h>

namespace {

int fail(const QString &message) {
    QTextStream(stderr) << "lyosim: " << message << "\n";
    return 2;
}

int signalPipe[2] = {-1, -1};
// Only write() is safe in a signal handler; the event loop reads the pipe and quits.
void quitOnSignal(int) {
    [[maybe_unused]] auto n = ::write(signalPipe[1], "q", 1);
}

// The default line: one controller of each kind the console tells apart.
QStringList defaultLine() {
    return {
        QStringLiteral("address=1 model='KV2101 LIOTOP' version='Vers. 3.02' trays=4 products=3"),
        QStringLiteral("address=2 model='L101/A' version='Vers. 1.00' trays=1 products=1"),
        QStringLiteral("address=3 model='KT4100 PILOTO' version='Vers. 2.10' emark trays=2 "
                       "products=2"),
    };
}

// One line per fault the equipment definitions know.
QString faultList() {
    QString out;
    for (const sim::FaultKey &f : sim::FaultKeys) {
        QString word = QLatin1String(f.name);
        if (f.valueName)
            word += u'=' + QLatin1String(f.valueName);
        out += QStringLiteral("  %1 %2\n").arg(word, -16).arg(QLatin1String(f.help));
    }
    return out;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lyosim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LYO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Simulated line of freeze-dryer controllers on a pseudo-terminal.\n"
            "Prints the terminal's path on its first line of output.\n\n"
            "An equipment is a list of key=value words: address=1..32 model='TEXT'\n"
            "version='TEXT' emark trays=0..10 products=0..10 state=N vacuum=N alarms=N,\n"
            "and any of these faults:\n") +
        faultList() +
        QStringLiteral(
            "A controller runs a freeze-drying cycle from the start command on; state=N or\n"
            "alarms=N pin those readings instead. --alarm and --silent give a controller\n"
            "alarms and silences on a schedule, in real seconds from start (not sped up).\n"
            "Without --equipment or --config a line of three controllers is simulated."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption equipmentOpt(QStringLiteral("equipment"),
                                    QStringLiteral("One equipment (repeatable)."),
                                    QStringLiteral("DEFINITION"));
    QCommandLineOption configOpt(QStringLiteral("config"),
                                 QStringLiteral("File with one equipment per line (# comments)."),
                                 QStringLiteral("FILE"));
    QCommandLineOption linkOpt(QStringLiteral("link"),
                               QStringLiteral("Also make a symbolic link to the terminal."),
                               QStringLiteral("PATH"));
    QCommandLineOption verboseOpt(QStringLiteral("verbose"),
                                  QStringLiteral("Log every request and answer to stderr."));
    QCommandLineOption speedOpt(QStringLiteral("speed"),
                                QStringLiteral("Run the controllers' process K times faster than "
                                               "real time (default 1)."),
                                QStringLiteral("K"), QStringLiteral("1"));
    QCommandLineOption alarmOpt(
        QStringLiteral("alarm"),
        QStringLiteral("Alarm bit BIT of the controller at ADDR is on from ON to OFF seconds "
                       "after start (OFF left out or 0: it stays on). BIT is the console's "
                       "alarm number: 0..15 full-size (0..11 on version 3), 0..7 compact "
                       "(repeatable)."),
        QStringLiteral("ADDR:BIT:ON[:OFF]"));
    QCommandLineOption silentOpt(
        QStringLiteral("silent"),
        QStringLiteral("The controller at ADDR does not answer at all from FROM to TO seconds "
                       "after start, then answers again (repeatable)."),
        QStringLiteral("ADDR:FROM:TO"));
    parser.addOptions(
        {equipmentOpt, configOpt, linkOpt, verboseOpt, speedOpt, alarmOpt, silentOpt});
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return fail(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    QStringList definitions = parser.values(equipmentOpt);
    if (parser.isSet(configOpt)) {
        QFile file(parser.value(configOpt));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return fail(
                QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (!line.isEmpty() && !line.startsWith(u'#'))
                definitions << line;
        }
    }
    if (definitions.isEmpty())
        definitions = defaultLine();

    sim::Line line;
    line.setVerbose(parser.isSet(verboseOpt));
    QList<sim::Equipment> equipments;
    for (const QString &definition : definitions) {
        QString error;
        const auto e = sim::parseEquipmentLine(definition, &error);
        if (!e)
            return fail(QStringLiteral("equipment '%1': %2").arg(definition, error));
        line.addEquipment(*e);
        equipments << *e;
    }
    sim::Schedule schedule;
    for (const QString &text : parser.values(alarmOpt)) {
        QString error;
        const auto w = sim::parseAlarmWindow(text, &error);
        if (!w)
            return fail(error);
        schedule.add(*w);
    }
    for (const QString &text : parser.values(silentOpt)) {
        QString error;
        const auto w = sim::parseSilentWindow(text, &error);
        if (!w)
            return fail(error);
        schedule.add(*w);
    }
    if (const QString error = schedule.check(equipments); !error.isEmpty())
        return fail(error);
    line.setSchedule(schedule);
    bool speedOk = false;
    const double speed = parser.value(speedOpt).toDouble(&speedOk);
    if (!speedOk || speed <= 0 || speed > 100000)
        return fail(QStringLiteral("--speed takes a positive number up to 100000"));
    line.startModel(speed);
    QString error;
    if (!line.open(&error))
        return fail(error);

    QString linkPath;
    if (parser.isSet(linkOpt)) {
        linkPath = parser.value(linkOpt);
        QFile::remove(linkPath);
        if (!QFile::link(line.path(), linkPath))
            return fail(QStringLiteral("cannot create the link %1").arg(linkPath));
    }
    QTextStream(stdout) << line.path() << Qt::endl;

    if (::pipe(signalPipe) != 0)
        return fail(QStringLiteral("cannot create a pipe"));
    QSocketNotifier quitNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&quitNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, quitOnSignal);
    std::signal(SIGTERM, quitOnSignal);
    const int rc = app.exec();
    if (!linkPath.isEmpty())
        QFile::remove(linkPath);
    return rc;
}
