#pragma once

#include "settings/language.h"

#include <QString>

#include <initializer_list>
#include <utility>

class ConsoleSettings;
class MessageBoxes;
class QObject;
class QWidget;

// The language texts of one window, read once when the window is created. Every window
// takes its captions, hints and messages through this, so the rule for a missing language
// file is kept in one place: with no language number in use the controls keep the captions
// they were built with; with a number but no file every text is the built-in one; either
// way the operator is told once per window.
class WindowTexts {
public:
    // What a language text becomes on its control.
    enum class Use {
        Caption, // a button's text (with an Alt+letter shortcut), a label's or group box's
                 // text, an action's text; the title of a window
        Hint,    // tool tip
        Title,   // window title
    };
    struct Entry {
        QObject *control;
        LangKey key;
        Use use = Use::Caption;
    };

    // Built-in texts only, no file read: for windows built before a language is chosen and
    // for tests.
    WindowTexts() = default;

    // Reads the file of the language in memory (settings folder, language number) and shows
    // the missing-file box over window when there is none.
    static WindowTexts load(QWidget *window, MessageBoxes &boxes);
    static WindowTexts load(const QString &settingsDir, int languageIndex, QWidget *window,
                            MessageBoxes &boxes);
    // The same for the language the settings object holds (a dialog may be given another
    // settings object than the console's, as tests do).
    static WindowTexts load(const ConsoleSettings &settings, QWidget *window, MessageBoxes &boxes);

    // The file's text, or the built-in one when the file lacks the key or no language is in
    // use.
    QString text(const LangKey &key) const;
    // For the few numbers a language file holds; see LanguageTexts::integer.
    int integer(const LangKey &key) const;
    // False when the window keeps the captions it was built with.
    bool appliesTexts() const { return lang_.applyTexts; }
    const LanguageTexts &texts() const { return lang_.texts; }

    // Gives every control of the table its text, in table order; does nothing when no
    // language is in use.
    void apply(std::initializer_list<Entry> table) const;
    void apply(QObject *control, const LangKey &key, Use use = Use::Caption) const;

private:
    explicit WindowTexts(WindowLanguage lang) : lang_(std::move(lang)) {}

    WindowLanguage lang_;
};
