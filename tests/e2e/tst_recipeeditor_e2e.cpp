/*
 * End-to-end tests of the recipe editors, the full-size TExternForm and the compact TFormExternPq,
 * against a simulated line. A round trip types values into one editor and sends them. A fresh
 * editor then receives them, and both recipes are compared after held() reduces each to what a
 * controller of that version and tray count keeps. recipeFrames picks out the recipe frames the
 * console wrote, so a test can check how far a send got. Failure cases check the progress memo,
 * the error status and the editor's unchanged fields.
 */
#include "programming/ui/recipesegmenttable.h"
#include "programming/ui/recipesettingspanel.h"
#include "programming/ui/texternform.h"
#include "programming/ui/tformexternpq.h"
#include "widgets/formattedspinbox.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A recipe of ten trays takes longer to send than a menu.
constexpr int RecipeWaitMs = 30000;

// The recipe's frames (types 16, 17 and 18) as the console wrote them.
QList<QByteArray> recipeFrames(const WindowFixture &console) {
    // Returns every frame written so far whose type is 16, 17 or 18, in the order written.
    return console.writtenOf({"16", "17", "18"});
}

// Types a segment into the shown tray as the operator does.
void typeSegment(TExternForm &w, int row, int setpoint, int second, int minutes) {
    RecipeSegmentTable &t = *w.table;
    t.edtSetp[std::size_t(row)]->setValue(setpoint);
    t.edtPot[std::size_t(row)]->setValue(second);
    QLineEdit *e = t.EdtTmp[std::size_t(row)];
    e->setText(RecipeSegmentTable::durationText(minutes));
    // In Qt, setText does not emit editingFinished, so it is emitted by hand, as leaving the field
    // would.
    Q_EMIT e->editingFinished();
}

// What a controller of that many trays holds of a recipe.
Recipe held(Recipe r, int version, int trays) {
    // Trays past the controller's count are reset to empty and enabled. With trays=2, trays 2 up
    // to RecipeTrays-1 are reset on both sides.
    for (int t = trays; t < RecipeTrays; ++t) {
        r.Trays[std::size_t(t)] = RecipeTray{};
        r.TrayEnabled[std::size_t(t)] = true;
    }
    // For any version but 2, the control mode, ramp type and per-segment ramp are forced to PID,
    // speed and 0 on both sides.
    if (version != 2) {
        r.ControlMode = ControlPid;
        r.RampType = RampSpeed;
        for (RecipeTray &tray : r.Trays)
            for (RecipeSegment &s : tray)
                s.Ramp = 0;
    }
    // Only version 3 keeps the operator name.
    if (version != 3)
        r.OperatorName.clear();
    return r;
}

} // namespace

class TestRecipeEditorE2E : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What one editor sends, a new editor receives back from the controller.
    void roundTrip_data() {
        QTest::addColumn<QString>("equipment");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("trays");
        QTest::newRow("v3, four trays")
            << "address=1 model='KV2101 LIOTOP' version='Vers. 3.02' trays=4" << 3 << 4;
        QTest::newRow("v2, two trays")
            << "address=1 model='KV2201' version='Vers. 2.00' trays=2" << 2 << 2;
        QTest::newRow("v1, two trays")
            << "address=1 model='KV2101' version='Vers. 1.00' trays=2" << 1 << 2;
    }
    void roundTrip() {
        QFETCH(QString, equipment);
        QFETCH(int, version);
        QFETCH(int, trays);
        SimLine sim({equipment});
        WindowFixture console(sim.path(), 1);
        QVERIFY(console.identified(1));
        // The tray count taken from the identification matches the simulator's trays= option.
        QCOMPARE(int(console.link.equipments()[1].TrayCount), trays);
        Recipe sent;
        {
            TExternForm w(console.context(1));
            QCOMPARE(w.version(), version);
            // Power control and time ramp are chosen only for version 2, the one version held()
            // compares those fields for.
            if (version == 2) {
                w.settings->RadioButtonPotencia->click();
                w.settings->rdbRampaTempo->click();
            }
            for (int t = 0; t < trays; ++t) {
                w.selectTray(t);
                // The values differ from tray to tray (tray 1, row 0 gets -39, 61 and 91 minutes),
                // so trays swapped on the way back would show.
                typeSegment(w, 0, -40 + t, 60 + t, 90 + t);
                typeSegment(w, 1, 25 - t, 100 - t, 30);
                if (version > 1)
                    typeSegment(w, 9, -5, 1, 5999);
            }
            if (version == 3) {
                w.settings->edtOperador->setText("Ana Souza");
                // Selecting tray index 2 and clicking its checkbox toggles that tray's enable
                // flag, which only the four-tray version-3 case has.
                w.selectTray(2);
                w.table->ckbEnableTray->click();
            }
            w.settings->ckbEnCongela->setChecked(true);
            w.settings->edtcongela->setValue(24);
            w.settings->edtDescongela->setValue(-30);
            // The recipe is read from the controls before sending, as the reference for the
            // comparison.
            sent = w.fromControls();
            pressSend(w, RecipeWaitMs);
            QVERIFY2(console.progress.Memo->toPlainText().isEmpty(),
                     qPrintable(console.progress.Memo->toPlainText()));
            // mid(3, 2) reads the frame's type, so this checks that the send ran on to a type-18
            // frame.
            QCOMPARE(recipeFrames(console).last().mid(3, 2), QByteArray("18"));
        }
        TExternForm w(console.context(1));
        press(w, w.btnRecebe, RecipeWaitMs);
        QVERIFY(!console.progress.isVisible());
        Recipe back = w.fromControls();
        if (version == 1) // version 1 keeps no duration of the second segment
            for (int t = 0; t < trays; ++t)
                sent.Trays[std::size_t(t)][1].Time = back.Trays[std::size_t(t)][1].Time;
        QCOMPARE(held(back, version, trays), held(sent, version, trays));
        QCOMPARE(w.table->edtSetp[0]->value(), -40);
        QCOMPARE(console.errorStatus, QString("Recebido com sucesso."));
        QVERIFY(!console.link.poller().PollingSuspended());
    }

    void compactRoundTrip() {
        SimLine sim({"address=1 model='L101/A'"});
        WindowFixture console(sim.path(), 1);
        QVERIFY(console.identified(1));
        {
            TFormExternPq w(console.context(1));
            w.edtsetpbandeja->setValue(-40);
            w.edtsetpinicio->setValue(25);
            w.edtpotencia->setValue(80);
            pressSend(w, RecipeWaitMs);
            QVERIFY(console.progress.Memo->toPlainText().isEmpty());
        }
        TFormExternPq w(console.context(1));
        press(w, w.btnRecebe, RecipeWaitMs);
        // The compact recipe comes back as its setpoint, start setpoint and power, -40, 25 and 80.
        QCOMPARE(w.fromControls(), (CompactRecipe{-40, 25, 80}));
    }

    // A refused write stops the send before the end command; a silent controller leaves the
    // editor as it was.
    void refusalAndSilence() {
        // The first controller refuses writes with code 12, and the second never answers.
        SimLine sim({"address=1 model='KV2101' version='Vers. 3.02' trays=2 refuse=12",
                     "address=2 model='KV2101' version='Vers. 3.02' trays=2 silent"});
        WindowFixture console(sim.path(), 2);
        QVERIFY(console.identified(1));
        {
            TExternForm w(console.context(1));
            pressSend(w, RecipeWaitMs);
            QVERIFY(console.progress.Memo->toPlainText().startsWith(
                "Falha ao enviar Menu Externo.\nErro: 12\nFalhou em: pedido 1 de "));
            QCOMPARE(console.errorStatus, QString("Erro: 12"));
            QCOMPARE(recipeFrames(console).size(), 3); // the settings, three times
        }
        console.progress.hide();
        console.errorStatus.clear();
        aparelho &silent = console.link.equipments()[2];
        // Family, version and tray count are set by hand, since the silent controller never
        // identifies itself.
        silent.Family = 'F';
        silent.VersionLevel = 3;
        silent.TrayCount = 2;
        TExternForm w(console.context(2));
        // The segment is typed before receiving, to show the failed receive leaves it at -33.
        typeSegment(w, 0, -33, 50, 60);
        press(w, w.btnRecebe, RecipeWaitMs);
        QCOMPARE(console.progress.Memo->toPlainText(),
                 QString("Falha ao receber Menu Externo.\nO equipamento não respondeu.\n"
                         "Falhou em: bandeja 1, bloco 0"));
        QCOMPARE(console.errorStatus, QString("O equipamento não respondeu."));
        QCOMPARE(w.table->edtSetp[0]->value(), -33);
    }
};

QTEST_MAIN(TestRecipeEditorE2E)
#include "tst_recipeeditor_e2e.moc"
