/*
 * Builds the menu password prompt on AccessPrompt, with a six-character limit and a red note that
 * shows only when no menu password is stored. Without a stored password, the edit and the confirm
 * button are disabled. Confirm checks the typed text against the stored password and accepts only
 * on a match.
 */
#include "programming/ui/tfrmsenha.h"

#include "settings/consolesettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmSenha::TfrmSenha(const ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent)
    : AccessPrompt(settings, boxes,
                   {"TfrmSenha", "Senha", "Senha de Acesso", MaxLength, lang::Senha_titulo,
                    lang::Senha_senha},
                   parent) {
    texts().apply(lbCap, lang::Senha_capitulo);
    lbSemSenha = new QLabel(this);
    lbSemSenha->setObjectName(QStringLiteral("lbSemSenha"));
    lbSemSenha->setWordWrap(true);
    lbSemSenha->setStyleSheet(QStringLiteral("color: #b00000;"));
    addBelowEntry(lbSemSenha);

    const bool stored = settings.hasMenuPassword();
    lbSemSenha->setText(texts().text(lang::Senha_semSenha));
    lbSemSenha->setVisible(!stored);
    edtSenha->setEnabled(stored);
    btnConfirmar->setEnabled(stored);
    adjustSize();
}

void TfrmSenha::btnConfirmarClick() {
    // The stored password is checked again here because this public method can run even while the
    // button is disabled.
    if (!settings().hasMenuPassword() || toldToWait(QStringLiteral("menu")))
        return;
    // On a mismatch the entry is emptied for another try, and the dialog stays open.
    if (!checkShowingBusy([this] { return settings().verifyMenuPassword(edtSenha->text()); })) {
        reportInvalid();
        edtSenha->clear();
        return;
    }
    accept();
}

// The edit is cleared before closing, so a cancelled password does not remain in it.
void TfrmSenha::reject() {
    edtSenha->clear();
    AccessPrompt::reject();
}
