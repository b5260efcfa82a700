/*
 * Shows the help window: a painted banner, the main window's caption, contact text, the program
 * version, links to the settings and work folders and a table of keyboard shortcuts. Everything is
 * built and translated once in the constructor, which reads the language through the settings
 * folder and language number of the given settings object. Esc and Voltar both end in
 * ActionCloseExecute, which rejects the dialog.
 */
#include "settings/ui/tformsobre.h"

#include "settings/consolesettings.h"
#include "settings/ui/windowtexts.h"
#include "widgets/messageboxes.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Drawn, so no picture file has to travel with the program.
QPixmap banner(QSize size, qreal ratio) {
    // The pixmap is made in device pixels and marked with the ratio, so it lays out at its logical
    // size and stays sharp: 460x90 at ratio 2 is a 920x180 pixmap.
    QPixmap pm(size * ratio);
    pm.setDevicePixelRatio(ratio);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, size.width(), 0);
    sky.setColorAt(0, QColor(0x16, 0x2e, 0x47));
    sky.setColorAt(1, QColor(0x3d, 0x6d, 0x8f));
    p.fillRect(QRect(QPoint(0, 0), size), sky);
    QFont f = p.font();
    f.setBold(true);
    // Font sizes follow the height: at 90 the name is 28.8 pt and the subtitle 14.4 pt.
    f.setPointSizeF(size.height() * 0.32);
    p.setFont(f);
    p.setPen(Qt::white);
    // The name sits at the bottom of the upper two thirds and the subtitle at the top of the lower
    // third, so for a height of 90 the two lines meet at 60.
    p.drawText(QRect(16, 0, size.width() - 32, size.height() * 2 / 3),
               Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Tavrel"));
    f.setBold(false);
    f.setPointSizeF(size.height() * 0.16);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRect(18, size.height() * 2 / 3, size.width() - 36, size.height() / 3),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Liofilizador"));
    return pm;
}

// Names a label and hands it back, so creating and naming fit in one expression.
QLabel *named(QLabel *label, const char *name) {
    label->setObjectName(QLatin1String(name));
    return label;
}

// The title carries the product line's release ("Ver.3.0 Build 01"); this line is the
// program's own version, named so the two are not taken for each other.
QString programVersion() {
    // LYO_VERSION must expand to a string literal, as it is joined to the prefix by literal
    // concatenation.
    return QStringLiteral("lyoconsole " LYO_VERSION);
}

} // namespace

// The link target is the full path as a percent-encoded file URL, so spaces and other signs
// survive. The shown text is the cleaned path in the platform's separators, HTML-escaped so a name
// with < or & appears as typed; on Windows "C:/a/../b" shows as "C:\b".
QString folderLink(const QString &path) {
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(path));
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), shown.toHtmlEscaped());
}

TFormSobre::TFormSobre(const ConsoleSettings &settings, MessageBoxes &boxes, const QString &title,
                       QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TFormSobre"));
    setWindowTitle(QStringLiteral("Ajuda"));

    imgBanner = named(new QLabel(this), "imgBanner");
    imgBanner->setPixmap(banner(QSize(460, 90), devicePixelRatioF()));
    lbTitulo = named(new QLabel(title, this), "lbTitulo");
    QFont bold = lbTitulo->font();
    bold.setBold(true);
    lbTitulo->setFont(bold);
    lbTitulo->setAlignment(Qt::AlignCenter);
    lbTitulo->setWordWrap(true);

    lbContato = named(new QLabel(QStringLiteral("Contato:"), this), "lbContato");
    lbContato->setFont(bold);
    // Starts with the key's built-in text, so the contact line is filled even when no language is
    // applied.
    lbFone = named(new QLabel(QString::fromUtf8(lang::Ajuda_lbFone.def), this), "lbFone");
    lbFone->setWordWrap(true);
    lbFone->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbVersao = named(new QLabel(QStringLiteral("Versão:"), this), "lbVersao");
    auto *version = named(new QLabel(programVersion(), this), "edtVersao");
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbPastaConfig =
        named(new QLabel(QStringLiteral("Pasta de configurações:"), this), "lbPastaConfig");
    auto *settingsFolder = named(new QLabel(folderLink(settings.settingsDir()), this), "lnkConfig");
    lbPastaTrabalho =
        named(new QLabel(QStringLiteral("Pasta de trabalho:"), this), "lbPastaTrabalho");
    auto *workFolder = named(new QLabel(folderLink(settings.workDir()), this), "lnkTrabalho");
    // Rich text with browser interaction makes the anchor clickable, and external links hand the
    // file URL to the desktop to open.
    for (QLabel *link : {settingsFolder, workFolder}) {
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::TextBrowserInteraction);
        link->setOpenExternalLinks(true);
        link->setWordWrap(true);
    }
    lbAtalhos = named(new QLabel(QStringLiteral("Atalhos de teclado"), this), "lbAtalhos");
    lbAtalhos->setFont(bold);
    lbListaAtalhos = named(new QLabel(this), "lbListaAtalhos");
    lbListaAtalhos->setTextFormat(Qt::RichText);
    btnCancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    // An action on the dialog makes Esc close it through the same method as Voltar.
    auto *ActionClose = new QAction(this);
    ActionClose->setObjectName(QStringLiteral("ActionClose"));
    ActionClose->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(ActionClose);
    connect(ActionClose, &QAction::triggered, this, &TFormSobre::ActionCloseExecute);
    connect(btnCancelar, &QPushButton::clicked, this, &TFormSobre::ActionCloseExecute);

    auto *form = new QFormLayout;
    form->addRow(lbContato, lbFone);
    form->addRow(lbVersao, version);
    form->addRow(lbPastaConfig, settingsFolder);
    form->addRow(lbPastaTrabalho, workFolder);
    auto *v = new QVBoxLayout(this);
    // No top or side margin, so the banner reaches the window's edges; the body layout adds its
    // own margins.
    v->setContentsMargins(0, 0, 0, 10);
    v->addWidget(imgBanner);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    body->addWidget(lbTitulo);
    body->addSpacing(6);
    body->addLayout(form);
    body->addSpacing(6);
    body->addWidget(lbAtalhos);
    body->addWidget(lbListaAtalhos);
    body->addWidget(btnCancelar, 0, Qt::AlignRight);
    v->addLayout(body);
    v->setSizeConstraint(QLayout::SetFixedSize);

    const WindowTexts texts =
        WindowTexts::load(settings.settingsDir(), settings.languageIndex(), this, boxes);
    using Use = WindowTexts::Use;
    texts.apply({
        {this, lang::Ajuda_titulo, Use::Title},
        {lbContato, lang::Ajuda_lbContato},
        {lbFone, lang::Ajuda_lbFone},
        {lbVersao, lang::Ajuda_lbVersao},
        {lbPastaConfig, lang::Ajuda_lbPastaConfig},
        {lbPastaTrabalho, lang::Ajuda_lbPastaTrabalho},
        {lbAtalhos, lang::Ajuda_lbAtalhos},
        {btnCancelar, lang::Botoes_btnCancelar},
    });
    // The keys the console really has: the tab shortcuts and F1 of the main window, the
    // underlined letters of every button, and Esc in every window.
    const std::pair<const char *, LangKey> shortcuts[] = {
        {"Ctrl+PgDown", lang::Ajuda_atalhoProxima},
        {"Ctrl+PgUp", lang::Ajuda_atalhoAnterior},
        {"F1", lang::Ajuda_atalhoAjuda},
        {"Alt+", lang::Ajuda_atalhoAlt},
        {"Esc", lang::Ajuda_atalhoEsc},
    };
    // Each row is the key, then its description. The Alt+ entry gets the translated letter word
    // appended, and both cells are escaped so language texts cannot add markup.
    QString rows;
    for (const auto &[keys, key] : shortcuts) {
        QString shown = QString::fromLatin1(keys);
        if (shown == QLatin1String("Alt+"))
            shown += texts.text(lang::Ajuda_atalhoLetra);
        rows += QStringLiteral("<tr><td><b>%1</b></td><td>&nbsp;&nbsp;%2</td></tr>")
                    .arg(shown.toHtmlEscaped(), texts.text(key).toHtmlEscaped());
    }
    lbListaAtalhos->setText(QStringLiteral("<table>") + rows + QStringLiteral("</table>"));
}

void TFormSobre::ActionCloseExecute() {
    reject();
}
