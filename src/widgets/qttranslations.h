#pragma once

#include <QString>

// Qt's own texts (the buttons of message boxes, the file dialog, system error texts) in the
// console's language: Portuguese (Brazil) for language 1, Spanish for 2, Qt's built-in
// English for 3 and any other number. Replaces what an earlier call installed, so the
// language window can switch them while the program runs. False when the translation of
// that language is not installed on this machine (Qt's texts then stay English).
bool installQtTranslations(int languageIndex);

// The name of the Qt translation of a language number ("pt_BR", "es"), empty for English.
QString qtTranslationLocale(int languageIndex);
