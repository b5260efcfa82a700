/*
 * Converts the internal and factory menus between wire::Values and the JSON objects that `get
 * --json` prints and `set --file` takes. The writers walk the layout fields that apply to the
 * family and version. The readers record every field name they know and take integers through
 * jsonInteger. They then flag the keys they do not know and add the results of wire::checkValues.
 * Absent keys are skipped on reading, and the limits check is left to report them. The factory
 * menu's option characters, OptionsHigh and OptionsLow, appear in JSON as the boolean boxes of
 * TFactoryValues::fields().flags() and are rebuilt into bits with setOptionBits.
 */
#include "lyoctl_menujson.h"

#include "lyoctl_json.h"

#include <QJsonArray>

namespace {
// The key under which factoryToJson writes the tray limits as one array.
const QString traysKey = QStringLiteral("TrayMaxTemp");

// The option boxes, under the names the menu's table gives them.
const std::vector<MenuFlag<TFactoryValues>> &options() {
    return TFactoryValues::fields().flags();
}

// The two option fields are excluded from integer reading and writing, because they travel as the
// option boxes instead.
bool isOptionField(const QString &name) {
    return name == QLatin1String("OptionsHigh") || name == QLatin1String("OptionsLow");
}

// Integer fields of a layout from the object into values; every problem is
// added.
void takeIntegers(const QJsonObject &o, const wire::Layout &layout, wire::Values *values,
                  QStringList *known, QStringList *problems) {
    // known receives every non-option name of the layout, present or not, so unknownKeys never
    // flags a real field. A field with repeat 1 must be one integer; any other field must be an
    // array of exactly repeat integers.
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
        // An array of 4 expected but given 3 gives "a list of 4 integers expected", and its items
        // are not read.
        if (!o.value(f.name).isArray() || list.size() != f.repeat) {
            *problems
                << QStringLiteral("%1: a list of %2 integers expected").arg(f.name).arg(f.repeat);
            values->setList(f.name, QList<int>(f.repeat, 0)); // not "missing" as well
            continue;
        }
        // Each bad item is reported by its 1-based position, and the good items are still set.
        for (int i = 0; i < f.repeat; ++i) {
            if (const auto v = jsonInteger(list.at(i)))
                values->set(f.name, *v, i);
            else
                *problems << QStringLiteral("%1: item %2 is not an integer").arg(f.name).arg(i + 1);
        }
    }
}

// Unknown keys are quoted through quotedKey, so control characters or quotes in the user's key are
// escaped when shown on the terminal.
void unknownKeys(const QJsonObject &o, const QStringList &known, QStringList *problems) {
    for (const QString &key : o.keys())
        if (!known.contains(key))
            *problems << QStringLiteral("%1: not a field of this controller's factory menu")
                             .arg(quotedKey(key));
}
} // namespace

// Only the fields that apply to this family and version are written.
QJsonObject internalToJson(const wire::Layout &layout, const wire::Values &values, char family,
                           int version) {
    QJsonObject o;
    for (const wire::Field &f : wire::applying(layout, family, version))
        o.insert(f.name, values.value(f.name));
    return o;
}

QJsonArray paramTableToJson(const ParamTableArray &table) {
    QJsonArray rows;
    for (const auto &row : table) {
        QJsonArray r;
        for (int v : row)
            r.append(v);
        rows.append(r);
    }
    return rows;
}

// Takes scalar fields only. ParamTable counts as known only when the version carries it, and
// paramTableFromJson reads it separately. The values are returned even when problems were found,
// so the caller must check the list. onePerValue runs over the whole list, so if a field gives "X:
// not an integer" and checkValues also complains about X, only the first message stays.
wire::Values internalFromJson(const QJsonObject &o, const wire::Layout &layout, char family,
                              int version, QStringList *problems) {
    wire::Values values;
    QStringList known;
    for (const wire::Field &f : wire::applying(layout, family, version)) {
        known << f.name;
        if (!o.contains(f.name))
            continue; // reported as missing by the limits check
        if (const auto v = jsonInteger(o.value(f.name)))
            values.set(f.name, *v);
        else
            *problems << QStringLiteral("%1: not an integer").arg(f.name);
    }
    if (FullInternalMenu::carriesParamTable(version))
        known << ParamTableKey;
    for (const QString &key : o.keys())
        if (!known.contains(key))
            *problems
                << QStringLiteral("%1: not a field of this controller's menu").arg(quotedKey(key));
    *problems << wire::checkValues(layout, values, family, version);
    *problems = onePerValue(*problems);
    problems->removeDuplicates();
    return values;
}

bool paramTableFromJson(const QJsonValue &value, ParamTableArray *table, QStringList *problems) {
    // Every cell is held to the limits of the first column field of columnLayout.
    const wire::Limits limits = wire::limitsOf(FullInternalMenu::columnLayout().first());
    const QJsonArray rows = value.toArray();
    // The reading stops at the first problem with one message and returns false; cells written
    // before that remain in *table.
    if (!value.isArray() || rows.size() != ParamRows) {
        *problems << QStringLiteral("%1: %2 rows of %3 integers expected")
                         .arg(ParamTableKey)
                         .arg(ParamRows)
                         .arg(ParamColumns);
        return false;
    }
    for (int r = 0; r < ParamRows; ++r) {
        const QJsonArray row = rows.at(r).toArray();
        if (!rows.at(r).isArray() || row.size() != ParamColumns) {
            *problems << QStringLiteral("%1: row %2 needs %3 integers")
                             .arg(ParamTableKey)
                             .arg(r + 1)
                             .arg(ParamColumns);
            return false;
        }
        // Rows and columns are numbered from 1 in the messages, so cell [0][2] is "row 1 column
        // 3".
        for (int c = 0; c < ParamColumns; ++c) {
            const auto v = jsonInteger(row.at(c));
            if (!v || *v < limits.min || *v > limits.max) {
                *problems << QStringLiteral("%1: row %2 column %3 must be an integer %4..%5")
                                 .arg(ParamTableKey)
                                 .arg(r + 1)
                                 .arg(c + 1)
                                 .arg(limits.min)
                                 .arg(limits.max);
                return false;
            }
            (*table)[r][c] = *v;
        }
    }
    return true;
}

// Family 0 is used for the factory layout. The option boxes are read through each flag's pointer
// to member, and the alarm fields and tray array are added by name after the layout fields.
QJsonObject factoryToJson(const TFactoryValues &v, int version) {
    const wire::Values values = v.toValues();
    QJsonObject o;
    for (const wire::Field &f : wire::applying(TFactoryValues::layout(), 0, version)) {
        if (isOptionField(f.name))
            continue;
        o.insert(f.name, values.value(f.name));
    }
    for (const MenuFlag<TFactoryValues> &opt : options())
        o.insert(QLatin1String(opt.name), v.*opt.member);
    o.insert(QStringLiteral("AlarmMinVacuum"), v.AlarmMinVacuum);
    o.insert(QStringLiteral("AlarmCondenserTemp"), v.AlarmCondenserTemp);
    QJsonArray trays;
    for (int t : v.TrayMaxTemp)
        trays.append(t);
    o.insert(traysKey, trays);
    return o;
}

// The compact factory layout is written whole, with no family or version filter.
QJsonObject compactFactoryToJson(const CompactFactoryValues &v) {
    const wire::Values values = v.toValues();
    QJsonObject o;
    for (const wire::Field &f : CompactFactoryValues::layout())
        o.insert(f.name, values.value(f.name));
    return o;
}

// The menu layout is filtered by version, while the alarm layout is taken whole. Each option box
// accepts true/false or the integers 0/1. An absent box reports "missing", and any other value
// reports "true or false". A comparison such as n == 0 is false when n is nullopt, so a
// non-integer never counts as 0.
std::optional<TFactoryValues> factoryFromJson(const QJsonObject &o, int version,
                                              QStringList *problems) {
    const wire::Layout menu = wire::applying(TFactoryValues::layout(), 0, version);
    const wire::Layout alarms = TFactoryValues::alarmLayout();
    wire::Values values;
    QStringList known;
    takeIntegers(o, menu, &values, &known, problems);
    takeIntegers(o, alarms, &values, &known, problems);
    int bits = 0;
    for (const MenuFlag<TFactoryValues> &opt : options()) {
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
    // Nothing is built while any problem stands.
    if (!problems->isEmpty())
        return std::nullopt;
    TFactoryValues v;
    v.takeValues(values);
    v.setOptionBits(bits);
    return v;
}

// The same reading without option boxes: takeIntegers handles any repeated fields, and the limits
// are checked with family 0 and version 0.
std::optional<CompactFactoryValues> compactFactoryFromJson(const QJsonObject &o,
                                                           QStringList *problems) {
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
