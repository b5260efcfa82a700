#pragma once

#include "settings/ui/windowtexts.h"

#include <QDialog>

#include <functional>

class ConsoleSettings;
class MessageBoxes;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What the prompts in front of the protected menus share: a heading, one masked entry that
// takes capitals as the codes are written, Confirmar and Voltar. Enter in the entry
// confirms; the check is the prompt's own.
class AccessPrompt : public QDialog {
    Q_OBJECT
public:
    virtual void btnConfirmarClick() = 0;
    void btnCancelarClick();
    // Runs a code check, which is slow by design (a salted hash), under a busy cursor that
    // is on screen before the check starts, so the console never looks frozen.
    bool checkShowingBusy(const std::function<bool()> &check);
    // After three wrong answers the next check of `secret` must wait: rather than hold the
    // console up for it, say how long and check nothing. True when the operator was told.
    bool toldToWait(const QString &secret);

    QLabel *lbCap = nullptr;
    QLabel *lbSenha = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

protected:
    struct Setup {
        const char *objectName;
        const char *title;
        const char *heading;
        int maxLength;
        LangKey titleKey;
        LangKey entryKey;
    };

    AccessPrompt(const ConsoleSettings &settings, MessageBoxes &boxes, const Setup &setup,
                 QWidget *parent);

    const ConsoleSettings &settings() const { return settings_; }
    const WindowTexts &texts() const { return texts_; }
    // Puts a control under the entry, above the buttons.
    void addBelowEntry(QWidget *control);
    // The "Senha Inválida" box; the operator types again.
    void reportInvalid();

private:
    const ConsoleSettings &settings_;
    MessageBoxes &boxes_;
    WindowTexts texts_;
    QVBoxLayout *column_ = nullptr;
};
