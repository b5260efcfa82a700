/*
 * Runs factory get|set. It checks that --file goes with set and parses the JSON file, and only
 * then asks for the access code and opens the line, so bad input fails before the controller is
 * contacted. A controller with no known family ends with ExitAccess. Compact controllers use their
 * own value type and plans without a version level. Other controllers pass VersionLevel to the
 * JSON conversion and to the plans. A set's exit status is that of its reported transfer, and a
 * get prints the values it received through print.
 */
#include "lyoctl_json.h"
#include "lyoctl_menujson.h"
#include "lyoctl_program.h"

#include "programming/factorymenu.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {
// One JSON line, or one "Name: value" line per field.
void print(const QJsonObject &o, bool json) {
    QTextStream out(stdout);
    if (json) {
        out << QJsonDocument(o).toJson(QJsonDocument::Compact) << "\n";
        return;
    }
    // QJsonObject iterates in key order. An array prints its values space-separated after the
    // colon, so {"A":[true,false],"B":7} prints "A: true false" and "B: 7".
    for (auto it = o.begin(); it != o.end(); ++it) {
        out << it.key() << ":";
        const QJsonArray list =
            it.value().isArray() ? it.value().toArray() : QJsonArray{it.value()};
        for (const QJsonValue v : list)
            out << " "
                << (v.isBool() ? (v.toBool() ? "true" : "false") : QString::number(v.toInt()));
        out << "\n";
    }
}

int badInput(const QStringList &problems) {
    // Each problem goes on its own indented line after onePerValue, and the usage status tells the
    // caller that the controller was not written.
    return usageError(QStringLiteral("nothing was sent:\n  ") + onePerValue(problems).join("\n  "));
}
} // namespace

int runFactory(const QStringList &arguments) {
    QCommandLineParser parser;
    GetSetCall call;
    const QString description =
        QStringLiteral("lyoctl factory get|set: reads or writes the factory menu "
                       "(messages 48 and 49; a\n"
                       "compact controller has 48 only).\n"
                       "Needs the factory access code: LYOCTL_ACCESS_CODE, or "
                       "asked on the terminal.\n"
                       "get --json prints the menu as one JSON object; set "
                       "--file F.json writes the object\n"
                       "that get --json prints (- for standard input).");
    const QCommandLineOption file(QStringLiteral("file"),
                                  QStringLiteral("set: the JSON object to write."),
                                  QStringLiteral("FILE"));
    if (const auto status =
            parseGetSet(parser, arguments, QStringLiteral("factory"), description, {file}, &call))
        return *status;
    const ProgramTarget &target = call.target;
    // --file is required exactly for set: get with --file and set without it are both usage
    // errors.
    if (call.set != parser.isSet(file))
        return usageError(call.set ? QStringLiteral("factory set needs --file FILE")
                                   : QStringLiteral("--file is for factory set"));
    std::optional<QJsonObject> input;
    if (call.set) {
        QString error;
        // The object is read before the access code and the port, so a bad file never prompts for
        // the code.
        input = readJsonObject(parser.value(file), &error);
        if (!input)
            return usageError(error);
    }
    // The access code is settled before the line is opened, and any status other than ExitOk ends
    // the verb there.
    if (const int status = checkFactoryAccessCode(target.line); status != ExitOk)
        return status;

    DeviceLink link;
    if (const int status = openAndIdentify(link, target); status != ExitOk)
        return status;
    const aparelho &e = link.equipments()[target.address];
    // Without a known family there is no factory menu to read or write, and that is reported as
    // ExitAccess (4).
    if (!e.hasKnownFamily()) {
        QTextStream(stderr) << "lyoctl: the controller at address " << target.address
                            << " has no factory menu (model '" << e.Model.trimmed() << "')\n";
        return ExitAccess;
    }
    const int a = target.address;
    const int version = e.VersionLevel;
    if (e.isCompact()) {
        if (call.set) {
            QStringList problems;
            const auto values = compactFactoryFromJson(*input, &problems);
            // An empty result means the object did not convert, and problems then holds the
            // reasons.
            if (!values)
                return badInput(problems);
            const TransferPlan plan = CompactFactorySendPlan(a, *values);
            return reportTransfer(runPlan(link, plan), QStringLiteral("factory menu write"), target,
                                  &plan);
        }
        CompactFactoryValues rx;
        // rx is filled by the transfer and printed only once reportTransfer returned ExitOk.
        const auto r = runPlan(link, CompactFactoryReceivePlan(a, link.timings(), &rx));
        if (const int status = reportTransfer(r, QStringLiteral("factory menu request"), target);
            status != ExitOk)
            return status;
        print(compactFactoryToJson(rx), target.json);
        return ExitOk;
    }
    if (call.set) {
        QStringList problems;
        // The full-size conversion also takes the version level, as both full-size plans do.
        const auto values = factoryFromJson(*input, version, &problems);
        if (!values)
            return badInput(problems);
        const TransferPlan plan = FactorySendPlan(a, version, *values);
        return reportTransfer(runPlan(link, plan), QStringLiteral("factory menu write"), target,
                              &plan);
    }
    TFactoryValues rx;
    const auto r = runPlan(link, FactoryReceivePlan(a, version, link.timings(), &rx));
    if (const int status = reportTransfer(r, QStringLiteral("factory menu request"), target);
        status != ExitOk)
        return status;
    print(factoryToJson(rx, version), target.json);
    return ExitOk;
}
