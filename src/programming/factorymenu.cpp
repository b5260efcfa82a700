/*
 * Moves the factory menus between value structs and wire bodies. Each MenuFieldTable ties struct
 * members to named wire fields. toValues and takeValues move data between a struct and name-keyed
 * wire::Values, and encodeBody and decodeBody move data between those values and the body bytes.
 * The answer handlers first seed the values from the current struct, so a field that fails to
 * parse keeps its old value. The full-size receive must decode "48" before "49", because the
 * number of tray fields in "49" comes from NumTrays.
 */
#include "programming/factorymenu.h"

#include "programming/planparts.h"

namespace {
using wire::Format;

// The compact controllers know no versions: their layout holds for every one.
constexpr int AnyVersion = 0;
// The vacuum fields of body "48" exist below this version only.
constexpr int VacuumFieldsBelow = 3;

// These wire names have no struct member. The two option characters are composed from the flags,
// and the tray temperatures travel as a list.
const QString high = QStringLiteral("OptionsHigh");
const QString low = QStringLiteral("OptionsLow");
const QString trays = QStringLiteral("TrayMaxTemp");

// For example, "factory menu" becomes "factory menu, factory mode".
QString factoryAction(const char *what) {
    return QStringLiteral("%1, factory mode").arg(QLatin1String(what));
}
} // namespace

// The two option fields take nullptr as their member, because toValues and takeValues fill them by
// hand from the flags. The vacuum condition keeps its three fields for versions below 3: version 2
// sends them and version 3 omits them.
const MenuFieldTable<TFactoryValues> &TFactoryValues::fields() {
    using M = TFactoryValues;
    const auto vacuum = wire::Condition::below(VacuumFieldsBelow);
    static const MenuFieldTable<M> table(
        {
            {&M::ModelIndex, {"ModelIndex", Format::Digits2, 0, 11}},
            {&M::NumTrays, {"NumTrays", Format::Digits2, 0, 10}},
            {&M::NumProducts, {"NumProducts", Format::Digits2, 0, 10}},
            {nullptr, {high, Format::Nibble, 0, 15}},
            {nullptr, {low, Format::Nibble, 0, 15}},
            {&M::SecondPumpTime, {"SecondPumpTime", Format::Digits4, 0, 9999}},
            {&M::VacuumStartTemp, {"VacuumStartTemp", Format::Signed3, -999, 999}},
            {&M::RampStartVacuum, {"RampStartVacuum", Format::Digits4, 0, 9999, vacuum}},
            {&M::VacuumHysteresis, {"VacuumHysteresis", Format::Digits4, 0, 9999, vacuum}},
            {&M::MaxVacuum, {"MaxVacuum", Format::Digits3, 0, 999, vacuum}},
            {&M::CondenserDelay, {"CondenserDelay", Format::Digits3, 0, 999}},
        },
        {
            // The window's option boxes, in its order.
            {&M::FreezingEnabled, "FreezingEnabled", OptionFreezing},
            {&M::IsolationValve, "IsolationValve", OptionIsolationValve},
            {&M::VialClosing, "VialClosing", OptionVialClosing},
            {&M::DoorClosing, "DoorClosing", OptionDoorClosing},
            {&M::TwoVacuumPumps, "TwoVacuumPumps", OptionTwoVacuumPumps},
        });
    return table;
}

// These are the scalar alarm fields only; alarmLayout appends the variable-length tray list after
// them.
const MenuFieldTable<TFactoryValues> &TFactoryValues::alarmFields() {
    using M = TFactoryValues;
    static const MenuFieldTable<M> table = {
        {&M::AlarmMinVacuum, {"AlarmMinVacuum", Format::Digits4, 0, 9999}},
        {&M::AlarmCondenserTemp, {"AlarmCondenserTemp", Format::Signed3, -999, 999}},
    };
    return table;
}

// The tray count is clamped to 0..FactoryTrays. A NumTrays of 12 gives 10 fields, and -1 gives
// none.
wire::Layout TFactoryValues::alarmLayout(int trayFields) {
    wire::Layout layout = alarmFields().layout();
    layout << wire::Field(trays, Format::Signed3, -999, 999, {},
                          qBound(0, trayFields, FactoryTrays));
    return layout;
}

int TFactoryValues::optionBits() const {
    return fields().flagBits(*this);
}

void TFactoryValues::setOptionBits(int bits) {
    fields().setFlagBits(this, bits);
}

// The option characters come from the flags, not from Options. For example, Freezing +
// IsolationValve + TwoVacuumPumps = 1 + 2 + 16 = 19, which sends high 1 and low 3.
wire::Values TFactoryValues::toValues() const {
    wire::Values v;
    fields().addValues(*this, &v);
    alarmFields().addValues(*this, &v);
    const int bits = optionBits();
    v.set(high, bits >> 4);
    v.set(low, bits & 0x0F);
    // All FactoryTrays temperatures are listed; how many of them are encoded depends on the layout
    // they meet.
    v.setList(trays, QList<int>(TrayMaxTemp.begin(), TrayMaxTemp.end()));
    return v;
}

// The flags change only when both option characters are present.
void TFactoryValues::takeValues(const wire::Values &v) {
    fields().take(this, v);
    alarmFields().take(this, v);
    if (v.contains(high) && v.contains(low)) {
        const int first = v.value(high);
        const int second = v.value(low);
        // Options keeps both raw nibbles. With first 3 and second 9, Options becomes 0x39 and the
        // flags become 9 | 16 = 25 (Freezing, DoorClosing, TwoVacuumPumps); the 2 bit of the first
        // character survives only in Options.
        Options = quint8((first << 4) | second);
        // The low bit of the first character is the second pump; the rest of it has no box.
        setOptionBits(second | ((first & 1) ? OptionTwoVacuumPumps : 0));
    }
    const QList<int> list = v.list(trays);
    // A list shorter than FactoryTrays updates only its leading entries, and the remaining
    // temperatures keep their values.
    for (int i = 0; i < FactoryTrays && i < list.size(); ++i)
        TrayMaxTemp[size_t(i)] = list.at(i);
}

// There are 12 entries, matching the ModelIndex range of 0..11 in the "48" table.
const QStringList &FactoryModelNames() {
    static const QStringList names = {
        QStringLiteral("KV2100"), QStringLiteral("KV2200"), QStringLiteral("KV2300"),
        QStringLiteral("KR3100"), QStringLiteral("KR3200"), QStringLiteral("KT4100"),
        QStringLiteral("KV2101"), QStringLiteral("KV2201"), QStringLiteral("KV2301"),
        QStringLiteral("KR3101"), QStringLiteral("KR3201"), QString(),
    };
    return names;
}

// The ModelIndex range 0..31 covers 8 models times 4 types. For example, model 2 with type 3 gives
// 2 * 4 + 3 = 11.
const MenuFieldTable<CompactFactoryValues> &CompactFactoryValues::fields() {
    using M = CompactFactoryValues;
    static const MenuFieldTable<M> table = {
        {&M::ModelIndex, {"ModelIndex", Format::Digits2, 0, 31}},
        {&M::VacuumAlarm, {"VacuumAlarm", Format::Digits4, 0, 9999}},
        {&M::TrayAlarm, {"TrayAlarm", Format::Signed3, -100, 100}},
        {&M::CondenserOffset, {"CondenserOffset", Format::Signed3, -20, 20}},
    };
    return table;
}

wire::Values CompactFactoryValues::toValues() const {
    return fields().values(*this);
}

// The result starts from defaults, so a field missing from the values comes out as 0.
CompactFactoryValues CompactFactoryValues::fromValues(const wire::Values &v) {
    CompactFactoryValues values;
    fields().take(&values, v);
    return values;
}

const QStringList &CompactModelNames() {
    static const QStringList names = {
        QStringLiteral("Ostra 1"), QStringLiteral("Ostra 2"), QStringLiteral("PM5100"),
        QStringLiteral("PM5200"),  QStringLiteral("PN6100"),  QStringLiteral("PN6200"),
        QStringLiteral("PQ7100"),  QStringLiteral("PQ7200"),
    };
    return names;
}

const QStringList &CompactTypeNames() {
    static const QStringList names = {QStringLiteral("/A"), QStringLiteral("/B"),
                                      QStringLiteral("/C"), QStringLiteral("/D")};
    return names;
}

// The handler always returns true; an unparsable field keeps its seeded value and decoding moves
// on by its width.
bool OnFactoryAnswer(const QByteArray &body, int version, TFactoryValues *rx) {
    wire::Values values = rx->toValues();
    // An option character that is no option keeps what was last received, not the boxes.
    values.set(high, rx->Options >> 4);
    values.set(low, rx->Options & 0x0F);
    // The version decides whether the three vacuum fields are expected in the body.
    wire::decodeBody(TFactoryValues::layout(), body, 0, version, wire::BadField::SkipByWidth,
                     &values);
    rx->takeValues(values);
    return true;
}

// The answer is decoded into a copy. takeValues on that copy would also recompose Options from the
// flags, because toValues sent the flag-based option characters, so only the alarm fields are
// copied back to rx.
bool OnFactoryAlarmAnswer(const QByteArray &body, TFactoryValues *rx) {
    // A tray count of 0 takes no tray field: the controller sends none.
    wire::Values values = rx->toValues();
    // NumTrays must already hold the value from the "48" answer; the clamp in alarmLayout keeps a
    // bad count within 0..10.
    wire::decodeBody(TFactoryValues::alarmLayout(rx->NumTrays), body, 0, AnyVersion,
                     wire::BadField::SkipByWidth, &values);
    TFactoryValues read = *rx;
    read.takeValues(values);
    // Only the alarm fields come from this answer.
    rx->AlarmMinVacuum = read.AlarmMinVacuum;
    rx->AlarmCondenserTemp = read.AlarmCondenserTemp;
    rx->TrayMaxTemp = read.TrayMaxTemp;
    return true;
}

bool OnCompactFactoryAnswer(const QByteArray &body, CompactFactoryValues *rx) {
    wire::Values values = rx->toValues();
    wire::decodeBody(CompactFactoryValues::layout(), body, 0, AnyVersion,
                     wire::BadField::SkipByWidth, &values);
    *rx = CompactFactoryValues::fromValues(values);
    return true;
}

QByteArray FactoryBody(const TFactoryValues &values, int version) {
    return wire::encodeBody(TFactoryValues::layout(), values.toValues(), 0, version);
}

// A write always carries all FactoryTrays tray fields, whatever NumTrays holds.
QByteArray FactoryAlarmBody(const TFactoryValues &values) {
    return wire::encodeBody(TFactoryValues::alarmLayout(FactoryTrays), values.toValues(), 0,
                            AnyVersion);
}

QByteArray CompactFactoryBody(const CompactFactoryValues &values) {
    return wire::encodeBody(CompactFactoryValues::layout(), values.toValues(), 0, AnyVersion);
}

// Both handlers fill the same rx. The "48" exchange is queued first so that NumTrays is set before
// the "49" handler builds its tray layout.
TransferPlan FactoryReceivePlan(int address, int version, const LinkTimings &timings,
                                TFactoryValues *rx) {
    TransferPlan plan = receivePlan(timings);
    plan.exchanges << readExchange(
        address, FactoryMenuType, {}, FactoryAnswerMinLength,
        [rx, version](const QByteArray &b) { return OnFactoryAnswer(b, version, rx); });
    plan.exchanges << readExchange(
        address, FactoryAlarmType, {}, FactoryAnswerMinLength,
        [rx](const QByteArray &b) { return OnFactoryAlarmAnswer(b, rx); });
    return plan;
}

// The two writes go out in the same order as the reads, each with its own journal action.
TransferPlan FactorySendPlan(int address, int version, const TFactoryValues &values) {
    TransferPlan plan = sendPlan();
    plan.exchanges << writeExchange(address, FactoryMenuType, FactoryBody(values, version),
                                    factoryAction("factory menu"));
    plan.exchanges << writeExchange(address, FactoryAlarmType, FactoryAlarmBody(values),
                                    factoryAction("factory alarms"));
    return plan;
}

TransferPlan CompactFactoryReceivePlan(int address, const LinkTimings &timings,
                                       CompactFactoryValues *rx) {
    TransferPlan plan = receivePlan(timings);
    plan.exchanges << readExchange(
        address, FactoryMenuType, {}, FactoryAnswerMinLength,
        [rx](const QByteArray &b) { return OnCompactFactoryAnswer(b, rx); });
    return plan;
}

// Compact controllers have no alarm menu, so one write of "48" is the whole plan.
TransferPlan CompactFactorySendPlan(int address, const CompactFactoryValues &values) {
    TransferPlan plan = sendPlan();
    plan.exchanges << writeExchange(address, FactoryMenuType, CompactFactoryBody(values),
                                    factoryAction("compact factory menu"));
    return plan;
}
