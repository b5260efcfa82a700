#include "programming/ui/tfrmsenhafab.h"

#include "settings/consolesettings.h"

#include <QLabel>
#include <QLineEdit>

TfrmSenhaFab::TfrmSenhaFab(const ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent)
    : AccessPrompt(settings, boxes,
                   {"TfrmSenhaFab", "Senha [Fábrica]", "", MaxLength, Lang::SenhaFab_titulo,
                    Lang::SenhaFab_senha},
                   parent) {
    lbCap->setWordWrap(true);
    setMode(AccessMode::Factory);
    adjustSize();
}

void TfrmSenhaFab::setMode(AccessMode mode) {
    mode_ = mode;
    lbCap->setText(texts().text(mode == AccessMode::Technician ? Lang::SenhaFab_capituloTec
                                                               : Lang::SenhaFab_capituloFab));
}

void TfrmSenhaFab::btnConfirmarClick() {
    const AccessCode access = CheckAccessCode(settings().passwordIniPath(), edtSenha->text());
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
    access_ = AccessCode::None;
    AccessPrompt::reject();
}

void TfrmSenhaFab::forgetTyped() {
    // setText, unlike clear(), also drops the undo history that holds the typed characters.
    edtSenha->setText(QString());
}
