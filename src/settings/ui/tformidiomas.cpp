#include "settings/ui/tformidiomas.h"

#include "settings/consolesettings.h"
#include "widgets/languagechoice.h"
#include "widgets/messageboxes.h"
#include "widgets/windowtexts.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormIdiomas::TFormIdiomas(ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent)
    : QDialog(parent), settings_(settings), boxes_(boxes) {
    setObjectName(QStringLiteral("TFormIdiomas"));
    setWindowTitle(QStringLiteral("Idiomas"));

    lbCap = new QLabel(QStringLiteral("Configuração de Idiomas"), this);
    lbCap->setObjectName(QStringLiteral("lbCap"));
    QFont bold = lbCap->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lbCap->setFont(bold);
    lbCap->setAlignment(Qt::AlignCenter);
    lbCap->setMinimumHeight(60);
    choice = new LanguageChoice(this);
    rdbport = choice->rdbport;
    rdbspan = choice->rdbspan;
    rdbeng = choice->rdbeng;
    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnConfirmar->setDefault(true);

    auto *v = new QVBoxLayout(this);
    v->addWidget(lbCap);
    v->addWidget(choice);
    v->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnConfirmar);
    buttons->addWidget(btnCancelar);
    v->addLayout(buttons);
    setFixedSize(409, 279);

    const WindowTexts texts =
        WindowTexts::load(settings_.settingsDir(), settings_.languageIndex(), this, boxes_);
    using Use = WindowTexts::Use;
    texts.apply({
        {this, Lang::Idiomas_titulo, Use::Title},
        {lbCap, Lang::Idiomas_capitulo},
        {rdbport, Lang::Idiomas_rdbport},
        {rdbspan, Lang::Idiomas_rdbspan},
        {rdbeng, Lang::Idiomas_rdbeng},
        {btnConfirmar, Lang::Idiomas_btnConfirmar},
        {btnCancelar, Lang::Idiomas_btnCancelar},
    });
    missingFileText_ = texts.text(Lang::Idiomas_msgSemArquivo);
    writeFailedText_ = texts.text(Lang::Idiomas_msgGravaFalha);

    // The number in memory is the one password.ini held at start or was confirmed since.
    choice->select(settings_.languageIndex() - 1);

    connect(btnConfirmar, &QPushButton::clicked, this, &TFormIdiomas::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFormIdiomas::btnCancelarClick);
}

int TFormIdiomas::chosenIndex() const {
    return choice->hasChoice() ? choice->code() + 1 : 0;
}

void TFormIdiomas::btnConfirmarClick() {
    const QString path = settings_.passwordIniPath();
    if (!QFileInfo(path).isFile()) {
        boxes_.error(this, QString(), missingFileText_.arg(path));
        return;
    }
    // With nothing chosen the choice falls to English, as the language numbers are read.
    const int index = chosenIndex() == 0 ? 3 : chosenIndex();
    if (!settings_.saveLanguageIndex(index)) {
        boxes_.warning(this, writeFailedText_.arg(path));
        return;
    }
    accept();
}

void TFormIdiomas::btnCancelarClick() {
    reject();
}
