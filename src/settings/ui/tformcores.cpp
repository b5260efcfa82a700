/*
 * Dialog of thirteen coloured buttons, one for each plot and reading colour. The constructor lays
 * out a button and a label per series, applies the language texts and fills the buttons from the
 * settings through FormShow. A click calls the picker held in chooseColor, which is set here to
 * QColorDialog. A chosen colour is shown, recorded as text in written_ and saved at once through
 * ConsoleSettings, with a warning naming the file when saving fails.
 */
#include "settings/ui/tformcores.h"

#include "settings/consolesettings.h"
#include "settings/ui/qcolor.h"
#include "settings/ui/windowtexts.h"
#include "widgets/dialogparts.h"
#include "widgets/messageboxes.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Panel order: 0 condenser, 1 vacuum, 2 freezer, 3..12 trays 1..10; the labels are laid
// out condenser, freezer, vacuum as the operator reads them on the main window.
const char *const kLabelNames[TformCores::PanelCount] = {
    "lbCond",  "lbVacuo", "lbFreezer", "lbBand1", "lbBand2", "lbBand3", "lbBand4",
    "lbBand5", "lbBand6", "lbBand7",   "lbBand8", "lbBand9", "lbBand10"};

// Series 0..2 have keys of their own; any other index reads CoresTrays at index - 3, so index 3 is
// tray 1 and index 12 is tray 10. Only the constructor's indexes 0..12 reach this.
LangKey labelKey(int index) {
    switch (index) {
    case 0:
        return lang::Cores_lbCond;
    case 1:
        return lang::Cores_lbVacuo;
    case 2:
        return lang::Cores_lbFreezer;
    default:
        return lang::CoresTrays[std::size_t(index - 3)];
    }
}

} // namespace

TformCores::TformCores(ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent)
    : QDialog(parent), settings_(settings), boxes_(boxes) {
    setObjectName(QStringLiteral("TformCores"));
    setWindowTitle(QStringLiteral("Menu Cores"));
    chooseColor = [](const QColor &initial, QWidget *p) {
        return QColorDialog::getColor(initial, p);
    };

    lbCap = dialogHeading(this, "Programação Cores Gráficos e Leituras");

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    for (int i = 0; i < PanelCount; ++i) {
        auto *panel = new QPushButton(this);
        panel->setObjectName(QStringLiteral("pnColor%1").arg(i));
        panel->setFixedSize(56, 24);
        panel->setAutoDefault(false);
        panel->setFlat(true);
        panel->setAutoFillBackground(true);
        pnColor[std::size_t(i)] = panel;
        // The label first shows the key's built-in default text, which the language texts applied
        // below replace.
        auto *label = new QLabel(QString::fromUtf8(labelKey(i).def), this);
        label->setObjectName(QLatin1String(kLabelNames[i]));
        label->setBuddy(panel);
        lbColor[std::size_t(i)] = label;
        // Condenser, vacuum, freezer in the left column; the trays in two columns beside it.
        const int row = i < 3 ? i : (i - 3) % 5;
        const int column = i < 3 ? 0 : (i < 8 ? 2 : 4);
        grid->addWidget(panel, row, column);
        grid->addWidget(label, row, column + 1);
        // The index is captured by value, so each button reports its own series.
        connect(panel, &QPushButton::clicked, this, [this, i] { pnColor0Click(i); });
    }
    btnCancela = new QPushButton(QStringLiteral("&Voltar"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));

    auto *v = new QVBoxLayout(this);
    v->addWidget(lbCap);
    v->addSpacing(8);
    v->addLayout(grid);
    v->addSpacing(8);
    v->addWidget(btnCancela, 0, Qt::AlignRight);
    v->setSizeConstraint(QLayout::SetFixedSize);

    const WindowTexts texts = WindowTexts::load(settings_, this, boxes_);
    using Use = WindowTexts::Use;
    texts.apply({
        {this, lang::Cores_titulo, Use::Title},
        {lbCap, lang::Cores_capitulo},
        {btnCancela, lang::Botoes_btnCancelar},
    });
    for (int i = 0; i < PanelCount; ++i) {
        texts.apply(lbColor[std::size_t(i)], labelKey(i));
        texts.apply(pnColor[std::size_t(i)], lang::Cores_pnColorHint, Use::Hint);
    }
    // Takes the password.ini path through arg when a save fails.
    writeFailedText_ = texts.text(lang::Cores_msgGravaFalha);

    connect(btnCancela, &QPushButton::clicked, this, &TformCores::btnCancelaClick);
    // Needs the buttons built above, so it runs last.
    FormShow();
}

// The colour is kept twice: the style sheet paints the button, and the "color" property is what
// pnColor0Click reads back as the picker's starting colour.
void TformCores::showColor(int index, const QColor &color) {
    QPushButton *panel = pnColor[std::size_t(index)];
    panel->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid "
                                        "#505050; }")
                             .arg(color.name()));
    panel->setProperty("color", color);
}

void TformCores::FormShow() {
    const SeriesColorSet &colors = settings_.seriesColors();
    for (int i = 0; i < PanelCount; ++i)
        showColor(i, toQColor(colors.colors[std::size_t(i)]));
}

void TformCores::pnColor0Click(int index) {
    // Guards the array index, since the method can be called from outside the constructor's
    // connections.
    if (index < 0 || index >= PanelCount)
        return;
    const QColor current = pnColor[std::size_t(index)]->property("color").value<QColor>();
    const QColor chosen = chooseColor(current, this);
    // A cancelled picker returns an invalid colour, and nothing changes.
    if (!chosen.isValid())
        return;
    // Only red, green and blue are carried into the settings' colour value.
    const ColorRef value = colorRefFromRgb(chosen.red(), chosen.green(), chosen.blue());
    // The button shows the new colour before the save and keeps it even if the save fails.
    showColor(index, chosen);
    // Stores the colour text that was saved for this series, whether or not the save then
    // succeeds.
    written_[std::size_t(index)] = colorToText(value);
    if (!settings_.saveSeriesColor(index, value))
        boxes_.warning(this, writeFailedText_.arg(settings_.passwordIniPath()));
}

void TformCores::btnCancelaClick() {
    reject();
}
