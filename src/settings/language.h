#pragma once

#include "settings/languagekeys.h"

#include <QHash>
#include <QString>

// The texts of one language file. Without a file every lookup yields its default, as does a
// key the file lacks. Windows read the file once, when they are created.
class LanguageTexts {
public:
    LanguageTexts() = default;
    // A missing or unreadable file gives the defaults.
    static LanguageTexts fromFile(const QString &path);

    bool hasFile() const { return hasFile_; }
    QString text(const LangKey &key) const;
    QString text(const QString &section, const QString &key, const QString &def) const;
    // For the few numbers kept in a language file ([Vacuo] vlLowZone, vlHighZone); a value
    // that is not a number gives the default.
    int integer(const LangKey &key) const;

private:
    QHash<QString, QString> texts_; // "section\nkey" in lower case -> first text
    bool hasFile_ = false;
};

// "ptbr.ini", "spn.ini" or "enus.ini" for 1, 2, 3; empty for any other number.
QString languageFileName(int languageIndex);
// The language file in the settings folder (name matched without regard to case), or empty
// when the number is not 1, 2 or 3.
QString LanguageFilePath(const QString &settingsDir, int languageIndex);
// Same, for the settings folder and language number held in memory.
QString LanguageFilePath();

// What the console shows in an error box (OK button) when a window finds no language file.
QString languageFileMissingText();

// What a window does when it is created: with no language number it keeps its built-in
// captions; with a number but no file it shows the defaults; either way it reports the
// missing file.
struct WindowLanguage {
    QString path;
    bool reportMissing = false; // show languageFileMissingText()
    bool applyTexts = false;    // false: keep the captions the window was built with
    LanguageTexts texts;
};
WindowLanguage loadWindowLanguage(const QString &settingsDir, int languageIndex);
WindowLanguage loadWindowLanguage();
