/*
 * Renders one equipment's state either as JSON or as text. EquipmentJson puts every field into one
 * object. EquipmentText builds a header line and stops there for an equipment without a known
 * family. Otherwise it adds indented rows that differ between the two kinds: a compact controller
 * shows one tray, elapsed minutes, no probes and its 8 alarm bits, while others show TrayCount
 * trays, the product probes and 16 alarm bits. The step row is shown only for full-size
 * controllers.
 */
#include "lyoctl_format.h"

#include <QJsonArray>
#include <QStringList>

namespace {
// The values are appended in order, so each array index equals its bit position.
template <std::size_t N> QJsonArray boolArray(const std::array<bool, N> &bits) {
    QJsonArray a;
    for (bool b : bits)
        a.append(b);
    return a;
}

QString temp(double v) {
    // The sign is always shown, with width 6 and one decimal: -52.34 gives " -52.3" and 4 gives "
    // +4.0".
    return QString::asprintf("%+6.1f", v);
}
} // namespace

QJsonObject EquipmentJson(int address, const aparelho &e) {
    QJsonArray trays;
    // Every entry of Trays and Products is emitted, not only the first TrayCount or ProductCount.
    for (const TTray &t : e.Trays) {
        trays.append(QJsonObject{{"Temperature", t.Temperature},
                                 {"Setpoint", t.Setpoint},
                                 {"PowerV3", t.PowerV3},
                                 {"StepText", t.StepText},
                                 {"Power", t.Power}});
    }
    QJsonArray products;
    for (const TProduct &p : e.Products)
        products.append(QJsonObject{{"Temperature", p.Temperature}});
    return QJsonObject{
        {"Address", address},
        {"Family", e.Family ? QString(QChar::fromLatin1(e.Family)) : QString()},
        {"Model", e.Model},
        {"Version", e.Version},
        {"VersionLevel", e.VersionLevel},
        {"TrayCount", e.TrayCount},
        {"ProductCount", e.ProductCount},
        {"Online", e.Online},
        {"Running", e.Running},
        {"ProcessState", e.ProcessState},
        {"LastPage", e.LastPage},
        {"LinkCounter", e.LinkCounter},
        {"ElapsedMinutes", e.ElapsedMinutes},
        {"LineVoltage", e.LineVoltage},
        {"Vacuum", e.Vacuum},
        {"Condenser", e.Condenser},
        {"Freezer", e.Freezer},
        {"Trays", trays},
        {"Products", products},
        {"Alarms", boolArray(e.Alarms)},
        {"Outputs", boolArray(e.Outputs)},
        {"CompactAlarms", boolArray(e.CompactAlarms)},
        {"CompactOutputs", boolArray(e.CompactOutputs)},
    };
}

QString EquipmentText(int address, const aparelho &e) {
    const QString family = e.Family ? QString(QChar::fromLatin1(e.Family)) : QStringLiteral("-");
    // The address is zero-padded to two digits, so 5 becomes "05". The two-argument arg fills %2
    // with the family and %3 with the trimmed model, or with "(not identified)" when the model is
    // empty.
    QString head =
        QStringLiteral("%1  %2  %3  level %4  %5")
            .arg(address, 2, 10, QLatin1Char('0'))
            .arg(family, e.Model.isEmpty() ? QStringLiteral("(not identified)") : e.Model.trimmed())
            .arg(e.VersionLevel)
            .arg(e.Online ? QStringLiteral("online") : QStringLiteral("OFFLINE"));
    if (!e.hasKnownFamily())
        return head + "\n";
    // The state is zero-padded to two digits, and " running" is appended only while Running is
    // set.
    head += QStringLiteral("  state %1%2")
                .arg(e.ProcessState, 2, 10, QLatin1Char('0'))
                .arg(e.Running ? QStringLiteral(" running") : QString());
    QStringList lines{head};
    // Vacuum and mains voltage print without decimals.
    QString readings = QStringLiteral("    vacuum %1 uHg  condenser %2  mains %3 V")
                           .arg(e.Vacuum, 0, 'f', 0)
                           .arg(temp(e.Condenser))
                           .arg(e.LineVoltage, 0, 'f', 0);
    if (e.Family == 'F')
        readings += QStringLiteral("  freezer %1").arg(temp(e.Freezer));
    if (e.isCompact())
        readings += QStringLiteral("  elapsed %1 min").arg(e.ElapsedMinutes);
    lines << readings;
    // A compact controller shows only Trays[0], whatever TrayCount says.
    const int trays = e.isCompact() ? 1 : e.TrayCount;
    QStringList t, sp, pw, step;
    for (int n = 0; n < trays; ++n) {
        t << temp(e.Trays[n].Temperature);
        sp << QString::asprintf("%+6.0f", e.Trays[n].Setpoint);
        // Power is rounded to a whole percent in width 5; for example 37.6 gives "   38%".
        pw << QString::asprintf("%5.0f%%", e.Trays[n].Power);
        // A positive field width right-aligns StepText in 6 characters.
        step << QStringLiteral("%1").arg(e.Trays[n].StepText, 6);
    }
    lines << QStringLiteral("    trays     %1").arg(t.join(' '));
    lines << QStringLiteral("    setpoint  %1").arg(sp.join(' '));
    lines << QStringLiteral("    power     %1").arg(pw.join(' '));
    if (e.isFullSize())
        lines << QStringLiteral("    step      %1").arg(step.join(' '));
    QStringList probes;
    // For a compact controller the bound is 0, so no probes row appears.
    for (int k = 0; k < (e.isCompact() ? 0 : e.ProductCount); ++k)
        probes << temp(e.Products[k].Temperature);
    if (!probes.isEmpty())
        lines << QStringLiteral("    probes    %1").arg(probes.join(' '));
    QStringList alarms;
    // Alarm numbers are zero-based bit indices; with bits 2 and 9 set the row reads "ALARMS    2
    // 9", and it is left out when no bit is set.
    if (e.isCompact()) {
        for (int n = 0; n < 8; ++n)
            if (e.CompactAlarms[n])
                alarms << QString::number(n);
    } else {
        for (int n = 0; n < 16; ++n)
            if (e.Alarms[n])
                alarms << QString::number(n);
    }
    if (!alarms.isEmpty())
        lines << QStringLiteral("    ALARMS    %1").arg(alarms.join(' '));
    return lines.join('\n') + "\n";
}
