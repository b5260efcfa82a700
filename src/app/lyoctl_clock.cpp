/*
 * Runs the clock verb. parseGetSet chooses get or set, the line is opened and the controller at
 * the target address identified, and then either a send plan built from a time runs or a receive
 * plan fills a ClockReading. A set takes its time from --time, which is checked before the port is
 * opened, or else from the PC's local time. A get prints the reading as text, or with --json as
 * one compact object whose DateTime is null when the controller's text did not parse.
 */
#include "lyoctl_program.h"

#include "programming/clockmenu.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {
// Used both to parse --time and to print. An example is "2024-03-05 14:07:09"; any other shape
// gives an invalid QDateTime.
const QString clockFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

int runClock(const QStringList &arguments) {
    QCommandLineParser parser;
    GetSetCall call;
    // An exit status here means the verb ended while parsing, on a usage error or help. An empty
    // optional means go on with call filled.
    if (const auto exit = parseGetSet(
            parser, arguments, QStringLiteral("clock"),
            QStringLiteral("lyoctl clock get|set: reads the controller's clock, or sets it "
                           "(message 03).\n"
                           "get prints it as YYYY-MM-DD hh:mm:ss (--json: {\"Text\", "
                           "\"DateTime\"}); set sends\nthe PC's local time now, or --time."),
            {{QStringLiteral("time"),
              QStringLiteral("set: the time to send, \"YYYY-MM-DD hh:mm:ss\"."),
              QStringLiteral("TIME")}},
            &call))
        return *exit;
    const bool set = call.set;
    const ProgramTarget &target = call.target;
    QDateTime time = QDateTime::currentDateTime();
    // --time is rejected or parsed before the link is opened, so a bad option ends with the usage
    // status without touching the port.
    if (parser.isSet("time")) {
        if (!set)
            return usageError(QStringLiteral("--time is for clock set"));
        time = QDateTime::fromString(parser.value("time"), clockFormat);
        if (!time.isValid())
            return usageError(QStringLiteral("--time takes \"YYYY-MM-DD hh:mm:ss\""));
    }

    DeviceLink link;
    if (const int status = openAndIdentify(link, target); status != ExitOk)
        return status;
    // openAndIdentify returned ExitOk, so this entry's family and version level are the identified
    // ones that the plan builders receive.
    const aparelho &e = link.equipments()[target.address];
    if (set) {
        // Taken when the request is built, as the console's Enviar does.
        if (!parser.isSet("time"))
            time = QDateTime::currentDateTime();
        const TransferPlan plan = ClockSendPlan(target.address, e.Family, e.VersionLevel, time);
        if (const int status =
                reportTransfer(runPlan(link, plan), QStringLiteral("clock set"), target, &plan);
            status != ExitOk)
            return status;
        QTextStream(stdout) << "clock set to " << time.toString(clockFormat) << " (address "
                            << target.address << ")\n";
        return ExitOk;
    }
    ClockReading rx;
    const TransferResult r =
        runPlan(link, ClockReceivePlan(target.address, e.Family, link.timings(), &rx));
    if (const int status = reportTransfer(r, QStringLiteral("clock request"), target);
        status != ExitOk)
        return status;
    QTextStream out(stdout);
    // In JSON mode an unparsed clock text still exits 0, with DateTime null and the raw bytes in
    // Text read as Latin-1.
    if (target.json) {
        QJsonObject o;
        o.insert("Text", QString::fromLatin1(rx.Text));
        o.insert("DateTime", rx.DateTime ? QJsonValue(rx.DateTime->toString(Qt::ISODate))
                                         : QJsonValue(QJsonValue::Null));
        out << QJsonDocument(o).toJson(QJsonDocument::Compact) << "\n";
        return ExitOk;
    }
    // In text mode the same case is ExitBadData, and the bytes are shown through printableBytes so
    // that control bytes stay visible.
    if (!rx.DateTime) {
        QTextStream(stderr) << "lyoctl: the controller's clock text is no date: '"
                            << printableBytes(rx.Text) << "'\n";
        return ExitBadData;
    }
    out << rx.DateTime->toString(clockFormat) << "\n";
    return ExitOk;
}
