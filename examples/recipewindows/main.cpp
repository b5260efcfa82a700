// Renders the recipe windows as an operator sees them, in one language: the recipe editor of
// a full-size controller of each version with a recipe in it, and the compact external menu.
// Saves one picture per window.
// Usage: example_recipewindows OUTPUT_DIR LANGUAGE(1 pt, 2 es, 3 en) SHARE_DIR

#include "../examplewindows.h"
#include "programming/ui/recipesegmenttable.h"
#include "programming/ui/recipesettingspanel.h"
#include "programming/ui/texternform.h"
#include "programming/ui/tformexternpq.h"
#include "widgets/formattedspinbox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>

namespace {

// A freeze-drying program as an operator types it: freezing hold, primary drying warming in
// steps, secondary drying at the top.
void typeRecipe(TExternForm &w, int trays) {
    const int setpoints[] = {-45, -30, -15, 0, 15, 25, 30};
    const int minutes[] = {120, 300, 480, 360, 240, 240, 180};
    for (int t = 0; t < trays; ++t) {
        w.selectTray(t);
        RecipeSegmentTable &table = *w.table;
        const int segments = w.version() == 1 ? 2 : 7;
        for (int s = 0; s < segments; ++s) {
            table.edtSetp[std::size_t(s)]->setValue(setpoints[s] + 2 * t);
            table.edtPot[std::size_t(s)]->setValue(w.version() == 2 ? 1 : 40 + 5 * s);
            // A duration is taken as the operator leaves its field.
            QLineEdit *e = table.EdtTmp[std::size_t(s)];
            e->setText(RecipeSegmentTable::durationText(minutes[s] - 30 * t));
            Q_EMIT e->editingFinished();
        }
    }
    w.selectTray(0);
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    ExampleRun run;
    if (!run.take(argc, argv,
                  QStringLiteral("example_recipewindows OUTPUT_DIR LANGUAGE SHARE_DIR")))
        return 64;
    run.loadSettings();

    ExampleLine line;
    Equipments &table = line.table;
    const int versions[] = {0, 1, 2, 3};
    for (int address : {1, 2, 3}) {
        table[address].Family = 'F';
        table[address].VersionLevel = versions[address];
        table[address].TrayCount = 4;
    }
    table[4].Family = 'B';
    table[4].VersionLevel = 1;
    ProgrammingContext &context = line.context;

    bool ok = true;
    for (int address : {1, 2, 3}) {
        context.address = address;
        TExternForm w(context);
        typeRecipe(w, 4);
        if (address == 3) {
            w.settings->edtOperador->setText(QStringLiteral("Ana Souza"));
            w.selectTray(3);
            w.table->ckbEnableTray->click();
            w.selectTray(0);
        }
        w.settings->ckbEnCongela->setChecked(true);
        w.settings->edtcongela->setValue(4);
        w.settings->edtDescongela->setValue(20);
        ok = run.save(w, QStringLiteral("externform-v%1").arg(address)) && ok;
    }
    {
        context.address = 4;
        TFormExternPq w(context);
        w.edtsetpbandeja->setValue(-40);
        w.edtsetpinicio->setValue(25);
        w.edtpotencia->setValue(80);
        ok = run.save(w, QStringLiteral("externpq")) && ok;
    }
    return ok ? 0 : 1;
}
