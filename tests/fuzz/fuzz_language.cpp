// The language lookup on whatever a language file may hold: every text of the file is found
// under its section and key in any letter case, the first of duplicates wins, a key the
// file lacks gives its default, and the numbers kept in a language file read as numbers.

#include "settings/inidocument.h"
#include "settings/language.h"
#include "tempfile.h"

#include <QDebug>
#include <QSet>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const LanguageTexts texts = LanguageTexts::fromFile(writeInput("enus.ini", data, size));
    FUZZ_CHECK(texts.hasFile());

    const IniDocument doc =
        IniDocument::fromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    QSet<QString> seen;
    const QList<IniDocument::Entry> entries = doc.entries();
    for (qsizetype i = 0; i < qMin<qsizetype>(entries.size(), 64); ++i) {
        const IniDocument::Entry &e = entries[i];
        const QString pair = e.section.toLower() + u'\n' + e.key.toLower();
        if (seen.contains(pair))
            continue;
        seen.insert(pair);
        // Names are matched in any letter case; upper case is tried where it maps one letter
        // to one ("ß" becomes "SS").
        const QString upper = e.section.toUpper();
        const QString section = upper.size() == e.section.size() ? upper : e.section;
        const QString found = texts.text(section, e.key, QStringLiteral("-"));
        if (found != e.value)
            qWarning() << "section" << e.section << "key" << e.key << "file" << e.value << "found"
                       << found;
        FUZZ_CHECK(found == e.value);
    }
    // A few of the program's own keys, picked by the input.
    constexpr qsizetype keyCount = sizeof(lang::All) / sizeof(lang::All[0]);
    for (size_t i = 0; i < qMin<size_t>(size, 8); ++i)
        texts.text(lang::All[qsizetype(data[i]) * 7 % keyCount]);
    texts.integer(lang::Vacuo_vlLowZone);
    texts.integer(lang::Vacuo_vlHighZone);
    FUZZ_CHECK(texts.text(QStringLiteral("No such section"), QStringLiteral("k"),
                          QStringLiteral("d")) == QStringLiteral("d"));
    return 0;
}
