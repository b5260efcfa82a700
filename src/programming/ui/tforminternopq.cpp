#include "programming/ui/tforminternopq.h"

#include "widgets/languagechoice.h"

#include <QVBoxLayout>

TFormInternoPq::TFormInternoPq(const ProgrammingContext &context, QWidget *parent)
    : ProgrammingWindow(context, parent) {
    setObjectName(QStringLiteral("TFormInternoPq"));
    setWindowTitle(QStringLiteral("Menu Interno"));
    setMinimumSize(377, 399);
    loadTexts();

    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, "Programação Menu Interno");
    v->addWidget(lbCap);
    using M = CompactInternalMenu;
    form_ = MenuForm<M>(
        M::fields(), addFieldGrid(v),
        {
            {&M::CondenserSetpoint, &lbSetpCond, "lbSetpCond", &edtsetpcond, "edtsetpcond",
             "Setpoint Condensador (°C)", Lang::MenuInternoPQ_setpCond},
            {&M::VacuumMinRamp, &lbVacuoMinRampa, "lbVacuoMinRampa", &edtvacminrampa,
             "edtvacminrampa", "Vácuo Mínimo Rampa (uHg)", Lang::MenuInternoPQ_vacuoMinRampa},
            {&M::VacuumMax, &lbVacuoMax, "lbVacuoMax", &edtvacuomax, "edtvacuomax",
             "Vácuo Máximo (uHg)", Lang::MenuInternoPQ_vacuoMax},
            {&M::VacuumHysteresis, &lbHistVacuo, "lbHistVacuo", &edthistvacuo, "edthistvacuo",
             "Histerese Vácuo (uHg)", Lang::MenuInternoPQ_histVacuo},
        });
    language = addLanguageChoice(
        v, {Lang::MenuInternoPQ_rdbport, Lang::MenuInternoPQ_rdbspan, Lang::MenuInternoPQ_rdbeng});
    addFoot(v, Foot::ButtonsAndStatusBar);

    texts().apply({
        {this, Lang::MenuInternoPQ_titulo, WindowTexts::Use::Title},
        {lbCap, Lang::MenuInternoPQ_capitulo},
    });
    form_.applyTexts(texts());
}

CompactInternalMenu TFormInternoPq::fromControls() const {
    CompactInternalMenu m;
    m.Language = language->code();
    form_.read(&m);
    return m;
}

std::optional<ProgrammingWindow::MenuTransfer> TFormInternoPq::receiveTransfer() {
    // A field of the answer that is not a number keeps what the window shows.
    rx_ = fromControls();
    if (!language->hasChoice())
        rx_.Language = -1;
    return MenuTransfer{
        CompactInternalReceivePlan(context().address, context().link->timings(), &rx_),
        {texts().text(Lang::MSG_msg19), texts().text(Lang::MSG_msg20)},
        [this] {
            language->select(rx_.Language);
            form_.show(rx_);
        }};
}

std::optional<ProgrammingWindow::MenuTransfer> TFormInternoPq::sendTransfer() {
    return MenuTransfer{CompactInternalSendPlan(context().address, fromControls()),
                        {texts().text(Lang::MSG_msg21), texts().text(Lang::MSG_msg22)}};
}
