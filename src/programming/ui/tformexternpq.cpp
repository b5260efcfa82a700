#include "programming/ui/tformexternpq.h"

#include "programming/recipefile.h"
#include "programming/recipeplans.h"
#include "programming/ui/menufields.h"
#include "programming/ui/recipefiledialogs.h"
#include "widgets/formattedspinbox.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using Style = FormattedSpinBox::Style;

TFormExternPq::TFormExternPq(const ProgrammingContext &context, QWidget *parent)
    : ProgrammingWindow(context, parent) {
    setObjectName(QStringLiteral("TFormExternPq"));
    setWindowTitle(QStringLiteral("Menu Externo"));
    setMinimumSize(335, 304);
    loadTexts();
    files_ =
        std::make_unique<RecipeFileDialogs>(this, RecipeKind::Compact, texts(), *context.boxes);

    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, "Programação Menu Externo");
    v->addWidget(lbCap);

    const wire::Layout &layout = CompactRecipe::layout();
    auto *grid = new QGridLayout;
    v->addLayout(grid); // the fields' parent is the window the grid lies in
    grid->setColumnStretch(0, 1);
    edtsetpbandeja =
        addMenuField(grid, &lbSetPBand, "lbSetPBand", "Setpoint Bandeja (°C)", "edtsetpbandeja",
                     Style::Signed3, wire::limitsOf(layout, QStringLiteral("TraySetpoint")));
    edtsetpinicio =
        addMenuField(grid, &lbSetPIni, "lbSetPIni", "Setpoint Início (°C)", "edtsetpinicio",
                     Style::Signed3, wire::limitsOf(layout, QStringLiteral("StartSetpoint")));
    edtpotencia = addMenuField(grid, &lbPot, "lbPot", "Potência (%)", "edtpotencia",
                               Style::ZeroPadded3, wire::limitsOf(layout, QStringLiteral("Power")));

    auto *fileRow = new QHBoxLayout;
    btnCarregaReceita = recipeFileButton(this, false);
    btnSalvaReceita = recipeFileButton(this, true);
    fileRow->addWidget(btnCarregaReceita);
    fileRow->addWidget(btnSalvaReceita);
    fileRow->addStretch();
    v->addSpacing(8);
    v->addLayout(fileRow);
    addFoot(v, Foot::ButtonsAndStatusBar);

    texts().apply({
        {this, Lang::MenuExternoPQ_titulo, WindowTexts::Use::Title},
        {lbCap, Lang::MenuExternoPQ_capitulo},
        {lbSetPBand, Lang::MenuExternoPQ_setpBand},
        {lbSetPIni, Lang::MenuExternoPQ_setPini},
        {lbPot, Lang::MenuExternoPQ_pot},
        {btnCarregaReceita, Lang::MenuExternoPQ_btnCarregaReceita},
        {btnCarregaReceita, Lang::ArquivoReceita_carregar, WindowTexts::Use::Hint},
        {btnSalvaReceita, Lang::MenuExternoPQ_btnSalvaReceita},
        {btnSalvaReceita, Lang::ArquivoReceita_salvar, WindowTexts::Use::Hint},
    });
    connect(btnCarregaReceita, &QToolButton::clicked, this, &TFormExternPq::btnCarregaReceitaClick);
    connect(btnSalvaReceita, &QToolButton::clicked, this, &TFormExternPq::btnSalvaReceitaClick);
}

TFormExternPq::~TFormExternPq() = default;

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

void TFormExternPq::btnRecebeClick() {
    if (!portIsOpen())
        return;
    // A field of the answer that is not a number keeps what the window shows.
    rx_ = fromControls();
    runTransfer(CompactRecipeReceivePlan(context().address, context().link->timings(), &rx_),
                {texts().text(Lang::MSG_msg11), texts().text(Lang::MSG_msg12), false},
                [this] { showRecipe(rx_); });
}

void TFormExternPq::btnEnviaClick() {
    if (!portIsOpen())
        return;
    runTransfer(CompactRecipeSendPlan(context().address, fromControls(), context().link->timings()),
                {texts().text(Lang::MSG_msg13), texts().text(Lang::MSG_msg14)});
}

void TFormExternPq::btnCarregaReceitaClick() {
    const QString path = files_->askOpen();
    if (path.isEmpty())
        return;
    RecipeFileError error;
    const std::optional<CompactRecipe> recipe = LoadCompactRecipeFile(path, &error);
    if (!recipe) {
        files_->reportLoadError(error);
        return;
    }
    showRecipe(*recipe);
    stBar->showMessage(QFileInfo(path).fileName());
}

void TFormExternPq::btnSalvaReceitaClick() {
    const QString path = files_->askSave();
    if (path.isEmpty())
        return;
    if (files_->save(path, CompactRecipeFileBytes(fromControls())))
        stBar->showMessage(QFileInfo(path).fileName());
}
