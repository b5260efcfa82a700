/*
 * Runs the factory menu window of a compact controller. Two combo boxes pick the model and the
 * type, a MenuForm binds three spin boxes to CompactFactoryValues fields, and a ZoneLimitsBox
 * edits the vacuum gauge's zone limits kept in ConsoleSettings. fromControls packs the combos and
 * the form into one CompactFactoryValues. A receive seeds rx_ from it and lets the plan overwrite
 * rx_, then showReceived puts rx_ back into the controls. A send is refused until both combos hold
 * a choice, and its follow-up calls identifyAnew.
 */
#include "programming/ui/tformfabricapq.h"

#include "link/equipment.h"
#include "programming/ui/menufields.h"
#include "programming/ui/zonelimitsbox.h"
#include "widgets/messageboxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TFormFabricapq::TFormFabricapq(const ProgrammingContext &context, ConsoleSettings &settings,
                               QWidget *parent)
    : ProgrammingWindow(context, parent) {
    setObjectName(QStringLiteral("TFormFabricapq"));
    setWindowTitle(builtInText(lang::FabricaPQ_titulo));
    loadTexts();

    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, lang::FabricaPQ_capitulo);
    v->addWidget(lbCap);
    QGridLayout *grid = addFieldGrid(v);
    // addChoiceField creates the caption and stores it through &lbModelo, then returns the combo;
    // the later texts().apply needs lbModelo to be set by then.
    edtmodelo = addChoiceField(grid, &lbModelo, "lbModelo", lang::FabricaPQ_modelo.def, "edtmodelo",
                               CompactModelNames());
    edtTipo = addChoiceField(grid, &lbTipo, "lbTipo", lang::FabricaPQ_tipo.def, "edtTipo",
                             CompactTypeNames());
    using M = CompactFactoryValues;
    // Each row ties one member of CompactFactoryValues to a caption and a spin box, which MenuForm
    // creates in the grid and stores through the given pointers; read and show then go through
    // these member pointers.
    form_ = MenuForm<M>(M::fields(), grid,
                        {
                            {&M::VacuumAlarm, &lbAlmVacuo, "lbAlmVacuo", &edtalmvacuo,
                             "edtalmvacuo", lang::FabricaPQ_alarmeVacuo},
                            {&M::TrayAlarm, &lbAlmBand, "lbAlmBand", &edtalmbandeja,
                             "edtalmbandeja", lang::FabricaPQ_alarmeBand},
                            {&M::CondenserOffset, &lbOffsetCond, "lbOffsetCond", &edtOffsetCond,
                             "edtOffsetCond", lang::FabricaPQ_offsetCond},
                        });
    v->addSpacing(8);
    // The zone limits are edited in place in the settings and never travel in a transfer; the five
    // keys give the box its captions, hint and message.
    zones = new ZoneLimitsBox(settings, *context.boxes,
                              {lang::FabricaPQ_lbManoVacuo, lang::FabricaPQ_lbLowZone,
                               lang::FabricaPQ_lbHighZone, lang::FabricaPQ_btnSalvaManoHint,
                               lang::FabricaPQ_msgSalvaMano},
                              this);
    v->addWidget(zones);
    addFoot(v, Foot::Buttons);

    texts().apply({
        {this, lang::FabricaPQ_titulo, WindowTexts::Use::Title},
        {lbCap, lang::FabricaPQ_capitulo},
        {lbModelo, lang::FabricaPQ_modelo},
        {lbTipo, lang::FabricaPQ_tipo},
    });
    form_.applyTexts(texts());
    zones->applyTexts(texts());
    // Texts are applied before the size is measured, so the fixed size fits the loaded captions
    // rather than the defaults.
    adjustSize();
    setFixedSize(size());
}

CompactFactoryValues TFormFabricapq::fromControls() const {
    CompactFactoryValues values;
    const int model = edtmodelo->currentIndex();
    const int type = edtTipo->currentIndex();
    // The pair is packed as model * CompactTypeCount + type, so model 2 with type 1 gives 2 *
    // CompactTypeCount + 1. An unchosen combo reports -1 and makes the whole index -1.
    values.ModelIndex = model < 0 || type < 0 ? -1 : model * CompactTypeCount + type;
    form_.read(&values);
    return values;
}

std::optional<ProgrammingWindow::MenuTransfer> TFormFabricapq::receiveTransfer() {
    // A field of the answer that is not a number keeps what the window shows.
    rx_ = fromControls();
    // The plan writes into rx_ through a pointer; rx_ is a member, so it lives as long as the
    // window does.
    return MenuTransfer{
        CompactFactoryReceivePlan(context().address, context().link->timings(), &rx_),
        {texts().text(lang::MSG_msg15), texts().text(lang::MSG_msg16)},
        [this] { showReceived(); }};
}

std::optional<ProgrammingWindow::MenuTransfer> TFormFabricapq::sendTransfer() {
    // A missing choice would make the index negative and widen its two-digit field.
    if (edtmodelo->currentIndex() < 0) {
        context().boxes->warning(this, texts().text(lang::FabricaPQ_semModelo));
        return std::nullopt;
    }
    if (edtTipo->currentIndex() < 0) {
        context().boxes->warning(this, texts().text(lang::FabricaPQ_semTipo));
        return std::nullopt;
    }
    return MenuTransfer{CompactFactorySendPlan(context().address, fromControls()),
                        {texts().text(lang::MSG_msg17), texts().text(lang::MSG_msg18)},
                        [this] { identifyAnew(); }};
}

void TFormFabricapq::showReceived() {
    // Integer division undoes the packing: 2 * CompactTypeCount + 1 gives model 2. A negative
    // index clears the combo.
    edtmodelo->setCurrentIndex(rx_.ModelIndex < 0 ? -1 : rx_.ModelIndex / CompactTypeCount);
    // The type is the letter of the controller's last identification, not the remainder.
    const int variant = context().link->equipments().ModelVariant;
    // A variant outside 0..CompactTypeCount-1 leaves the type combo empty.
    edtTipo->setCurrentIndex(variant >= 0 && variant < CompactTypeCount ? variant : -1);
    form_.show(rx_);
}
