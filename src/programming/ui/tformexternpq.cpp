#include "programming/ui/tformexternpq.h"

#include "programming/recipefile.h"
#include "programming/recipeplans.h"
#include "programming/ui/menufields.h"
#include "widgets/formattedspinbox.h"

#include <QLabel>
#include <QVBoxLayout>

using Style = FormattedSpinBox::Style;

TFormExternPq::TFormExternPq(const ProgrammingContext &context, QWidget *parent)
    : RecipeWindow(context, RecipeKind::Compact, parent) {
    setObjectName(QStringLiteral("TFormExternPq"));
    setWindowTitle(QStringLiteral("Menu Externo"));
    setMinimumSize(335, 304);
    loadTexts();

    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, "Programação Menu Externo");
    v->addWidget(lbCap);

    const wire::Layout &layout = CompactRecipe::layout();
    QGridLayout *grid = addFieldGrid(v);
    edtsetpbandeja =
        addMenuField(grid, &lbSetPBand, "lbSetPBand", "Setpoint Bandeja (°C)", "edtsetpbandeja",
                     Style::Signed3, wire::limitsOf(layout, QStringLiteral("TraySetpoint")));
    edtsetpinicio =
        addMenuField(grid, &lbSetPIni, "lbSetPIni", "Setpoint Início (°C)", "edtsetpinicio",
                     Style::Signed3, wire::limitsOf(layout, QStringLiteral("StartSetpoint")));
    edtpotencia = addMenuField(grid, &lbPot, "lbPot", "Potência (%)", "edtpotencia",
                               Style::ZeroPadded3, wire::limitsOf(layout, QStringLiteral("Power")));

    v->addSpacing(8);
    v->addLayout(addFileButtons(
        {lang::MenuExternoPQ_btnCarregaReceita, lang::MenuExternoPQ_btnSalvaReceita}));
    addFoot(v, Foot::ButtonsAndStatusBar);

    texts().apply({
        {this, lang::MenuExternoPQ_titulo, WindowTexts::Use::Title},
        {lbCap, lang::MenuExternoPQ_capitulo},
        {lbSetPBand, lang::MenuExternoPQ_setpBand},
        {lbSetPIni, lang::MenuExternoPQ_setPini},
        {lbPot, lang::MenuExternoPQ_pot},
    });
}

CompactRecipe TFormExternPq::fromControls() const {
    CompactRecipe r;
    r.TraySetpoint = edtsetpbandeja->value();
    r.StartSetpoint = edtsetpinicio->value();
    r.Power = edtpotencia->value();
    return r;
}

void TFormExternPq::showRecipe(const CompactRecipe &r) {
    edtsetpbandeja->setValue(r.TraySetpoint);
    edtsetpinicio->setValue(r.StartSetpoint);
    edtpotencia->setValue(r.Power);
}

std::optional<ProgrammingWindow::MenuTransfer> TFormExternPq::receiveTransfer() {
    // A field of the answer that is not a number keeps what the window shows.
    rx_ = fromControls();
    return MenuTransfer{
        CompactRecipeReceivePlan(context().address, context().link->timings(), &rx_),
        {texts().text(lang::MSG_msg11), texts().text(lang::MSG_msg12), false},
        [this] { showRecipe(rx_); }};
}

std::optional<ProgrammingWindow::MenuTransfer> TFormExternPq::sendTransfer() {
    return MenuTransfer{
        CompactRecipeSendPlan(context().address, fromControls(), context().link->timings()),
        {texts().text(lang::MSG_msg13), texts().text(lang::MSG_msg14)}};
}

bool TFormExternPq::takeRecipeFile(const QString &path, RecipeFileError *error, QString *) {
    const std::optional<CompactRecipe> recipe = LoadCompactRecipeFile(path, error);
    if (!recipe)
        return false;
    showRecipe(*recipe);
    return true;
}

QByteArray TFormExternPq::recipeFileBytes() const {
    return CompactRecipeFileBytes(fromControls());
}
