/*
 * Builds the factory menu in two columns: machine settings on the left, and alarm limits with the
 * console-side zone limits box on the right. Scalar fields are bound through form_, which takes
 * both the factory field list and the alarm field list, and the per-tray maximum temperatures are
 * bound through trays_. The model combo box is read and shown by hand in fromControls and
 * showReceived. Each transfer first calls followVersion, because the equipment's version decides
 * which editors are hidden and is passed to both plans. The window is fixed to the size of its
 * contents once the texts are applied, and it is fitted again whenever hiding editors changes the
 * layout.
 */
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
#include <QVBoxLayout>

Tformfabrica::Tformfabrica(const ProgrammingContext &context, ConsoleSettings &settings,
                           QWidget *parent)
    : ProgrammingWindow(context, parent) {
    setObjectName(QStringLiteral("Tformfabrica"));
    setWindowTitle(builtInText(lang::Fabrica_titulo));
    loadTexts();

    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, lang::Fabrica_capitulo);
    v->addWidget(lbCap);
    auto *columns = new QHBoxLayout;
    v->addLayout(columns);

    // Because one form takes both field lists, the single read in fromControls and the single show
    // in showReceived cover the machine fields and the alarm fields alike.
    form_ = MenuForm<TFactoryValues>({&TFactoryValues::fields(), &TFactoryValues::alarmFields()});
    auto *machine = new QGridLayout;
    columns->addLayout(machine, 1);
    buildMachine(machine);

    auto *right = new QVBoxLayout;
    columns->addSpacing(12);
    columns->addLayout(right, 1);
    lbAlarmes = new QGroupBox(builtInText(lang::Fabrica_alarmes), this);
    lbAlarmes->setObjectName(QStringLiteral("lbAlarmes"));
    right->addWidget(lbAlarmes);
    buildAlarms(lbAlarmes);
    // The zone limits box works on the console settings and the shared message boxes. fromControls
    // never reads it, so its values take no part in a send or a receive.
    zones = new ZoneLimitsBox(settings, *context.boxes,
                              {lang::Fabrica_lbManoVacuo, lang::Fabrica_lbLowZone,
                               lang::Fabrica_lbHighZone, lang::Fabrica_btnSalvaManoHint,
                               lang::Fabrica_msgSalvaMano},
                              this);
    right->addWidget(zones);
    right->addStretch();

    addFoot(v, Foot::Buttons);

    texts().apply({
        {this, lang::Fabrica_titulo, WindowTexts::Use::Title},
        {lbCap, lang::Fabrica_capitulo},
        {lbModelo, lang::Fabrica_modelo},
        {lbAlarmes, lang::Fabrica_alarmes},
        {lbTemperaMaxBand, lang::Fabrica_temperaMaxBand},
    });
    form_.applyTexts(texts());
    for (int k = 0; k < Trays; ++k)
        texts().apply(lbBand[size_t(k)], lang::FabricaTrays[size_t(k)]);
    zones->applyTexts(texts());
    // One line per caption: word-wrapped captions in two columns of a fixed window get
    // squeezed, and the longest one still leaves the window well inside a small screen.
    for (QLabel *label : findChildren<QLabel *>())
        if (label != lbCap)
            label->setWordWrap(false);
    // followVersion runs before the first fit, so that fit measures only the editors left visible;
    // sizeFitted_ is still false here, so followVersion does not fit on its own.
    followVersion();
    fitToContents();
}

void Tformfabrica::fitToContents() {
    // The window keeps the size its captions in this language need.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Minimum and maximum are released first because an earlier setFixedSize pinned both to the
    // old size, which would stop adjustSize from shrinking once editors are hidden.
    adjustSize();
    setFixedSize(size());
    sizeFitted_ = true;
}

void Tformfabrica::buildMachine(QGridLayout *grid) {
    using M = TFactoryValues;
    grid->setColumnStretch(0, 1);
    edtmodelo = addChoiceField(grid, &lbModelo, "lbModelo", lang::Fabrica_modelo.def, "edtmodelo",
                               FactoryModelNames());
    form_.addCounts(grid, {
                              {&M::NumTrays, &lbNumBand, "lbNumBand", &edtnumband, "edtnumband",
                               lang::Fabrica_numBand},
                              {&M::NumProducts, &lbNumProd, "lbNumProd", &edtnumprod, "edtnumprod",
                               lang::Fabrica_numProd},
                          });

    // rowCount() is the next free row, so this leaves a 6-pixel gap between the counts and the
    // option flags.
    grid->setRowMinimumHeight(grid->rowCount(), 6);
    form_.addFlags(
        grid,
        {
            {&M::FreezingEnabled, &chkhabcongela, "chkhabcongela", lang::Fabrica_habCongela},
            {&M::IsolationValve, &chkValvIsolam, "chkValvIsolam", lang::Fabrica_valvIsola},
            {&M::VialClosing, &chkFechaFrascos, "chkFechaFrascos", lang::Fabrica_fechaFrasco},
            {&M::DoorClosing, &chkFechaPorta, "chkFechaPorta", lang::Fabrica_fechaPorta},
            {&M::TwoVacuumPumps, &chk2BombaVacuo, "chk2BombaVacuo", lang::Fabrica_bombasVacuo},
        });
    grid->setRowMinimumHeight(grid->rowCount(), 6);

    form_.addFields(grid, {
                              {&M::SecondPumpTime, &lbTempoFunciona, "lbTempoFunciona",
                               &edttempobomba, "edttempobomba", lang::Fabrica_tempoFuncionaBVacuo},
                              {&M::VacuumStartTemp, &lbTemperaAcionaVacuo, "lbTemperaAcionaVacuo",
                               &edttempmin, "edttempmin", lang::Fabrica_temperaMinAcionaVacuo},
                              {&M::RampStartVacuum, &lbVacuoMinRampa, "lbVacuoMinRampa", &edtvacmin,
                               "edtvacmin", lang::Fabrica_vacuoMinRampa},
                              {&M::VacuumHysteresis, &lbHistereseVacuo, "lbHistereseVacuo",
                               &edthistvacuo, "edthistvacuo", lang::Fabrica_histereseVacuo},
                              {&M::MaxVacuum, &lbVacuoMax, "lbVacuoMax", &edtvacmax, "edtvacmax",
                               lang::Fabrica_vacuoMax},
                              {&M::CondenserDelay, &lbTempoAcionaCond, "lbTempoAcionaCond",
                               &edttempocond, "edttempocond", lang::Fabrica_tempoAcionaCond},
                          });
    // The stretch sits on the row after the last field, which keeps the fields packed at the top
    // when the right column is taller.
    grid->setRowStretch(grid->rowCount(), 1);
}

void Tformfabrica::buildAlarms(QGroupBox *box) {
    using M = TFactoryValues;
    auto *v = new QVBoxLayout(box);
    auto *grid = new QGridLayout;
    v->addLayout(grid);
    grid->setColumnStretch(0, 1);
    form_.addFields(grid, {
                              {&M::AlarmMinVacuum, &lbVacuoMinOperacao, "lbVacuoMinOperacao",
                               &edtalmvac, "edtalmvac", lang::Fabrica_vacuoMinOpera},
                              {&M::AlarmCondenserTemp, &lbTemperaMaxCond, "lbTemperaMaxCond",
                               &edtalmcond, "edtalmcond", lang::Fabrica_temperaMaxCond},
                          });

    lbTemperaMaxBand = new QLabel(builtInText(lang::Fabrica_temperaMaxBand), box);
    lbTemperaMaxBand->setObjectName(QStringLiteral("lbTemperaMaxBand"));
    lbTemperaMaxBand->setWordWrap(true);
    v->addSpacing(6);
    v->addWidget(lbTemperaMaxBand);
    // Two columns of five trays.
    auto *trays = new QGridLayout;
    v->addLayout(trays);
    trays_ = MenuArrayForm<TFactoryValues, Trays>(
        TFactoryValues::alarmLayout(Trays), QStringLiteral("TrayMaxTemp"),
        {&TFactoryValues::TrayMaxTemp, &lbBand, "lbBand", &edtband, "edtband", 0, "Bandeja"});
    // Tray k goes to row k % 5 and to column pair (k / 5) * 2: for k = 7 that is row 2, with the
    // label in column 2 and the editor in column 3.
    trays_.buildAll(box, [trays](int k, QLabel *label, FormattedSpinBox *edit) {
        const int row = k % 5;
        const int column = (k / 5) * 2;
        trays->addWidget(label, row, column);
        trays->addWidget(edit, row, column + 1);
    });
    trays->setColumnMinimumWidth(2, 0);
}

void Tformfabrica::followVersion() {
    version_ = equipment().VersionLevel;
    // The size is refitted only after the first fit, and only when hideUncarried returns true.
    if (form_.hideUncarried(0, version_) && sizeFitted_)
        fitToContents();
}

TFactoryValues Tformfabrica::fromControls() const {
    TFactoryValues values;
    // The model comes from the combo box, outside form_, so it is -1 while nothing is chosen.
    values.ModelIndex = edtmodelo->currentIndex();
    form_.read(&values);
    trays_.read(&values);
    return values;
}

std::optional<ProgrammingWindow::MenuTransfer> Tformfabrica::receiveTransfer() {
    followVersion();
    // A field of an answer that is not a number keeps what the window shows.
    rx_ = fromControls();
    return MenuTransfer{
        FactoryReceivePlan(context().address, version_, context().link->timings(), &rx_),
        {texts().text(lang::MSG_msg15), texts().text(lang::MSG_msg16)},
        [this] { showReceived(); }};
}

std::optional<ProgrammingWindow::MenuTransfer> Tformfabrica::sendTransfer() {
    followVersion();
    // A send is refused while no model is chosen: the warning is shown and no transfer is
    // returned.
    if (edtmodelo->currentIndex() < 0) {
        context().boxes->warning(this, texts().text(lang::Fabrica_semModelo));
        return std::nullopt;
    }
    // The callback calls identifyAnew, and the next followVersion then reads the equipment's
    // version again.
    return MenuTransfer{FactorySendPlan(context().address, version_, fromControls()),
                        {texts().text(lang::MSG_msg17), texts().text(lang::MSG_msg18)},
                        [this] { identifyAnew(); }};
}

void Tformfabrica::showReceived() {
    // rx_ starts out as the controls' values before the receive, so ModelIndex is the shown choice
    // unless the plan replaced it.
    edtmodelo->setCurrentIndex(rx_.ModelIndex);
    form_.show(rx_);
    // The answer carries one field per tray the controller has; the other editors keep theirs.
    trays_.show(rx_, rx_.NumTrays);
}
