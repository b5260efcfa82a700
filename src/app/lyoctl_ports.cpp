/*
 * Lists serial ports, or with --probe searches them for controllers. Without --probe, runPorts
 * prints each name from SystemPortList with the description QSerialPortInfo gives it, when one
 * matches. With --probe, probe() fills PortSearch::Options from the line settings, the positional
 * ports and the count, runs the search inside the event loop until it signals finished, then
 * prints the results as tab-separated text or as a JSON array. The exit status is ExitNoAnswer
 * unless at least one port answered.
 */
#include "lyoctl_common.h"

#include "link/portlist.h"
#include "link/portsearch.h"
#include "settings/configfile.h"
#include "settings/paths.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSerialPortInfo>
#include <QTextStream>

namespace {

// The return after the switch covers a value outside the four listed outcomes, which gives an
// empty name.
QString outcomeName(PortProbe::Outcome outcome) {
    switch (outcome) {
    case PortProbe::Outcome::Answered:
        return QStringLiteral("answered");
    case PortProbe::Outcome::Silent:
        return QStringLiteral("silent");
    case PortProbe::Outcome::InUse:
        return QStringLiteral("in-use");
    case PortProbe::Outcome::OpenFailed:
        return QStringLiteral("open-failed");
    }
    return {};
}

// Each probe becomes {port, outcome, equipments:[{address, model}]}; the "error" key is added only
// when the system gave a text.
QJsonObject probeJson(const PortProbe &p) {
    QJsonArray found;
    for (const PortProbe::Found &f : p.found)
        found.append(QJsonObject{{"address", f.address}, {"model", f.model}});
    QJsonObject o{{"port", p.port}, {"outcome", outcomeName(p.outcome)}, {"equipments", found}};
    if (!p.systemText.isEmpty())
        o.insert("error", p.systemText);
    return o;
}

int probe(const QCommandLineParser &parser, const LineOptions &line) {
    PortSearch::Options options;
    options.settings = line.com;
    options.ports = parser.positionalArguments();
    // --count has the same 1..MaxConfiguredEquipments range as in poll. Without it, CONFIG.INI's
    // count is floored at 1 by qMax, so a missing or zero count still asks address 1.
    if (parser.isSet("count")) {
        bool ok = false;
        options.count = parser.value("count").toInt(&ok);
        if (!ok || options.count < 1 || options.count > MaxConfiguredEquipments)
            return usageError(QStringLiteral("--count takes 1..%1").arg(MaxConfiguredEquipments));
    } else {
        ConfigData config;
        LoadConfigFile(findFileNoCase(line.workDir, QStringLiteral("CONFIG.INI")), config);
        options.count = qMax(1, config.EquipmentCount);
    }
    // With no PORT arguments every port of the system list is asked; that list is built from the
    // configured port as well.
    if (options.ports.isEmpty())
        options.ports = SystemPortList(line.com.Port);
    PortSearch search(options);
    // The connection is made before start so that finished cannot be missed; exec returns only
    // when the search ends.
    QObject::connect(&search, &PortSearch::finished, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    search.start();
    QCoreApplication::exec();

    // One answering port is enough for the exit status to be ExitOk.
    bool anyAnswered = false;
    for (const PortProbe &p : search.results())
        anyAnswered = anyAnswered || p.outcome == PortProbe::Outcome::Answered;
    QTextStream out(stdout);
    if (parser.isSet("json")) {
        QJsonArray rows;
        for (const PortProbe &p : search.results())
            rows.append(probeJson(p));
        out << QJsonDocument(rows).toJson(QJsonDocument::Indented);
    } else {
        for (const PortProbe &p : search.results())
            out << p.port << "\t" << PortProbeText(p) << "\n";
    }
    // An empty system list is also reported on stderr, and the status stays ExitNoAnswer because
    // nothing answered.
    if (search.results().isEmpty())
        QTextStream(stderr) << "lyoctl: no serial ports found\n";
    return anyAnswered ? ExitOk : ExitNoAnswer;
}

} // namespace

int runPorts(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists the serial ports the system reports, and the configured port of COM.INI\n"
        "(or --port) when it is a device the system list leaves out.\n"
        "With --probe, asks every port (or the PORTs given) for controllers: an\n"
        "identification request to addresses 1..N at the speed of COM.INI (or --baud),\n"
        "at most one second per address and port, and prints each port with the\n"
        "address:model of the controllers that answered, \"no answer\", or \"in use by\n"
        "another program\" (such a port is left alone). Exit status 2 when no controller\n"
        "answered."));
    parser.addHelpOption();
    addLineOptions(parser);
    parser.addOption({QStringLiteral("probe"), QStringLiteral("Look for controllers.")});
    parser.addOption({QStringLiteral("count"),
                      QStringLiteral("Addresses 1..N to ask (default: the count of CONFIG.INI)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("json"), QStringLiteral("The probe's table as JSON.")});
    parser.addPositionalArgument(QStringLiteral("PORT"),
                                 QStringLiteral("With --probe: ports to ask instead of all."),
                                 QStringLiteral("[PORT...]"));
    if (const std::optional<int> done = parseVerb(parser, arguments))
        return *done;
    LineOptions line;
    QString error;
    if (!readLineOptions(parser, &line, &error))
        return usageError(error);
    if (parser.isSet("probe"))
        return probe(parser, line);
    // PORT, --count and --json only make sense for a probe, so without --probe any of them is a
    // usage error rather than being ignored.
    if (!parser.positionalArguments().isEmpty() || parser.isSet("count") || parser.isSet("json"))
        return usageError(QStringLiteral("PORT, --count and --json go with --probe"));
    QTextStream out(stdout);
    const QStringList ports = SystemPortList(line.com.Port);
    for (const QString &name : ports) {
        QString description;
        // A name matches a port by its full system location or by its short name. The last match
        // wins, and a device the system does not list gets no description.
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
            if (info.systemLocation() == name || info.portName() == name)
                description = info.description();
        }
        out << name;
        if (!description.isEmpty())
            out << "\t" << description;
        out << "\n";
    }
    if (ports.isEmpty())
        QTextStream(stderr) << "lyoctl: no serial ports found\n";
    return ExitOk;
}
