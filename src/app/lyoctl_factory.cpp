#include "lyoctl_json.h"
#include "lyoctl_program.h"

#include "programming/factorymenu.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {
const QString traysKey = QStringLiteral("TrayMaxTemp");

// The five option boxes, by their names in TFactoryValues and the JSON.
struct Option {
    const char *name;
    int bit;
};
const Option options[] = {
    {"FreezingEnabled", OptionFreezing},      {"IsolationValve", OptionIsolationValve},
    {"VialClosing", OptionVialClosing},       {"DoorClosing", OptionDoorClosing},
    {"TwoVacuumPumps", OptionTwoVacuumPumps},
};

bool isOptionField(const QString &name) {
    return name == QLatin1String("OptionsHigh") || name == QLatin1String("OptionsLow");
}

// The fields of the full-size menu in wire order, the option characters as the
// five boxes.
QJsonObject fullToJson(const TFactoryValues &v, int version) {
    const wire::Values values = v.toValues();
    QJsonObject o;
    for (const wire::Field &f : wire::applying(TFactoryValues::layout(), 0, version)) {
        if (isOptionField(f.name))
            continue;
        o.insert(f.name, values.value(f.name));
    }
    for (const Option &opt : options)
        o.insert(QLatin1String(opt.name), (v.optionBits() & opt.bit) != 0);
    o.insert(QStringLiteral("AlarmMinVacuum"), v.AlarmMinVacuum);
    o.insert(QStringLiteral("AlarmCondenserTemp"), v.AlarmCondenserTemp);
    QJsonArray trays;
    for (int t : v.TrayMaxTemp)
        trays.append(t);
    o.insert(traysKey, trays);
    return o;
}

QJsonObject compactToJson(const CompactFactoryValues &v) {
    const wire::Values values = v.toValues();
    QJsonObject o;
    for (const wire::Field &f : CompactFactoryValues::layout())
        o.insert(f.name, values.value(f.name));
    return o;
}

// Integer fields of a layout from the object into values; every problem is
// added.
void takeIntegers(const QJsonObject &o, const wire::Layout &layout, wire::Values *values,
                  QStringList *known, QStringList *problems) {
    for (const wire::Field &f : layout) {
        if (isOptionField(f.name))
            continue;
        *known << f.name;
        if (!o.contains(f.name))
            continue; // reported as missing by the limits check
        if (f.repeat == 1) {
            if (const auto v = jsonInteger(o.value(f.name)))
                values->set(f.name, *v);
            else
                *problems << QStringLiteral("%1: not an integer").arg(f.name);
            continue;
        }
        const QJsonArray list = o.value(f.name).toArray();
        if (!o.value(f.name).isArray() || list.size() != f.repeat) {
            *problems
                << QStringLiteral("%1: a list of %2 integers expected").arg(f.name).arg(f.repeat);
            values->setList(f.name, QList<int>(f.repeat, 0)); // not "missing" as well
            continue;
        }
        for (int i = 0; i < f.repeat; ++i) {
            if (const auto v = jsonInteger(list.at(i)))
                values->set(f.name, *v, i);
            else
                *problems << QStringLiteral("%1: item %2 is not an integer").arg(f.name).arg(i + 1);
        }
    }
}

void unknownKeys(const QJsonObject &o, const QStringList &known, QStringList *problems) {
    for (const QString &key : o.keys())
        if (!known.contains(key))
            *problems << QStringLiteral("%1: not a field of this controller's factory menu")
                             .arg(quotedKey(key));
}

std::optional<TFactoryValues> fullFromJson(const QJsonObject &o, int version,
                                           QStringList *problems) {
    const wire::Layout menu = wire::applying(TFactoryValues::layout(), 0, version);
    const wire::Layout alarms = TFactoryValues::alarmLayout();
    wire::Values values;
    QStringList known;
    takeIntegers(o, menu, &values, &known, problems);
    takeIntegers(o, alarms, &values, &known, problems);
    int bits = 0;
    for (const Option &opt : options) {
        const QString name = QLatin1String(opt.name);
        known << name;
        const QJsonValue v = o.value(name);
        std::optional<bool> on;
        if (v.isBool())
            on = v.toBool();
        else if (const auto n = jsonInteger(v); n == 0 || n == 1)
            on = n == 1;
        if (v.isUndefined())
            *problems << QStringLiteral("%1: missing").arg(name);
        else if (!on)
            *problems << QStringLiteral("%1: true or false").arg(name);
        else if (*on)
            bits |= opt.bit;
    }
    unknownKeys(o, known, problems);
    // The option characters come from the five boxes, not from the object.
    values.set(QStringLiteral("OptionsHigh"), 0);
    values.set(QStringLiteral("OptionsLow"), 0);
    for (const wire::Layout &layout : {menu, alarms})
        *problems << wire::checkValues(layout, values, 0, version);
    problems->removeDuplicates();
    if (!problems->isEmpty())
        return std::nullopt;
    TFactoryValues v;
    v.takeValues(values);
    v.setOptionBits(bits);
    return v;
}

std::optional<CompactFactoryValues> compactFromJson(const QJsonObject &o, QStringList *problems) {
    const wire::Layout &layout = CompactFactoryValues::layout();
    wire::Values values;
    QStringList known;
    takeIntegers(o, layout, &values, &known, problems);
    unknownKeys(o, known, problems);
    *problems << wire::checkValues(layout, values, 0, 0);
    problems->removeDuplicates();
    if (!problems->isEmpty())
        return std::nullopt;
    return CompactFactoryValues::fromValues(values);
}

// One JSON line, or one "Name: value" line per field.
void print(const QJsonObject &o, bool json) {
    QTextStream out(stdout);
    if (json) {
        out << QJsonDocument(o).toJson(QJsonDocument::Compact) << "\n";
        return;
    }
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
    if (call.set != parser.isSet(file))
        return usageError(call.set ? QStringLiteral("factory set needs --file FILE")
                                   : QStringLiteral("--file is for factory set"));
    std::optional<QJsonObject> input;
    if (call.set) {
        QString error;
        input = readJsonObject(parser.value(file), &error);
        if (!input)
            return usageError(error);
    }
    if (const int status = checkFactoryAccessCode(target.line); status != ExitOk)
        return status;

    DeviceLink link;
    if (const int status = openAndIdentify(link, target); status != ExitOk)
        return status;
    const aparelho &e = link.equipments()[target.address];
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
            const auto values = compactFromJson(*input, &problems);
            if (!values)
                return badInput(problems);
            const TransferPlan plan = CompactFactorySendPlan(a, *values);
            return reportTransfer(runPlan(link, plan), QStringLiteral("factory menu write"), target,
                                  &plan);
        }
        CompactFactoryValues rx;
        const auto r = runPlan(link, CompactFactoryReceivePlan(a, link.timings(), &rx));
        if (const int status = reportTransfer(r, QStringLiteral("factory menu request"), target);
            status != ExitOk)
            return status;
        print(compactToJson(rx), target.json);
        return ExitOk;
    }
    if (call.set) {
        QStringList problems;
        const auto values = fullFromJson(*input, version, &problems);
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
    print(fullToJson(rx, version), target.json);
    return ExitOk;
}
