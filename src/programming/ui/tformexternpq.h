#pragma once

#include "programming/recipe.h"
#include "programming/ui/programmingwindow.h"

#include <memory>

class FormattedSpinBox;
class QLabel;
class QToolButton;
class RecipeFileDialogs;

// The external menu of a compact controller (families 'A'..'D'): no segments, only the tray
// setpoint, the start setpoint and the heating power, kept as compact recipe files.
class TFormExternPq : public ProgrammingWindow {
    Q_OBJECT
public:
    TFormExternPq(const ProgrammingContext &context, QWidget *parent = nullptr);
    ~TFormExternPq() override;

    CompactRecipe fromControls() const;
    void showRecipe(const CompactRecipe &recipe);
    // The last values received, also those of a receive that failed.
    const CompactRecipe &received() const { return rx_; }

    void btnCarregaReceitaClick();
    void btnSalvaReceitaClick();
    RecipeFileDialogs &files() { return *files_; }

    QLabel *lbCap = nullptr;
    QLabel *lbSetPBand = nullptr;
    FormattedSpinBox *edtsetpbandeja = nullptr;
    QLabel *lbSetPIni = nullptr;
    FormattedSpinBox *edtsetpinicio = nullptr;
    QLabel *lbPot = nullptr;
    FormattedSpinBox *edtpotencia = nullptr;
    QToolButton *btnCarregaReceita = nullptr;
    QToolButton *btnSalvaReceita = nullptr;

protected:
    void btnRecebeClick() override;
    void btnEnviaClick() override;

private:
    CompactRecipe rx_;
    std::unique_ptr<RecipeFileDialogs> files_;
};
