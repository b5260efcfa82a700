/*
 * Widget-level tests of the console main window `TFMain`. `Folders` builds a temporary settings
 * folder and working folder from the shared `.ini` and `.bmp` files and writes the language,
 * serial port and equipment list for each case. `make` builds the window with short link timings
 * and polling suspended. Most tests then write equipment records by hand through `online` and
 * drive the window's timer and button handlers directly. Others start a `SimLine` simulator on the
 * configured port and resume polling. `ScriptedBoxes` answers the questions and records every
 * message box, so the tests check the operator's dialogs as plain strings.
 */
#include "../e2e/simline.h"
#include "../support/opencounter.h"
#include "../support/scriptedboxes.h"
#include "../support/testpaths.h"
#include "console/ui/lamp.h"
#include "console/ui/lampstrip.h"
#include "console/ui/livecharts.h"
#include "console/ui/tfmain.h"
#include "link/poller.h"
#include "programming/auditjournal.h"
#include "report/runseal.h"
#include "settings/consolesettings.h"
#include "widgets/analogmeter.h"

#include <QApplication>
#include <QChart>
#include <QDateTimeAxis>
#include <QDialog>
#include <QDir>
#include <QStatusBar>

#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <cmath>

namespace {

// A settings and a working folder as an installation has them.
struct Folders {
    // The settings folder receives the copied `.ini` files and the generated COM.INI. The work
    // folder receives the bitmaps and CONFIG.INI, and later the run files and the journal the
    // tests read back.
    QTemporaryDir settings, work;
    // An empty port is replaced by a path in the work folder that does not exist, so a window that
    // opens its port reports a missing port.
    explicit Folders(int equipments, int language = 1, const QString &port = QString()) {
        for (const QString &name : QDir(LYO_SHARE_DIR).entryList({"*.ini"}))
            QFile::copy(QDir(LYO_SHARE_DIR).filePath(name), settings.filePath(name));
        for (const QString &name : QDir(LYO_SHARE_DIR).entryList({"*.bmp"}))
            QFile::copy(QDir(LYO_SHARE_DIR).filePath(name), work.filePath(name));
        QFile pw(settings.filePath("password.ini"));
        pw.open(QIODevice::ReadOnly);
        // The language is switched by text replacement of "Language=1" in the copied password.ini;
        // with the default of 1 the file is rewritten unchanged.
        QByteArray text =
            pw.readAll().replace("Language=1", "Language=" + QByteArray::number(language));
        pw.close();
        // The file is reopened with truncation so the edited text replaces the old content instead
        // of being appended to it.
        pw.open(QIODevice::WriteOnly | QIODevice::Truncate);
        pw.write(text);
        pw.close();
        QFile com(settings.filePath("COM.INI"));
        com.open(QIODevice::WriteOnly);
        com.write(("[ComPort1]\r\nPort=" + (port.isEmpty() ? work.filePath("no-such-port") : port) +
                   "\r\n")
                      .toUtf8());
        com.close();
        QFile config(work.filePath("CONFIG.INI"));
        config.open(QIODevice::WriteOnly);
        // CONFIG.INI is written as "00", the equipment count, 32 names "Equip 1" to "Equip 32",
        // then four further values. Only the first `equipments` names show up as tabs, so three
        // equipments give a third tab named "Equip 3".
        QByteArray lines = "00\r\n" + QByteArray::number(equipments) + "\r\n";
        for (int i = 1; i <= 32; ++i)
            lines += "Equip " + QByteArray::number(i) + "\r\n";
        lines += "-60\r\n60\r\n0\r\n2200\r\n";
        config.write(lines);
    }
};

// Polling, answer wait and post-success pause are shortened so the simulator tests settle within
// their QTRY timeouts.
LinkTimings quick() {
    LinkTimings t;
    t.pollMs = 60;
    t.answerWaitMs = 300;
    t.postSuccessMs = 50;
    // The pause before a command stays the line's own: it is what lets the answer to the
    // last poll arrive before the command goes out. Shorter, a slow lyosim (sanitizers, a
    // loaded machine) answers the poll in the same burst as the command, and the command's
    // acknowledgement is lost with it.
    return t;
}

// A missing control ends the whole run with qFatal instead of returning null, so callers can chain
// calls on the result.
template <typename T> T *child(QObject *w, const QString &name) {
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

QString text(QObject *w, const QString &name) {
    return child<QLabel>(w, name)->text();
}
// A button's caption as read, without its shortcut mark.
QString caption(QObject *w, const QString &name) {
    return child<QToolButton>(w, name)->text().remove(u'&');
}

// Marks the record at `address` as an answering equipment of the given family and sizes without
// any line traffic. It returns the record so the caller can set readings. Addresses index the
// equipment table directly; tab 0 shows address 1.
aparelho &online(TFMain &w, int address, char family, int trays, int products, int level) {
    aparelho &e = w.link().equipments()[address];
    e.Online = true;
    e.Family = family;
    // The model becomes "MODEL-" plus the family letter, e.g. "MODEL-X", which the offline test
    // expects to still see.
    e.Model = QStringLiteral("MODEL-%1").arg(QChar::fromLatin1(family));
    e.TrayCount = quint8(trays);
    e.ProductCount = quint8(products);
    e.VersionLevel = level;
    e.LinkCounter = 10;
    return e;
}

} // namespace

class TestTFMain : public QObject {
    Q_OBJECT

    std::unique_ptr<TFMain> make(Folders &f, ScriptedBoxes &boxes, bool openPort = false) {
        TFMain::Options o;
        o.settingsDir = f.settings.path();
        o.workDir = f.work.path();
        o.timings = quick();
        o.boxes = &boxes;
        o.openPort = openPort;
        auto w = std::make_unique<TFMain>(o);
        w->link().poller().SuspendPolling();
        return w;
    }

private Q_SLOTS:
    // The program reads the settings before the main window exists; the window, built on
    // them, opens none of the three files again.
    void settingsReadAtStartAreNotReadAgain() {
        Folders f(2);
        ScriptedBoxes boxes;
        ConsoleSettings &settings = consoleSettings();
        settings.setFolders(f.settings.path(), f.work.path());
        settings.load();
        OpenCounter password(settings.passwordIniPath()), com(settings.comIniPath()),
            config(settings.configIniPath());
        QVERIFY(password.isWatching() && com.isWatching() && config.isWatching());
        TFMain::Options o;
        o.settingsDir = f.settings.path();
        o.workDir = f.work.path();
        o.boxes = &boxes;
        o.openPort = false;
        // With `loadSettings` false the window works from the settings already loaded into
        // `consoleSettings()`, and it still reads the equipment count of 2 from them.
        o.loadSettings = false;
        TFMain w(o);
        QCOMPARE(w.EquipmentCount(), 2);
        QCOMPARE(password.opens() + com.opens() + config.opens(), 0);
    }

    // The hub opens for the equipment of the selected tab: a version-2 controller that runs
    // keeps its internal menu greyed.
    void programarOpensTheHubOfTheSelectedEquipment() {
        Folders f(2);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        // Address 2 is shown on tab index 1. A level-2 controller that is running is the case
        // where the internal menu must be greyed.
        online(*w, 2, 'F', 4, 3, 2).Running = true;
        w->selectTab(1);
        auto *programar = child<QToolButton>(w.get(), "btnProgramar");
        QVERIFY(programar->isEnabled());
        QString shown;
        bool internalEnabled = true;
        // `click()` blocks in the hub's modal loop, so a timer fired inside that loop inspects the
        // dialog and rejects it. Without the reject the test would never return from the click.
        QTimer::singleShot(50, w.get(), [&] {
            if (auto *hub = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                shown = hub->objectName();
                internalEnabled = child<QToolButton>(hub, "btnMenuInterno")->isEnabled();
                hub->reject();
            }
        });
        programar->click();
        QCOMPARE(shown, QString("TfrmProgramar"));
        QVERIFY(!internalEnabled);
        // Opening the hub must not raise any error box.
        QVERIFY(boxes.errors.isEmpty());
    }

    void startsWithOneTabPerEquipment() {
        Folders f(3);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        auto *tabs = child<QTabBar>(w.get(), "TabControl1");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(2), QString("Equip 3"));
        // The first tab, address 1, starts selected.
        QCOMPARE(w->SelectedAddress(), 1);
        QCOMPARE(w->windowTitle(),
                 QString("Sistema de Monitoramento de Liofilizadores Ver.3.0 Build 01"));
    }

    void noEquipmentsGiveNoTabs() {
        Folders f(0);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        QCOMPARE(child<QTabBar>(w.get(), "TabControl1")->count(), 0);
        // With no tabs the selected address still reports 1.
        QCOMPARE(w->SelectedAddress(), 1);
        w->GeralTimer(); // nothing to show, nothing breaks
    }

    void tabRebuildByFamily_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("trays");
        QTest::addColumn<int>("products");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("onChart");
        QTest::addColumn<bool>("powerButton");
        QTest::addColumn<QString>("lamp2");
        QTest::addColumn<bool>("lamp9Visible");
        // `onChart` lists the object names of the series drawn. For C, Series1 and Series2 are the
        // condenser and the vacuum. From Series4 on come the trays and then the products: for F,
        // slot 5 is "Bandeja 3" and slot 6 is "Produto 1", as checked below.
        QTest::newRow("A: tray 1 only")
            << 'A' << 1 << 1 << 1 << QStringList{"Series1", "Series2", "Series4"} << false
            << "Bomba Vácuo" << false;
        QTest::newRow("C: condenser and vacuum")
            << 'C' << 1 << 1 << 1 << QStringList{"Series1", "Series2"} << false << "Bomba Vácuo"
            << false;
        QTest::newRow("F, 3 trays 2 probes, v3")
            << 'F' << 3 << 2 << 3 << QStringList{"Series1", "Series2", "Series3", "Series4",
                                                 "Series5", "Series6", "Series7", "Series8"}
            << true << "Freezer" << true;
        // A version-1 X with two trays and no products expects neither Series3 nor the power
        // button, while the LbRel10 lamp label stays visible.
        QTest::newRow("X v1: no freezer, no power")
            << 'X' << 2 << 0 << 1 << QStringList{"Series1", "Series2", "Series4", "Series5"}
            << false << "Freezer" << true;
    }
    void tabRebuildByFamily() {
        QFETCH(char, family);
        QFETCH(int, trays);
        QFETCH(int, products);
        QFETCH(int, level);
        QFETCH(QStringList, onChart);
        QFETCH(bool, powerButton);
        QFETCH(QString, lamp2);
        QFETCH(bool, lamp9Visible);
        Folders f(2);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        w->show();
        aparelho &e = online(*w, 2, family, trays, products, level);
        // Both output arrays get element 1 set so lamp Rele1 turns red whichever array the family
        // reads, while Rele0 stays white.
        e.Outputs[1] = true;
        e.CompactOutputs[1] = true;
        w->selectTab(1);
        QCOMPARE(w->SelectedAddress(), 2);
        QStringList shown;
        // All 13 series slots are scanned, and only those `LiveCharts::isOnChart` accepts are
        // collected in slot order.
        for (int i = 0; i < 13; ++i)
            if (LiveCharts::isOnChart(w->charts().series(i)))
                shown << w->charts().series(i)->objectName();
        QCOMPARE(shown, onChart);
        QCOMPARE(child<QPushButton>(w.get(), "btnViewPower")->isEnabled(), powerButton);
        QCOMPARE(text(w.get(), "LbRel2"), lamp2);
        QCOMPARE(child<QLabel>(w.get(), "LbRel10")->isVisible(), lamp9Visible);
        QCOMPARE(child<Lamp>(w.get(), "Rele1")->color(), QColor(Qt::red));
        QCOMPARE(child<Lamp>(w.get(), "Rele0")->color(), QColor(Qt::white));
        for (int n = 1; n <= 10; ++n) {
            // Tray and product panels are visible exactly up to the configured counts, e.g. three
            // trays show pnBan1 to pnBan3 and hide pnBan4 to pnBan10.
            QCOMPARE(child<QWidget>(w.get(), QString("pnBan%1").arg(n))->isVisible(), n <= trays);
            QCOMPARE(child<QWidget>(w.get(), QString("pnProd%1").arg(n))->isVisible(),
                     n <= products);
        }
        if (family == 'F') {
            QCOMPARE(w->charts().series(5)->name(), QString("Bandeja 3"));
            QCOMPARE(w->charts().series(6)->name(), QString("Produto 1"));
            // product slots have no heater: power is drawn for the trays only
            QVERIFY(LiveCharts::isOnChart(w->charts().powerSeries(trays - 1)));
            // With three trays, power slot 2 is drawn and slot 3, the first beyond the trays, is
            // not.
            QVERIFY(!LiveCharts::isOnChart(w->charts().powerSeries(trays)));
        }
    }

    // Selecting a tab whose equipment never answered updates the selected address but leaves the
    // controls as the previous tab set them, here the enabled power button.
    void offlineTabChangesOnlyTheSelection() {
        Folders f(2);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        online(*w, 1, 'F', 3, 2, 3);
        w->selectTab(0);
        QVERIFY(child<QPushButton>(w.get(), "btnViewPower")->isEnabled());
        w->selectTab(1); // address 2 never answered
        QCOMPARE(w->SelectedAddress(), 2);
        QVERIFY(child<QPushButton>(w.get(), "btnViewPower")->isEnabled());
    }

    // Going from an F level 3 tab, where the power chart shows, to a compact A tab hides the power
    // chart and disables its button.
    void powerChartHiddenWhenSwitchingToCompact() {
        Folders f(2);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        w->show();
        online(*w, 1, 'F', 2, 0, 3);
        online(*w, 2, 'A', 1, 1, 1);
        w->selectTab(0);
        QVERIFY(w->charts().powerVisible());
        w->selectTab(1);
        QVERIFY(!w->charts().powerVisible());
        QVERIFY(!child<QPushButton>(w.get(), "btnViewPower")->isEnabled());
    }

    // The readings set below and their expected texts trace the formats. -45.25 gives "-045.3",
    // vacuum 75 gives "0075", setpoint -5 gives "-005", power 7 gives "007", and a step text of
    // "0" is shown as "----".
    void refreshShowsTheReadings() {
        Folders f(1);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        w->show();
        aparelho &e = online(*w, 1, 'F', 2, 1, 3);
        e.Condenser = -45.25;
        e.LineVoltage = 221;
        e.Vacuum = 75;
        e.Freezer = -5.25;
        e.ProcessState = 4;
        e.Running = true;
        e.Trays[0].Temperature = 12.34;
        e.Trays[0].Setpoint = -5;
        e.Trays[0].StepText = "12";
        e.Trays[0].Power = 7;
        e.Trays[1].StepText = "0";
        e.Products[0].Temperature = -0.04;
        // Tray alarm element 3 together with vacuum element 10 expects the tray banner with tray 4
        // for this family.
        e.Alarms[3] = true;
        e.Alarms[10] = true;
        w->GeralTimer();
        QCOMPARE(text(w.get(), "lbCond"), QString("-045.3"));
        QCOMPARE(text(w.get(), "lbRede"), QString("221"));
        QCOMPARE(text(w.get(), "lbVacuo"), QString("0075"));
        QCOMPARE(text(w.get(), "lbFreezer"), QString("-005.3"));
        QCOMPARE(text(w.get(), "lbTBand1"), QString("+012.3"));
        QCOMPARE(text(w.get(), "lbSetp1"), QString("-005"));
        QCOMPARE(text(w.get(), "LbTempat1"), QString("12"));
        QCOMPARE(text(w.get(), "LbTempat2"), QString("----"));
        QCOMPARE(text(w.get(), "lbPot1"), QString("007"));
        QCOMPARE(text(w.get(), "lbTProd1"), QString("-000.0"));
        QCOMPARE(text(w.get(), "lbStatusProc"), QString("CONTROLE DE PATAMAR"));
        QCOMPARE(text(w.get(), "LabAlm"), QString("A L A R M E >>> B A N D E J A:  4"));
        QCOMPARE(text(w.get(), "lbbDecorrido"), QString("Restante:"));
        // A line voltage of 221 is expected in yellow.
        QCOMPARE(child<QLabel>(w.get(), "lbRede")->palette().color(QPalette::WindowText),
                 QColor(Qt::yellow));
        QVERIFY(child<QWidget>(w.get(), "pnFreezer")->isVisible());
        QCOMPARE(caption(w.get(), "btnStart"), QString("Parar"));
        QVERIFY(child<QToolButton>(w.get(), "btnStart")->isEnabled());
        QCOMPARE(child<TAnalogMeter>(w.get(), "VacuoMeter")->Value(), 75.0f);
        // the condenser reading takes the colour of series slot 0
        QCOMPARE(child<QLabel>(w.get(), "lbCond")->palette().color(QPalette::WindowText),
                 w->charts().series(0)->pen().color());
    }

    void refreshCompactTexts_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("stateText");
        QTest::newRow("A finished") << 'A' << 5 << "PROCESSO FINALIZADO";
        QTest::newRow("C under way") << 'C' << 5 << "PROC. EM ANDAMENTO";
        // A B-family controller in state 8 has no state text, so the label is expected empty.
        QTest::newRow("B no text for 8") << 'B' << 8 << "";
    }
    void refreshCompactTexts() {
        QFETCH(char, family);
        QFETCH(int, state);
        QFETCH(QString, stateText);
        Folders f(1);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        w->show();
        aparelho &e = online(*w, 1, family, 1, 1, 1);
        e.ProcessState = state;
        e.Recording = true;
        // The start time is expected as "04/03/2026 - 05:06:07", and 1500 elapsed minutes as "1
        // Dias 1 hr. 0 min.".
        e.RecordStart = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
        e.ElapsedMinutes = 1500;
        // On a compact controller the tray alarm banner carries no tray number.
        e.CompactAlarms[1] = true;
        w->GeralTimer();
        QCOMPARE(text(w.get(), "lbStatusProc"), stateText);
        QCOMPARE(text(w.get(), "lbDecorrido"), QString("1 Dias 1 hr. 0 min."));
        QCOMPARE(text(w.get(), "lbInicio"), QString("04/03/2026 - 05:06:07"));
        QCOMPARE(text(w.get(), "lbstatusgrava"), QString("G R A V A N D O"));
        QCOMPARE(text(w.get(), "LabAlm"), QString("A L A R M E >>> B A N D E J A"));
        // Compact families hide the freezer panel and the LbRel5 lamp label.
        QVERIFY(!child<QWidget>(w.get(), "pnFreezer")->isVisible());
        QVERIFY(!child<QLabel>(w.get(), "LbRel5")->isVisible());
    }

    void offlineResetGreysEverything() {
        Folders f(1);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        w->show();
        aparelho &e = online(*w, 1, 'X', 2, 2, 1);
        e.Vacuum = 500;
        e.Condenser = -40;
        e.Running = true;
        w->GeralTimer();
        QCOMPARE(text(w.get(), "lbVacuo"), QString("0500"));
        e.Online = false; // ten polls without an answer
        w->GeralTimer();
        // Offline readings show "---", three dashes, not the four-dash placeholder of an empty
        // step.
        QCOMPARE(text(w.get(), "lbVacuo"), QString("---"));
        QCOMPARE(text(w.get(), "lbCond"), QString("---"));
        QCOMPARE(child<QLabel>(w.get(), "lbCond")->palette().color(QPalette::WindowText),
                 QColor(128, 128, 128));
        // the identity stays: the operator must still see which dryer is not answering
        QCOMPARE(text(w.get(), "lbModelo"), QString("Modelo: MODEL-X"));
        QVERIFY(!child<QToolButton>(w.get(), "btnStart")->isEnabled());
        QCOMPARE(caption(w.get(), "btnStart"), QString("Iniciar"));
        // The vacuum meter hides its needle while offline and keeps it otherwise.
        QVERIFY(!child<TAnalogMeter>(w.get(), "VacuoMeter")->NeedleVisible());
        QVERIFY(!child<QWidget>(w.get(), "pnBan1")->isVisible());
        // back online: the model line differs, so the tab is rebuilt
        e.Online = true;
        w->GeralTimer();
        QCOMPARE(text(w.get(), "lbModelo"), QString("Modelo: MODEL-X"));
        QVERIFY(child<QWidget>(w.get(), "pnBan2")->isVisible());
        QCOMPARE(caption(w.get(), "btnStart"), QString("Parar"));
    }

    // The charts show the selected equipment only: one that never recorded shows none,
    // whatever tab was selected before, while every stored point stays.
    void chartsShowTheSelectedEquipmentOnly() {
        Folders f(2);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        w->show();
        online(*w, 1, 'F', 2, 1, 3);
        aparelho &two = online(*w, 2, 'F', 2, 1, 3);
        w->selectTab(0);
        // Recording starts on address 1, and each `TimerGravaTimer` tick adds one point. Two ticks
        // give two condenser points, two power points and two stored rows.
        w->btnGravacaoClick();
        w->TimerGravaTimer();
        w->TimerGravaTimer();
        // What the curves draw (each is a settled part and a newest end on the chart).
        const auto condenser = [&] { return w->charts().shownPoints(0); };
        const auto power = [&] { return w->charts().shownPowerPoints(0); };
        QCOMPARE(condenser().size(), 2);
        QCOMPARE(power().size(), 2);
        // The stored series of address 1 is read straight from the recorder, apart from what the
        // charts draw.
        const auto storedRows = [&] { return w->recorder().storedSeries(1).rowCount(); };
        QCOMPARE(storedRows(), 2);

        // The second equipment goes offline before its tab is selected, so it has nothing recorded
        // to show.
        two.Online = false;
        w->selectTab(1);
        QCOMPARE(condenser().size(), 0);
        QCOMPARE(power().size(), 0);
        w->GeralTimer();
        // Nothing brings the other tab's curves back: a recording tick, a resize, a zoom reset.
        w->TimerGravaTimer();
        w->resize(w->size() + QSize(40, 30));
        w->charts().resetZoom();
        QCoreApplication::processEvents();
        QCOMPARE(condenser().size(), 0);
        QCOMPARE(power().size(), 0);
        // The tick made while tab 1 was selected still stored a row for address 1: two became
        // three, though nothing was drawn.
        QCOMPARE(storedRows(), 3);

        w->selectTab(0);
        // Selecting tab 0 again draws address 1's stored points once more.
        QVERIFY(condenser().size() > 0);
    }

    void missingPortIsReportedAndTheConsoleRuns() {
        Folders f(1);
        ScriptedBoxes boxes;
        // The port path from `Folders` does not exist, so opening it gives exactly one error box.
        auto w = make(f, boxes, true);
        QCOMPARE(boxes.errors.size(), 1);
        // The caption is expected with its trailing space, exactly as given.
        QCOMPARE(boxes.errorCaptions.first(), QString("Comport Error "));
        QVERIFY(boxes.errors.first().startsWith("Erro na porta de comunicação\nA porta "));
        QVERIFY(boxes.errors.first().endsWith(" não foi encontrada."));
        QCOMPARE(text(w.get(), "lbStatusPorta"), QString("---"));
        // start with no line: nothing is sent, the operator hears the equipment did not answer
        online(*w, 1, 'F', 1, 1, 1);
        w->GeralTimer();
        // Starting with no open line sends nothing and shows a single warning.
        w->btnStartClick();
        QCOMPARE(boxes.warnings.size(), 1);
    }

    void startStopAgainstTheSimulator_data() {
        // `equipment` is the simulator's setup line. `running` is the Running state the record
        // must reach by polling before the button is pressed, which also picks the start or stop
        // question. `warning` is the expected warning, or empty when none.
        QTest::addColumn<QString>("equipment");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("warning");
        QTest::newRow("start acknowledged")
            << "address=1 model=KV2101 trays=1 products=1" << false << "";
        QTest::newRow("stop refused") << "address=1 model=KV2101 state=4 refuse=12" << true
                                      << "O pedido de parada do processo foi recusado.\nVerifique "
                                         "a tela do equipamento.\nErro:  12";
        QTest::newRow("start refused") << "address=1 model=KV2101 refuse=7" << false
                                       << "Equipamento já em processo.\nErro:  7";
        QTest::newRow("start not answered")
            << "address=1 model=KV2101 silent" << false << "O equipamento não respondeu ao pedido.";
    }
    void startStopAgainstTheSimulator() {
        QFETCH(QString, equipment);
        QFETCH(bool, running);
        QFETCH(QString, warning);
        SimLine sim({equipment});
        // The simulator's path becomes the configured port, so the window opens it at construction
        // and must report no error.
        Folders f(1, 1, sim.path());
        ScriptedBoxes boxes;
        auto w = make(f, boxes, true);
        QVERIFY2(boxes.errors.isEmpty(), qPrintable(boxes.errors.join(';')));
        const bool silent = equipment.contains("silent");
        w->link().poller().ResumePolling();
        if (silent) {
            // it answered until now; the command is the first thing it leaves unanswered
            online(*w, 1, 'F', 1, 1, 1);
        } else {
            // Waits until polling has marked the equipment online, with the expected Running state
            // and `LastPage` equal to 1, before the command is issued.
            QTRY_VERIFY_WITH_TIMEOUT(w->link().equipments()[1].Online &&
                                         w->link().equipments()[1].Running == running &&
                                         w->link().equipments()[1].LastPage == 1,
                                     5000);
        }
        // The spy records every frame written from here on, poll frames included.
        QSignalSpy written(&w->link().port(), &LinkPort::frameWritten);
        w->GeralTimer();
        w->btnStartClick();
        QCOMPARE(boxes.questions.size(), 1);
        QCOMPARE(boxes.questions.first(), running
                                              ? QString("Deseja realmente interromper o processo?")
                                              : QString("Deseja realmente iniciar o processo?"));
        // Waits for the command engine to go idle. The 6 s cover the silent case, which keeps
        // resending before it gives up.
        QTRY_VERIFY_WITH_TIMEOUT(!w->link().engine().isBusy(), 6000);
        if (silent) {
            int starts = 0;
            for (const auto &call : written)
                starts += call.at(0).toByteArray().mid(3, 3) == "040";
            QCOMPARE(starts, 3); // three sends, one second apart, then it gives up
        }
        // When a warning is expected this waits for its box. When none is, the condition holds at
        // once and the checks below make sure none came.
        QTRY_VERIFY(!boxes.warnings.isEmpty() || warning.isEmpty());
        if (warning.isEmpty()) {
            QVERIFY(boxes.warnings.isEmpty());
            // An acknowledged start must show up in the polled record as Running within 3 s.
            QTRY_VERIFY_WITH_TIMEOUT(w->link().equipments()[1].Running, 3000);
        } else {
            // refused every time: the operator is told so, with the controller's code
            QCOMPARE(boxes.warnings.size(), 1);
            QCOMPARE(boxes.warnings.first(), warning);
        }
        // the command went into the working folder's journal, with how it ended
        QFile journal(AuditJournal::pathIn(f.work.path()));
        QVERIFY(journal.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = journal.readAll().split('\n');
        QCOMPARE(lines.size(), 2); // one line and the empty rest after its end
        QVERIFY(lines.first().contains(running ? "\tstop\t" : "\tstart\t"));
        // The journal line carries the command, "start" or "stop", and its outcome:
        // "acknowledged", "no answer" or "refused " with the code.
        QVERIFY(lines.first().contains(warning.isEmpty() ? "\tacknowledged\t"
                                       : silent          ? "\tno answer"
                                                         : "\trefused "));
        // After the command, polling must be running again.
        QVERIFY(!w->link().poller().PollingSuspended());
    }

    // A menu window's transfer that went unanswered leaves "O equipamento não respondeu." in
    // the status bar: it goes once the equipment answers a poll again. A refusal (it did
    // answer) stays until the next transfer says otherwise.
    void noAnswerStatusGoesWhenTheEquipmentAnswers() {
        SimLine sim({"address=1 model=KV2101 trays=1 products=1"});
        Folders f(1, 1, sim.path());
        ScriptedBoxes boxes;
        auto w = make(f, boxes, true);
        auto *status = child<QLabel>(w.get(), "stBarPanel");
        // The programming context sets the status text a menu window would leave after a transfer.
        const ProgrammingContext context = w->programmingContext();
        const QString noAnswer = QStringLiteral("O equipamento não respondeu.");
        context.setErrorStatus(noAnswer);
        QCOMPARE(status->text(), noAnswer);
        QSignalSpy answered(&w->link().poller(), &Poller::frameDecoded);
        w->link().poller().ResumePolling();
        // The first decoded poll answer clears the no-answer text.
        QTRY_VERIFY_WITH_TIMEOUT(!answered.isEmpty(), 5000);
        QCOMPARE(status->text(), QString());

        const QString refused = QStringLiteral("Erro: 12");
        context.setErrorStatus(refused);
        answered.clear();
        // Two decoded answers go by and the refusal text must still be there, so only the
        // no-answer status is cleared by polling.
        QTRY_VERIFY_WITH_TIMEOUT(answered.size() >= 2, 5000);
        QCOMPARE(status->text(), refused);
    }

    // The line is pulled mid-run (the simulator killed) and comes back on the same path:
    // everything goes offline at once and says why in the console's language, no record
    // line is written meanwhile, and the recording goes on in the same file afterwards.
    void lostLineGoesOfflineAndComesBack_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("lostText");
        QTest::newRow("Portuguese")
            << 1 << "Linha serial perdida na porta %1. Tentando reabrir a cada 2 segundos...";
        QTest::newRow("English") << 3
                                 << "Serial line lost on port %1. Trying to reopen it every 2 "
                                    "seconds...";
    }
    void lostLineGoesOfflineAndComesBack() {
        QFETCH(int, language);
        QFETCH(QString, lostText);
        QTemporaryDir lineDir;
        const QString line = lineDir.filePath("line");
        const QStringList equipment{"address=1 model=KV2101 trays=1 products=1"};
        // The simulator listens on a link path that is also the configured port, so it can be
        // killed and started again on the same path.
        auto sim = std::make_unique<SimLine>(equipment, QStringList{"--link", line});
        Folders f(1, language, line);
        ScriptedBoxes boxes;
        TFMain::Options o;
        o.settingsDir = f.settings.path();
        o.workDir = f.work.path();
        o.timings = quick();
        // The reopen interval is set to 200 ms so the restarted line is picked up well within the
        // 3 s wait.
        o.timings.reopenMs = 200;
        o.boxes = &boxes;
        TFMain w(o);
        QVERIFY2(boxes.errors.isEmpty(), qPrintable(boxes.errors.join(';')));
        aparelho &e = w.link().equipments()[1];
        QTRY_VERIFY_WITH_TIMEOUT(e.readingsFresh(), 5000); // both status pages read
        w.GeralTimer();
        w.btnGravacaoClick();
        // The tick before the loss writes the first record line and shows the simulator's vacuum
        // as "2000".
        QVERIFY(e.Recording);
        w.TimerGravaTimer();
        QCOMPARE(text(&w, "lbVacuo"), QString("2000"));

        sim->kill();
        // Killing the simulator closes the window's line within 3 s, and the equipment must
        // already be offline by then.
        QTRY_VERIFY_WITH_TIMEOUT(!w.link().isOpen(), 3000);
        QVERIFY(!e.Online);
        QCOMPARE(text(&w, "lbVacuo"), QString("---")); // at once, not at the next refresh
        QVERIFY(!child<QToolButton>(&w, "btnStart")->isEnabled());
        QCOMPARE(text(&w, "lbStatusPorta"), QString("---"));
        // The status bar text is the `lostText` row with the line path put in, in the language
        // written to password.ini.
        QCOMPARE(w.statusBar()->currentMessage(), lostText.arg(line));
        w.TimerGravaTimer(); // nothing from a lost line
        QVERIFY(e.Recording);

        // The spy is set before the simulator restarts so its first entry is the first frame
        // written after the reopen.
        QSignalSpy written(&w.link().port(), &LinkPort::frameWritten);
        sim = std::make_unique<SimLine>(equipment, QStringList{"--link", line});
        QTRY_VERIFY_WITH_TIMEOUT(w.link().isOpen(), 3000);
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
        QVERIFY(text(&w, "lbStatusPorta").endsWith(" " + line));
        QTRY_VERIFY_WITH_TIMEOUT(e.readingsFresh(), 5000); // both pages read again
        QCOMPARE(written.first().at(0).toByteArray().mid(3, 2), QByteArray("01"));
        w.GeralTimer();
        QCOMPARE(text(&w, "lbVacuo"), QString("2000"));
        w.TimerGravaTimer();

        const QStringList files = QDir(f.work.filePath("Dados")).entryList({"*.dat"});
        // Only one run file exists: the record after the reopen goes into the file opened before
        // the loss.
        QCOMPARE(files, QStringList{e.RunFileName});
        QFile file(QDir(f.work.filePath("Dados")).filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count("\r\n"), 4); // two header lines, a record before, one after
        // Closes without the exit question, which `ScriptedBoxes` would otherwise be asked.
        w.closeWithoutAsking();
    }

    void exitQuestions() {
        Folders f(1);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        w->show();
        boxes.answer = false;
        // With the answer set to no, close is refused and the window stays.
        QVERIFY(!w->close());
        QCOMPARE(boxes.questions, QStringList{"Confirma saída do sistema?"});
        // an equipment above the configured count still running counts too
        w->link().equipments()[7].Running = true;
        QVERIFY(!w->close());
        QCOMPARE(boxes.questions.last(),
                 QString("Existe(m) liofilizador(es) em funcionamento. Deseja sair assim mesmo?"));
        QVERIFY(w->isVisible());
        boxes.answer = true;
        QVERIFY(w->close());
        // A confirmed close also closes the line.
        QVERIFY(!w->link().isOpen());
    }

    void recordingWritesTheFileAndFeedsTheChart() {
        Folders f(1);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        w->show();
        aparelho &e = online(*w, 1, 'F', 2, 1, 3);
        // A slash in the model is expected to become a dash once recording starts, "KV2201/X"
        // giving "KV2201-X".
        e.Model = "KV2201/X";
        e.Condenser = -40;
        e.Vacuum = 120;
        w->selectTab(0);
        w->GeralTimer();
        auto *record = child<QToolButton>(w.get(), "btnGravacao");
        QVERIFY(record->isEnabled());
        w->btnGravacaoClick();
        QVERIFY(e.Recording);
        QCOMPARE(record->text().remove(u'&'), QString("Parar grav."));
        QCOMPARE(e.Model, QString("KV2201-X"));
        w->TimerGravaTimer();
        e.Condenser = -41;
        w->TimerGravaTimer();
        const QStringList files = QDir(f.work.filePath("Dados")).entryList({"*.dat"});
        QCOMPARE(files.size(), 1);
        QFile file(QDir(f.work.filePath("Dados")).filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count("\r\n"), 4); // two header lines, two records
        const auto condenser = [&] { return w->charts().shownPoints(0); };
        QCOMPARE(condenser().size(), 2);
        // The second point holds the condenser reading changed between the two ticks, -41.
        QCOMPARE(condenser().at(1).y(), -41.0);
        QCOMPARE(w->charts().shownPowerPoints(0).size(), 2);
        // an offline tick: no line in the file, a gap in the chart
        e.Online = false;
        w->TimerGravaTimer();
        e.Online = true;
        w->TimerGravaTimer();
        // At least the two earlier points, a NaN gap from the offline tick and the new point.
        QVERIFY(condenser().size() >= 4);
        bool gap = false;
        for (const QPointF &p : condenser())
            gap = gap || std::isnan(p.y());
        QVERIFY(gap);
        QVERIFY(file.seek(0));
        // The file went from four to five line ends: the offline tick wrote nothing and the tick
        // back online wrote one record.
        QCOMPARE(file.readAll().count("\r\n"), 5);
        // a zoom narrows the time range; going back shows the whole run again
        QVERIFY(!w->charts().zoomed());
        auto *time =
            qobject_cast<QDateTimeAxis *>(w->charts().Chart1()->axes(Qt::Horizontal).first());
        const QDateTime whole0 = time->min();
        const QDateTime whole1 = time->max();
        // Narrowing the time axis by just 1 ms at each end already counts as a zoom.
        time->setRange(whole0.addMSecs(1), whole1.addMSecs(-1));
        QVERIFY(w->charts().zoomed());
        w->charts().resetZoom();
        QVERIFY(!w->charts().zoomed());
        // A zoom reset restores the exact minimum the whole run had before.
        QCOMPARE(time->min(), whole0);
        // switching off empties the charts at once
        w->btnGravacaoClick();
        QCOMPARE(record->text().remove(u'&'), QString("Gravar"));
        QCOMPARE(condenser().size(), 0);
        // the file was sealed when it was made and when it stopped: all five lines
        const QList<RunSeal> seals = runSealsIn(AuditJournal::pathIn(f.work.path()), files.first());
        QCOMPARE(seals.size(), 2);
        // The two seals are expected to cover 3 and then 5 lines of the run file.
        QCOMPARE(seals.at(0).lines, 3);
        QCOMPARE(seals.at(1).lines, 5);
        QCOMPARE(verifyRunFile(file.fileName(), AuditJournal::pathIn(f.work.path())).status,
                 SealCheck::Status::Intact);
    }

    void aFileThatCannotBeWrittenIsReportedOncePerStreak() {
        Folders f(2);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        aparelho &one = online(*w, 1, 'X', 1, 0, 1);
        aparelho &two = online(*w, 2, 'X', 1, 0, 1);
        one.Model = "KV2100 A";
        two.Model = "KV2100 B";
        w->btnGravacaoClick();
        w->selectTab(1);
        w->btnGravacaoClick();
        QVERIFY(one.Recording && two.Recording);
        w->TimerGravaTimer();
        // the first equipment's file becomes unwritable; the second goes on
        const QDir data(f.work.filePath("Dados"));
        const QString first = data.filePath(one.RunFileName);
        // a folder where the file should be: no one, root included, can append to it
        QVERIFY(QFile::remove(first));
        QVERIFY(data.mkdir(one.RunFileName));
        w->TimerGravaTimer();
        w->TimerGravaTimer();
        // Two failing ticks give one error box, and the status bar names the file as well.
        QCOMPARE(boxes.errors.size(), 1);
        QVERIFY(boxes.errors.first().contains(one.RunFileName));
        QVERIFY(w->statusBar()->currentMessage().contains(one.RunFileName));
        QFile second(data.filePath(two.RunFileName));
        QVERIFY(second.open(QIODevice::ReadOnly));
        // The second file holds two header lines plus a record from each of the three ticks.
        QCOMPARE(second.readAll().count("\r\n"), 5);
    }

    // A small screen still shows every control: the lamp strip takes two rows there.
    void wholeOnASmallScreen_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("lampRows"); // at 1024 pixels
        QTest::newRow("Portuguese") << 1 << 2;
        QTest::newRow("Spanish") << 2 << 2;
        // The expected lamp rows are for a 1024-pixel width; at 1366 one row is expected in every
        // language.
        QTest::newRow("English: shorter captions") << 3 << 1;
    }
    void wholeOnASmallScreen() {
        QFETCH(int, language);
        Folders f(2, language);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        online(*w, 1, 'F', 10, 10, 3);
        w->selectTab(0);
        w->GeralTimer();
        // The minimum size hint must fit 1024 by 768 less 40 pixels of title bar and frame.
        QVERIFY(w->minimumSizeHint().width() <= 1024);
        QVERIFY(w->minimumSizeHint().height() <= 768 - 40); // a title bar and a frame
        auto *strip = child<LampStrip>(w.get(), "Panel20");
        // A control counts as whole when it is visible and its rectangle, mapped to the window,
        // lies fully inside the window.
        const auto whole = [&](const char *name) {
            const QWidget *c = child<QWidget>(w.get(), name);
            return c->isVisible() &&
                   w->rect().contains(QRect(c->mapTo(w.get(), QPoint()), c->size()));
        };
        const char *const names[] = {"V",     "lbVacuo", "VacuoMeter", "LbRel10",
                                     "Rele9", "btnSair", "Image1",     "btnViewPower"};
        w->resize(1024, 728);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->width(), 1024);
        QTEST(strip->rows(), "lampRows");
        for (const char *name : names)
            QVERIFY2(whole(name), name);
        w->resize(1366, 728);
        // QTRY waits for the strip to relayout after the resize before its rows are compared.
        QTRY_COMPARE(strip->rows(), 1);
        for (const char *name : names)
            QVERIFY2(whole(name), name);
    }

    // Capitals with accents rise above the font's ascent; the reading titles leave them room.
    void accentsOfTheReadingTitlesAreWhole() {
        Folders f(1);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        w->show();
        for (const char *name : {"lbbVacuo", "lbbRede"}) {
            const QLabel *l = child<QLabel>(w.get(), name);
            // Each title must contain Á or Ã, or the check below would not test an accent.
            QVERIFY(l->text().contains(QRegularExpression(QStringLiteral("[ÁÃ]"))));
            const QFontMetrics fm = l->fontMetrics();
            const QRect r = l->contentsRect();
            // The baseline of vertically centred text. For example, with a contents top of 0 and
            // height 20, a font height of 16 and an ascent of 12, it is 0 + 2 + 12 = 14. A glyph
            // whose tight top is -15 reaches -1, above the label, and fails.
            const int baseline = r.top() + (r.height() - fm.height()) / 2 + fm.ascent();
            QVERIFY2(baseline + fm.tightBoundingRect(l->text()).top() >= 0, name);
        }
    }

    void englishWhenTheLanguageIsThree() {
        // Language 3 selects the English captions.
        Folders f(1, 3);
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        QVERIFY(boxes.errors.isEmpty());
        QVERIFY(!w->windowTitle().contains("Sistema"));
        QCOMPARE(text(w.get(), "lbStatusAlm"), QString("Alarm status"));
        QCOMPARE(caption(w.get(), "btnSair"), QString("Exit"));
        QCOMPARE(text(w.get(), "lbbVacuo"), QString("VACUUM"));
        QCOMPARE(child<QPushButton>(w.get(), "btnViewPower")->text().remove(u'&'),
                 QString("Powers"));
        // With no line (nothing ever read) too: no Portuguese left from the built-in captions.
        w->GeralTimer();
        QCOMPARE(caption(w.get(), "btnGravacao"), QString("Record"));
        QCOMPARE(text(w.get(), "lbbDecorrido"), QString("Elapsed:"));
        // Every label in the window is scanned for leftover Portuguese words, the label's text
        // serving as the failure message.
        for (QLabel *l : w->findChildren<QLabel *>())
            for (const char *pt : {"Dias", "Decorrido", "Gravar"})
                QVERIFY2(!l->text().contains(QLatin1String(pt)), qPrintable(l->text()));
    }
};

QTEST_MAIN(TestTFMain)
#include "tst_tfmain.moc"
