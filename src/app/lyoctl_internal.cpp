/*
 * Runs the `internal get|set` verb, which reads or writes a controller's internal menu. The
 * command line becomes a GetSetCall, and a `set` reads its JSON file before the password is asked
 * or the link is opened. The link then identifies the controller, and the family and running state
 * decide whether the menu may be opened at all. Compact controllers go through the
 * CompactInternalMenu plans with version 0. Others use the FullInternalMenu plans, with the
 * parameter table added only where carriesParamTable(version) holds. A read prints one compact
 * JSON line or readable lines, and a write reports its plan's transfer result.
 */
#include "lyoctl_json.h"
#include "lyoctl_menujson.h"
#include "lyoctl_program.h"

#include "programming/internalmenu.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {
// One JSON line, or one "Name: value" line per field (a table row per line).
void print(QTextStream &out, const QJsonObject &o, bool json) {
    // Text mode prints scalars as "Name: value" and each array as rows of integers, one line per
    // row, so a ParamTable row comes out as "ParamTable row 1: 5 7 9".
    if (json) {
        out << QJsonDocument(o).toJson(QJsonDocument::Compact) << "\n";
        return;
    }
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!it.value().isArray()) {
            out << it.key() << ": " << it.value().toInt() << "\n";
            continue;
        }
        const QJsonArray rows = it.value().toArray();
        // Rows are counted from 1 for the reader: r = 0 prints "row 1".
        for (int r = 0; r < rows.size(); ++r) {
            out << it.key() << " row " << r + 1 << ":";
            for (const QJsonValue v : rows.at(r).toArray())
                out << " " << v.toInt();
            out << "\n";
        }
    }
}

// Every problem goes on its own indented line under "nothing was sent:", so two problems give
// three lines of usage error.
int badInput(const QStringList &problems) {
    return usageError(QStringLiteral("nothing was sent:\n  ") + problems.join("\n  "));
}
} // namespace

int runInternal(const QStringList &arguments) {
    QCommandLineParser parser;
    GetSetCall call;
    if (const auto exit = parseGetSet(
            parser, arguments, QStringLiteral("internal"),
            QStringLiteral(
                "lyoctl internal get|set: reads or writes the internal menu (message 32).\n"
                "Needs the menu password: LYOCTL_PASSWORD, or asked on the terminal.\n"
                "get --json prints the menu as one JSON object; set --file F.json writes the "
                "object\nthat get --json prints (- for standard input)."),
            {{QStringLiteral("file"), QStringLiteral("set: the JSON object to write."),
              QStringLiteral("FILE")}},
            &call))
        return *exit;
    const bool set = call.set;
    const ProgramTarget &target = call.target;
    // `set` needs --file and `get` must not have it; both mistakes stop here, before any password
    // prompt or link.
    if (set != parser.isSet("file"))
        return usageError(set ? QStringLiteral("internal set needs --file FILE")
                              : QStringLiteral("--file is for internal set"));
    // The file is parsed first so that a broken or duplicate-keyed JSON file ends the verb before
    // the password is asked or the device is touched.
    std::optional<QJsonObject> input;
    if (set) {
        QString error;
        input = readJsonObject(parser.value("file"), &error);
        if (!input)
            return usageError(error);
    }
    // Any status other than ExitOk from the password step ends the verb with that same status.
    if (const int status = askMenuPassword(target.line); status != ExitOk)
        return status;

    DeviceLink link;
    if (const int status = openAndIdentify(link, target); status != ExitOk)
        return status;
    // A reference into the link's equipment table, filled by openAndIdentify; e.Running is read
    // through it right after readRunningState.
    aparelho &e = link.equipments()[target.address];
    if (!e.hasKnownFamily()) {
        QTextStream(stderr) << "lyoctl: the controller at address " << target.address
                            << " has no internal menu (model '" << e.Model.trimmed() << "')\n";
        return ExitAccess;
    }
    // The hub's gate: while a process runs, only version 3 opens its internal menu.
    if (!internalMenuOpensWhileRunning(e.VersionLevel)) {
        // No answer to the status request gives ExitNoAnswer; a running process gives ExitAccess,
        // and nothing is sent.
        if (!readRunningState(link, target.address)) {
            QTextStream(stderr) << "lyoctl: the controller at address " << target.address
                                << " did not answer the status request\n";
            return ExitNoAnswer;
        }
        if (e.Running) {
            QTextStream(stderr) << "lyoctl: the internal menu of a version " << e.VersionLevel
                                << " controller is closed while its process runs\n";
            return ExitAccess;
        }
    }
    const int a = target.address;
    const char family = e.Family;
    const int version = e.VersionLevel;
    QTextStream out(stdout);
    // The compact menu is decoded with version 0 and never carries a parameter table.
    if (e.isCompact()) {
        const wire::Layout &layout = CompactInternalMenu::layout();
        if (set) {
            QStringList problems;
            // internalFromJson returns values even when it found problems, so the problem list is
            // checked before any plan is built.
            const wire::Values values = internalFromJson(*input, layout, family, 0, &problems);
            if (!problems.isEmpty())
                return badInput(problems);
            const TransferPlan plan =
                CompactInternalSendPlan(a, CompactInternalMenu::fromValues(values));
            return reportTransfer(runPlan(link, plan), QStringLiteral("internal menu write"),
                                  target, &plan);
        }
        CompactInternalMenu rx;
        // rx is filled by the receive plan and printed only after reportTransfer says ExitOk.
        const auto r = runPlan(link, CompactInternalReceivePlan(a, link.timings(), &rx));
        if (const int status = reportTransfer(r, QStringLiteral("internal menu request"), target);
            status != ExitOk)
            return status;
        print(out, internalToJson(layout, rx.toValues(), family, 0), target.json);
        return ExitOk;
    }
    const wire::Layout &layout = FullInternalMenu::layout();
    if (set) {
        QStringList problems;
        FullInternalMenu menu;
        menu.takeValues(internalFromJson(*input, layout, family, version, &problems));
        // For versions without the table, internalFromJson has already reported a ParamTable key
        // as unknown, so it is read here only where it belongs.
        if (FullInternalMenu::carriesParamTable(version))
            paramTableFromJson(input->value(ParamTableKey), &menu.ParamTable, &problems);
        if (!problems.isEmpty())
            return badInput(problems);
        const TransferPlan plan = FullInternalSendPlan(a, family, version, menu);
        return reportTransfer(runPlan(link, plan), QStringLiteral("internal menu write"), target,
                              &plan);
    }
    FullInternalMenu rx;
    const auto r = runPlan(link, FullInternalReceivePlan(a, family, version, link.timings(), &rx));
    if (const int status = reportTransfer(r, QStringLiteral("internal menu request"), target);
        status != ExitOk)
        return status;
    // The table goes back under ParamTableKey, the key the write side reads, so the output of `get
    // --json` can be given to `set --file` unchanged.
    QJsonObject o = internalToJson(layout, rx.toValues(), family, version);
    if (FullInternalMenu::carriesParamTable(version))
        o.insert(ParamTableKey, paramTableToJson(rx.ParamTable));
    print(out, o, target.json);
    return ExitOk;
}
