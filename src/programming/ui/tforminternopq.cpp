/*
 * Runs the internal menu window of a compact controller. A MenuForm binds four spin boxes to
 * CompactInternalMenu fields, and a LanguageChoice holds Language. A receive starts rx_ from the
 * current controls, so the plan only replaces what it reads; its follow-up then puts rx_ back into
 * the language choice and the form. A send takes the controls as they stand, with no checks and no
 * follow-up.
 */
#include "programming/ui/tforminternopq.h"

#include "widgets/languagechoice.h"

#include <QVBoxLayout>

TFormInternoPq::TFormInternoPq(const ProgrammingContext &context, QWidget *parent)
    : ProgrammingWindow(context, parent) {
    setObjectName(QStringLiteral("TFormInternoPq"));
    setWindowTitle(builtInText(lang::MenuInternoPQ_titulo));
    setMinimumSize(377, 399);
    loadTexts();

    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, lang::MenuInternoPQ_capitulo);
    v->addWidget(lbCap);
    using M = CompactInternalMenu;
    // The grid comes from addFieldGrid, and each row binds a member of CompactInternalMenu to a
    // caption and spin box stored through the given pointers.
    form_ = MenuForm<M>(M::fields(), addFieldGrid(v),
                        {
                            {&M::CondenserSetpoint, &lbSetpCond, "lbSetpCond", &edtsetpcond,
                             "edtsetpcond", lang::MenuInternoPQ_setpCond},
                            {&M::VacuumMinRamp, &lbVacuoMinRampa, "lbVacuoMinRampa",
                             &edtvacminrampa, "edtvacminrampa", lang::MenuInternoPQ_vacuoMinRampa},
                            {&M::VacuumMax, &lbVacuoMax, "lbVacuoMax", &edtvacuomax, "edtvacuomax",
                             lang::MenuInternoPQ_vacuoMax},
                            {&M::VacuumHysteresis, &lbHistVacuo, "lbHistVacuo", &edthistvacuo,
                             "edthistvacuo", lang::MenuInternoPQ_histVacuo},
                        });
    language = addLanguageChoice(
        v, {lang::MenuInternoPQ_rdbport, lang::MenuInternoPQ_rdbspan, lang::MenuInternoPQ_rdbeng});
    addFoot(v, Foot::ButtonsAndStatusBar);

    texts().apply({
        {this, lang::MenuInternoPQ_titulo, WindowTexts::Use::Title},
        {lbCap, lang::MenuInternoPQ_capitulo},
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
    // With nothing chosen, the seed is -1 rather than whatever code() returns. A reply without a
    // readable language then selects -1 again.
    if (!language->hasChoice())
        rx_.Language = -1;
    return MenuTransfer{
        CompactInternalReceivePlan(context().address, context().link->timings(), &rx_),
        {texts().text(lang::MSG_msg19), texts().text(lang::MSG_msg20)},
        [this] {
            // The language is set from rx_ first, then the four fields; both show the seeded
            // values where the reply gave none.
            language->select(rx_.Language);
            form_.show(rx_);
        }};
}

std::optional<ProgrammingWindow::MenuTransfer> TFormInternoPq::sendTransfer() {
    return MenuTransfer{CompactInternalSendPlan(context().address, fromControls()),
                        {texts().text(lang::MSG_msg21), texts().text(lang::MSG_msg22)}};
}
