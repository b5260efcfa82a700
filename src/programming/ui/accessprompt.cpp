/*
 * Builds the shared code-entry dialog: a heading, the labelled masked entry, and Confirmar and
 * Voltar, stacked in one vertical column whose captions are then replaced with the operator's
 * language texts. Confirmation is left to the subclass's btnConfirmarClick, reached from the
 * button and from Enter in the entry. The subclass also gets helpers that run a slow check under a
 * busy cursor, refuse at once while a wait is due, report a wrong code, and insert extra controls
 * under the entry. The constructor loads texts_, and toldToWait and reportInvalid take their
 * messages from it.
 */
#include "programming/ui/accessprompt.h"

#include "settings/guessthrottle.h"
#include "widgets/dialogparts.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

AccessPrompt::AccessPrompt(const ConsoleSettings &settings, MessageBoxes &boxes, const Setup &setup,
                           QWidget *parent)
    : QDialog(parent), settings_(settings), boxes_(boxes) {
    setObjectName(QLatin1String(setup.objectName));
    setWindowTitle(QString::fromUtf8(setup.title));
    setMinimumSize(254, 204);

    lbCap = dialogHeading(this, setup.heading);
    lbSenha = new QLabel(QStringLiteral("Senha"), this);
    lbSenha->setObjectName(QStringLiteral("lbSenha"));
    edtSenha = passwordEdit(this, "edtSenha", setup.maxLength);
    lbSenha->setBuddy(edtSenha);
    // Enter in the edit confirms; the buttons must not take it as their default.
    DialogButtons buttons(this, DialogButtons::Enter::NoButton);
    btnConfirmar =
        buttons.add("btnConfirmar", "C&onfirmar", this, &AccessPrompt::btnConfirmarClick);
    btnCancelar = buttons.add("btnCancelar", "&Voltar", this, &AccessPrompt::btnCancelarClick);

    column_ = new QVBoxLayout(this);
    column_->addWidget(lbCap);
    column_->addSpacing(8);
    column_->addWidget(lbSenha);
    column_->addWidget(edtSenha);
    column_->addStretch();
    column_->addLayout(buttons.row());

    // Runs after every control exists, because apply names the controls.
    texts_ = WindowTexts::load(settings, this, boxes_);
    texts_.apply({
        {this, setup.titleKey, WindowTexts::Use::Title},
        {lbSenha, setup.entryKey},
        {btnConfirmar, lang::Botoes_btnConfirmar},
        {btnCancelar, lang::Botoes_btnCancelar},
    });

    // The pointer names a virtual member, so each press reaches the subclass's override.
    connect(edtSenha, &QLineEdit::returnPressed, this, &AccessPrompt::btnConfirmarClick);
}

void AccessPrompt::btnCancelarClick() {
    reject();
}

bool AccessPrompt::checkShowingBusy(const std::function<bool()> &check) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The cursor and the pressed button show before the event loop is held up.
    repaint();
    // User input stays queued, so a second click cannot start a second check while this one runs.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool result = check();
    QApplication::restoreOverrideCursor();
    return result;
}

bool AccessPrompt::toldToWait(const QString &secret) {
    const qint64 seconds = GuessThrottle(secret).secondsBeforeNextCheck();
    // Zero or less means no wait is due, and the caller goes on to check.
    if (seconds <= 0)
        return false;
    // The count fills the text's placeholder, so with 30 the operator reads 30 seconds.
    boxes_.error(this, QString(), texts_.text(lang::MSG_msgAguardeSenha).arg(seconds));
    // The wrong code is cleared so the operator types it again after the wait.
    edtSenha->setText(QString());
    edtSenha->setFocus();
    return true;
}

void AccessPrompt::addBelowEntry(QWidget *control) {
    // The column holds the heading (0), the spacing (1), the caption (2) and the entry (3), so
    // every call inserts at 4, ahead of the stretch and the buttons. A second control therefore
    // lands above the first.
    column_->insertWidget(column_->indexOf(edtSenha) + 1, control);
}

void AccessPrompt::reportInvalid() {
    boxes_.error(this, QString(), texts_.text(lang::MSG_msg3));
    edtSenha->setFocus();
}
