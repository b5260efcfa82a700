/*
 * Encodes and decodes the internal menu, message type 32, for compact and full-size controllers.
 * Compact controllers use one flat layout whose answer is decoded leniently. Full-size controllers
 * at version 2 split the menu into six exchanges, each with a block selector and a leading block
 * digit. Block 0 carries the scalar fields, and blocks 1..5 each carry one ParamTable column.
 * Other versions use a single exchange with no digit. Outgoing bodies replace an unknown language
 * with English.
 */
#include "programming/internalmenu.h"

#include "programming/planparts.h"

namespace {
using wire::Format;

// The compact controllers know no versions: their layout holds for every one.
constexpr int AnyVersion = 0;

// This is the name of the one repeated field in columnLayout; the encoder and the decoder both use
// it to reach the ten values of a block.
QString column() {
    return QStringLiteral("Column");
}

// A request for one block of a menu that travels in several.
void inBlock(Exchange *x, int block) {
    x->target.kind = RequestTarget::Kind::MenuBlock;
    x->target.block = block;
}

// Block 3, for example, must start with the character '3'.
bool isBlockDigit(char c, int block) {
    return c == char('0' + block);
}

// With no language chosen, or one the controller does not have, English goes out.
int sentLanguage(int language) {
    return language < LanguagePortuguese || language > LanguageEnglish ? int(LanguageEnglish)
                                                                       : language;
}

} // namespace

const MenuFieldTable<CompactInternalMenu> &CompactInternalMenu::fields() {
    using M = CompactInternalMenu;
    static const MenuFieldTable<M> table = {
        {&M::Language, {"Language", Format::Digit, 0, 2}},
        {&M::CondenserSetpoint, {"CondenserSetpoint", Format::Signed3, -100, 100}},
        {&M::VacuumMinRamp, {"VacuumMinRamp", Format::Digits4, 0, 9999}},
        {&M::VacuumMax, {"VacuumMax", Format::Digits4, 0, 9999}},
        {&M::VacuumHysteresis, {"VacuumHysteresis", Format::Digits4, 0, 9999}},
    };
    return table;
}

wire::Values CompactInternalMenu::toValues() const {
    return fields().values(*this);
}

CompactInternalMenu CompactInternalMenu::fromValues(const wire::Values &v) {
    CompactInternalMenu m;
    fields().take(&m, v);
    return m;
}

// The three vacuum fields carry the condition {{}, 3}, and their range is set here to 0..2000,
// narrower than the compact menu's 0..9999.
const MenuFieldTable<FullInternalMenu> &FullInternalMenu::fields() {
    using M = FullInternalMenu;
    static const MenuFieldTable<M> table = {
        {&M::Language, {"Language", Format::Digit, 0, 2}},
        {&M::StartTemperature, {"StartTemperature", Format::Signed3, -100, 100}},
        {&M::VacuumMinRamp, {"VacuumMinRamp", Format::Digits4, 0, 2000, {{}, 3}}},
        {&M::VacuumMax, {"VacuumMax", Format::Digits4, 0, 2000, {{}, 3}}},
        {&M::VacuumHysteresis, {"VacuumHysteresis", Format::Digits3, 0, 999, {{}, 3}}},
    };
    return table;
}

// One field repeated ParamRows times forms one column of ten values.
const wire::Layout &FullInternalMenu::columnLayout() {
    static const wire::Layout fields = {
        {column(), Format::Digits3, 0, 999, {}, ParamRows},
    };
    return fields;
}

wire::Values FullInternalMenu::toValues() const {
    return fields().values(*this);
}

void FullInternalMenu::takeValues(const wire::Values &v) {
    fields().take(this, v);
}

// Decoding is lenient: a bad field keeps its seeded value, and the answer always counts.
bool OnCompactInternalAnswer(const QByteArray &body, CompactInternalMenu *rx) {
    wire::Values values = rx->toValues();
    wire::decodeBody(CompactInternalMenu::layout(), body, 0, AnyVersion,
                     wire::BadField::SkipByWidth, &values);
    *rx = CompactInternalMenu::fromValues(values);
    return true;
}

// Block 0 and the column blocks use Reject, so one bad field refuses the whole answer. For block
// 0, takeValues runs only when the decode is accepted, which leaves rx unchanged on a refusal.
bool OnInternalAnswer(const QByteArray &body, int version, int block, FullInternalMenu *rx) {
    const bool blocks = FullInternalMenu::carriesParamTable(version);
    if (block == 0) {
        // Only at version 2 is a leading '0' required, and it is then stripped. Other versions
        // decode the body from its first character.
        if (blocks && (body.isEmpty() || !isBlockDigit(body.at(0), 0)))
            return false;
        wire::Values values = rx->toValues();
        const auto r = wire::decodeBody(FullInternalMenu::layout(), body.mid(blocks ? 1 : 0), 0,
                                        version, wire::BadField::Reject, &values);
        if (r.accepted)
            rx->takeValues(values);
        return r.accepted;
    }
    // An answer for another block than the one asked for is not this request's answer.
    if (!blocks || block >= InternalBlocks || body.isEmpty() || !isBlockDigit(body.at(0), block))
        return false;
    // The values start empty, because a column has no counterpart in toValues to seed from.
    wire::Values values;
    const auto r = wire::decodeBody(FullInternalMenu::columnLayout(), body.mid(1), 0, version,
                                    wire::BadField::Reject, &values);
    if (!r.accepted)
        return false;
    const QList<int> col = values.list(column());
    // Block b fills column b - 1 in every row, so block 1 writes ParamTable[row][0]. The loop
    // reads ParamRows entries from the accepted list.
    for (int row = 0; row < ParamRows; ++row)
        rx->ParamTable[row][block - 1] = col.at(row);
    return true;
}

// The menu is copied so the language substitution does not touch the caller's struct.
QByteArray CompactInternalBody(const CompactInternalMenu &menu) {
    CompactInternalMenu m = menu;
    m.Language = sentLanguage(m.Language);
    return wire::encodeBody(CompactInternalMenu::layout(), m.toValues(), 0, AnyVersion);
}

// The block digit is prepended only at version 2. A block above 0 encodes the ten values of column
// block - 1, and block 0 encodes the scalar fields.
QByteArray FullInternalBody(const FullInternalMenu &menu, char family, int version, int block) {
    const QByteArray digit = FullInternalMenu::carriesParamTable(version)
                                 ? QByteArray(1, char('0' + block))
                                 : QByteArray();
    if (block > 0) {
        wire::Values values;
        for (int row = 0; row < ParamRows; ++row)
            values.set(column(), menu.ParamTable[row][block - 1], row);
        return digit + wire::encodeBody(FullInternalMenu::columnLayout(), values, family, version);
    }
    FullInternalMenu m = menu;
    m.Language = sentLanguage(m.Language);
    return digit + wire::encodeBody(FullInternalMenu::layout(), m.toValues(), family, version);
}

TransferPlan CompactInternalReceivePlan(int address, const LinkTimings &timings,
                                        CompactInternalMenu *rx) {
    TransferPlan plan = receivePlan(timings);
    plan.exchanges << readExchange(address, InternalMenuType, {}, 18, [rx](const QByteArray &b) {
        return OnCompactInternalAnswer(b, rx);
    });
    return plan;
}

TransferPlan CompactInternalSendPlan(int address, const CompactInternalMenu &menu) {
    TransferPlan plan = sendPlan();
    plan.exchanges << writeExchange(address, InternalMenuType, CompactInternalBody(menu),
                                    QStringLiteral("internal menu"));
    return plan;
}

TransferPlan FullInternalReceivePlan(int address, char family, int version,
                                     const LinkTimings &timings, FullInternalMenu *rx) {
    Q_UNUSED(family);
    TransferPlan plan = receivePlan(timings);
    // The pause after success comes from the link timings, so it can be tuned without changing the
    // plan.
    plan.pauseAfterSuccessMs = timings.postInternalReceiveMs;
    plan.fullBarAfterExchange = true; // the bar is set back to full after every block
    // Version 2 makes six exchanges with selectors "0".."5"; any other version makes one exchange
    // with an empty selector.
    const int blocks = FullInternalMenu::carriesParamTable(version) ? InternalBlocks : 1;
    for (int block = 0; block < blocks; ++block) {
        const QByteArray selector =
            FullInternalMenu::carriesParamTable(version) ? QByteArray::number(block) : QByteArray();
        Exchange x = readExchange(address, InternalMenuType, selector, 16,
                                  [rx, version, block](const QByteArray &b) {
                                      return OnInternalAnswer(b, version, block, rx);
                                  });
        // Marking a block exchange with its number lets its request be told apart from the other
        // blocks of the same type.
        if (blocks > 1)
            inBlock(&x, block);
        plan.exchanges << x;
    }
    return plan;
}

TransferPlan FullInternalSendPlan(int address, char family, int version,
                                  const FullInternalMenu &menu) {
    TransferPlan plan = sendPlan();
    const int blocks = FullInternalMenu::carriesParamTable(version) ? InternalBlocks : 1;
    for (int block = 0; block < blocks; ++block) {
        // The journal names each block ("internal menu block 0".."5") when the menu is split, and
        // uses the plain name otherwise.
        const QString action = blocks > 1 ? QStringLiteral("internal menu block %1").arg(block)
                                          : QStringLiteral("internal menu");
        Exchange x = writeExchange(address, InternalMenuType,
                                   FullInternalBody(menu, family, version, block), action);
        if (blocks > 1)
            inBlock(&x, block);
        plan.exchanges << x;
    }
    return plan;
}
