/*
 * Moves the external menu between its structs and the bodies of message types 16 and 17. Answer
 * handlers decode a body into the receive buffer, body builders encode a recipe for a write, and
 * CheckRecipe compares values with the editors' limits. Each segment value's format comes from the
 * segmentFields table, reached from a block number through RecipeColumnOf, and each setting's from
 * settingsFields, so one table governs reading, writing and checking. Version 1 packs a tray into
 * one frame, while versions 2 and 3 send one block of ten values per message. The compact menu
 * goes wholly through its layout with wire::encodeBody and wire::decodeBody.
 */
#include "programming/recipe.h"

#include "link/frame.h"
#include "programming/recipeshape.h"
#include "settings/textcodec.h"

namespace {
using wire::Format;

// RecipeColumnOf maps the block to a segment member, and field() stops the program if the segment
// table holds no field for that member.
const wire::Field &segmentField(int block) {
    return Recipe::segmentFields().field(RecipeColumnOf(RecipeBlock(block)).field);
}

// Gives a reference to the member the block stands for, so a decoded value is stored straight into
// the segment.
int &segmentValue(RecipeSegment &s, int block) {
    return s.*RecipeColumnOf(RecipeBlock(block)).field;
}

int segmentValue(const RecipeSegment &s, int block) {
    return s.*RecipeColumnOf(RecipeBlock(block)).field;
}

QByteArray encodeSetting(int Recipe::*member, int value) {
    return wire::encode(Recipe::settingsFields().field(member).format, value);
}

// One ASCII digit, clamped to 0..9: a tray or block of 12 is sent as "9", and -1 as "0".
QByteArray digit(int n) {
    return QByteArray(1, char('0' + qBound(0, n, 9)));
}

// The version-1 frame of one tray: the recipe's cells, then a duration for segment 2 that
// the recipe does not keep (written as "00001", read into its place all the same).
const QList<RecipeCell> &v1Frame() {
    static const QList<RecipeCell> cells = Version1TrayCells() + QList<RecipeCell>{{1, BlockTime}};
    return cells;
}
} // namespace

const MenuFieldTable<RecipeSegment> &Recipe::segmentFields() {
    using S = RecipeSegment;
    // The entries are in wire order for layout(), and each format fixes the width a block's values
    // take when read or written.
    static const MenuFieldTable<S> table = {
        {&S::Setpoint, {"Setpoint", Format::Signed3, -100, 100}},
        {&S::Ramp, {"Ramp", Format::Digits4, 0, 100}},
        {&S::Time, {"Time", Format::Digits5, 0, 5999}},
        {&S::Power, {"Power", Format::Digits3, 0, 100}},
    };
    return table;
}

const MenuFieldTable<Recipe> &Recipe::settingsFields() {
    using R = Recipe;
    static const MenuFieldTable<R> table = {
        {&R::ControlMode, {"ControlMode", Format::Digit, 0, 1, {{}, 2}}},
        {&R::RampType, {"RampType", Format::Digit, 0, 1, {{}, 2}}},
        {&R::FreezeEnabled, {"FreezeEnabled", Format::Digit, 0, 1}},
        {&R::FreezeHours, {"FreezeHours", Format::Digits3, 1, 96}},
        {&R::DefrostTemp, {"DefrostTemp", Format::Signed3, -100, 100}},
    };
    return table;
}

// Any version other than 1 and 2 gets the version 3 set: setpoints, times and powers, without
// ramps.
QList<int> RecipeBlocksOf(int version) {
    if (version == 2)
        return {BlockSetpoint, BlockRamp, BlockTime, BlockPower};
    if (version == 1)
        return {BlockSetpoint};
    return {BlockSetpoint, BlockTime, BlockPower};
}

const MenuFieldTable<CompactRecipe> &CompactRecipe::fields() {
    using R = CompactRecipe;
    static const MenuFieldTable<R> table = {
        {&R::TraySetpoint, {"TraySetpoint", Format::Signed3, -100, 100}},
        {&R::StartSetpoint, {"StartSetpoint", Format::Signed3, -100, 100}},
        {&R::Power, {"Power", Format::Digits3, 0, 100}},
    };
    return table;
}

wire::Values CompactRecipe::toValues() const {
    return fields().values(*this);
}

CompactRecipe CompactRecipe::fromValues(const wire::Values &v) {
    CompactRecipe r;
    fields().take(&r, v);
    return r;
}

// The first body character picks the tray, whichever tray was asked for, and an empty body or a
// non-digit refuses the answer. One digit covers indexes 0..9, all within the ten trays.
bool OnRecipeBlockAnswer(const QByteArray &body, int version, Recipe *rx) {
    if (body.isEmpty() || body.at(0) < '0' || body.at(0) > '9')
        return false;
    RecipeTray &tray = rx->Trays[body.at(0) - '0'];
    // Version 1 reads every value into a list first and touches the tray only once all have
    // parsed, so a short frame refuses the answer and leaves the tray as it was.
    if (version == 1) {
        FieldReader reader(body, 1);
        QList<int> values;
        for (const RecipeCell &c : v1Frame()) {
            const auto v = reader.number(wire::width(segmentField(c.block).format));
            if (!v)
                return false;
            values << *v;
        }
        // Clearing the tray first zeroes every segment past the second and every field the frame
        // does not carry.
        tray = RecipeTray{};
        for (qsizetype i = 0; i < values.size(); ++i)
            segmentValue(tray[v1Frame()[i].segment], v1Frame()[i].block) = values[i];
        return true;
    }
    // In versions 2 and 3 the second character is the block digit, and only blocks 0..3 exist.
    if (body.size() < 2 || body.at(1) < '0' || body.at(1) > '3')
        return false;
    const int block = body.at(1) - '0';
    const int w = wire::width(segmentField(block).format);
    FieldReader reader(body, 2);
    // Once one value fails to parse, reading stops, and that segment and every later one in the
    // block get 0. For example, a body with seven good values sets segments 8 to 10 to 0, and the
    // answer still counts.
    bool reading = true;
    for (RecipeSegment &s : tray) {
        std::optional<int> v;
        if (reading)
            v = reader.number(w);
        reading = v.has_value();
        segmentValue(s, block) = v.value_or(0);
    }
    return true;
}

bool OnRecipeSettingsAnswer(const QByteArray &body, int version, Recipe *rx) {
    FieldReader reader(body);
    int mode = 0;
    int ramp = 0;
    // Version 2 opens with two one-digit settings, mode and ramp type, each 0 or 1. Anything else
    // refuses the whole answer before rx is touched.
    if (version == 2) {
        const auto m = reader.number(1);
        const auto r = reader.number(1);
        if (!m || !r || *m > 1 || *r > 1 || *m < 0 || *r < 0)
            return false;
        mode = *m;
        ramp = *r;
    }
    QString name;
    std::array<bool, RecipeTrays> enabled = rx->TrayEnabled;
    if (version == 3) {
        // Version 3 holds a 20-byte Windows-1252 name, with trailing blanks dropped, then two raw
        // bytes forming a high-byte-first word whose bit i enables tray i+1.
        const QByteArray field = reader.take(OperatorNameLength);
        const QByteArray bits = reader.take(2);
        if (field.size() < OperatorNameLength || bits.size() < 2)
            return false;
        name = decodeWindows1252(field);
        while (name.endsWith(' '))
            name.chop(1);
        const quint16 word = quint16((quint8(bits.at(0)) << 8) | quint8(bits.at(1)));
        for (int i = 0; i < RecipeTrays; ++i)
            enabled[i] = (word >> i) & 1;
    }
    // A digit at the current position marks the long form with the freezing flag. Otherwise the
    // rest is the defrost temperature alone.
    const qsizetype flagAt = reader.position();
    if (flagAt < body.size() && body.at(flagAt) >= '0' && body.at(flagAt) <= '9') {
        const int flag = body.at(flagAt) - '0';
        reader.skip(1);
        const auto hours = reader.number(3);
        const auto defrost = reader.number(4);
        if (!hours || !defrost)
            return false;
        // Settings reach rx only after every field has parsed. The short form below leaves
        // ControlMode and RampType alone and resets freezing to off for one hour.
        rx->ControlMode = mode;
        rx->RampType = ramp;
        rx->FreezeEnabled = flag;
        // Hours of 0 are raised to 1, the least the editor's limit allows.
        rx->FreezeHours = qMax(1, *hours);
        rx->DefrostTemp = *defrost;
    } else {
        // An older form carries the defrost temperature alone.
        const auto defrost = reader.number(4);
        if (!defrost)
            return false;
        rx->FreezeEnabled = 0;
        rx->FreezeHours = 1;
        rx->DefrostTemp = *defrost;
    }
    // The name and tray enables are stored last, so they only change once the rest of the body has
    // parsed.
    if (version == 3) {
        rx->OperatorName = name;
        rx->TrayEnabled = enabled;
    }
    return true;
}

bool OnCompactExternalAnswer(const QByteArray &body, CompactRecipe *rx) {
    // Starting from rx's own values means a field that decodeBody skips by width keeps what rx
    // held. The answer always counts.
    wire::Values values = rx->toValues();
    wire::decodeBody(CompactRecipe::layout(), body, 0, 0, wire::BadField::SkipByWidth, &values);
    *rx = CompactRecipe::fromValues(values);
    return true;
}

QByteArray OperatorNameField(const QString &name) {
    // The name is cut to 20 characters before encoding, and C0 controls and DEL are blanked.
    // leftJustified with truncation then pads or cuts the bytes to exactly 20.
    QString text = name.left(OperatorNameLength);
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return encodeWindows1252(text).leftJustified(OperatorNameLength, ' ', true);
}

QByteArray RecipeSettingsBody(const Recipe &recipe, int version, int trays) {
    QByteArray body;
    if (version == 2) {
        body += encodeSetting(&Recipe::ControlMode, recipe.ControlMode);
        body += encodeSetting(&Recipe::RampType, recipe.RampType);
    }
    if (version == 3) {
        body += OperatorNameField(recipe.OperatorName);
        // Bit i enables tray i+1, and only the first trays trays are considered. With 6 trays all
        // enabled the word is 0x003F, sent as the bytes 0x00 then 0x3F.
        quint16 word = 0;
        for (int i = 0; i < qMin(trays, RecipeTrays); ++i)
            if (recipe.TrayEnabled[i])
                word |= quint16(1u << i);
        body += char(word >> 8);
        body += char(word & 0xFF);
    }
    // Any FreezeEnabled other than 1 is sent as 0.
    body += encodeSetting(&Recipe::FreezeEnabled, recipe.FreezeEnabled == 1 ? 1 : 0);
    body += encodeSetting(&Recipe::FreezeHours, recipe.FreezeHours);
    body += encodeSetting(&Recipe::DefrostTemp, recipe.DefrostTemp);
    return body;
}

QByteArray RecipeBlockBody(const Recipe &recipe, int version, int tray, int block) {
    // The clamped index keeps the tray look-up within the array, and digit() clamps the tray digit
    // to the same 0..9.
    const RecipeTray &t = recipe.Trays[qBound(0, tray, RecipeTrays - 1)];
    QByteArray body = digit(tray);
    // Version 1 sends the cells of Version1TrayCells in their formats and ignores block.
    if (version == 1) {
        for (const RecipeCell &c : Version1TrayCells())
            body += wire::encode(segmentField(c.block).format, segmentValue(t[c.segment], c.block));
        // The controller's second segment has no time of its own.
        return body + "00001";
    }
    // Versions 2 and 3 send the block digit, then all ten segments' values in that block's single
    // format.
    body += digit(block);
    const Format format = segmentField(block).format;
    for (const RecipeSegment &s : t)
        body += wire::encode(format, segmentValue(s, block));
    return body;
}

QByteArray CompactRecipeBody(const CompactRecipe &recipe) {
    // The compact body is encoded in layout order with family and version 0, as the compact answer
    // is decoded.
    return wire::encodeBody(CompactRecipe::layout(), recipe.toValues(), 0, 0);
}

namespace {
QString outside(const QString &where, int value, wire::Limits l) {
    return QStringLiteral("%1: %2 is outside %3..%4").arg(where).arg(value).arg(l.min).arg(l.max);
}
} // namespace

// Only the first trays trays (at most ten) are checked, and within them only the segments and
// columns RecipeKeeps says the layout keeps. Each value out of range adds one line, with the tray
// and segment counted from 1.
QStringList CheckRecipe(const Recipe &recipe, int version, int trays) {
    QStringList problems;
    const int layout = RecipeLayoutOf(version);
    for (int t = 0; t < qMin(trays, RecipeTrays); ++t)
        for (int s = 0; s < RecipeSegmentsOf(layout); ++s)
            for (const RecipeColumn &c : RecipeColumnsOf(layout)) {
                if (!RecipeKeeps(layout, s, c.block))
                    continue;
                const QString name = RecipeColumnName(c);
                const wire::Limits l = Recipe::segmentFields().limits(c.field);
                const int v = recipe.Trays[t][s].*c.field;
                if (v < l.min || v > l.max)
                    problems << outside(
                        QStringLiteral("tray %1 segment %2 %3").arg(t + 1).arg(s + 1).arg(name), v,
                        l);
            }
    // All five setting values are passed, whether or not this version sends them, together with
    // family 'F' and the version.
    problems << wire::checkValues(Recipe::settingsLayout(), Recipe::settingsFields().values(recipe),
                                  'F', version);
    // The name's length matters only for version 3, the only version whose settings body carries a
    // name.
    if (version == 3 && recipe.OperatorName.size() > OperatorNameLength)
        problems
            << QStringLiteral("OperatorName: longer than %1 characters").arg(OperatorNameLength);
    return problems;
}

QStringList CheckCompactRecipe(const CompactRecipe &recipe) {
    return wire::checkValues(CompactRecipe::layout(), recipe.toValues(), 0, 0);
}
