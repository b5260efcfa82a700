/*
 * Lets the operator pick the console language. Texts and the initial choice are set once in the
 * constructor, from the language number the settings object holds, which counts from 1 while the
 * choice counts from 0. Confirmar needs password.ini to exist, saves the number through the
 * settings object and closes only when that save succeeds.
 */
#include "settings/ui/tformidiomas.h"

#include "settings/consolesettings.h"
#include "settings/ui/windowtexts.h"
#include "widgets/dialogparts.h"
#include "widgets/languagechoice.h"
#include "widgets/messageboxes.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormIdiomas::TFormIdiomas(ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent)
    : QDialog(parent), settings_(settings), boxes_(boxes) {
    setObjectName(QStringLiteral("TFormIdiomas"));
    setWindowTitle(QStringLiteral("Idiomas"));

    lbCap = dialogHeading(this, "Configuração de Idiomas");
    lbCap->setMinimumHeight(60);
    // The three radio buttons belong to the choice widget; they are kept as members so the text
    // table can caption them.
    choice = new LanguageChoice(this);
    rdbport = choice->rdbport;
    rdbspan = choice->rdbspan;
    rdbeng = choice->rdbeng;
    DialogButtons buttons(this, DialogButtons::Enter::FirstButton);
    btnConfirmar =
        buttons.add("btnConfirmar", "&Confirmar", this, &TFormIdiomas::btnConfirmarClick);
    btnCancelar = buttons.add("btnCancelar", "&Voltar", this, &TFormIdiomas::btnCancelarClick);

    auto *v = new QVBoxLayout(this);
    v->addWidget(lbCap);
    v->addWidget(choice);
    v->addStretch();
    v->addLayout(buttons.row());
    setFixedSize(409, 279);

    const WindowTexts texts = WindowTexts::load(settings_, this, boxes_);
    texts.apply({
        {this, lang::Idiomas_titulo, WindowTexts::Use::Title},
        {lbCap, lang::Idiomas_capitulo},
        {rdbport, lang::Idiomas_rdbport},
        {rdbspan, lang::Idiomas_rdbspan},
        {rdbeng, lang::Idiomas_rdbeng},
        {btnConfirmar, lang::Idiomas_btnConfirmar},
        {btnCancelar, lang::Idiomas_btnCancelar},
    });
    missingFileText_ = texts.text(lang::Idiomas_msgSemArquivo);
    writeFailedText_ = texts.text(lang::Idiomas_msgGravaFalha);

    // The number in memory is the one password.ini held at start or was confirmed since.
    choice->select(settings_.languageIndex() - 1);
}

// Maps the choice's 0-based code to the language number, e.g. code 1 gives 2.
int TFormIdiomas::chosenIndex() const {
    return choice->hasChoice() ? choice->code() + 1 : 0;
}

void TFormIdiomas::btnConfirmarClick() {
    const QString path = settings_.passwordIniPath();
    // A missing file is reported and left missing: the dialog stays open and nothing is written.
    if (!QFileInfo(path).isFile()) {
        boxes_.error(this, QString(), missingFileText_.arg(path));
        return;
    }
    // With nothing chosen the choice falls to English, as the language numbers are read.
    const int index = chosenIndex() == 0 ? 3 : chosenIndex();
    // A failed save keeps the dialog open, so the operator can try again or leave with Voltar.
    if (!settings_.saveLanguageIndex(index)) {
        boxes_.warning(this, writeFailedText_.arg(path));
        return;
    }
    accept();
}

void TFormIdiomas::btnCancelarClick() {
    reject();
}
