#include "settings/ui/tfaltsenha.h"

#include "settings/consolesettings.h"
#include "widgets/messageboxes.h"
#include "widgets/windowtexts.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// Letters become capitals as they are typed or pasted, as passwords are compared.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

QLineEdit *passwordEdit(QWidget *parent, const char *name) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(TFAltSenha::MaxLength);
    e->setEchoMode(QLineEdit::Password);
    e->setValidator(new UpperCase(e));
    return e;
}

} // namespace

TFAltSenha::TFAltSenha(ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent)
    : QDialog(parent), settings_(settings), boxes_(boxes) {
    setObjectName(QStringLiteral("TFAltSenha"));
    setWindowTitle(QStringLiteral("Senha - Menu Interno"));
    // A password changed by another console on this folder counts from here on.
    settings_.reloadMenuPassword();

    lbCap = new QLabel(QStringLiteral("Alteração de Senha"), this);
    lbCap->setObjectName(QStringLiteral("lbCap"));
    QFont bold = lbCap->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lbCap->setFont(bold);
    lbCap->setAlignment(Qt::AlignCenter);
    edtSenha = passwordEdit(this, "edtSenha");
    edtNSenha = passwordEdit(this, "edtNSenha");
    edtConfNSenha = passwordEdit(this, "edtConfNSenha");
    lbAtual = new QLabel(QStringLiteral("Senha Atual"), this);
    lbAtual->setObjectName(QStringLiteral("lbAtual"));
    lbAtual->setBuddy(edtSenha);
    lbNova = new QLabel(QStringLiteral("Nova Senha"), this);
    lbNova->setObjectName(QStringLiteral("lbNova"));
    lbNova->setBuddy(edtNSenha);
    lbConfirma = new QLabel(QStringLiteral("Confirma nova senha"), this);
    lbConfirma->setObjectName(QStringLiteral("lbConfirma"));
    lbConfirma->setBuddy(edtConfNSenha);
    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnConfirmar->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(lbAtual, 0, 0);
    grid->addWidget(edtSenha, 0, 1);
    grid->addWidget(lbNova, 1, 0);
    grid->addWidget(edtNSenha, 1, 1);
    grid->addWidget(lbConfirma, 2, 0);
    grid->addWidget(edtConfNSenha, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnConfirmar);
    buttons->addWidget(btnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(lbCap);
    v->addSpacing(6);
    v->addLayout(grid);
    v->addSpacing(6);
    v->addLayout(buttons);
    v->setSizeConstraint(QLayout::SetFixedSize);

    const WindowTexts texts =
        WindowTexts::load(settings_.settingsDir(), settings_.languageIndex(), this, boxes_);
    using Use = WindowTexts::Use;
    texts.apply({
        {this, Lang::AltSenha_titulo, Use::Title},
        {lbCap, Lang::AltSenha_capitulo},
        {lbAtual, Lang::AltSenha_atual},
        {lbNova, Lang::AltSenha_nova},
        {lbConfirma, Lang::AltSenha_confirma},
        {btnConfirmar, Lang::Botoes_btnConfirmar},
        {btnCancelar, Lang::Botoes_btnCancelar},
    });
    invalidText_ = texts.text(Lang::MSG_msg3);
    newInvalidText_ = texts.text(Lang::MSG_msg5);
    missingFileText_ = texts.text(Lang::AltSenha_msgSemArquivo);
    writeFailedText_ = texts.text(Lang::AltSenha_msgGravaFalha);

    // With no password stored there is none to give: the first one is set directly.
    edtSenha->setEnabled(settings_.hasMenuPassword());
    edtSenha->installEventFilter(this);
    edtConfNSenha->installEventFilter(this);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFAltSenha::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFAltSenha::btnCancelarClick);
}

bool TFAltSenha::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut) {
        // Only when the operator moves on within the window: not when a box takes the
        // focus, and not on the way to Voltar.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool movedOn = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                             reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        if (movedOn && QApplication::focusWidget() != btnCancelar) {
            if (watched == edtSenha)
                edtSenhaExit();
            else if (watched == edtConfNSenha)
                edtConfNSenhaExit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFAltSenha::currentAccepted() const {
    return !settings_.hasMenuPassword() || settings_.verifyMenuPassword(edtSenha->text());
}

void TFAltSenha::edtSenhaExit() {
    if (edtSenha->text().isEmpty())
        return;
    if (!settings_.verifyMenuPassword(edtSenha->text())) {
        boxes_.error(this, QString(), invalidText_);
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
    edtNSenha->clear();
    edtConfNSenha->clear();
    edtNSenha->setFocus();
}

void TFAltSenha::edtConfNSenhaExit() {
    if (edtConfNSenha->text() == edtNSenha->text())
        return;
    boxes_.error(this, QString(), newInvalidText_);
    edtNSenha->clear();
    edtNSenha->setFocus();
}

void TFAltSenha::btnConfirmarClick() {
    const QString path = settings_.passwordIniPath();
    if (!QFileInfo(path).isFile()) {
        boxes_.error(this, QString(), missingFileText_.arg(path));
        return;
    }
    if (edtConfNSenha->text().isEmpty())
        return;
    if (edtConfNSenha->text() != edtNSenha->text()) {
        boxes_.error(this, QString(), newInvalidText_);
        edtNSenha->clear();
        edtNSenha->setFocus();
        return;
    }
    // Checked again here: leaving the current-password edit empty skips its own check.
    if (!currentAccepted()) {
        boxes_.error(this, QString(), invalidText_);
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
    if (!settings_.saveMenuPassword(edtNSenha->text())) {
        boxes_.error(this, QString(), writeFailedText_.arg(path));
        return;
    }
    accept();
}

void TFAltSenha::btnCancelarClick() {
    reject();
}
