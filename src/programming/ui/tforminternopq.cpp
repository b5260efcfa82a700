#include "programming/ui/tforminternopq.h"

#include "programming/ui/menufields.h"
#include "widgets/formattedspinbox.h"
#include "widgets/languagechoice.h"

#include <QLabel>
#include <QVBoxLayout>

using Style = FormattedSpinBox::Style;

TFormInternoPq::TFormInternoPq(const ProgrammingContext &context, QWidget *parent)
    : ProgrammingWindow(context, parent) {
    setObjectName(QStringLiteral("TFormInternoPq"));
    setWindowTitle(QStringLiteral("Menu Interno"));
    setMinimumSize(377, 399);
    loadTexts();

    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, "Programação Menu Interno");
    v->addWidget(lbCap);

    const wire::Layout &layout = CompactInternalMenu::layout();
    QGridLayout *grid = addFieldGrid(v);
    edtsetpcond =
        addMenuField(grid, &lbSetpCond, "lbSetpCond", "Setpoint Condensador (°C)", "edtsetpcond",
                     Style::Signed3, wire::limitsOf(layout, QStringLiteral("CondenserSetpoint")));
    edtvacminrampa = addMenuField(grid, &lbVacuoMinRampa, "lbVacuoMinRampa",
                                  "Vácuo Mínimo Rampa (uHg)", "edtvacminrampa", Style::ZeroPadded3,
                                  wire::limitsOf(layout, QStringLiteral("VacuumMinRamp")));
    edtvacuomax =
        addMenuField(grid, &lbVacuoMax, "lbVacuoMax", "Vácuo Máximo (uHg)", "edtvacuomax",
                     Style::ZeroPadded3, wire::limitsOf(layout, QStringLiteral("VacuumMax")));
    edthistvacuo = addMenuField(grid, &lbHistVacuo, "lbHistVacuo", "Histerese Vácuo (uHg)",
                                "edthistvacuo", Style::ZeroPadded3,
                                wire::limitsOf(layout, QStringLiteral("VacuumHysteresis")));
    language = addLanguageChoice(
        v, {lang::MenuInternoPQ_rdbport, lang::MenuInternoPQ_rdbspan, lang::MenuInternoPQ_rdbeng});
    addFoot(v, Foot::ButtonsAndStatusBar);

    texts().apply({
        {this, lang::MenuInternoPQ_titulo, WindowTexts::Use::Title},
        {lbCap, lang::MenuInternoPQ_capitulo},
        {lbSetpCond, lang::MenuInternoPQ_setpCond},
        {lbVacuoMax, lang::MenuInternoPQ_vacuoMax},
        {lbVacuoMinRampa, lang::MenuInternoPQ_vacuoMinRampa},
        {lbHistVacuo, lang::MenuInternoPQ_histVacuo},
    });
}

CompactInternalMenu TFormInternoPq::fromControls() const {
    CompactInternalMenu m;
    m.Language = language->code();
    m.CondenserSetpoint = edtsetpcond->value();
    m.VacuumMinRamp = edtvacminrampa->value();
    m.VacuumMax = edtvacuomax->value();
    m.VacuumHysteresis = edthistvacuo->value();
    return m;
}

void TFormInternoPq::btnRecebeClick() {
    if (!portIsOpen())
        return;
    // A field of the answer that is not a number keeps what the window shows.
    rx_ = fromControls();
    if (!language->hasChoice())
        rx_.Language = -1;
    runTransfer(CompactInternalReceivePlan(context().address, context().link->timings(), &rx_),
                {texts().text(lang::MSG_msg19), texts().text(lang::MSG_msg20)},
                [this] { showReceived(); });
}

void TFormInternoPq::btnEnviaClick() {
    if (!portIsOpen())
        return;
    runTransfer(CompactInternalSendPlan(context().address, fromControls()),
                {texts().text(lang::MSG_msg21), texts().text(lang::MSG_msg22)});
}

void TFormInternoPq::showReceived() {
    language->select(rx_.Language);
    edtsetpcond->setValue(rx_.CondenserSetpoint);
    edtvacminrampa->setValue(rx_.VacuumMinRamp);
    edtvacuomax->setValue(rx_.VacuumMax);
    edthistvacuo->setValue(rx_.VacuumHysteresis);
}
