#include "programming/ui/tformfabrica.h"

#include "link/equipment.h"
#include "programming/ui/menufields.h"
#include "programming/ui/zonelimitsbox.h"
#include "settings/consolesettings.h"
#include "widgets/formattedspinbox.h"
#include "widgets/messageboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using Style = FormattedSpinBox::Style;

namespace {

wire::Limits limits(const wire::Layout &layout, const char *name) {
    return wire::limitsOf(layout, QString::fromLatin1(name));
}

QSpinBox *countEdit(QGridLayout *grid, QLabel **label, const char *labelName, const char *caption,
                    const char *editName, wire::Limits range) {
    QWidget *parent = grid->parentWidget();
    const int row = grid->rowCount();
    *label = new QLabel(QString::fromUtf8(caption), parent);
    (*label)->setObjectName(QLatin1String(labelName));
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(QLatin1String(editName));
    edit->setRange(range.min, range.max);
    (*label)->setBuddy(edit);
    grid->addWidget(*label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

QCheckBox *option(QWidget *parent, const char *name, const char *caption) {
    auto *box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

Tformfabrica::Tformfabrica(const ProgrammingContext &context, ConsoleSettings &settings,
                           QWidget *parent)
    : ProgrammingWindow(context, parent) {
    setObjectName(QStringLiteral("Tformfabrica"));
    setWindowTitle(QStringLiteral("Menu Fábrica"));
    loadTexts();

    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, "Programação Menu Fábrica");
    v->addWidget(lbCap);
    auto *columns = new QHBoxLayout;
    v->addLayout(columns);

    auto *machine = new QGridLayout;
    columns->addLayout(machine, 1);
    buildMachine(machine);

    auto *right = new QVBoxLayout;
    columns->addSpacing(12);
    columns->addLayout(right, 1);
    lbAlarmes = new QGroupBox(QStringLiteral("Alarmes"), this);
    lbAlarmes->setObjectName(QStringLiteral("lbAlarmes"));
    right->addWidget(lbAlarmes);
    buildAlarms(lbAlarmes);
    zones = new ZoneLimitsBox(settings, *context.boxes, "Salva Limites", this);
    right->addWidget(zones);
    right->addStretch();

    addFoot(v, Foot::Buttons);

    texts().apply({
        {this, Lang::Fabrica_titulo, WindowTexts::Use::Title},
        {lbCap, Lang::Fabrica_capitulo},
        {lbModelo, Lang::Fabrica_modelo},
        {lbNumBand, Lang::Fabrica_numBand},
        {lbNumProd, Lang::Fabrica_numProd},
        {chkhabcongela, Lang::Fabrica_habCongela},
        {chkValvIsolam, Lang::Fabrica_valvIsola},
        {chkFechaFrascos, Lang::Fabrica_fechaFrasco},
        {chkFechaPorta, Lang::Fabrica_fechaPorta},
        {chk2BombaVacuo, Lang::Fabrica_bombasVacuo},
        {lbTempoFunciona, Lang::Fabrica_tempoFuncionaBVacuo},
        {lbTemperaAcionaVacuo, Lang::Fabrica_temperaMinAcionaVacuo},
        {lbVacuoMinRampa, Lang::Fabrica_vacuoMinRampa},
        {lbHistereseVacuo, Lang::Fabrica_histereseVacuo},
        {lbVacuoMax, Lang::Fabrica_vacuoMax},
        {lbTempoAcionaCond, Lang::Fabrica_tempoAcionaCond},
        {lbAlarmes, Lang::Fabrica_alarmes},
        {lbVacuoMinOperacao, Lang::Fabrica_vacuoMinOpera},
        {lbTemperaMaxCond, Lang::Fabrica_temperaMaxCond},
        {lbTemperaMaxBand, Lang::Fabrica_temperaMaxBand},
    });
    for (int k = 0; k < Trays; ++k)
        texts().apply(lbBand[size_t(k)], Lang::FabricaTrays[size_t(k)]);
    zones->applyTexts(texts(),
                      {Lang::Fabrica_lbManoVacuo, Lang::Fabrica_lbLowZone, Lang::Fabrica_lbHighZone,
                       Lang::Fabrica_btnSalvaManoHint, Lang::Fabrica_msgSalvaMano});
    // One line per caption: word-wrapped captions in two columns of a fixed window get
    // squeezed, and the longest one still leaves the window well inside a small screen.
    for (QLabel *label : findChildren<QLabel *>())
        if (label != lbCap)
            label->setWordWrap(false);
    followVersion();
    fitToContents();
}

void Tformfabrica::fitToContents() {
    // The window keeps the size its captions in this language need.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    setFixedSize(size());
    sizeFitted_ = true;
}

void Tformfabrica::buildMachine(QGridLayout *grid) {
    grid->setColumnStretch(0, 1);
    const wire::Layout &layout = TFactoryValues::layout();
    const int row = grid->rowCount();
    lbModelo = new QLabel(QStringLiteral("Modelo"), this);
    lbModelo->setObjectName(QStringLiteral("lbModelo"));
    edtmodelo = new QComboBox(this);
    edtmodelo->setObjectName(QStringLiteral("edtmodelo"));
    edtmodelo->addItems(FactoryModelNames());
    edtmodelo->setCurrentIndex(-1);
    lbModelo->setBuddy(edtmodelo);
    grid->addWidget(lbModelo, row, 0);
    grid->addWidget(edtmodelo, row, 1);
    edtnumband = countEdit(grid, &lbNumBand, "lbNumBand", "Num. Bandejas", "edtnumband",
                           limits(layout, "NumTrays"));
    edtnumprod = countEdit(grid, &lbNumProd, "lbNumProd", "Num. Produtos", "edtnumprod",
                           limits(layout, "NumProducts"));

    chkhabcongela = option(this, "chkhabcongela", "Habilita Congelamento");
    chkValvIsolam = option(this, "chkValvIsolam", "Valvula de Isolamento");
    chkFechaFrascos = option(this, "chkFechaFrascos", "Fechamento dos Frascos");
    chkFechaPorta = option(this, "chkFechaPorta", "Fechamento da Porta");
    chk2BombaVacuo = option(this, "chk2BombaVacuo", "Usar 2 bombas de vácuo");
    grid->setRowMinimumHeight(grid->rowCount(), 6);
    for (QCheckBox *box :
         {chkhabcongela, chkValvIsolam, chkFechaFrascos, chkFechaPorta, chk2BombaVacuo})
        grid->addWidget(box, grid->rowCount(), 0, 1, 2);
    grid->setRowMinimumHeight(grid->rowCount(), 6);

    edttempobomba = addMenuField(grid, &lbTempoFunciona, "lbTempoFunciona",
                                 "Tempo de funcionamento da 2ª bomba de vácuo", "edttempobomba",
                                 Style::ZeroPadded3, limits(layout, "SecondPumpTime"));
    edttempmin = addMenuField(grid, &lbTemperaAcionaVacuo, "lbTemperaAcionaVacuo",
                              "Temperatura mínima para acionamento do vácuo (°C)", "edttempmin",
                              Style::Signed3, limits(layout, "VacuumStartTemp"));
    edtvacmin = addMenuField(grid, &lbVacuoMinRampa, "lbVacuoMinRampa",
                             "Vácuo mínimo para iniciar a rampa (uHg)", "edtvacmin",
                             Style::ZeroPadded3, limits(layout, "RampStartVacuum"));
    edthistvacuo =
        addMenuField(grid, &lbHistereseVacuo, "lbHistereseVacuo", "Histerese de Vácuo (uHg)",
                     "edthistvacuo", Style::ZeroPadded3, limits(layout, "VacuumHysteresis"));
    edtvacmax = addMenuField(grid, &lbVacuoMax, "lbVacuoMax", "Vácuo máximo (uHg)", "edtvacmax",
                             Style::ZeroPadded3, limits(layout, "MaxVacuum"));
    edttempocond = addMenuField(grid, &lbTempoAcionaCond, "lbTempoAcionaCond",
                                "Tempo para acionamento do condensador (min)", "edttempocond",
                                Style::ZeroPadded3, limits(layout, "CondenserDelay"));
    grid->setRowStretch(grid->rowCount(), 1);
}

void Tformfabrica::buildAlarms(QGroupBox *box) {
    auto *v = new QVBoxLayout(box);
    auto *grid = new QGridLayout;
    v->addLayout(grid);
    grid->setColumnStretch(0, 1);
    const wire::Layout alarms = TFactoryValues::alarmLayout(Trays);
    edtalmvac = addMenuField(grid, &lbVacuoMinOperacao, "lbVacuoMinOperacao",
                             "Vácuo mínimo para operação (uHg)", "edtalmvac", Style::ZeroPadded3,
                             limits(alarms, "AlarmMinVacuum"));
    edtalmcond = addMenuField(grid, &lbTemperaMaxCond, "lbTemperaMaxCond",
                              "Temperatura máxima do Condensador (°C)", "edtalmcond",
                              Style::Signed3, limits(alarms, "AlarmCondenserTemp"));

    lbTemperaMaxBand = new QLabel(QStringLiteral("Temperatura máxima das bandejas (°C)"), box);
    lbTemperaMaxBand->setObjectName(QStringLiteral("lbTemperaMaxBand"));
    lbTemperaMaxBand->setWordWrap(true);
    v->addSpacing(6);
    v->addWidget(lbTemperaMaxBand);
    // Two columns of five trays.
    auto *trays = new QGridLayout;
    v->addLayout(trays);
    const wire::Limits tray = limits(alarms, "TrayMaxTemp");
    for (int k = 0; k < Trays; ++k) {
        const int row = k % 5;
        const int column = (k / 5) * 2;
        QLabel *label = new QLabel(QStringLiteral("Bandeja %1").arg(k + 1), box);
        label->setObjectName(QStringLiteral("lbBand%1").arg(k + 1));
        auto *edit = new FormattedSpinBox(Style::Signed3, box);
        edit->setObjectName(QStringLiteral("edtband%1").arg(k));
        edit->setRange(tray.min, tray.max);
        label->setBuddy(edit);
        trays->addWidget(label, row, column);
        trays->addWidget(edit, row, column + 1);
        lbBand[size_t(k)] = label;
        edtband[size_t(k)] = edit;
    }
    trays->setColumnMinimumWidth(2, 0);
}

void Tformfabrica::followVersion() {
    version_ = equipment().VersionLevel;
    const bool vacuum =
        wire::carries(TFactoryValues::layout(), QStringLiteral("RampStartVacuum"), 0, version_);
    if (edtvacmin->isVisibleTo(this) == vacuum)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{lbVacuoMinRampa, edtvacmin, lbHistereseVacuo,
                                                       edthistvacuo, lbVacuoMax, edtvacmax})
        w->setVisible(vacuum);
    if (sizeFitted_)
        fitToContents();
}

TFactoryValues Tformfabrica::fromControls() const {
    TFactoryValues values;
    values.ModelIndex = edtmodelo->currentIndex();
    values.NumTrays = edtnumband->value();
    values.NumProducts = edtnumprod->value();
    values.FreezingEnabled = chkhabcongela->isChecked();
    values.IsolationValve = chkValvIsolam->isChecked();
    values.VialClosing = chkFechaFrascos->isChecked();
    values.DoorClosing = chkFechaPorta->isChecked();
    values.TwoVacuumPumps = chk2BombaVacuo->isChecked();
    values.SecondPumpTime = edttempobomba->value();
    values.VacuumStartTemp = edttempmin->value();
    values.RampStartVacuum = edtvacmin->value();
    values.VacuumHysteresis = edthistvacuo->value();
    values.MaxVacuum = edtvacmax->value();
    values.CondenserDelay = edttempocond->value();
    values.AlarmMinVacuum = edtalmvac->value();
    values.AlarmCondenserTemp = edtalmcond->value();
    for (int k = 0; k < Trays; ++k)
        values.TrayMaxTemp[size_t(k)] = edtband[size_t(k)]->value();
    return values;
}

void Tformfabrica::btnRecebeClick() {
    if (!portIsOpen())
        return;
    followVersion();
    // A field of an answer that is not a number keeps what the window shows.
    rx_ = fromControls();
    runTransfer(FactoryReceivePlan(context().address, version_, context().link->timings(), &rx_),
                {texts().text(Lang::MSG_msg15), texts().text(Lang::MSG_msg16)},
                [this] { showReceived(); });
}

void Tformfabrica::btnEnviaClick() {
    if (!portIsOpen())
        return;
    followVersion();
    if (edtmodelo->currentIndex() < 0) {
        context().boxes->warning(this, texts().text(Lang::Fabrica_semModelo));
        return;
    }
    runTransfer(FactorySendPlan(context().address, version_, fromControls()),
                {texts().text(Lang::MSG_msg17), texts().text(Lang::MSG_msg18)}, [this] {
                    // The controller may be another model now: the poller identifies it anew.
                    context().link->forgetIdentity(context().address);
                    if (context().refreshDisplay)
                        context().refreshDisplay();
                });
}

void Tformfabrica::showReceived() {
    edtmodelo->setCurrentIndex(rx_.ModelIndex);
    edtnumband->setValue(rx_.NumTrays);
    edtnumprod->setValue(rx_.NumProducts);
    chkhabcongela->setChecked(rx_.FreezingEnabled);
    chkValvIsolam->setChecked(rx_.IsolationValve);
    chkFechaFrascos->setChecked(rx_.VialClosing);
    chkFechaPorta->setChecked(rx_.DoorClosing);
    chk2BombaVacuo->setChecked(rx_.TwoVacuumPumps);
    edttempobomba->setValue(rx_.SecondPumpTime);
    edttempmin->setValue(rx_.VacuumStartTemp);
    edtvacmin->setValue(rx_.RampStartVacuum);
    edthistvacuo->setValue(rx_.VacuumHysteresis);
    edtvacmax->setValue(rx_.MaxVacuum);
    edttempocond->setValue(rx_.CondenserDelay);
    edtalmvac->setValue(rx_.AlarmMinVacuum);
    edtalmcond->setValue(rx_.AlarmCondenserTemp);
    // The answer carries one field per tray the controller has; the other editors keep theirs.
    for (int k = 0; k < Trays && k < rx_.NumTrays; ++k)
        edtband[size_t(k)]->setValue(rx_.TrayMaxTemp[size_t(k)]);
}
