/*
 * Edits a compact controller's three-value recipe through a MenuForm that binds each CompactRecipe
 * field to a labelled spin box, so reading the controls and showing a recipe both go through
 * form_. Send builds its plan from the controls at the moment of the call. Receive first fills rx_
 * from the controls and then hands the plan a pointer to it, with a callback that shows rx_.
 * Loading a file shows its recipe in the controls, and saving writes the bytes of what the
 * controls hold.
 */
#include "programming/ui/tformexternpq.h"

#include "programming/recipefile.h"
#include "programming/recipeplans.h"

#include <QVBoxLayout>

TFormExternPq::TFormExternPq(const ProgrammingContext &context, QWidget *parent)
    : RecipeWindow(context, RecipeKind::Compact, parent) {
    setObjectName(QStringLiteral("TFormExternPq"));
    setWindowTitle(builtInText(lang::MenuExternoPQ_titulo));
    setMinimumSize(335, 304);
    loadTexts();

    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, lang::MenuExternoPQ_capitulo);
    v->addWidget(lbCap);

    using R = CompactRecipe;
    form_ = MenuForm<R>(
        R::fields(), addFieldGrid(v),
        {
            {&R::TraySetpoint, &lbSetPBand, "lbSetPBand", &edtsetpbandeja, "edtsetpbandeja",
             lang::MenuExternoPQ_setpBand},
            {&R::StartSetpoint, &lbSetPIni, "lbSetPIni", &edtsetpinicio, "edtsetpinicio",
             lang::MenuExternoPQ_setPini},
            {&R::Power, &lbPot, "lbPot", &edtpotencia, "edtpotencia", lang::MenuExternoPQ_pot},
        });

    v->addSpacing(8);
    v->addLayout(addFileButtons(
        {lang::MenuExternoPQ_btnCarregaReceita, lang::MenuExternoPQ_btnSalvaReceita}));
    addFoot(v, Foot::ButtonsAndStatusBar);

    texts().apply({
        {this, lang::MenuExternoPQ_titulo, WindowTexts::Use::Title},
        {lbCap, lang::MenuExternoPQ_capitulo},
    });
    form_.applyTexts(texts());
}

CompactRecipe TFormExternPq::fromControls() const {
    CompactRecipe r;
    form_.read(&r);
    return r;
}

void TFormExternPq::showRecipe(const CompactRecipe &r) {
    form_.show(r);
}

std::optional<ProgrammingWindow::MenuTransfer> TFormExternPq::receiveTransfer() {
    // A field of the answer that is not a number keeps what the window shows.
    rx_ = fromControls();
    // rx_ is a member rather than a local because the plan keeps a pointer to it and the callback
    // reads it later, after this method has returned.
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

// When the file does not load, this returns false before showRecipe, so the controls keep their
// values.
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
