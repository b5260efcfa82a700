// The language lookup on whatever a language file may hold: every key the program asks
// for yields a text (its default when the file lacks it), and the numbers kept in a
// language file read as numbers.

#include "settings/language.h"
#include "tempfile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const LanguageTexts texts = LanguageTexts::fromFile(writeInput("enus.ini", data, size));
    FUZZ_CHECK(texts.hasFile());
    for (const LangKey &key : Lang::All)
        texts.text(key);
    texts.integer(Lang::Vacuo_vlLowZone);
    texts.integer(Lang::Vacuo_vlHighZone);
    // A key the file lacks gives the default it was asked with.
    FUZZ_CHECK(texts.text(QStringLiteral("No such section"), QStringLiteral("k"),
                          QStringLiteral("d")) == QStringLiteral("d"));
    return 0;
}
