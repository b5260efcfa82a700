/*
 * Dialog that changes the menu password kept by ConsoleSettings. The constructor reloads the
 * stored password, builds three password edits and two buttons, takes its texts from the language
 * files, and watches the first and last edit for the focus leaving them. Leaving the
 * current-password edit checks that password at once, behind the guess throttle; leaving the
 * confirmation compares it with the new password. btnConfirmarClick repeats the checks in order
 * (file present, confirmation matching, throttle, current password) before saving, because the
 * focus checks can be bypassed.
 */
#include "settings/ui/tfaltsenha.h"

#include "settings/consolesettings.h"
#include "settings/guessthrottle.h"
#include "settings/ui/windowtexts.h"
#include "widgets/dialogparts.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFAltSenha::TFAltSenha(ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent)
    : QDialog(parent), settings_(settings), boxes_(boxes) {
    setObjectName(QStringLiteral("TFAltSenha"));
    setWindowTitle(QStringLiteral("Senha - Menu Interno"));
    // A password changed by another console on this folder counts from here on.
    settings_.reloadMenuPassword();

    lbCap = dialogHeading(this, "Alteração de Senha");
    // MaxLength caps all three edits, the current one included, at six characters.
    edtSenha = passwordEdit(this, "edtSenha", MaxLength);
    edtNSenha = passwordEdit(this, "edtNSenha", MaxLength);
    edtConfNSenha = passwordEdit(this, "edtConfNSenha", MaxLength);
    lbAtual = buddyLabel(this, "lbAtual", "Senha Atual", edtSenha);
    lbNova = buddyLabel(this, "lbNova", "Nova Senha", edtNSenha);
    lbConfirma = buddyLabel(this, "lbConfirma", "Confirma nova senha", edtConfNSenha);
    DialogButtons buttons(this, DialogButtons::Enter::NoButton);
    btnConfirmar = buttons.add("btnConfirmar", "&Confirmar", this, &TFAltSenha::btnConfirmarClick);
    btnCancelar = buttons.add("btnCancelar", "&Voltar", this, &TFAltSenha::btnCancelarClick);

    auto *grid = new QGridLayout;
    addGridRow(grid, lbAtual, edtSenha);
    addGridRow(grid, lbNova, edtNSenha);
    addGridRow(grid, lbConfirma, edtConfNSenha);
    auto *v = new QVBoxLayout(this);
    v->addWidget(lbCap);
    v->addSpacing(6);
    v->addLayout(grid);
    v->addSpacing(6);
    v->addLayout(buttons.row());
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Loaded after the widgets exist, since apply writes the texts onto them.
    const WindowTexts texts = WindowTexts::load(settings_, this, boxes_);
    texts.apply({
        {this, lang::AltSenha_titulo, WindowTexts::Use::Title},
        {lbCap, lang::AltSenha_capitulo},
        {lbAtual, lang::AltSenha_atual},
        {lbNova, lang::AltSenha_nova},
        {lbConfirma, lang::AltSenha_confirma},
        {btnConfirmar, lang::Botoes_btnConfirmar},
        {btnCancelar, lang::Botoes_btnCancelar},
    });
    // waitText_ takes the seconds through arg; missingFileText_ and writeFailedText_ take the file
    // path.
    invalidText_ = texts.text(lang::MSG_msg3);
    waitText_ = texts.text(lang::MSG_msgAguardeSenha);
    newInvalidText_ = texts.text(lang::MSG_msg5);
    missingFileText_ = texts.text(lang::AltSenha_msgSemArquivo);
    writeFailedText_ = texts.text(lang::AltSenha_msgGravaFalha);

    // With no password stored there is none to give: the first one is set directly.
    edtSenha->setEnabled(settings_.hasMenuPassword());
    // The new-password edit is not filtered: it has no check of its own when left.
    edtSenha->installEventFilter(this);
    edtConfNSenha->installEventFilter(this);
}

bool TFAltSenha::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut) {
        // Only when the operator moves on within the window: not when a box takes the
        // focus, and not on the way to Voltar.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to a pop-up or another window has a different reason, so the error box raised
        // by a check does not run the same check again when it takes the focus.
        const bool movedOn = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                             reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        // The focus widget is already the one receiving focus, so clicking Voltar closes without
        // complaining about a half-typed password.
        if (movedOn && QApplication::focusWidget() != btnCancelar) {
            if (watched == edtSenha)
                edtSenhaExit();
            else if (watched == edtConfNSenha)
                edtConfNSenhaExit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFAltSenha::toldToWait() {
    // After three wrong passwords the next check must wait: say how long instead of holding
    // the console up for it.
    const qint64 seconds = GuessThrottle(QStringLiteral("menu")).secondsBeforeNextCheck();
    // The edit is cleared so that leaving it again, now empty, runs no further check until a new
    // guess is typed.
    if (seconds <= 0)
        return false;
    boxes_.error(this, QString(), waitText_.arg(seconds));
    edtSenha->setText(QString());
    edtSenha->setFocus();
    return true;
}

// With nothing stored, any text passes, so the first password is set with the disabled current
// edit left empty.
bool TFAltSenha::currentAccepted() const {
    return !settings_.hasMenuPassword() || settings_.verifyMenuPassword(edtSenha->text());
}

void TFAltSenha::edtSenhaExit() {
    // An empty edit goes unchecked so the operator can move through it; btnConfirmarClick checks
    // it later.
    if (edtSenha->text().isEmpty())
        return;
    if (toldToWait())
        return;
    if (!settings_.verifyMenuPassword(edtSenha->text())) {
        boxes_.error(this, QString(), invalidText_);
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
    // A right password clears both new-password edits so they are typed afresh, starting with the
    // first.
    edtNSenha->clear();
    edtConfNSenha->clear();
    edtNSenha->setFocus();
}

void TFAltSenha::edtConfNSenhaExit() {
    // Equal texts, both empty included, pass without a message.
    if (edtConfNSenha->text() == edtNSenha->text())
        return;
    boxes_.error(this, QString(), newInvalidText_);
    edtNSenha->clear();
    edtNSenha->setFocus();
}

void TFAltSenha::btnConfirmarClick() {
    const QString path = settings_.passwordIniPath();
    // The file must exist before anything else is tested; the message names its path.
    if (!QFileInfo(path).isFile()) {
        boxes_.error(this, QString(), missingFileText_.arg(path));
        return;
    }
    // An empty confirmation does nothing and shows no message.
    if (edtConfNSenha->text().isEmpty())
        return;
    if (edtConfNSenha->text() != edtNSenha->text()) {
        boxes_.error(this, QString(), newInvalidText_);
        edtNSenha->clear();
        edtNSenha->setFocus();
        return;
    }
    // Checked again here: leaving the current-password edit empty skips its own check.
    if (settings_.hasMenuPassword() && toldToWait())
        return;
    // An empty current password is checked here too; with a password stored, it fails.
    if (!currentAccepted()) {
        boxes_.error(this, QString(), invalidText_);
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
    // A failed save leaves the dialog open with the texts still typed, so the operator can try
    // again.
    if (!settings_.saveMenuPassword(edtNSenha->text())) {
        boxes_.error(this, QString(), writeFailedText_.arg(path));
        return;
    }
    accept();
}

void TFAltSenha::btnCancelarClick() {
    reject();
}
