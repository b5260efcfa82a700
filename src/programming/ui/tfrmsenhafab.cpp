/*
 * Builds the factory and technician access-code prompt on AccessPrompt, with a ten-character
 * limit. setMode changes only the caption and the title. Confirm checks the typed code with
 * CheckAccessCode against the password ini path and empties the edit whatever the result. It then
 * accepts with access_ set to the matched code. Reject resets access_ to None.
 */
#include "programming/ui/tfrmsenhafab.h"

#include "settings/consolesettings.h"

#include <QLabel>
#include <QLineEdit>

TfrmSenhaFab::TfrmSenhaFab(const ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent)
    : AccessPrompt(settings, boxes,
                   {"TfrmSenhaFab", "Senha [Fábrica]", "", MaxLength, lang::SenhaFab_titulo,
                    lang::SenhaFab_senha},
                   parent) {
    lbCap->setWordWrap(true);
    setMode(AccessMode::Factory);
    adjustSize();
}

void TfrmSenhaFab::setMode(AccessMode mode) {
    mode_ = mode;
    const bool technician = mode == AccessMode::Technician;
    lbCap->setText(
        texts().text(technician ? lang::SenhaFab_capituloTec : lang::SenhaFab_capituloFab));
    // When the loaded texts are not in use, the title falls back to the built-in string for the
    // mode.
    if (texts().appliesTexts())
        texts().apply(this, technician ? lang::SenhaFab_tituloTec : lang::SenhaFab_titulo,
                      WindowTexts::Use::Title);
    else
        setWindowTitle(technician ? QStringLiteral("Senha [Técnico]")
                                  : QStringLiteral("Senha [Fábrica]"));
}

void TfrmSenhaFab::btnConfirmarClick() {
    if (toldToWait(QStringLiteral("access")))
        return;
    AccessCode access = AccessCode::None;
    // The lambda stores the matched code in access, so the result outlives checkShowingBusy. That
    // call's own return value is not used here.
    checkShowingBusy([&] {
        access = CheckAccessCode(settings().passwordIniPath(), edtSenha->text());
        return access != AccessCode::None;
    });
    // This runs before the result is examined, so a wrong code is erased as well.
    forgetTyped();
    if (access == AccessCode::None) {
        reportInvalid();
        return;
    }
    access_ = access;
    accept();
}

void TfrmSenhaFab::reject() {
    forgetTyped();
    // Any code accepted earlier is dropped, so access() reads None after a cancel.
    access_ = AccessCode::None;
    AccessPrompt::reject();
}

void TfrmSenhaFab::forgetTyped() {
    // setText, unlike clear(), also drops the undo history that holds the typed characters.
    edtSenha->setText(QString());
}
