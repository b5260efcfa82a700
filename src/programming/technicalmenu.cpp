/*
 * Builds the technician's "06" write from a TechnicalMenu. The relay mask is split into four
 * nibble fields, and the tray powers are trimmed to the tray count, checked against the wire
 * layout and encoded. A failing check yields no plan. "07" is an empty write that hands the
 * outputs back.
 */
#include "programming/technicalmenu.h"

#include "programming/planparts.h"

namespace {
using wire::Format;

const QString relayField = QStringLiteral("Relay");
const QString powerField = QStringLiteral("Power");
constexpr int RelayNibbles = 4;

// "technical menu" gives "technical menu, technician mode".
QString technicianAction(const char *what) {
    return QStringLiteral("%1, technician mode").arg(QLatin1String(what));
}
} // namespace

bool TechnicalMenu::relay(int n) const {
    // Relay n maps to bit n-1, and n outside 1..10 reads as off.
    return n >= 1 && n <= TechnicalRelays && (RelayMask & (1u << (n - 1))) != 0;
}

void TechnicalMenu::setRelay(int n, bool on) {
    if (n < 1 || n > TechnicalRelays)
        return;
    const quint16 bit = quint16(1u << (n - 1));
    // Starting from mask 0, setRelay(3, true) gives 0x0004, and setRelay(3, false) clears it
    // again.
    RelayMask = on ? quint16(RelayMask | bit) : quint16(RelayMask & ~bit);
}

wire::Layout TechnicalMenu::layout(int trayCount) {
    return {
        {relayField, Format::Nibble, 0, 15, {}, RelayNibbles},
        // The editors once went to 2000; the field holds three digits, so 999 is the most.
        {powerField,
         Format::Digits3,
         0,
         2000,
         {{}, TechnicalPowerVersion},
         qBound(0, trayCount, TechnicalTrays)},
    };
}

wire::Values TechnicalMenu::toValues() const {
    wire::Values v;
    // Nibble i is (mask >> 4 × (3 − i)) & 0xF, most significant first: mask 0x0205 gives 0, 2, 0,
    // 5.
    for (int i = 0; i < RelayNibbles; ++i)
        v.set(relayField, (RelayMask >> (4 * (RelayNibbles - 1 - i))) & 0x0F, i);
    v.setList(powerField, QList<int>(Power.begin(), Power.end()));
    return v;
}

std::optional<QByteArray> TechnicalBody(const TechnicalMenu &menu, char family, int version,
                                        int trayCount) {
    const wire::Layout layout = TechnicalMenu::layout(trayCount);
    // Trays beyond the equipment's count have no field: what their editors hold is not sent.
    wire::Values values = menu.toValues();
    // The list is cut to the same count the layout uses, so values and fields line up.
    values.setList(powerField,
                   values.list(powerField).mid(0, qBound(0, trayCount, TechnicalTrays)));
    // Any reported problem refuses the whole body, so nothing is partly encoded.
    if (!wire::checkValues(layout, values, family, version).isEmpty())
        return std::nullopt;
    return wire::encodeBody(layout, values, family, version);
}

std::optional<TransferPlan> TechnicalSendPlan(int address, char family, int version, int trayCount,
                                              const TechnicalMenu &menu) {
    const auto body = TechnicalBody(menu, family, version, trayCount);
    if (!body)
        return std::nullopt;
    TransferPlan plan = sendPlan();
    plan.exchanges << writeExchange(address, TechnicalMenuType, *body,
                                    technicianAction("technical menu"));
    return plan;
}

TransferPlan TechnicalLeavePlan(int address) {
    TransferPlan plan = sendPlan();
    plan.exchanges << writeExchange(address, TechnicalLeaveType, {},
                                    technicianAction("technical menu left"));
    return plan;
}
