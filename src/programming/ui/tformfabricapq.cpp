#include "programming/ui/tformfabricapq.h"

#include "link/equipment.h"
#include "programming/ui/menufields.h"
#include "programming/ui/zonelimitsbox.h"
#include "widgets/formattedspinbox.h"
#include "widgets/messageboxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using Style = FormattedSpinBox::Style;

namespace {

QComboBox *choiceList(QGridLayout *grid, QLabel **label, const char *labelName, const char *caption,
                      const char *editName, const QStringList &entries) {
    QWidget *parent = grid->parentWidget();
    const int row = grid->rowCount();
    *label = new QLabel(QString::fromUtf8(caption), parent);
    (*label)->setObjectName(QLatin1String(labelName));
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(editName));
    list->addItems(entries);
    list->setCurrentIndex(-1);
    (*label)->setBuddy(list);
    grid->addWidget(*label, row, 0);
    grid->addWidget(list, row, 1);
    return list;
}

} // namespace

TFormFabricapq::TFormFabricapq(const ProgrammingContext &context, ConsoleSettings &settings,
                               QWidget *parent)
    : ProgrammingWindow(context, parent) {
    setObjectName(QStringLiteral("TFormFabricapq"));
    setWindowTitle(QStringLiteral("Menu Fábrica"));
    loadTexts();

    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, "Programação Menu Fábrica");
    v->addWidget(lbCap);
    QGridLayout *grid = addFieldGrid(v);
    edtmodelo = choiceList(grid, &lbModelo, "lbModelo", "Modelo", "edtmodelo", CompactModelNames());
    edtTipo = choiceList(grid, &lbTipo, "lbTipo", "Tipo", "edtTipo", CompactTypeNames());
    const wire::Layout &layout = CompactFactoryValues::layout();
    edtalmvacuo =
        addMenuField(grid, &lbAlmVacuo, "lbAlmVacuo", "Alarme Vacuo (uHg)", "edtalmvacuo",
                     Style::ZeroPadded3, wire::limitsOf(layout, QStringLiteral("VacuumAlarm")));
    edtalmbandeja =
        addMenuField(grid, &lbAlmBand, "lbAlmBand", "Alarme bandeja (°C)", "edtalmbandeja",
                     Style::Signed3, wire::limitsOf(layout, QStringLiteral("TrayAlarm")));
    edtOffsetCond = addMenuField(grid, &lbOffsetCond, "lbOffsetCond", "Offset Condensador (°C)",
                                 "edtOffsetCond", Style::Signed3,
                                 wire::limitsOf(layout, QStringLiteral("CondenserOffset")));
    v->addSpacing(8);
    zones = new ZoneLimitsBox(settings, *context.boxes, "Salva Limites", this);
    v->addWidget(zones);
    addFoot(v, Foot::Buttons);

    texts().apply({
        {this, Lang::FabricaPQ_titulo, WindowTexts::Use::Title},
        {lbCap, Lang::FabricaPQ_capitulo},
        {lbModelo, Lang::FabricaPQ_modelo},
        {lbTipo, Lang::FabricaPQ_tipo},
        {lbAlmVacuo, Lang::FabricaPQ_alarmeVacuo},
        {lbAlmBand, Lang::FabricaPQ_alarmeBand},
        {lbOffsetCond, Lang::FabricaPQ_offsetCond},
    });
    zones->applyTexts(texts(), {Lang::FabricaPQ_lbManoVacuo, Lang::FabricaPQ_lbLowZone,
                                Lang::FabricaPQ_lbHighZone, Lang::FabricaPQ_btnSalvaManoHint,
                                Lang::FabricaPQ_msgSalvaMano});
    adjustSize();
    setFixedSize(size());
}

CompactFactoryValues TFormFabricapq::fromControls() const {
    CompactFactoryValues values;
    const int model = edtmodelo->currentIndex();
    const int type = edtTipo->currentIndex();
    values.ModelIndex = model < 0 || type < 0 ? -1 : model * CompactTypeCount + type;
    values.VacuumAlarm = edtalmvacuo->value();
    values.TrayAlarm = edtalmbandeja->value();
    values.CondenserOffset = edtOffsetCond->value();
    return values;
}

void TFormFabricapq::btnRecebeClick() {
    if (!portIsOpen())
        return;
    // A field of the answer that is not a number keeps what the window shows.
    rx_ = fromControls();
    runTransfer(CompactFactoryReceivePlan(context().address, context().link->timings(), &rx_),
                {texts().text(Lang::MSG_msg15), texts().text(Lang::MSG_msg16)},
                [this] { showReceived(); });
}

void TFormFabricapq::btnEnviaClick() {
    if (!portIsOpen())
        return;
    // A missing choice would make the index negative and widen its two-digit field.
    if (edtmodelo->currentIndex() < 0) {
        context().boxes->warning(this, texts().text(Lang::FabricaPQ_semModelo));
        return;
    }
    if (edtTipo->currentIndex() < 0) {
        context().boxes->warning(this, texts().text(Lang::FabricaPQ_semTipo));
        return;
    }
    runTransfer(CompactFactorySendPlan(context().address, fromControls()),
                {texts().text(Lang::MSG_msg17), texts().text(Lang::MSG_msg18)}, [this] {
                    // The controller may be another model now: the poller identifies it anew.
                    context().link->forgetIdentity(context().address);
                    if (context().refreshDisplay)
                        context().refreshDisplay();
                });
}

void TFormFabricapq::showReceived() {
    edtmodelo->setCurrentIndex(rx_.ModelIndex < 0 ? -1 : rx_.ModelIndex / CompactTypeCount);
    // The type is the letter of the controller's last identification, not the remainder.
    const int variant = context().link->equipments().ModelVariant;
    edtTipo->setCurrentIndex(variant >= 0 && variant < CompactTypeCount ? variant : -1);
    edtalmvacuo->setValue(rx_.VacuumAlarm);
    edtalmbandeja->setValue(rx_.TrayAlarm);
    edtOffsetCond->setValue(rx_.CondenserOffset);
}
