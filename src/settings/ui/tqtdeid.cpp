/*
 * Edits the equipment count and names, one tab per equipment. A name is written to the settings
 * object at each key, and reject puts back the names saved when FormShow ran. FormShow sets the
 * count quietly and then calls SpinEdit1Change, which rebuilds the tabs and calls
 * TabControl1Change to load the selected name. Confirmar writes the whole configuration, shows the
 * restart message and sets the exit flag the caller reads.
 */
#include "settings/ui/tqtdeid.h"

#include "settings/consolesettings.h"
#include "settings/ui/windowtexts.h"
#include "widgets/dialogparts.h"
#include "widgets/messageboxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// An equipment not yet named is its address: a blank tab cannot be told from the next one,
// nor be seen to be there at all.
QString tabCaption(int address, const QString &name) {
    // Blank or spaces-only names show the address: address 3 with name " " reads "3".
    return name.trimmed().isEmpty() ? QString::number(address) : name;
}

} // namespace

TQtdeID::TQtdeID(ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent)
    : QDialog(parent), settings_(settings), boxes_(boxes) {
    setObjectName(QStringLiteral("TQtdeID"));
    setWindowTitle(QStringLiteral("Quant. e ID"));

    lbCap = dialogHeading(this, "Qtde. e ID de Equipamentos");
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, MaxConfiguredEquipments);
    // Each rebuild moves the focus to the name: at every key it would split "30" in two.
    SpinEdit1->setKeyboardTracking(false);
    lbNumEquip = buddyLabel(this, "lbNumEquip", "Número de equipamentos:", SpinEdit1);
    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setExpanding(false);
    TabControl1->setUsesScrollButtons(true);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    lbNome = buddyLabel(this, "lbNome", "Nome:", Edit1);
    DialogButtons buttons(this, DialogButtons::Enter::NoButton);
    btnConfirmar = buttons.add("btnConfirmar", "&Confirmar", this, &TQtdeID::btnConfirmarClick);
    btnCancelar = buttons.add("btnCancelar", "&Voltar", this, &TQtdeID::btnCancelarClick);

    auto *v = new QVBoxLayout(this);
    v->addWidget(lbCap);
    auto *count = new QHBoxLayout;
    count->addWidget(lbNumEquip);
    count->addWidget(SpinEdit1);
    count->addStretch();
    v->addLayout(count);
    v->addWidget(TabControl1);
    auto *name = new QHBoxLayout;
    name->addWidget(lbNome);
    name->addWidget(Edit1, 1);
    v->addLayout(name);
    v->addStretch();
    v->addLayout(buttons.row());
    setFixedSize(520, 230);

    const WindowTexts texts = WindowTexts::load(settings_, this, boxes_);
    texts.apply({
        {this, lang::QtdeID_titulo, WindowTexts::Use::Title},
        {lbCap, lang::QtdeID_capitulo},
        {lbNumEquip, lang::QtdeID_lbNumEquip},
        {lbNome, lang::QtdeID_lbNome},
        {btnConfirmar, lang::Botoes_btnConfirmar},
        {btnCancelar, lang::Botoes_btnCancelar},
    });
    // The two alert texts are joined with a space into one restart message.
    restartText_ = texts.text(lang::MSG_msgAlerta1) + " " + texts.text(lang::MSG_msgAlerta2);
    writeFailedText_ = texts.text(lang::QtdeID_msgGravaFalha);

    // Connected after the texts are set; FormShow calls SpinEdit1Change itself rather than relying
    // on these signals.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TQtdeID::SpinEdit1Change);
    connect(TabControl1, &QTabBar::currentChanged, this, &TQtdeID::TabControl1Change);
    // textEdited fires only for the operator's typing, not for setText in TabControl1Change, so
    // loading a name never writes it back.
    connect(Edit1, &QLineEdit::textEdited, this, &TQtdeID::Edit1Change);
    FormShow();
}

// With no tabs currentIndex is -1, giving 0, which the handlers treat as no selection.
int TQtdeID::selectedAddress() const {
    return TabControl1->currentIndex() + 1;
}

void TQtdeID::FormShow() {
    // This snapshot of the names is what reject restores.
    namesBefore_ = settings_.config().Names;
    // The stored count is clamped into the spin box's range, e.g. 0 becomes 1.
    const int count = qBound(1, settings_.config().EquipmentCount, MaxConfiguredEquipments);
    {
        // Set quietly, then rebuilt once: a count equal to the spin box's start value would
        // otherwise leave the tabs unbuilt.
        const QSignalBlocker quiet(SpinEdit1);
        SpinEdit1->setValue(count);
    }
    SpinEdit1Change();
}

void TQtdeID::SpinEdit1Change() {
    // Tabs beyond n are removed from the end, existing ones are recaptioned and missing ones
    // added; going from 3 to 5 adds tabs 4 and 5 and selects 5. Signals are blocked so these steps
    // fire no tab change, and one explicit TabControl1Change follows.
    const int n = SpinEdit1->value();
    const auto &names = settings_.config().Names;
    {
        const QSignalBlocker quiet(TabControl1);
        while (TabControl1->count() > n)
            TabControl1->removeTab(TabControl1->count() - 1);
        for (int i = 0; i < n; ++i) {
            if (i < TabControl1->count())
                TabControl1->setTabText(i, tabCaption(i + 1, names[std::size_t(i)]));
            else
                TabControl1->addTab(tabCaption(i + 1, names[std::size_t(i)]));
        }
        TabControl1->setCurrentIndex(n - 1);
    }
    TabControl1Change();
}

void TQtdeID::TabControl1Change() {
    const int address = selectedAddress();
    if (address < 1)
        return;
    Edit1->setText(settings_.config().Names[std::size_t(address - 1)]);
    Edit1->setFocus();
}

void TQtdeID::Edit1Change() {
    const int address = selectedAddress();
    if (address < 1)
        return;
    // The tab and the settings object both take the name at each key, before Confirmar.
    TabControl1->setTabText(address - 1, tabCaption(address, Edit1->text()));
    settings_.setEquipmentName(address, Edit1->text());
}

void TQtdeID::btnConfirmarClick() {
    // The copy carries the names already set through setEquipmentName, so they are written along
    // with the count.
    ConfigData data = settings_.config();
    data.EquipmentCount = SpinEdit1->value();
    if (!settings_.saveConfig(data)) {
        // Nothing to restart for: the file still holds the old count.
        boxes_.warning(this, writeFailedText_.arg(settings_.configIniPath()));
        return;
    }
    boxes_.warning(this, restartText_);
    exitRequested_ = true;
    accept();
}

void TQtdeID::btnCancelarClick() {
    reject();
}

// Reached from Voltar and from QDialog's own Esc handling; only names that differ from the
// snapshot are set back.
void TQtdeID::reject() {
    for (std::size_t i = 0; i < namesBefore_.size(); ++i)
        if (settings_.config().Names[i] != namesBefore_[i])
            settings_.setEquipmentName(int(i) + 1, namesBefore_[i]);
    QDialog::reject();
}
