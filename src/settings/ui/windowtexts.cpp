/*
 * Loads one window's language texts and puts them on controls. Each load resolves a WindowLanguage
 * and shows the missing-file error over the window when the result asks for a report. The text and
 * apply methods then read that stored result.
 */
#include "settings/ui/windowtexts.h"

#include "settings/consolesettings.h"
#include "widgets/messageboxes.h"
#include "widgets/mnemonic.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

WindowTexts WindowTexts::load(QWidget *window, MessageBoxes &boxes) {
    keepMnemonicsUnique();
    WindowTexts texts(loadWindowLanguage());
    if (texts.lang_.reportMissing)
        boxes.error(window, QString(), languageFileMissingText());
    return texts;
}

WindowTexts WindowTexts::load(const QString &settingsDir, int languageIndex, QWidget *window,
                              MessageBoxes &boxes) {
    keepMnemonicsUnique();
    WindowTexts texts(loadWindowLanguage(settingsDir, languageIndex));
    if (texts.lang_.reportMissing)
        boxes.error(window, QString(), languageFileMissingText());
    return texts;
}

WindowTexts WindowTexts::load(const ConsoleSettings &settings, QWidget *window,
                              MessageBoxes &boxes) {
    return load(settings.settingsDir(), settings.languageIndex(), window, boxes);
}

// Without applied texts the key's built-in default is returned, never a file text.
QString WindowTexts::text(const LangKey &key) const {
    return lang_.applyTexts ? lang_.texts.text(key) : QString::fromUtf8(key.def);
}

// Unlike text, this reads the loaded texts whether or not they are applied.
int WindowTexts::integer(const LangKey &key) const {
    return lang_.texts.integer(key);
}

void WindowTexts::apply(std::initializer_list<Entry> table) const {
    for (const Entry &e : table)
        apply(e.control, e.key, e.use);
}

// Null controls, and all controls when texts are not applied, are left alone. Hints go to widgets
// or actions and titles only to widgets; any other object is skipped for those uses.
void WindowTexts::apply(QObject *control, const LangKey &key, Use use) const {
    if (!lang_.applyTexts || !control)
        return;
    const QString value = text(key);
    auto *widget = qobject_cast<QWidget *>(control);
    switch (use) {
    case Use::Hint:
        if (widget)
            widget->setToolTip(value);
        else if (auto *action = qobject_cast<QAction *>(control))
            action->setToolTip(value);
        return;
    case Use::Title:
        if (widget)
            widget->setWindowTitle(value);
        return;
    case Use::Caption:
        break;
    }
    // Checked from the most specific kind. A button's text is passed through withMnemonic, and a
    // top-level widget gets a title. Anything else gets a "text" property, which QObject adds as a
    // dynamic property when the class has none.
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(withMnemonic(value));
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(value);
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(value);
    else if (auto *action = qobject_cast<QAction *>(control))
        action->setText(value);
    else if (widget && widget->isWindow())
        widget->setWindowTitle(value);
    else
        control->setProperty("text", value);
}
