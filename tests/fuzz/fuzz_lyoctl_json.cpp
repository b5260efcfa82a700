// The JSON files of `lyoctl internal set`, `factory set` and `recipe put` on any bytes: the
// reader refuses what the parser would take silently (a key given twice), keys reach the
// terminal escaped, and a compact recipe that passes is one the controller takes.

#include "../../src/app/lyoctl_json.cpp"
#include "../../src/app/lyoctl_recipetext.cpp"

#include "fuzzcheck.h"
#include "programming/recipe.h"

#include <QJsonDocument>

#include <algorithm>

namespace {
bool printable(const QString &text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto object = parseJsonObject(bytes, QStringLiteral("in.json"), &error);
    const QJsonDocument plain = QJsonDocument::fromJson(bytes);
    if (!object) {
        FUZZ_CHECK(!error.isEmpty() && printable(error));
        // Refused for a duplicate only what the parser itself takes as one object.
        if (error.contains(QLatin1String("given twice")))
            FUZZ_CHECK(plain.isObject());
        return 0;
    }
    FUZZ_CHECK(error.isEmpty() && plain.isObject() && plain.object() == *object);
    // What the program writes back (get --json) reads back as the parser reads it. (Qt's
    // writer drops a U+FEFF from keys, so two keys may become one: only then a refusal.)
    const QByteArray written = QJsonDocument(*object).toJson();
    const QJsonObject reread = QJsonDocument::fromJson(written).object();
    QString again;
    const auto back = parseJsonObject(written, QStringLiteral("out.json"), &again);
    FUZZ_CHECK(back ? *back == reread : reread.size() < object->size());
    for (const QString &key : object->keys())
        FUZZ_CHECK(printable(quotedKey(key)));
    QStringList problems;
    const CompactRecipe recipe = compactRecipeFromJson(*object, &problems);
    if (problems.isEmpty())
        FUZZ_CHECK(CheckCompactRecipe(recipe).isEmpty());
    // One message per value, and no value left without one.
    const QStringList once = onePerValue(problems);
    for (const QString &p : problems)
        FUZZ_CHECK(std::any_of(once.begin(), once.end(), [&p](const QString &kept) {
            return kept.section(u':', 0, 0) == p.section(u':', 0, 0);
        }));
    return 0;
}
