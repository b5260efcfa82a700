#include "programming/ui/tforminternal.h"

#include "link/equipment.h"
#include "programming/ui/menufields.h"
#include "widgets/formattedspinbox.h"
#include "widgets/languagechoice.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using Style = FormattedSpinBox::Style;

namespace {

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
    grid->setColumnStretch(0, 1);
    return grid;
}

void plainFont(QWidget *w) {
    QFont f = w->font();
    f.setBold(false);
    w->setFont(f);
}

} // namespace

TFormInternal::TFormInternal(const ProgrammingContext &context, QWidget *parent)
    : ProgrammingWindow(context, parent), family_(equipment().Family),
      version_(equipment().VersionLevel) {
    setObjectName(QStringLiteral("TFormInternal"));
    setWindowTitle(QStringLiteral("Menu Interno"));
    setMinimumSize(476, 481);
    loadTexts();

    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, "Programação Menu Interno");
    v->addWidget(lbCap);

    const wire::Layout &layout = FullInternalMenu::layout();
    auto limits = [&layout](const char *name) {
        return wire::limitsOf(layout, QString::fromLatin1(name));
    };
    lbTemperatura = group(this, "lbTemperatura", "Temperatura (°C)");
    v->addWidget(lbTemperatura);
    QGridLayout *t = groupGrid(lbTemperatura);
    edttemp = addMenuField(t, &lbTemperaBand, "lbTemperaBand", "Valor para início do processo",
                           "edttemp", Style::Signed3, limits("StartTemperature"));

    lbVacuo = group(this, "lbVacuo", "Vácuo (uHg)");
    v->addWidget(lbVacuo);
    QGridLayout *g = groupGrid(lbVacuo);
    edtVacMinimo = addMenuField(g, &lbVacMinimo, "lbVacMinimo", "Mínimo para início de rampa",
                                "edtVacMinimo", Style::ZeroPadded3, limits("VacuumMinRamp"));
    edtVacMaximo = addMenuField(g, &lbVacMaximo, "lbVacMaximo", "Valor máximo para processo",
                                "edtVacMaximo", Style::ZeroPadded3, limits("VacuumMax"));
    edtVacHisterese =
        addMenuField(g, &lbVacHisterese, "lbVacHisterese", "Histerese", "edtVacHisterese",
                     Style::ZeroPadded3, limits("VacuumHysteresis"));
    for (QWidget *w : std::initializer_list<QWidget *>{lbTemperaBand, edttemp, lbVacMinimo,
                                                       edtVacMinimo, lbVacMaximo, edtVacMaximo,
                                                       lbVacHisterese, edtVacHisterese})
        plainFont(w);
    lbVacuo->setEnabled(carriesVacuum());

    language = addLanguageChoice(
        v, {Lang::MenuInterno_rdbport, Lang::MenuInterno_rdbspan, Lang::MenuInterno_rdbeng});
    addFoot(v, Foot::ButtonsAndStatusBar);

    texts().apply({
        {this, Lang::MenuInterno_titulo, WindowTexts::Use::Title},
        {lbCap, Lang::MenuInterno_capitulo},
        {lbTemperaBand, Lang::MenuInterno_temperaBand},
        {lbVacMinimo, Lang::MenuInterno_vacMinimoRampa},
        {lbVacMaximo, Lang::MenuInterno_VacMaximo},
        {lbVacHisterese, Lang::MenuInterno_VacHisterese},
        {lbTemperatura, Lang::MenuInterno_temperatura},
        {lbVacuo, Lang::MenuInterno_vacuo},
    });
}

FullInternalMenu TFormInternal::fromControls() const {
    FullInternalMenu m;
    m.Language = language->code();
    m.StartTemperature = edttemp->value();
    m.VacuumMinRamp = edtVacMinimo->value();
    m.VacuumMax = edtVacMaximo->value();
    m.VacuumHysteresis = edtVacHisterese->value();
    m.ParamTable = ParamTable;
    return m;
}

void TFormInternal::btnRecebeClick() {
    if (!portIsOpen())
        return;
    runTransfer(FullInternalReceivePlan(context().address, family_, version_,
                                        context().link->timings(), &rx_),
                {texts().text(Lang::MenuInterno_msg19), texts().text(Lang::MenuInterno_msg20)},
                [this] { showReceived(); });
}

void TFormInternal::btnEnviaClick() {
    if (!portIsOpen())
        return;
    runTransfer(FullInternalSendPlan(context().address, family_, version_, fromControls()),
                {texts().text(Lang::MenuInterno_msg21), texts().text(Lang::MenuInterno_msg22)});
}

bool TFormInternal::carriesVacuum() const {
    return wire::carries(FullInternalMenu::layout(), QStringLiteral("VacuumMinRamp"), family_,
                         version_);
}

void TFormInternal::showReceived() {
    if (FullInternalMenu::carriesParamTable(version_))
        ParamTable = rx_.ParamTable;
    if (carriesVacuum()) {
        edtVacMinimo->setValue(rx_.VacuumMinRamp);
        edtVacMaximo->setValue(rx_.VacuumMax);
        edtVacHisterese->setValue(rx_.VacuumHysteresis);
    }
    language->select(rx_.Language);
    edttemp->setValue(rx_.StartTemperature);
}
