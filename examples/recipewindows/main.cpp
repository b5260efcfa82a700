// Renders the recipe windows as an operator sees them, in one language: the recipe editor of
// a full-size controller of each version with a recipe in it, and the compact external menu.
// Saves one picture per window.
// Usage: example_recipewindows OUTPUT_DIR LANGUAGE(1 pt, 2 es, 3 en) SHARE_DIR

#include "link/devicelink.h"
#include "programming/ui/recipesegmenttable.h"
#include "programming/ui/recipesettingspanel.h"
#include "programming/ui/texternform.h"
#include "programming/ui/tformexternpq.h"
#include "programming/ui/tformprogress.h"
#include "settings/consolesettings.h"
#include "settings/inifile.h"
#include "widgets/formattedspinbox.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

bool save(QWidget &w, const QString &dir, const QString &name) {
    w.show();
    QApplication::processEvents();
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    if (!w.grab().save(path)) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "\n";
    w.hide();
    return true;
}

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
    if (argc < 4) {
        QTextStream(stderr) << "usage: example_recipewindows OUTPUT_DIR LANGUAGE SHARE_DIR\n";
        return 64;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const int language = QString::fromLocal8Bit(argv[2]).toInt();
    const QDir share(QString::fromLocal8Bit(argv[3]));
    QDir().mkpath(out);
    QTemporaryDir settingsDir;
    for (const QString &name : share.entryList({QStringLiteral("*.ini")}))
        QFile::copy(share.filePath(name), QDir(settingsDir.path()).filePath(name));
    IniFile(QDir(settingsDir.path()).filePath(QStringLiteral("password.ini")))
        .writeInteger(QStringLiteral("Idiomas"), QStringLiteral("Language"), language);
    ConsoleSettings &settings = consoleSettings();
    settings.setFolders(settingsDir.path(), settingsDir.path());
    settings.load();

    UnattendedBoxes boxes;
    DeviceLink link;
    TFormProgress progress;
    Equipments &table = link.equipments();
    const int versions[] = {0, 1, 2, 3};
    for (int address : {1, 2, 3}) {
        table[address].Family = 'F';
        table[address].VersionLevel = versions[address];
        table[address].TrayCount = 4;
    }
    table[4].Family = 'B';
    table[4].VersionLevel = 1;
    ProgrammingContext context;
    context.link = &link;
    context.progress = &progress;
    context.boxes = &boxes;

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
        ok = save(w, out, QStringLiteral("externform-v%1").arg(address)) && ok;
    }
    {
        context.address = 4;
        TFormExternPq w(context);
        w.edtsetpbandeja->setValue(-40);
        w.edtsetpinicio->setValue(25);
        w.edtpotencia->setValue(80);
        ok = save(w, out, QStringLiteral("externpq")) && ok;
    }
    return ok ? 0 : 1;
}
