#pragma once

#include "programming/recipe.h"
#include "programming/ui/recipewindow.h"

class FormattedSpinBox;
class QLabel;
class QLineEdit;
class RecipeProfileChart;
class RecipeSegmentTable;
class RecipeSettingsPanel;

// The recipe editor of the full-size controllers (families 'F' and 'X', versions 1 to 3):
// ten segments per tray, edited tray by tray, with the settings of the whole process; its
// trays' planned setpoints drawn under the table. The segment values live in the working
// recipe and reach it as the operator edits a row; the process settings live in their
// controls while the window is open.
class TExternForm : public RecipeWindow {
    Q_OBJECT
public:
    TExternForm(const ProgrammingContext &context, QWidget *parent = nullptr);

    int version() const { return version_; }
    int trayCount() const { return trays_; }
    // The shown tray's index, -1 for an equipment without trays.
    int shownTray() const;
    void selectTray(int index);

    // The working recipe with the settings as the controls hold them: what a send writes
    // and a save stores.
    Recipe fromControls() const;
    // The last values received, also those of a receive that failed.
    const Recipe &received() const { return rx_; }

    // Refreshes the rows, headers and enable rules from the working recipe.
    void ShowTray();
    void btCopyClick();
    void btpasteClick();

    QLabel *lbCap = nullptr;
    RecipeSegmentTable *table = nullptr;
    RecipeSettingsPanel *settings = nullptr;
    RecipeProfileChart *chart = nullptr;

protected:
    void btnRecebeClick() override;
    void btnEnviaClick() override;
    bool takeRecipeFile(const QString &path, RecipeFileError *error, QString *notice) override;
    bool readyToSave() override { return commitDurations(); }
    QByteArray recipeFileBytes() const override;

private:
    void buildLayout();
    void applyTexts();
    void applyLimits();
    void connectEditors();
    void rebuildTabs();
    void showReceived();
    void showSettings(const Recipe &recipe);
    void storeSetpoint(int row, int value);
    void storeSecondColumn(int row, int value);
    // The exit of a duration field; false when its text was refused.
    bool durationExit(int row);
    // Takes a duration typed but not yet left, as a send or a save would miss it otherwise.
    bool commitDurations();
    bool secondColumnIsRamp() const;
    void updateChart();

    int version_ = 3;
    int trays_ = 0;
    bool showing_ = false; // ShowTray fills the rows: nothing is stored back
    Recipe recipe_;        // the working recipe: segments and tray enables
    Recipe rx_;
    RecipeTray ClipSegments{};
    bool ClipEnabled = false;
};
