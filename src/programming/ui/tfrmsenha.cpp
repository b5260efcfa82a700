#include "programming/ui/tfrmsenha.h"

#include "settings/consolesettings.h"
#include "widgets/messageboxes.h"
#include "widgets/uppercasevalidator.h"
#include "widgets/windowtexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSenha::TfrmSenha(const ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent)
    : QDialog(parent), settings_(settings), boxes_(boxes) {
    setObjectName(QStringLiteral("TfrmSenha"));
    setWindowTitle(QStringLiteral("Senha"));
    setMinimumSize(254, 204);

    lbCap = new QLabel(QStringLiteral("Senha de Acesso"), this);
    lbCap->setObjectName(QStringLiteral("lbCap"));
    QFont bold = lbCap->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lbCap->setFont(bold);
    lbCap->setAlignment(Qt::AlignCenter);
    lbSenha = new QLabel(QStringLiteral("Senha"), this);
    lbSenha->setObjectName(QStringLiteral("lbSenha"));
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setMaxLength(MaxLength);
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setValidator(new UpperCaseValidator(edtSenha));
    lbSenha->setBuddy(edtSenha);
    lbSemSenha = new QLabel(this);
    lbSemSenha->setObjectName(QStringLiteral("lbSemSenha"));
    lbSemSenha->setWordWrap(true);
    lbSemSenha->setStyleSheet(QStringLiteral("color: #b00000;"));
    btnConfirmar = new QPushButton(QStringLiteral("C&onfirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Enter in the edit confirms; the buttons must not take it as their default.
    btnConfirmar->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);

    auto *v = new QVBoxLayout(this);
    v->addWidget(lbCap);
    v->addSpacing(8);
    v->addWidget(lbSenha);
    v->addWidget(edtSenha);
    v->addWidget(lbSemSenha);
    v->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnConfirmar);
    buttons->addWidget(btnCancelar);
    v->addLayout(buttons);

    const WindowTexts texts =
        WindowTexts::load(settings_.settingsDir(), settings_.languageIndex(), this, boxes_);
    using Use = WindowTexts::Use;
    texts.apply({
        {this, Lang::Senha_titulo, Use::Title},
        {lbCap, Lang::Senha_capitulo},
        {lbSenha, Lang::Senha_senha},
        {btnConfirmar, Lang::Botoes_btnConfirmar},
        {btnCancelar, Lang::Botoes_btnCancelar},
    });
    invalidText_ = texts.text(Lang::MSG_msg3);

    const bool stored = settings_.hasMenuPassword();
    lbSemSenha->setText(texts.text(Lang::Senha_semSenha));
    lbSemSenha->setVisible(!stored);
    edtSenha->setEnabled(stored);
    btnConfirmar->setEnabled(stored);

    connect(edtSenha, &QLineEdit::returnPressed, this, &TfrmSenha::btnConfirmarClick);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmSenha::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmSenha::btnCancelarClick);
    adjustSize();
}

void TfrmSenha::btnConfirmarClick() {
    if (!settings_.hasMenuPassword())
        return;
    if (!settings_.verifyMenuPassword(edtSenha->text())) {
        boxes_.error(this, QString(), invalidText_);
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
    accept();
}

void TfrmSenha::btnCancelarClick() {
    reject();
}

void TfrmSenha::reject() {
    edtSenha->clear();
    QDialog::reject();
}
