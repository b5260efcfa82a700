#pragma once

#include "programming/recipe.h"
#include "programming/ui/menuform.h"
#include "programming/ui/recipewindow.h"

// The external menu of a compact controller (families 'A'..'D'): no segments, only the tray
// setpoint, the start setpoint and the heating power, kept as compact recipe files.
class TFormExternPq : public RecipeWindow {
    Q_OBJECT
public:
    TFormExternPq(const ProgrammingContext &context, QWidget *parent = nullptr);

    CompactRecipe fromControls() const;
    void showRecipe(const CompactRecipe &recipe);
    // The last values received, also those of a receive that failed.
    const CompactRecipe &received() const { return rx_; }

    QLabel *lbCap = nullptr;
    QLabel *lbSetPBand = nullptr;
    FormattedSpinBox *edtsetpbandeja = nullptr;
    QLabel *lbSetPIni = nullptr;
    FormattedSpinBox *edtsetpinicio = nullptr;
    QLabel *lbPot = nullptr;
    FormattedSpinBox *edtpotencia = nullptr;

protected:
    std::optional<MenuTransfer> receiveTransfer() override;
    std::optional<MenuTransfer> sendTransfer() override;
    bool takeRecipeFile(const QString &path, RecipeFileError *error, QString *notice) override;
    QByteArray recipeFileBytes() const override;

private:
    MenuForm<CompactRecipe> form_;
    CompactRecipe rx_;
};
