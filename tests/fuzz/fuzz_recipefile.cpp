// The recipe file reader on any bytes, as the recipe editor's Load and `lyoctl recipe` use
// it: a file loads whole or not at all, a refusal names a line of the file, and a file that
// loads is written back to what reads as the same recipe.

#include "fuzzcheck.h"
#include "programming/recipefile.h"

namespace {
// A name as the file holds it: control characters written as blanks, no blanks at the end.
QString shown(QString name) {
    for (QChar &c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lines = bytes.count('\n') + 1;
    const bool hasBom = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
                        bytes.startsWith("\xFE\xFF");
    for (int version = 0; version <= 3; ++version) {
        RecipeFileError error;
        const auto file = ParseRecipeFile(bytes, version, &error);
        if (!file) {
            FUZZ_CHECK(error.kind != RecipeFileError::None && !error.message.isEmpty());
            FUZZ_CHECK(error.kind != RecipeFileError::Malformed ||
                       (error.line >= 0 && error.line <= lines));
            continue;
        }
        FUZZ_CHECK(error.kind == RecipeFileError::None);
        FUZZ_CHECK(file->trays >= 0 && file->trays <= RecipeTrays);
        FUZZ_CHECK(version == 0 || file->version == RecipeLayoutOf(version));
        FUZZ_CHECK(CheckRecipe(file->recipe, file->version, file->trays).isEmpty());
        // What the console writes for it reads back as the same recipe.
        const QByteArray written = RecipeFileBytes(file->recipe, file->version, file->trays);
        const auto again = ParseRecipeFile(written, file->version, nullptr);
        FUZZ_CHECK(again && again->trays == file->trays);
        FUZZ_CHECK(RecipeFileBytes(again->recipe, again->version, again->trays) == written);
        // Without a BOM the file is Windows-1252, which holds every character it decodes to:
        // the operator's name comes back as it was read (as the file can hold it).
        if (!hasBom)
            FUZZ_CHECK(shown(again->recipe.OperatorName) == shown(file->recipe.OperatorName));
    }
    RecipeFileError error;
    if (const auto compact = ParseCompactRecipeFile(bytes, &error)) {
        FUZZ_CHECK(CheckCompactRecipe(*compact).isEmpty());
        FUZZ_CHECK(ParseCompactRecipeFile(CompactRecipeFileBytes(*compact), nullptr) == compact);
    } else {
        FUZZ_CHECK(error.kind == RecipeFileError::Malformed && !error.message.isEmpty());
    }
    return 0;
}
