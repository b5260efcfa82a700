#include "programming/ui/tfrmsenhafab.h"

#include "settings/consolesettings.h"
#include "widgets/messageboxes.h"
#include "widgets/uppercasevalidator.h"
#include "widgets/windowtexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSenhaFab::TfrmSenhaFab(const ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent)
    : QDialog(parent), settings_(settings), boxes_(boxes) {
    setObjectName(QStringLiteral("TfrmSenhaFab"));
    setWindowTitle(QStringLiteral("Senha [Fábrica]"));
    setMinimumSize(254, 204);

    lbCap = new QLabel(this);
    lbCap->setObjectName(QStringLiteral("lbCap"));
    QFont bold = lbCap->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lbCap->setFont(bold);
    lbCap->setAlignment(Qt::AlignCenter);
    lbCap->setWordWrap(true);
    lbSenha = new QLabel(QStringLiteral("Senha"), this);
    lbSenha->setObjectName(QStringLiteral("lbSenha"));
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setMaxLength(MaxLength);
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setValidator(new UpperCaseValidator(edtSenha));
    lbSenha->setBuddy(edtSenha);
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
        {this, Lang::SenhaFab_titulo, Use::Title},
        {lbSenha, Lang::SenhaFab_senha},
        {btnConfirmar, Lang::Botoes_btnConfirmar},
        {btnCancelar, Lang::Botoes_btnCancelar},
    });
    factoryHeading_ = texts.text(Lang::SenhaFab_capituloFab);
    technicianHeading_ = texts.text(Lang::SenhaFab_capituloTec);
    invalidText_ = texts.text(Lang::MSG_msg3);
    setMode(AccessMode::Factory);

    connect(edtSenha, &QLineEdit::returnPressed, this, &TfrmSenhaFab::btnConfirmarClick);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmSenhaFab::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmSenhaFab::btnCancelarClick);
    adjustSize();
}

void TfrmSenhaFab::setMode(AccessMode mode) {
    mode_ = mode;
    lbCap->setText(mode == AccessMode::Technician ? technicianHeading_ : factoryHeading_);
}

void TfrmSenhaFab::btnConfirmarClick() {
    const AccessCode access = CheckAccessCode(settings_.passwordIniPath(), edtSenha->text());
    forgetTyped();
    if (access == AccessCode::None) {
        boxes_.error(this, QString(), invalidText_);
        edtSenha->setFocus();
        return;
    }
    access_ = access;
    accept();
}

void TfrmSenhaFab::btnCancelarClick() {
    reject();
}

void TfrmSenhaFab::reject() {
    forgetTyped();
    access_ = AccessCode::None;
    QDialog::reject();
}

void TfrmSenhaFab::forgetTyped() {
    // setText, unlike clear(), also drops the undo history that holds the typed characters.
    edtSenha->setText(QString());
}
