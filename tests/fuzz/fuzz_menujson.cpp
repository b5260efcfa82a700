// The JSON files of `lyoctl internal set`, `factory set` and `recipe put` (compact), read as
// lyoctl reads them, on any bytes and for every kind of controller. An object taken without a
// problem is sent as write bodies that decode, field for field, to the values of the file, and
// that the controller's answer decoders take back to the same menu; and what `get --json`
// prints for that menu is taken again as the same values.

#include "app/lyoctl_json.h"
#include "app/lyoctl_menujson.h"
#include "app/lyoctl_recipetext.h"
#include "programming/recipe.h"
#include "tempfile.h"

namespace {

constexpr int AnyVersion = 0;

// What a write body carries, with nothing kept from before: every field must be there.
wire::Values decoded(const wire::Layout &layout, const QByteArray &body, char family, int version) {
    wire::Values values;
    const wire::DecodeResult r =
        wire::decodeBody(layout, body, family, version, wire::BadField::Reject, &values);
    FUZZ_CHECK(r.accepted && r.badFields.isEmpty() && r.length == body.size());
    return values;
}

void compactInternal(const QJsonObject &o, char family) {
    const wire::Layout &layout = CompactInternalMenu::layout();
    QStringList problems;
    const wire::Values values = internalFromJson(o, layout, family, 0, &problems);
    if (!problems.isEmpty())
        return;
    const CompactInternalMenu menu = CompactInternalMenu::fromValues(values);
    const QByteArray body = CompactInternalBody(menu);
    FUZZ_CHECK(decoded(layout, body, 0, AnyVersion) == values);
    CompactInternalMenu echoed;
    FUZZ_CHECK(OnCompactInternalAnswer(body, &echoed));
    FUZZ_CHECK(echoed == menu);

    QStringList again;
    FUZZ_CHECK(internalFromJson(internalToJson(layout, menu.toValues(), family, 0), layout, family,
                                0, &again) == values);
    FUZZ_CHECK(again.isEmpty());
}

void fullInternal(const QJsonObject &o, char family, int version) {
    const wire::Layout &layout = FullInternalMenu::layout();
    QStringList problems;
    FullInternalMenu menu;
    const wire::Values values = internalFromJson(o, layout, family, version, &problems);
    menu.takeValues(values);
    if (version == 2)
        paramTableFromJson(o.value(ParamTableKey), &menu.ParamTable, &problems);
    if (!problems.isEmpty())
        return;
    const bool blocks = version == 2;
    FullInternalMenu echoed;
    for (int block = 0; block < (blocks ? InternalBlocks : 1); ++block) {
        const QByteArray body = FullInternalBody(menu, family, version, block);
        if (block == 0)
            FUZZ_CHECK(decoded(layout, body.mid(blocks ? 1 : 0), family, version) == values);
        FUZZ_CHECK(OnInternalAnswer(body, version, block, &echoed));
    }
    FUZZ_CHECK(echoed == menu);

    QJsonObject printed = internalToJson(layout, menu.toValues(), family, version);
    if (blocks)
        printed.insert(ParamTableKey, paramTableToJson(menu.ParamTable));
    QStringList again;
    FullInternalMenu back;
    back.takeValues(internalFromJson(printed, layout, family, version, &again));
    if (blocks)
        FUZZ_CHECK(paramTableFromJson(printed.value(ParamTableKey), &back.ParamTable, &again));
    FUZZ_CHECK(again.isEmpty() && back == menu);
}

void fullFactory(const QJsonObject &o, int version) {
    QStringList problems;
    const auto values = factoryFromJson(o, version, &problems);
    FUZZ_CHECK(values.has_value() == problems.isEmpty());
    if (!values)
        return;
    const QByteArray menuBody = FactoryBody(*values, version);
    const QByteArray alarmBody = FactoryAlarmBody(*values);
    decoded(TFactoryValues::layout(), menuBody, 0, version);
    decoded(TFactoryValues::alarmLayout(), alarmBody, 0, AnyVersion);
    TFactoryValues echoed;
    FUZZ_CHECK(OnFactoryAnswer(menuBody, version, &echoed));
    FUZZ_CHECK(OnFactoryAlarmAnswer(alarmBody, &echoed));
    // A controller answers with the limits of the trays it has; the others are sent as given.
    FUZZ_CHECK(echoed.NumTrays >= 0 && echoed.NumTrays <= FactoryTrays);
    for (int t = echoed.NumTrays; t < FactoryTrays; ++t)
        echoed.TrayMaxTemp[t] = values->TrayMaxTemp[t];
    // Options is the byte as a controller sent it; the file's options are the five boxes.
    echoed.Options = values->Options;
    FUZZ_CHECK(echoed == *values);

    QStringList again;
    FUZZ_CHECK(factoryFromJson(factoryToJson(*values, version), version, &again) == values);
    FUZZ_CHECK(again.isEmpty());
}

void compactFactory(const QJsonObject &o) {
    QStringList problems;
    const auto values = compactFactoryFromJson(o, &problems);
    FUZZ_CHECK(values.has_value() == problems.isEmpty());
    if (!values)
        return;
    const QByteArray body = CompactFactoryBody(*values);
    FUZZ_CHECK(decoded(CompactFactoryValues::layout(), body, 0, AnyVersion) == values->toValues());
    CompactFactoryValues echoed;
    FUZZ_CHECK(OnCompactFactoryAnswer(body, &echoed));
    FUZZ_CHECK(echoed == *values);

    QStringList again;
    FUZZ_CHECK(compactFactoryFromJson(compactFactoryToJson(*values), &again) == values);
    FUZZ_CHECK(again.isEmpty());
}

void compactRecipe(const QJsonObject &o) {
    QStringList problems;
    const CompactRecipe recipe = compactRecipeFromJson(o, &problems);
    if (!problems.isEmpty())
        return;
    FUZZ_CHECK(CheckCompactRecipe(recipe).isEmpty());
    const QByteArray body = CompactRecipeBody(recipe);
    FUZZ_CHECK(decoded(CompactRecipe::layout(), body, 0, 0) == recipe.toValues());
    CompactRecipe echoed;
    FUZZ_CHECK(OnCompactExternalAnswer(body, &echoed));
    FUZZ_CHECK(echoed == recipe);

    QStringList again;
    FUZZ_CHECK(compactRecipeFromJson(compactRecipeToJson(recipe), &again) == recipe);
    FUZZ_CHECK(again.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QString error;
    const auto object = readJsonObject(writeInput("set.json", data, size), &error);
    if (!object) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    for (char family : {'A', 'B', 'C', 'D'})
        compactInternal(*object, family);
    for (char family : {'F', 'X'})
        for (int version = 1; version <= 3; ++version)
            fullInternal(*object, family, version);
    for (int version = 1; version <= 3; ++version)
        fullFactory(*object, version);
    compactFactory(*object);
    compactRecipe(*object);
    return 0;
}
