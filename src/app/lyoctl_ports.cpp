#include "lyoctl_common.h"

#include "link/portlist.h"

#include <QSerialPortInfo>
#include <QTextStream>

int runPorts(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists the serial ports the system reports, and the configured port of COM.INI\n"
        "(or --port) when it is a device the system list leaves out."));
    parser.addHelpOption();
    addLineOptions(parser);
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet("help")) {
        QTextStream(stdout) << parser.helpText();
        return ExitOk;
    }
    LineOptions line;
    QString error;
    if (!readLineOptions(parser, &line, &error))
        return usageError(error);
    QTextStream out(stdout);
    const QStringList ports = SystemPortList(line.com.Port);
    for (const QString &name : ports) {
        QString description;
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
