/*
 * Builds the settings hub dialog: a grid of buttons, each opening one settings dialog through
 * runDialog, so a test can replace the modal exec. Captions come from the language texts and are
 * applied again whenever the settings' language index changes. Each sub-dialog is made on the
 * stack per click with the shared settings and message boxes from Context; only the scale window
 * is a long-lived object handed in. Two results reach the caller: exitRequested after the count
 * dialog, and the plantSaved callback after the plant dialog.
 */
#include "console/ui/tconfigsys.h"

#include "plant/ui/tformplanta.h"
#include "settings/consolesettings.h"
#include "settings/ui/tfaltsenha.h"
#include "settings/ui/tformcores.h"
#include "settings/ui/tformescala.h"
#include "settings/ui/tformidiomas.h"
#include "settings/ui/tqtdeid.h"
#include "settings/ui/windowtexts.h"
#include "widgets/messageboxes.h"

#include <QGridLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Gives every hub button the same look: a standard style icon at 24 pixels and a common minimum
// size for the grid.
QPushButton *hubButton(QWidget *parent, const char *name, const QString &caption,
                       QStyle::StandardPixmap icon) {
    auto *b = new QPushButton(parent->style()->standardIcon(icon), caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setIconSize(QSize(24, 24));
    b->setMinimumSize(150, 44);
    // Not auto-default, so Enter in the hub does not press whichever button last had the focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TConfigSys::TConfigSys(const Context &context, QWidget *parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("TConfigSys"));
    setWindowTitle(QStringLiteral("Configurações do Sistema"));

    // These are the starting captions; applyTexts at the end of the constructor sets the
    // language's.
    btnPorta =
        hubButton(this, "btnPorta", QStringLiteral("&Porta Serial"), QStyle::SP_DriveNetIcon);
    btnQtdeID = hubButton(this, "btnQtdeID", QStringLiteral("&Qtde e ID"),
                          QStyle::SP_FileDialogDetailedView);
    btnSenha = hubButton(this, "btnSenha", QStringLiteral("&Senha"), QStyle::SP_DialogApplyButton);
    btnIdiomas =
        hubButton(this, "btnIdiomas", QStringLiteral("&Idiomas"), QStyle::SP_MessageBoxQuestion);
    btnCores = hubButton(this, "btnCores", QStringLiteral("C&ores"), QStyle::SP_DesktopIcon);
    BitBtn1 = hubButton(this, "BitBtn1", QStringLiteral("&Escala Grafico."),
                        QStyle::SP_FileDialogContentsView);
    // Without a scale window in the context the button stays disabled, and BitBtn1Click checks
    // again in case it is called directly.
    BitBtn1->setEnabled(context_.escala != nullptr);
    btnPlanta =
        hubButton(this, "btnPlanta", QStringLiteral("&Rede da Planta"), QStyle::SP_DriveNetIcon);
    btnCancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    auto *grid = new QGridLayout;
    grid->addWidget(btnPorta, 0, 0);
    grid->addWidget(btnQtdeID, 0, 1);
    grid->addWidget(btnSenha, 1, 0);
    grid->addWidget(btnIdiomas, 1, 1);
    grid->addWidget(btnCores, 2, 0);
    grid->addWidget(BitBtn1, 2, 1);
    grid->addWidget(btnPlanta, 3, 0);
    auto *v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addSpacing(8);
    v->addWidget(btnCancelar, 0, Qt::AlignRight);
    // SetFixedSize holds the dialog at its layout's size hint, so longer captions in another
    // language resize it.
    v->setSizeConstraint(QLayout::SetFixedSize);

    applyTexts();
    // A language confirmed from here shows in the hub too, not only in the windows after it.
    connect(context_.settings, &ConsoleSettings::languageIndexChanged, this,
            &TConfigSys::applyTexts);

    connect(btnPorta, &QPushButton::clicked, this, &TConfigSys::btnPortaClick);
    connect(btnQtdeID, &QPushButton::clicked, this, &TConfigSys::btnQtdeIDClick);
    connect(btnSenha, &QPushButton::clicked, this, &TConfigSys::btnSenhaClick);
    connect(btnIdiomas, &QPushButton::clicked, this, &TConfigSys::btnIdiomasClick);
    connect(btnCores, &QPushButton::clicked, this, &TConfigSys::btnCoresClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TConfigSys::BitBtn1Click);
    connect(btnPlanta, &QPushButton::clicked, this, &TConfigSys::btnPlantaClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TConfigSys::btnCancelarClick);
}

void TConfigSys::applyTexts() {
    const ConsoleSettings &s = *context_.settings;
    // The texts are loaded anew on each call from the settings folder and the language index now
    // held, so a call after a language change gets the new language.
    const WindowTexts texts =
        WindowTexts::load(s.settingsDir(), s.languageIndex(), this, *context_.boxes);
    using Use = WindowTexts::Use;
    texts.apply({
        {this, lang::ConfigSys_titulo, Use::Title},
        {btnPorta, lang::Botoes_btnPortaSerial},
        {btnPorta, lang::ConfigSys_btnPortaHint, Use::Hint},
        {btnQtdeID, lang::Botoes_btnQtdeID},
        {btnQtdeID, lang::ConfigSys_btnQtdeIDHint, Use::Hint},
        {btnSenha, lang::Botoes_btnSenha},
        {btnSenha, lang::ConfigSys_btnSenhaHint, Use::Hint},
        {btnIdiomas, lang::Botoes_btnIdiomas},
        {btnIdiomas, lang::ConfigSys_btnIdiomasHint, Use::Hint},
        {btnCores, lang::Botoes_btnCores},
        {btnCores, lang::ConfigSys_btnCoresHint, Use::Hint},
        {BitBtn1, lang::ConfigSys_btnEscala},
        {BitBtn1, lang::ConfigSys_btnEscalaHint, Use::Hint},
        {btnPlanta, lang::ConfigSys_btnPlanta},
        {btnPlanta, lang::ConfigSys_btnPlantaHint, Use::Hint},
        {btnCancelar, lang::Botoes_btnCancelar},
    });
}

void TConfigSys::btnPortaClick() {
    // The port dialog gets the open and search functions from Context, as given by whoever built
    // the hub.
    TFormCom form(*context_.settings, *context_.boxes, context_.openPort, context_.search, this);
    runDialog(form);
}

void TConfigSys::btnQtdeIDClick() {
    TQtdeID form(*context_.settings, *context_.boxes, this);
    // Only an accepted count dialog that asks for an exit closes the hub, with accept, leaving
    // exitRequested set for the caller; a rejected one leaves the hub open.
    if (runDialog(form) == QDialog::Accepted && form.exitRequested()) {
        exitRequested_ = true;
        accept();
    }
}

void TConfigSys::btnSenhaClick() {
    TFAltSenha form(*context_.settings, *context_.boxes, this);
    runDialog(form);
}

void TConfigSys::btnIdiomasClick() {
    TFormIdiomas form(*context_.settings, *context_.boxes, this);
    runDialog(form);
}

void TConfigSys::btnCoresClick() {
    TformCores form(*context_.settings, *context_.boxes, this);
    runDialog(form);
}

// The scale window belongs to the caller and is the same object on every click, so it is shown
// here, not created.
void TConfigSys::BitBtn1Click() {
    if (context_.escala)
        runDialog(*context_.escala);
}

void TConfigSys::btnPlantaClick() {
    TFormPlanta form(*context_.settings, *context_.boxes, this);
    // plantSaved is optional: an empty function is skipped, as is a dialog that was not accepted.
    if (runDialog(form) == QDialog::Accepted && context_.plantSaved)
        context_.plantSaved();
}

void TConfigSys::btnCancelarClick() {
    // Rejecting leaves exitRequested false.
    reject();
}
