/*
 * Builds the right-hand column of live readings and the tray table header. build() puts everything
 * in a scroll area: an info panel, the process-state label, four reading panels in two pairs, the
 * vacuum gauge, then a ten-row tray table and a ten-row product table. The helpers in the
 * anonymous namespace make named labels, bold fixed-pitch digit fonts, reading panels and
 * fixed-width number cells. setTrayHeader() fills the empty layout that build() leaves in pnBand1,
 * so it may only be called after build(), and it can be called again to replace the header.
 */
#include "console/ui/readingscolumn.h"

#include "widgets/analogmeter.h"
#include "widgets/vacuumgauge.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The parent takes ownership through QObject parenting, and the name becomes the objectName.
QLabel *label(QWidget *parent, const char *name, const QString &text) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// The system's fixed-pitch font in bold, sized relative to the widget's font; e.g. a 9 pt widget
// with scale 1.9 gives 17.1 pt digits.
QFont digitsFont(const QWidget *w, qreal scale) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSizeF(w->font().pointSizeF() * scale);
    f.setBold(true);
    return f;
}

// One big reading: its title above, the value and its unit beside each other.
QFrame *readingPanel(QWidget *parent, const char *name, QLabel **title, const char *titleName,
                     const QString &titleText, QLabel **value, const char *valueName,
                     const QString &valueText, const QString &unit) {
    // The title and value labels are handed back through the out-pointers so the caller's fields
    // hold them; the unit label is only reachable as a child of the panel.
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    // Without autofill the white Window colour of the palette would not be painted behind the
    // panel.
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    *title = label(panel, titleName, titleText);
    QFont small = (*title)->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    small.setBold(true);
    (*title)->setFont(small);
    // Accents of capitals ("VÁCUO", "TENSÃO") rise above the font's ascent, out of a label
    // that is only the font's height: give them the room.
    const QFontMetrics fm((*title)->fontMetrics());
    // tightBoundingRect().top() is negative above the baseline, so with a top of -14 and an ascent
    // of 12 the title gets 2 px of top margin; qMax keeps it at 0 when the accents fit.
    const int accentRoom =
        qMax(0, -fm.tightBoundingRect(QStringLiteral("ÁÃÂÉÊÍÓÕÔÚÑ")).top() - fm.ascent());
    (*title)->setContentsMargins(0, accentRoom, 0, 0);
    *value = label(panel, valueName, valueText);
    (*value)->setFont(digitsFont(panel, 1.9));
    (*value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *unitLabel = new QLabel(unit, panel);
    unitLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // The title spans both columns; column 0 stretches, so the right-aligned value ends just left
    // of its unit.
    grid->addWidget(*title, 0, 0, 1, 2);
    grid->addWidget(*value, 1, 0);
    grid->addWidget(unitLabel, 1, 1);
    grid->setColumnStretch(0, 1);
    return panel;
}

// A right-aligned number cell whose minimum width is chars zeros in the digit font plus 4 px, so a
// cell does not narrow as its digits change.
QLabel *cell(QWidget *parent, const QString &name, const QString &text, int chars) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(digitsFont(parent, 1.0));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(chars, u'0')) + 4);
    return l;
}

} // namespace

// Must run once before any other member is used; every pointer stays null until then, and all
// widgets end up owned by the scroll area V.
void ReadingsColumn::build(QWidget *parent) {
    V = new QScrollArea(parent);
    V->setObjectName(QStringLiteral("V"));
    // The content follows the viewport's width and the horizontal bar is off, so the column only
    // scrolls vertically.
    V->setWidgetResizable(true);
    V->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    V->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(V);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    pnInfo = new QFrame(content);
    pnInfo->setObjectName(QStringLiteral("pnInfo"));
    pnInfo->setFrameShape(QFrame::StyledPanel);
    pnInfo->setAutoFillBackground(true);
    QPalette white = pnInfo->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    pnInfo->setPalette(white);
    auto *info = new QGridLayout(pnInfo);
    info->setContentsMargins(6, 4, 6, 4);
    info->setVerticalSpacing(1);
    lbbInicio = label(pnInfo, "lbbInicio", QStringLiteral("Início:"));
    lbInicio = label(pnInfo, "lbInicio", QStringLiteral("00/00/0000 - 00:00:00"));
    lbbDecorrido = label(pnInfo, "lbbDecorrido", QStringLiteral("Decorrido:"));
    lbDecorrido = label(pnInfo, "lbDecorrido", QStringLiteral("0 Dias 00:00"));
    lbstatusgrava = label(pnInfo, "lbstatusgrava", QStringLiteral("---"));
    lbStatusPorta = label(pnInfo, "lbStatusPorta", QStringLiteral("---"));
    QFont bold = lbstatusgrava->font();
    bold.setBold(true);
    lbstatusgrava->setFont(bold);
    lbstatusgrava->setAlignment(Qt::AlignCenter);
    lbStatusPorta->setAlignment(Qt::AlignCenter);
    info->addWidget(lbbInicio, 0, 0);
    info->addWidget(lbInicio, 0, 1, Qt::AlignRight);
    info->addWidget(lbbDecorrido, 1, 0);
    info->addWidget(lbDecorrido, 1, 1, Qt::AlignRight);
    info->addWidget(lbstatusgrava, 2, 0, 1, 2);
    info->addWidget(lbStatusPorta, 3, 0, 1, 2);
    column->addWidget(pnInfo);

    lbStatusProc = label(content, "lbStatusProc", QString());
    lbStatusProc->setAlignment(Qt::AlignCenter);
    lbStatusProc->setWordWrap(true);
    lbStatusProc->setFrameShape(QFrame::StyledPanel);
    lbStatusProc->setFont(bold);
    // Reserves two lines so a word-wrapped process state fits inside the label's starting height.
    lbStatusProc->setMinimumHeight(lbStatusProc->fontMetrics().height() * 2);
    // The selector names the label's objectName, so the style reaches only this label and not the
    // other labels.
    lbStatusProc->setStyleSheet(QStringLiteral(
        "QLabel#lbStatusProc { background: #1f3b57; color: white; border-radius: 4px; }"));
    column->addWidget(lbStatusProc);

    PnCond = readingPanel(content, "PnCond", &lbbCondensador, "lbbCondensador",
                          QStringLiteral("CONDENSADOR"), &lbCond, "lbCond", QStringLiteral("+000"),
                          QStringLiteral("°C"));
    PnRede = readingPanel(content, "PnRede", &lbbRede, "lbbRede", QStringLiteral("TENSÃO REDE"),
                          &lbRede, "lbRede", QStringLiteral("000"), QStringLiteral("V"));
    PnVacuo = readingPanel(content, "PnVacuo", &lbbVacuo, "lbbVacuo", QStringLiteral("VÁCUO"),
                           &lbVacuo, "lbVacuo", QStringLiteral("0000"), QStringLiteral("uHg"));
    pnFreezer =
        readingPanel(content, "pnFreezer", &lbbFrezer, "lbbFrezer", QStringLiteral("FREEZER"),
                     &lbFreezer, "lbFreezer", QStringLiteral("+000"), QStringLiteral("°C"));
    // The mains voltage reads in yellow: it sits on a dark face like a panel meter.
    QPalette dark = PnRede->palette();
    dark.setColor(QPalette::Window, QColor(0x1c, 0x22, 0x28));
    dark.setColor(QPalette::WindowText, QColor(0xd0, 0xd6, 0xdc));
    PnRede->setPalette(dark);
    // The title, value and unit labels inside the panel each get the dark palette explicitly as
    // well.
    for (QLabel *l : PnRede->findChildren<QLabel *>())
        l->setPalette(dark);
    auto *pair1 = new QHBoxLayout;
    pair1->addWidget(PnCond);
    pair1->addWidget(PnRede);
    auto *pair2 = new QHBoxLayout;
    pair2->addWidget(PnVacuo);
    pair2->addWidget(pnFreezer);
    column->addLayout(pair1);
    column->addLayout(pair2);

    auto *pnVacuometro = new QFrame(content);
    pnVacuometro->setObjectName(QStringLiteral("pnVacuometro"));
    auto *gaugeBox = new QHBoxLayout(pnVacuometro);
    gaugeBox->setContentsMargins(0, 0, 0, 0);
    VacuoMeter = new TAnalogMeter(pnVacuometro);
    VacuoMeter->setObjectName(QStringLiteral("VacuoMeter"));
    setUpVacuumGauge(*VacuoMeter);
    // The stretches on both sides keep the gauge centred at its own size.
    gaugeBox->addStretch();
    gaugeBox->addWidget(VacuoMeter);
    gaugeBox->addStretch();
    column->addWidget(pnVacuometro);

    pnBand0 = label(content, "pnBand0", QStringLiteral("Bandejas "));
    pnBand0->setFont(bold);
    pnBand0->setAlignment(Qt::AlignCenter);
    column->addWidget(pnBand0);

    auto *ScrollBox1 = new QFrame(content);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::StyledPanel);
    auto *trayBox = new QVBoxLayout(ScrollBox1);
    trayBox->setContentsMargins(4, 2, 4, 2);
    trayBox->setSpacing(0);
    pnBand1 = new QWidget(ScrollBox1);
    pnBand1->setObjectName(QStringLiteral("pnBand1"));
    // Left empty here; setTrayHeader() fills it and reaches it through pnBand1->layout(), so no
    // pointer to it is kept.
    new QHBoxLayout(pnBand1);
    pnBand1->layout()->setContentsMargins(0, 0, 0, 2);
    trayBox->addWidget(pnBand1);
    // Controls are named with 1..10 ("pnBan1", "lbTBand1", ...), while the visible row captions
    // are zero-padded: "01: " to "10: ".
    for (int n = 0; n < 10; ++n) {
        TrayRow &row = trays[std::size_t(n)];
        const QString k = QString::number(n + 1);
        row.pnBan = new QWidget(ScrollBox1);
        row.pnBan->setObjectName("pnBan" + k);
        auto *h = new QHBoxLayout(row.pnBan);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(
            new QLabel(QStringLiteral("%1: ").arg(n + 1, 2, 10, QLatin1Char('0')), row.pnBan));
        row.lbTBand = cell(row.pnBan, "lbTBand" + k, QStringLiteral("+000.0"), 6);
        row.LbTempat = cell(row.pnBan, "LbTempat" + k, QStringLiteral("----"), 4);
        row.lbSetp = cell(row.pnBan, "lbSetp" + k, QStringLiteral("+000"), 4);
        row.lbPot = cell(row.pnBan, "lbPot" + k, QStringLiteral("000"), 3);
        // A stretch of 1 on each cell shares any spare width equally among the four columns.
        h->addWidget(row.lbTBand, 1);
        h->addWidget(row.LbTempat, 1);
        h->addWidget(row.lbSetp, 1);
        h->addWidget(row.lbPot, 1);
        trayBox->addWidget(row.pnBan);
    }
    column->addWidget(ScrollBox1);

    auto *ScrollBox2 = new QFrame(content);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    ScrollBox2->setFrameShape(QFrame::StyledPanel);
    auto *productBox = new QVBoxLayout(ScrollBox2);
    productBox->setContentsMargins(4, 2, 4, 2);
    productBox->setSpacing(0);
    pnProd = label(ScrollBox2, "pnProd", QStringLiteral("Produtos(°C)"));
    pnProd->setFont(bold);
    pnProd->setAlignment(Qt::AlignCenter);
    productBox->addWidget(pnProd);
    // Same pattern as the trays: ten rows named 1..10, each with a single temperature cell.
    for (int n = 0; n < 10; ++n) {
        ProductRow &row = products[std::size_t(n)];
        const QString k = QString::number(n + 1);
        row.pnProd = new QWidget(ScrollBox2);
        row.pnProd->setObjectName("pnProd" + k);
        auto *h = new QHBoxLayout(row.pnProd);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(
            new QLabel(QStringLiteral("%1:").arg(n + 1, 2, 10, QLatin1Char('0')), row.pnProd));
        row.lbTProd = cell(row.pnProd, "lbTProd" + k, QStringLiteral("+000.0"), 6);
        h->addWidget(row.lbTProd, 1);
        productBox->addWidget(row.pnProd);
    }
    column->addWidget(ScrollBox2);
    // Keeps the tables at the top when the viewport is taller than the content.
    column->addStretch();

    V->setWidget(content);
    // Wide enough for the gauge and the tray table at any font size.
    V->setMinimumWidth(qMax(278, content->sizeHint().width() + 16));
}

// Rebuilds the header from scratch on each call, so a new language replaces the old captions
// instead of adding to them.
void ReadingsColumn::setTrayHeader(const QString &text) {
    auto *h = static_cast<QHBoxLayout *>(pnBand1->layout());
    // Takes out and deletes both the old caption labels and their layout items, which would
    // otherwise stay behind in pnBand1.
    while (QLayoutItem *item = h->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The raw text is kept in the "caption" property; the tooltip gets it with its runs of
    // whitespace collapsed.
    pnBand1->setProperty("caption", text);
    pnBand1->setToolTip(text.simplified());
    // Only runs of two or more blanks split, so "Temp   Passo   Setp" gives three columns while
    // "Set point" stays one; columns past the third are ignored.
    QStringList columns = text.trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}")));
    // Row number, temperature, step, setpoint, power: the text names the middle three.
    while (columns.size() < 3)
        columns << QString();
    // The blank label stands above the row-number captions.
    h->addWidget(new QLabel(QStringLiteral("    "), pnBand1));
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(columns.at(i), pnBand1);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(l, 1);
    }
    // The power column's heading is always "%", whatever the text says.
    auto *power = new QLabel(QStringLiteral("%"), pnBand1);
    power->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(power, 1);
}
