/*
 * Builds the serial settings dialog, fills it from the stored COM settings and, on Confirmar,
 * tries the chosen settings on the line before writing them. The constructor builds the controls,
 * then applies the language texts, then loads the stored values through FormShow. Each list entry
 * keeps an untranslated text as its data, and only its label is translated, so selecting by stored
 * value and reading the choice back both go through the data. chosenSettings turns the controls
 * back into a ComSettings. The search button and Confirmar both use that result.
 */
#include "link/ui/tformcom.h"

#include "link/portlist.h"
#include "settings/consolesettings.h"
#include "settings/ui/windowtexts.h"
#include "widgets/dialogparts.h"
#include "widgets/messageboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Creates a combo box owned by parent and sets its object name, so it can be found by objectName.
QComboBox *combo(QWidget *parent, const char *name) {
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Selects the entry whose data is the text (compared without case).
void selectData(QComboBox *c, const QString &text) {
    // When no entry matches, the current index is left as it was, which after filling is the first
    // entry.
    for (int i = 0; i < c->count(); ++i) {
        if (c->itemData(i).toString().compare(text, Qt::CaseInsensitive) == 0) {
            c->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace

TFormCom::TFormCom(ConsoleSettings &settings, MessageBoxes &boxes, OpenPortFn openPort,
                   SearchFn search, QWidget *parent)
    : QDialog(parent), settings_(settings), boxes_(boxes), openPort_(std::move(openPort)),
      search_(std::move(search)) {
    setObjectName(QStringLiteral("TFormCom"));
    setWindowTitle(QStringLiteral("Comunicação"));
    buildControls();
    applyTexts();
    FormShow();
}

void TFormCom::buildControls() {
    lbCap = dialogHeading(this, "Comunicação Serial");

    cbPort = combo(this, "cbPort");
    // A device the system does not list (a by-id link, a pseudo-terminal) can be typed in.
    cbPort->setEditable(true);
    // Typed text is not added to the list but stays the current text, so chosenSettings reads a
    // typed device just like a listed one.
    cbPort->setInsertPolicy(QComboBox::NoInsert);
    cbPort->setMinimumContentsLength(22);
    lbPorta = buddyLabel(this, "lbPorta", "Porta", cbPort);
    btnProcurar = new QPushButton(QStringLiteral("&Procurar"), this);
    btnProcurar->setObjectName(QStringLiteral("btnProcurar"));
    // With no search function the button is hidden, and btnProcurarClick also returns at once.
    btnProcurar->setVisible(bool(search_));
    // Keeps Enter from triggering the search while the button has focus.
    btnProcurar->setAutoDefault(false);

    cbBaud = combo(this, "cbBaud");
    for (const QString &t : baudTexts())
        cbBaud->addItem(t, t);
    lbBaud = buddyLabel(this, "lbBaud", "Baudrate", cbBaud);
    edtCustomBaud = new QSpinBox(this);
    edtCustomBaud->setObjectName(QStringLiteral("edtCustomBaud"));
    edtCustomBaud->setRange(50, 4000000);
    lbCustomBaud = buddyLabel(this, "lbCustomBaud", "Taxa personalizada", edtCustomBaud);

    cbDataBits = combo(this, "cbDataBits");
    // Text and data start equal. applyTexts later relabels the baud, parity and flow entries, but
    // their data stays these words for selectData and applyComValue.
    for (const char *t : {"5", "6", "7", "8"})
        cbDataBits->addItem(QLatin1String(t), QLatin1String(t));
    lbDataBits = buddyLabel(this, "lbDataBits", "Bits de dados", cbDataBits);

    cbParity = combo(this, "cbParity");
    for (const char *t : {"None", "Odd", "Even", "Mark", "Space"})
        cbParity->addItem(QLatin1String(t), QLatin1String(t));
    lbParity = buddyLabel(this, "lbParity", "Paridade", cbParity);

    cbStopBits = combo(this, "cbStopBits");
    for (const char *t : {"1", "1.5", "2"})
        cbStopBits->addItem(QLatin1String(t), QLatin1String(t));
    lbStopBits = buddyLabel(this, "lbStopBits", "Bits de parada", cbStopBits);

    cbFlow = combo(this, "cbFlow");
    for (const char *t : {"None", "Hardware", "Software", "Custom"})
        cbFlow->addItem(QLatin1String(t), QLatin1String(t));
    lbFlow = buddyLabel(this, "lbFlow", "Controle de fluxo", cbFlow);

    CkBuscaporta = new QCheckBox(this);
    CkBuscaporta->setObjectName(QStringLiteral("CkBuscaporta"));
    CkBuscaporta->setText(QStringLiteral("Ativar Sist. de Detec. Automática de Porta Serial ao "
                                         "iniciar o programa (SADEC)"));
    CkMsgSadec = new QCheckBox(this);
    CkMsgSadec->setObjectName(QStringLiteral("CkMsgSadec"));
    CkMsgSadec->setText(QStringLiteral("Não mostrar mensagem quando SADEC estiver desativado"));

    DialogButtons buttons(this, DialogButtons::Enter::FirstButton);
    btConfirma = buttons.add("btConfirma", "&Confirmar", this, &TFormCom::btConfirmaClick);
    btCancel = buttons.add("btCancel", "&Voltar", this, &TFormCom::btCancelClick);

    auto *grid = new QGridLayout;
    // addGridRow returns the row it used, so the search button lands in column 2 of the port row.
    grid->addWidget(btnProcurar, addGridRow(grid, lbPorta, cbPort), 2);
    addGridRow(grid, lbBaud, cbBaud);
    addGridRow(grid, lbCustomBaud, edtCustomBaud);
    addGridRow(grid, lbDataBits, cbDataBits);
    addGridRow(grid, lbParity, cbParity);
    addGridRow(grid, lbStopBits, cbStopBits);
    addGridRow(grid, lbFlow, cbFlow);
    grid->setColumnStretch(1, 1);

    auto *v = new QVBoxLayout(this);
    v->addWidget(lbCap);
    v->addSpacing(6);
    v->addLayout(grid);
    v->addSpacing(6);
    v->addWidget(CkBuscaporta);
    v->addWidget(CkMsgSadec);
    v->addSpacing(6);
    v->addLayout(buttons.row());
    v->setSizeConstraint(QLayout::SetFixedSize);

    // The custom rate can be edited only while the entry whose data is "Custom" is selected.
    // FormShow sets the same state itself, because selecting an entry that is already current
    // emits no change.
    connect(cbBaud, &QComboBox::currentIndexChanged, this, [this] {
        edtCustomBaud->setEnabled(cbBaud->currentData().toString() == QLatin1String("Custom"));
    });
    connect(btnProcurar, &QPushButton::clicked, this, &TFormCom::btnProcurarClick);
}

// Loads the texts of the current language into the controls. It also keeps the two warning texts
// for btConfirmaClick.
void TFormCom::applyTexts() {
    const WindowTexts texts = WindowTexts::load(settings_, this, boxes_);
    using Use = WindowTexts::Use;
    texts.apply({
        {this, lang::Comunic_titulo, Use::Title},
        {lbCap, lang::Comunic_capitulo},
        {lbPorta, lang::Comunic_porta},
        {cbPort, lang::Comunic_portaHint, Use::Hint},
        {btnProcurar, lang::Comunic_btnProcurar},
        {btnProcurar, lang::Comunic_btnProcurarHint, Use::Hint},
        {lbBaud, lang::Comunic_Baudrate},
        {lbCustomBaud, lang::Comunic_lbCustomBaud},
        {lbDataBits, lang::Comunic_lbDataBits},
        {lbParity, lang::Comunic_lbParity},
        {lbStopBits, lang::Comunic_lbStopBits},
        {lbFlow, lang::Comunic_lbFlow},
        {CkBuscaporta, lang::Comunic_chkSadec},
        {CkMsgSadec, lang::Comunic_chkMsgSadev},
        {btConfirma, lang::Botoes_btnConfirmar},
        {btCancel, lang::Botoes_btnCancelar},
    });
    // The stored texts stay the entries' data; what the operator reads is the language's.
    cbBaud->setItemText(0, texts.text(lang::Comunic_baudCustom));
    // These keys must stay in the order of the entries added in buildControls (None, Odd, Even,
    // Mark, Space). The loop bounds 5 and 4 are those entry counts.
    const LangKey parity[] = {lang::Comunic_parNone, lang::Comunic_parOdd, lang::Comunic_parEven,
                              lang::Comunic_parMark, lang::Comunic_parSpace};
    for (int i = 0; i < 5; ++i)
        cbParity->setItemText(i, texts.text(parity[i]));
    const LangKey flow[] = {lang::Comunic_flowNone, lang::Comunic_flowHardware,
                            lang::Comunic_flowSoftware, lang::Comunic_flowCustom};
    for (int i = 0; i < 4; ++i)
        cbFlow->setItemText(i, texts.text(flow[i]));
    // readOnlyText_ takes the file path as %1. writeFailedText_ takes the path and the system's
    // error text.
    readOnlyText_ = texts.text(lang::Comunic_msgSomenteLeitura);
    writeFailedText_ = texts.text(lang::Comunic_msgGravaFalha);
}

void TFormCom::fillPortList(const QString &current) {
    cbPort->clear();
    cbPort->addItems(SystemPortList(current));
    // A stored port that the system list lacks is still shown in the editable field, so confirming
    // unchanged keeps it.
    const int at = cbPort->findText(current);
    if (at >= 0)
        cbPort->setCurrentIndex(at);
    else
        cbPort->setEditText(current);
}

void TFormCom::FormShow() {
    const ComSettings &com = settings_.com();
    fillPortList(com.Port);
    selectData(cbBaud, com.BaudText);
    edtCustomBaud->setValue(com.CustomBaudRate);
    edtCustomBaud->setEnabled(com.BaudText == QLatin1String("Custom"));
    // The stored numbers and enums are turned into the same texts the entries carry as data, so
    // selectData can match them.
    selectData(cbDataBits, dataBitsText(com.DataBits));
    selectData(cbParity, parityText(com.Parity));
    selectData(cbStopBits, stopBitsText(com.StopBits));
    selectData(cbFlow, flowControlText(com));
    CkBuscaporta->setChecked(settings_.config().SadecOnStart);
    CkMsgSadec->setChecked(settings_.config().SadecNoMessage);
}

ComSettings TFormCom::chosenSettings() const {
    // Starts from the stored settings, so any field without a control keeps its stored value.
    ComSettings s = settings_.com();
    s.Port = cbPort->currentText().trimmed();
    // Each text is parsed under the key name it has in COM.INI.
    applyComValue(s, QStringLiteral("BaudRate"), cbBaud->currentData().toString());
    // The custom rate is taken even when another baud entry is chosen.
    s.CustomBaudRate = edtCustomBaud->value();
    applyComValue(s, QStringLiteral("DataBits"), cbDataBits->currentData().toString());
    applyComValue(s, QStringLiteral("Parity"), cbParity->currentData().toString());
    applyComValue(s, QStringLiteral("StopBits"), cbStopBits->currentData().toString());
    applyComValue(s, QStringLiteral("FlowControl"), cbFlow->currentData().toString());
    return s;
}

// The order of steps matters. If the port does not open, nothing is saved and the dialog stays
// open; the open function reports the failure itself. Without an open function, the settings are
// saved without trying the line. A failure to save the SADEC options only warns, and the COM
// settings are still written. If the COM settings cannot be written, a warning names the file and
// the dialog stays open; it closes only once they are saved.
void TFormCom::btConfirmaClick() {
    const ComSettings chosen = chosenSettings();
    // The line first: settings that cannot open the port are not kept for the next start.
    if (openPort_ && !openPort_(chosen))
        return;
    if (!settings_.saveSadecOptions(CkBuscaporta->isChecked(), CkMsgSadec->isChecked()))
        boxes_.warning(this, writeFailedText_.arg(settings_.configIniPath(), QString()));
    IniFile::WriteError error;
    if (!settings_.saveCom(chosen, &error)) {
        const QString path = settings_.comIniPath();
        // A read-only file gets its own message; any other failure shows the system's text.
        if (error.kind == IniFile::WriteError::Kind::ReadOnly)
            boxes_.warning(this, readOnlyText_.arg(path));
        else
            boxes_.warning(this, writeFailedText_.arg(path, error.systemText));
        return;
    }
    accept();
}

void TFormCom::btCancelClick() {
    reject();
}

void TFormCom::btnProcurarClick() {
    if (!search_)
        return;
    // The search gets the line settings as shown, including unsaved changes. An empty answer
    // leaves the port field as it was.
    const QString port = search_(this, chosenSettings());
    if (port.isEmpty())
        return;
    const int at = cbPort->findText(port);
    if (at >= 0)
        cbPort->setCurrentIndex(at);
    else
        cbPort->setEditText(port);
}
