/*
 * Builds the programming hub dialog, with three picture buttons and a back button, and sends each
 * click to the window that fits the selected equipment. Both menu buttons share one handler that
 * reads each button's "tag" property. Tag 2 opens the external menu at once. Tag 1 first runs the
 * menu password prompt and opens the internal menu only if the prompt is accepted. Every child
 * window is built on the stack and shown through runDialog, so it lives only for that call. The
 * equipment is looked up from the link by context_.address at each click, not kept from
 * construction.
 */
#include "programming/ui/tfrmprogramar.h"

#include "link/devicelink.h"
#include "programming/internalmenu.h"
#include "programming/ui/menufields.h"
#include "programming/ui/texternform.h"
#include "programming/ui/tformdatahora.h"
#include "programming/ui/tformexternpq.h"
#include "programming/ui/tforminternal.h"
#include "programming/ui/tforminternopq.h"
#include "programming/ui/tfrmsenha.h"
#include "settings/ui/windowtexts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a large tool button with the icon above the text. The tag is stored as a dynamic property
// so that one click handler can tell the buttons apart. The caption is UTF-8, with "&" marking the
// mnemonic letter.
QToolButton *pictureButton(QWidget *parent, const char *name, const char *caption,
                           QStyle::StandardPixmap icon, int tag) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(caption));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumSize(100, 72);
    b->setProperty("tag", tag);
    return b;
}

} // namespace

TfrmProgramar::TfrmProgramar(const ProgrammingContext &context, const ConsoleSettings &settings,
                             QWidget *parent)
    : QDialog(parent), context_(context), settings_(settings) {
    setObjectName(QStringLiteral("TfrmProgramar"));
    setWindowTitle(builtInText(lang::Programar_titulo));
    setMinimumSize(354, 159);

    // Tags: external 2, internal 1, clock 0. Only tags 1 and 2 reach btnMenuClick; the clock
    // button has its own slot, so its tag is never read.
    btnMenuExterno = pictureButton(this, "btnMenuExterno", "Menu &Externo",
                                   QStyle::SP_FileDialogDetailedView, 2);
    btnMenuInterno = pictureButton(this, "btnMenuInterno", "Menu &Interno",
                                   QStyle::SP_FileDialogContentsView, 1);
    btnDataHora = pictureButton(this, "btnDataHora", "&Data / Hora", QStyle::SP_BrowserReload, 0);
    btnCancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    auto *v = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    for (QToolButton *b : {btnMenuExterno, btnMenuInterno, btnDataHora})
        row->addWidget(b);
    v->addLayout(row);
    auto *foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(btnCancelar);
    v->addLayout(foot);

    // The built-in captions set above stay unless the loaded texts replace them; the hub's own key
    // is applied as the window title.
    const WindowTexts texts = WindowTexts::load(this, *context_.boxes);
    texts.apply({
        {this, lang::Programar_titulo, WindowTexts::Use::Title},
        {btnMenuInterno, lang::Botoes_btnMenuInterno},
        {btnMenuExterno, lang::Botoes_btnMenuExterno},
        {btnDataHora, lang::Botoes_btnDataHora},
        {btnCancelar, lang::Botoes_btnCancelar},
    });

    // The address must index a known equipment. The internal menu button is disabled while that
    // equipment is running, unless its version level allows the internal menu to open during a
    // run.
    const aparelho &e = context_.link->equipments()[context_.address];
    btnMenuInterno->setEnabled(!e.Running || internalMenuOpensWhileRunning(e.VersionLevel));

    // The lambda captures b, so each button passes its own tag.
    for (QToolButton *b : {btnMenuExterno, btnMenuInterno})
        connect(b, &QToolButton::clicked, this,
                [this, b] { btnMenuClick(b->property("tag").toInt()); });
    connect(btnDataHora, &QToolButton::clicked, this, &TfrmProgramar::btnDataHoraClick);
    // "Voltar" closes the hub rejected.
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// An equipment whose family is unknown opens nothing. The compact family gets the "Pq" variant of
// each menu window.
void TfrmProgramar::btnMenuClick(int tag) {
    const aparelho &e = context_.link->equipments()[context_.address];
    if (!e.hasKnownFamily())
        return;
    if (tag == 2) {
        // The external menu opens without the menu password.
        if (e.isCompact()) {
            TFormExternPq window(context_, this);
            runDialog(window);
        } else {
            TExternForm window(context_, this);
            runDialog(window);
        }
        return;
    }
    // Any tag other than 1 or 2 is ignored.
    if (tag != 1)
        return;
    {
        // The prompt sits in its own scope, so it is destroyed before the menu window is built.
        // Any result but Accepted, such as cancel or closing the prompt, returns without opening
        // the menu.
        TfrmSenha prompt(settings_, *context_.boxes, this);
        if (runDialog(prompt) != QDialog::Accepted)
            return;
    }
    // The same family choice as for the external menu, made only after the password was accepted.
    if (e.isCompact()) {
        TFormInternoPq window(context_, this);
        runDialog(window);
    } else {
        TFormInternal window(context_, this);
        runDialog(window);
    }
}

// The clock window opens with no password and no family check.
void TfrmProgramar::btnDataHoraClick() {
    TFormDataHora window(context_, this);
    runDialog(window);
}
