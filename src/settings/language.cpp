/*
 * Loads a language file into a lookup table that ignores case, and decides for each window whether
 * to apply its texts and whether to report the file missing. The file is found from the language
 * number (1 to 3) and the settings folder, either passed in or taken from consoleSettings().
 */
#include "settings/language.h"

#include "settings/consolesettings.h"
#include "settings/inifile.h"
#include "settings/paths.h"

namespace {

// Lower-cases both parts and joins them with a line break, so section "ab" with key "c" gives
// "ab\nc" and never meets "a" with "bc".
QString lookupKey(QStringView section, QStringView key) {
    return section.toString().toLower() + u'\n' + key.toString().toLower();
}

} // namespace

LanguageTexts LanguageTexts::fromFile(const QString &path) {
    LanguageTexts texts;
    const std::optional<IniDocument> doc = IniFile(path).tryLoad();
    if (!doc)
        return texts;
    for (const IniDocument::Entry &entry : doc->entries()) {
        const QString k = lookupKey(entry.section, entry.key);
        // Only the first occurrence is kept, as a reader of the file takes the first of duplicate
        // keys.
        if (!texts.texts_.contains(k))
            texts.texts_.insert(k, entry.value);
    }
    texts.hasFile_ = true;
    return texts;
}

QString LanguageTexts::text(const QString &section, const QString &key, const QString &def) const {
    return texts_.value(lookupKey(section, key), def);
}

QString LanguageTexts::text(const LangKey &key) const {
    return text(QString::fromUtf8(key.section), QString::fromUtf8(key.key),
                QString::fromUtf8(key.def));
}

int LanguageTexts::integer(const LangKey &key) const {
    // The built-in default is itself text; when it does not parse either, 0 is used. Example: file
    // text "abc" with default "40" gives 40.
    const int def = parseDecimalInt(QString::fromUtf8(key.def)).value_or(0);
    return parseDecimalInt(text(key)).value_or(def);
}

QString languageFileName(int languageIndex) {
    switch (languageIndex) {
    case 1:
        return QStringLiteral("ptbr.ini");
    case 2:
        return QStringLiteral("spn.ini");
    case 3:
        return QStringLiteral("enus.ini");
    default:
        return {};
    }
}

QString LanguageFilePath(const QString &settingsDir, int languageIndex) {
    const QString name = languageFileName(languageIndex);
    if (name.isEmpty())
        return {};
    return findFileNoCase(settingsDir, name);
}

QString LanguageFilePath() {
    return LanguageFilePath(consoleSettings().settingsDir(), consoleSettings().languageIndex());
}

QString languageFileMissingText() {
    return QStringLiteral("Arquivo de idiomas não encontrado!");
}

WindowLanguage loadWindowLanguage(const QString &settingsDir, int languageIndex) {
    WindowLanguage result;
    result.path = LanguageFilePath(settingsDir, languageIndex);
    // Texts are applied whenever a path was found, even if reading it then fails; reportMissing
    // depends only on whether the file loaded.
    result.applyTexts = !result.path.isEmpty();
    result.texts = LanguageTexts::fromFile(result.path);
    result.reportMissing = !result.texts.hasFile();
    return result;
}

WindowLanguage loadWindowLanguage() {
    return loadWindowLanguage(consoleSettings().settingsDir(), consoleSettings().languageIndex());
}
