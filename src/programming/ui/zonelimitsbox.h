#pragma once

#include "settings/languagekeys.h"

#include <QGroupBox>

class ConsoleSettings;
class MessageBoxes;
class QLabel;
class QSpinBox;
class QToolButton;
class WindowTexts;

// The vacuum gauge's two zone limits, edited in both factory windows. They never travel to a
// controller: "btnSalvaMano" keeps them in password.ini and in the settings in memory, and the
// gauge of every equipment shows them from its next refresh.
class ZoneLimitsBox : public QGroupBox {
    Q_OBJECT
public:
    // The window's own language keys for the box; its captions are made with their built-in
    // texts.
    struct Keys {
        LangKey heading, low, high, hint, saveFailed;
    };

    ZoneLimitsBox(ConsoleSettings &settings, MessageBoxes &boxes, const Keys &keys,
                  QWidget *parent);

    void applyTexts(const WindowTexts &texts);
    // Writes both limits; there is no rule that the low one lies below the high one.
    void btnSalvaManoClick();

    QLabel *lbLowZone = nullptr;
    QSpinBox *edtLowZone = nullptr;
    QLabel *lbHighZone = nullptr;
    QSpinBox *edtHighZone = nullptr;
    QToolButton *btnSalvaMano = nullptr;

private:
    ConsoleSettings &settings_;
    MessageBoxes &boxes_;
    Keys keys_;
    QString saveFailed_;
};
