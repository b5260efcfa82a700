/*
 * Runs the internal menu window of a full-size controller and moves a FullInternalMenu between its
 * controls and the controller. The family and version are read from the equipment once, at
 * construction. They choose the receive and send plans and which fields are carried, and they
 * disable the vacuum group when VacuumMinRamp is not carried. fromControls gathers the language
 * choice, the form fields and the held ParamTable. The receive plan fills rx_, and showReceived
 * copies it back, taking the table only for versions that carry it.
 */
#include "programming/ui/tforminternal.h"

#include "link/equipment.h"
#include "programming/ui/menufields.h"
#include "widgets/formattedspinbox.h"
#include "widgets/languagechoice.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A titled group box with a bold caption; its children inherit the bold font unless plainFont is
// applied to them.
QGroupBox *group(QWidget *parent, const char *name, const char *caption) {
    auto *g = new QGroupBox(QString::fromUtf8(caption), parent);
    g->setObjectName(QLatin1String(name));
    QFont f = g->font();
    f.setBold(true);
    g->setFont(f);
    return g;
}

// The captions inside a bold group heading stay in the normal weight.
QGridLayout *groupGrid(QGroupBox *g) {
    auto *grid = new QGridLayout(g);
    // Column 0 takes all the spare width of the group.
    grid->setColumnStretch(0, 1);
    return grid;
}

// Setting a font with bold cleared on the widget itself overrides the bold font it would inherit
// from the group box.
void plainFont(QWidget *w) {
    QFont f = w->font();
    f.setBold(false);
    w->setFont(f);
}

} // namespace

// Family and version are fixed here, so a later identification of different equipment does not
// change this window's plans.
TFormInternal::TFormInternal(const ProgrammingContext &context, QWidget *parent)
    : ProgrammingWindow(context, parent), family_(equipment().Family),
      version_(equipment().VersionLevel) {
    setObjectName(QStringLiteral("TFormInternal"));
    setWindowTitle(builtInText(lang::MenuInterno_titulo));
    setMinimumSize(476, 481);
    loadTexts();

    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, lang::MenuInterno_capitulo);
    v->addWidget(lbCap);

    using M = FullInternalMenu;
    // The form starts with only the field table; each group below adds its own rows into its own
    // grid.
    form_ = MenuForm<M>({&M::fields()});
    lbTemperatura = group(this, "lbTemperatura", lang::MenuInterno_temperatura.def);
    v->addWidget(lbTemperatura);
    form_.addFields(groupGrid(lbTemperatura),
                    {
                        {&M::StartTemperature, &lbTemperaBand, "lbTemperaBand", &edttemp, "edttemp",
                         lang::MenuInterno_temperaBand},
                    });
    lbVacuo = group(this, "lbVacuo", lang::MenuInterno_vacuo.def);
    v->addWidget(lbVacuo);
    form_.addFields(groupGrid(lbVacuo),
                    {
                        {&M::VacuumMinRamp, &lbVacMinimo, "lbVacMinimo", &edtVacMinimo,
                         "edtVacMinimo", lang::MenuInterno_vacMinimoRampa},
                        {&M::VacuumMax, &lbVacMaximo, "lbVacMaximo", &edtVacMaximo, "edtVacMaximo",
                         lang::MenuInterno_VacMaximo},
                        {&M::VacuumHysteresis, &lbVacHisterese, "lbVacHisterese", &edtVacHisterese,
                         "edtVacHisterese", lang::MenuInterno_VacHisterese},
                    });
    // This must follow both addFields calls, because the captions and editors only exist once
    // those calls have stored them.
    for (QWidget *w : std::initializer_list<QWidget *>{lbTemperaBand, edttemp, lbVacMinimo,
                                                       edtVacMinimo, lbVacMaximo, edtVacMaximo,
                                                       lbVacHisterese, edtVacHisterese})
        plainFont(w);
    // Disabling the group box disables every editor inside it as well.
    lbVacuo->setEnabled(carriesVacuum());

    language = addLanguageChoice(
        v, {lang::MenuInterno_rdbport, lang::MenuInterno_rdbspan, lang::MenuInterno_rdbeng});
    addFoot(v, Foot::ButtonsAndStatusBar);

    texts().apply({
        {this, lang::MenuInterno_titulo, WindowTexts::Use::Title},
        {lbCap, lang::MenuInterno_capitulo},
        {lbTemperatura, lang::MenuInterno_temperatura},
        {lbVacuo, lang::MenuInterno_vacuo},
    });
    form_.applyTexts(texts());
}

FullInternalMenu TFormInternal::fromControls() const {
    FullInternalMenu m;
    m.Language = language->code();
    form_.read(&m);
    // The table goes out exactly as the last receive that carried it left it; the window has no
    // editor for it.
    m.ParamTable = ParamTable;
    return m;
}

std::optional<ProgrammingWindow::MenuTransfer> TFormInternal::receiveTransfer() {
    // Unlike the compact windows, rx_ is not seeded from the controls before the receive.
    return MenuTransfer{
        FullInternalReceivePlan(context().address, family_, version_, context().link->timings(),
                                &rx_),
        {texts().text(lang::MenuInterno_msg19), texts().text(lang::MenuInterno_msg20)},
        [this] { showReceived(); }};
}

std::optional<ProgrammingWindow::MenuTransfer> TFormInternal::sendTransfer() {
    // A send has no follow-up; the controls keep what was sent.
    return MenuTransfer{
        FullInternalSendPlan(context().address, family_, version_, fromControls()),
        {texts().text(lang::MenuInterno_msg21), texts().text(lang::MenuInterno_msg22)}};
}

void TFormInternal::showReceived() {
    // For versions that do not carry the table, the table held from before is kept.
    if (FullInternalMenu::carriesParamTable(version_))
        ParamTable = rx_.ParamTable;
    language->select(rx_.Language);
    // Only the fields this family and version carry are written into the controls.
    form_.showCarried(rx_, family_, version_);
}

// VacuumMinRamp stands for the whole vacuum group: if it is carried, the group is enabled.
bool TFormInternal::carriesVacuum() const {
    return FullInternalMenu::fields().carries(&FullInternalMenu::VacuumMinRamp, family_, version_);
}
