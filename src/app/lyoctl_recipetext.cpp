/*
 * Presents a Recipe as flat name/value fields, as JSON and as a text table, keeping only the
 * settings that the given recipe version carries. Version 2 adds the control mode and ramp type,
 * and version 3 adds the operator name and a per-tray enabled flag. recipeFields and recipeToJson
 * walk trays, then segments, then columns in one fixed order, and filter each cell with
 * RecipeKeeps. recipeDifferences depends on that order to pair up two recipes field by field. The
 * compact recipe has its own JSON round trip, driven by its wire layout, which collects problems
 * into the caller's list instead of stopping at the first one.
 */
#include "lyoctl_recipetext.h"

#include "lyoctl_json.h"
#include "programming/recipeshape.h"

#include <QJsonArray>

#include <cmath>

// Fields come out as the version header first, then for each tray its enabled flag and every kept
// segment column, and the freeze and defrost settings last. r.TrayEnabled[t] and r.Trays[t] are
// indexed directly, so trays must not exceed what Recipe holds.
QList<RecipeField> recipeFields(const Recipe &r, int version, int trays) {
    QList<RecipeField> out;
    auto add = [&out](const QString &name, const QString &value) {
        out << RecipeField{name, value};
    };
    if (version == 2) {
        add("ControlMode", QString::number(r.ControlMode));
        add("RampType", QString::number(r.RampType));
    }
    if (version == 3)
        add("OperatorName", r.OperatorName);
    for (int t = 0; t < trays; ++t) {
        if (version == 3)
            add(QStringLiteral("tray %1 Enabled").arg(t + 1), r.TrayEnabled[t] ? "1" : "0");
        for (int s = 0; s < RecipeSegmentsOf(version); ++s)
            for (const RecipeColumn &c : RecipeColumnsOf(version))
                if (RecipeKeeps(version, s, c.block))
                    add(QStringLiteral("tray %1 segment %2 %3")
                            .arg(t + 1)
                            .arg(s + 1)
                            .arg(RecipeColumnName(c)),
                        QString::number(r.Trays[t][s].*c.field));
    }
    // FreezeEnabled is normalised, so any stored value other than 1 (for example 2) shows as "0";
    // the JSON and the table do the same.
    add("FreezeEnabled", QString::number(r.FreezeEnabled == 1 ? 1 : 0));
    add("FreezeHours", QString::number(r.FreezeHours));
    add("DefrostTemp", QString::number(r.DefrostTemp));
    return out;
}

// Both lists are built with the same version and trays, so they have the same length and the same
// name at each index, which makes the positional comparison valid. For example, a setpoint of -40
// against -35 gives "tray 1 segment 2 Setpoint: controller -40, file -35".
QStringList recipeDifferences(const Recipe &controller, const Recipe &file, int version,
                              int trays) {
    const QList<RecipeField> a = recipeFields(controller, version, trays);
    const QList<RecipeField> b = recipeFields(file, version, trays);
    QStringList out;
    for (int i = 0; i < a.size(); ++i)
        if (a.at(i).value != b.at(i).value)
            out << QStringLiteral("%1: controller %2, file %3")
                       .arg(a.at(i).name, a.at(i).value, b.at(i).value);
    return out;
}

// The JSON uses the same filtering as recipeFields, but typed values are nested under Trays and
// Segments instead of flattened into names.
QJsonObject recipeToJson(const Recipe &r, int version, int trays) {
    QJsonObject o;
    o.insert("Version", version);
    if (version == 2) {
        o.insert("ControlMode", r.ControlMode);
        o.insert("RampType", r.RampType);
    }
    if (version == 3)
        o.insert("OperatorName", r.OperatorName);
    QJsonArray list;
    for (int t = 0; t < trays; ++t) {
        QJsonObject tray;
        if (version == 3)
            tray.insert("Enabled", r.TrayEnabled[t]);
        QJsonArray segments;
        for (int s = 0; s < RecipeSegmentsOf(version); ++s) {
            QJsonObject seg;
            for (const RecipeColumn &c : RecipeColumnsOf(version))
                if (RecipeKeeps(version, s, c.block))
                    seg.insert(RecipeColumnName(c), r.Trays[t][s].*c.field);
            // Every segment is appended even when the version keeps none of its columns (it is
            // then an empty object), so array index s always stands for segment s+1.
            segments.append(seg);
        }
        tray.insert("Segments", segments);
        list.append(tray);
    }
    o.insert("Trays", list);
    o.insert("FreezeEnabled", r.FreezeEnabled == 1 ? 1 : 0);
    o.insert("FreezeHours", r.FreezeHours);
    o.insert("DefrostTemp", r.DefrostTemp);
    return o;
}

// Keys are the wire names of the compact field list, and values are read through each field's
// member pointer.
QJsonObject compactRecipeToJson(const CompactRecipe &r) {
    QJsonObject o;
    for (const MenuField<CompactRecipe> &f : CompactRecipe::fields().fields())
        o.insert(f.wire.name, r.*f.member);
    return o;
}

// problems must be non-null, and the caller must check it: a CompactRecipe is returned even when
// problems were found, built from whichever values were accepted.
CompactRecipe compactRecipeFromJson(const QJsonObject &o, QStringList *problems) {
    const wire::Layout &layout = CompactRecipe::layout();
    wire::Values values;
    QStringList known;
    for (const wire::Field &f : layout) {
        known << f.name;
        if (!o.contains(f.name))
            continue; // reported as missing below
        const QJsonValue v = o.value(f.name);
        const double d = v.toDouble();
        // A value is accepted only if it is a JSON number with no fractional part and a magnitude
        // of at most 1e9. For example, 12.0 becomes 12, while 12.5 or the string "12" is reported.
        // The bound keeps int(d) within int range.
        if (!v.isDouble() || d != std::floor(d) || std::abs(d) > 1e9)
            *problems << QStringLiteral("%1: not an integer").arg(f.name);
        else
            values.set(f.name, int(d));
    }
    // Keys outside the layout are reported rather than ignored, so a misspelt name does not pass
    // silently.
    for (const QString &key : o.keys())
        if (!known.contains(key))
            *problems << QStringLiteral("%1: not a value of the compact external menu")
                             .arg(quotedKey(key));
    // Layout checks run only on input with no type or unknown-key problems, so those messages are
    // not stacked on top of earlier ones.
    if (problems->isEmpty())
        *problems << wire::checkValues(layout, values, 0, 0);
    return CompactRecipe::fromValues(values);
}

// Each tray gets a header row listing every column of the version, then one row per segment. Cells
// are right-aligned to width 10, time cells are shown through RecipeDurationText, and cells the
// version does not keep show "-".
QString recipeTable(const Recipe &r, int version, int trays) {
    QString out;
    const QList<RecipeColumn> columns = RecipeColumnsOf(version);
    for (int t = 0; t < trays; ++t) {
        out += QStringLiteral("Tray %1").arg(t + 1);
        if (version == 3)
            out += r.TrayEnabled[t] ? QStringLiteral(" (enabled)") : QStringLiteral(" (disabled)");
        out += "\n  segment";
        for (const RecipeColumn &c : columns)
            out += QStringLiteral("%1").arg(RecipeColumnName(c), 10);
        out += "\n";
        for (int s = 0; s < RecipeSegmentsOf(version); ++s) {
            out += QStringLiteral("  %1     ").arg(s + 1, 2);
            for (const RecipeColumn &c : columns) {
                const int v = r.Trays[t][s].*c.field;
                QString cell = c.block == BlockTime ? RecipeDurationText(v) : QString::number(v);
                if (!RecipeKeeps(version, s, c.block))
                    cell = QStringLiteral("-");
                out += QStringLiteral("%1").arg(cell, 10);
            }
            out += "\n";
        }
    }
    // Only the version 2 values of ControlPid and RampSpeed get their own wording; any other value
    // prints as "power" or "time (min)".
    if (version == 2)
        out += QStringLiteral("Control: %1, ramp type: %2\n")
                   .arg(r.ControlMode == ControlPid ? "PID" : "power")
                   .arg(r.RampType == RampSpeed ? "speed (degC/min)" : "time (min)");
    if (version == 3)
        out += QStringLiteral("Operator: %1\n").arg(r.OperatorName);
    out += QStringLiteral("Freezing: %1, %2 h; defrost temperature %3 degC\n")
               .arg(r.FreezeEnabled == 1 ? "yes" : "no")
               .arg(r.FreezeHours)
               .arg(r.DefrostTemp);
    return out;
}

QString compactRecipeTable(const CompactRecipe &r) {
    return QStringLiteral("TraySetpoint: %1\nStartSetpoint: %2\nPower: %3\n")
        .arg(r.TraySetpoint)
        .arg(r.StartSetpoint)
        .arg(r.Power);
}
