/*
 * Builds and runs the console's main window around a Station that polls, records and alarms. The
 * constructor makes the toolbar, the tab bar with the chart and readings columns, the lamp strip
 * and the status bar. It then loads the language texts, creates the tabs, and wires station, link,
 * alarm and settings signals to the widgets before starting the station. Most helpers depend on
 * that order: texts go to widgets that must already exist, and FormCreate needs the port control
 * and the charts. The settings object is shared, so the dialogs' changes reach this window through
 * its signals.
 */
#include "console/ui/tfmain.h"

#include "alarms/alarmrecorder.h"
#include "console/ui/lamp.h"
#include "console/ui/lampstrip.h"
#include "console/ui/livecharts.h"
#include "console/ui/portcontrol.h"
#include "console/ui/technicalsession.h"
#include "plant/plantlink.h"
#include "programming/auditjournal.h"
#include "programming/ui/tformprogress.h"
#include "settings/consolesettings.h"
#include "settings/passwordini.h"
#include "settings/ui/tformescala.h"
#include "station/station.h"
#include "widgets/analogmeter.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The console's station: it records what the options name (and what the operator switches
// on), keeps the working folder's alarm journal and journals every write as "console".
StationOptions stationOptions(const TFMain::Options &options) {
    StationOptions o;
    o.program = QStringLiteral("console");
    o.plantProgram = QStringLiteral("lyoconsole");
    o.workDir = options.workDir;
    o.timings = options.timings;
    o.record = true;
    o.recordIntervalMs = options.recordIntervalMs;
    o.recordAddresses = options.recordAddresses;
    o.alarmJournal = AlarmJournal::pathIn(options.workDir);
    return o;
}

} // namespace

// Members are built in declaration order: boxes_ falls back to the standard boxes before pictures_
// takes it, and link_ is taken from station_ right after the station is made.
TFMain::TFMain(const Options &options, QWidget *parent)
    : QMainWindow(parent), options_(options),
      boxes_(options.boxes ? options.boxes : &MessageBoxes::standard()),
      station_(new Station(stationOptions(options), this)), link_(&station_->link()),
      pictures_(options.workDir, options.shareDir, *boxes_, this) {
    setObjectName(QStringLiteral("TFMain"));
    // Every settings file is read once, here or by the program before; windows opened later
    // take the values held.
    ConsoleSettings &settings = consoleSettings();
    // With loadSettings false the settings object already holds these folders' values.
    if (options_.loadSettings) {
        settings.setFolders(options_.settingsDir, options_.workDir);
        settings.load();
    }

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);
    buildToolbar();
    buildTabArea();

    stBarPanel = new QLabel(this);
    stBarPanel->setObjectName(QStringLiteral("stBarPanel"));
    statusBar()->setObjectName(QStringLiteral("stBar"));
    statusBar()->addWidget(stBarPanel, 1);
    PortControl::Options portOptions;
    portOptions.offerPortSearch = options_.offerPortSearch;
    portOptions.startSearchWaitMs = options_.sadecWaitMs;
    portOptions.searchPorts = options_.searchPorts;
    // The port control writes its state into the readings column's port label, so the column must
    // be built by buildTabArea first.
    port_ = new PortControl(*link_, texts_, *boxes_, this, col_.lbStatusPorta, statusBar(),
                            portOptions);
    // A lost line runs the one-second refresh at once rather than at the next tick.
    connect(port_, &PortControl::lineLost, this, &TFMain::GeralTimer);
    technical_ = new TechnicalSession(this);

    // The texts go to the toolbar buttons, the column and the charts, so this must follow
    // buildToolbar and buildTabArea.
    loadLanguageTexts();
    // FormCreate opens the port at start through port_, so it comes after the port control is
    // made.
    FormCreate();
    progress_ = new TFormProgress(this);
    escala_ = new TFormEscala(settings, *boxes_, this);

    Geral.setInterval(1000);
    connect(&Geral, &QTimer::timeout, this, &TFMain::GeralTimer);
    Geral.start();
    // The station is handed the language texts after they are loaded and before the recording
    // control, which shows station messages in them, exists.
    station_->setTexts(texts_.texts());
    // Made after buildToolbar created btnGravacao; its constructor paints the button at once.
    recording_ = std::make_unique<RecordingControl>(*station_, texts_, *boxes_, this, btnGravacao,
                                                    pictures_, statusBar());
    // Only the selected equipment's chart is redrawn, and only while it records; a tick does
    // nothing here otherwise.
    connect(recording_.get(), &RecordingControl::pointsAdded, this, [this] {
        if (link_->equipments()[selectedAddress_].Recording)
            showSelectedSeries();
    });
    // stBarPanel as the context object ties the connection to the label's life.
    connect(&link_->engine(), &TransferEngine::errorStatus, stBarPanel, [this](int code) {
        stBarPanel->setText(t(lang::MSG_msgNumErro) + ' ' + QString::number(code));
    });
    connect(&link_->engine(), &TransferEngine::statusCleared, stBarPanel, &QLabel::clear);
    connect(station_, &Station::journalFailed, this, [this](const QString &journal) {
        statusBar()->showMessage(t(lang::MSG_msgJournal) + ": " + journal);
    });
    // The station keeps every alarm of every equipment in the working folder's alarm journal;
    // what was still unacknowledged when the console last closed is so again once it starts.
    alarms_ = station_->alarms();
    alarmJournalNote_ = new QLabel(this);
    alarmJournalNote_->setObjectName(QStringLiteral("alarmJournalNote"));
    alarmJournalNote_->hide();
    statusBar()->addPermanentWidget(alarmJournalNote_);
    // The note shows only while the journal fails and is emptied and hidden once it works again.
    connect(
        alarms_, &AlarmRecorder::journalFailingChanged, alarmJournalNote_, [this](bool failing) {
            alarmJournalNote_->setText(
                failing ? t(lang::MSG_msgAlarmJournal) + ": " + alarms_->journalPath() : QString());
            alarmJournalNote_->setVisible(failing);
        });
    connectAlarms();
    plantNote_ = new QLabel(this);
    plantNote_->setObjectName(QStringLiteral("plantNote"));
    plantNote_->hide();
    statusBar()->addPermanentWidget(plantNote_);
    // Runs after plantNote_ exists, which it may fill, and before station_->start().
    startPlantLink();
    station_->start();
    // The window follows the settings dialogs: a new scale shows at once, new port settings
    // reopen the port.
    connect(&settings, &ConsoleSettings::configChanged, this, &TFMain::applyChartScales);
    connect(&settings, &ConsoleSettings::comChanged, port_, &PortControl::OpenPort);
    connect(&settings, &ConsoleSettings::equipmentNameChanged, this,
            &TFMain::onEquipmentNameChanged);
    connect(&settings, &ConsoleSettings::seriesColorsChanged, this, &TFMain::applySeriesColors);
    connect(&settings, &ConsoleSettings::languageIndexChanged, this, &TFMain::retranslate);
    // The factory and technician keys work whichever control has the focus.
    qApp->installEventFilter(this);
}

TFMain::~TFMain() = default;

const ConfigData &TFMain::config() const {
    return consoleSettings().config();
}

void TFMain::loadLanguageTexts() {
    // The window title is set in any case; the widget captions and hints only when the loaded
    // texts say they apply.
    texts_ = WindowTexts::load(this, *boxes_);
    setWindowTitle(t(lang::Main_titulo) + " " + t(lang::Main_version));
    if (!texts_.appliesTexts())
        return;
    using Use = WindowTexts::Use;
    texts_.apply({
        {btnConfig, lang::Botoes_btnConfigurar},
        {btnConfig, lang::Main_btnConfigurarHint, Use::Hint},
        {btnProgramar, lang::Botoes_btnProgramar},
        {btnProgramar, lang::Main_btnProgramarHint, Use::Hint},
        {btnHist, lang::Botoes_btnHistorico},
        {btnHist, lang::Main_btnHistoricoHint, Use::Hint},
        {btnAlarmes, lang::Main_btnAlarmesHint, Use::Hint},
        {btnVisaoGeral, lang::Botoes_btnVisaoGeral},
        {btnVisaoGeral, lang::Main_btnVisaoGeralHint, Use::Hint},
        {btnCalc, lang::Botoes_btnCalculadora},
        {btnCalc, lang::Main_btnCalculadoraHint, Use::Hint},
        {btnBlocoNotas, lang::Botoes_btnAnotacoes},
        {btnBlocoNotas, lang::Main_btnAnotacoesHint, Use::Hint},
        {btnExplorer, lang::Botoes_btnExplorer},
        {btnExplorer, lang::Main_btnExplorerHint, Use::Hint},
        {btnAjuda, lang::Botoes_btnAjuda},
        {btnAjuda, lang::Main_btnAjudaHint, Use::Hint},
        {btnSair, lang::Botoes_btnSair},
        {btnSair, lang::Main_btnSairHint, Use::Hint},
        {btnStart, lang::Main_btnIniciarHint, Use::Hint},
        {col_.lbStatusProc, lang::Main_lbstatusProcHint, Use::Hint},
        {col_.PnCond, lang::Main_shapeCondH, Use::Hint},
        {col_.PnRede, lang::Main_shapeRedeH, Use::Hint},
        {col_.pnFreezer, lang::Main_shapeFreezerH, Use::Hint},
        {LabAlm, lang::Main_lbAlmHint, Use::Hint},
        {col_.lbstatusgrava, lang::Main_lbStatusGravaHint, Use::Hint},
        {col_.lbStatusPorta, lang::Main_lbStatusPorta, Use::Hint},
        {lbModelo, lang::Main_lbModelo},
        {col_.lbbInicio, lang::Main_lbInicio},
        {col_.lbbCondensador, lang::Main_lbCond},
        {col_.lbbRede, lang::Main_lbRede},
        {col_.lbbFrezer, lang::Main_lbFreezer},
        {col_.pnBand0, lang::Main_pnBand0},
        {col_.pnProd, lang::Main_pnProdutos},
        {lbStatusAlm, lang::Main_titStatusAlm},
        {LbRel[0], lang::Main_lbRel1},
        {LbRel[4], lang::Main_lbRel5},
        {LbRel[5], lang::Main_lbRel6},
        {LbRel[6], lang::Main_lbRel7},
        {LbRel[7], lang::Main_lbRel8},
        {LbRel[8], lang::Main_lbRel9},
        {LbRel[9], lang::Main_lbRel10},
        {col_.lbbVacuo, lang::Main_lbVacuo},
    });
    // The tray header and the charts take their texts through their own calls rather than the
    // table above.
    col_.setTrayHeader(t(lang::Main_pnBand1));
    charts_->applyTexts([this](const LangKey &key) { return t(key); });
    // The gauge's low and high zones are whole numbers read from the language texts.
    col_.VacuoMeter->setLowZone(texts_.integer(lang::Vacuo_vlLowZone));
    col_.VacuoMeter->setHighZone(texts_.integer(lang::Vacuo_vlHighZone));
}

void TFMain::buildTabArea() {
    // Relies on the constructor having given the central widget a QVBoxLayout; the tab bar goes on
    // top, then the chart and readings area, then the lamp strip.
    auto *layout = static_cast<QVBoxLayout *>(centralWidget()->layout());
    TabControl1 = new QTabBar(centralWidget());
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setExpanding(false);
    TabControl1->setDrawBase(true);
    layout->addWidget(TabControl1);

    auto *area = new QWidget(centralWidget());
    auto *h = new QHBoxLayout(area);
    h->setContentsMargins(4, 2, 4, 2);
    auto *Panel1 = new QWidget(area);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *chartColumn = new QVBoxLayout(Panel1);
    chartColumn->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    lbModelo = new QLabel(QStringLiteral("Modelo:"), Panel1);
    lbModelo->setObjectName(QStringLiteral("lbModelo"));
    QFont bold = lbModelo->font();
    bold.setBold(true);
    lbModelo->setFont(bold);
    LabAlm = new QLabel(Panel1);
    LabAlm->setObjectName(QStringLiteral("LabAlm"));
    LabAlm->setAlignment(Qt::AlignCenter);
    LabAlm->setFont(bold);
    LabAlm->setAutoFillBackground(true);
    LabAlm->setMinimumHeight(LabAlm->fontMetrics().height() + 6);
    top->addWidget(lbModelo);
    top->addWidget(LabAlm, 1);
    chartColumn->addLayout(top);
    charts_ = new LiveCharts(Panel1);
    // The chart takes the stretch; the power view and its toggle button sit below at their own
    // height.
    chartColumn->addWidget(charts_->chartView(), 1);
    chartColumn->addWidget(charts_->powerView());
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(charts_->btnViewPower());
    chartColumn->addLayout(bottom);
    h->addWidget(Panel1, 1);

    col_.build(area);
    // Until language texts are loaded the tray header shows the key's built-in default.
    col_.setTrayHeader(QString::fromUtf8(lang::Main_pnBand1.def));
    h->addWidget(col_.V);
    layout->addWidget(area, 1);
    buildLampStrip(centralWidget());

    connect(TabControl1, &QTabBar::currentChanged, this, [this] { TabControl1Change(); });
    // The keyboard reaches every equipment: Ctrl+PgDown / Ctrl+PgUp step through the tabs.
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    auto *previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    connect(next, &QShortcut::activated, this, [this] {
        // Wraps around: with 5 tabs, index 4 goes to (4 + 1) % 5 = 0.
        if (TabControl1->count() > 0)
            TabControl1->setCurrentIndex((TabControl1->currentIndex() + 1) % TabControl1->count());
    });
    connect(previous, &QShortcut::activated, this, [this] {
        // Adding count - 1 instead of subtracting 1 keeps the value non-negative: index 0 of 5
        // goes to (0 + 4) % 5 = 4.
        if (TabControl1->count() > 0)
            TabControl1->setCurrentIndex((TabControl1->currentIndex() + TabControl1->count() - 1) %
                                         TabControl1->count());
    });
}

void TFMain::buildLampStrip(QWidget *parent) {
    auto *Panel20 = new LampStrip(parent);
    Panel20->setObjectName(QStringLiteral("Panel20"));
    lbStatusAlm = Panel20->title();
    // Rele and LbRel keep the strip's lamps and captions by index, so other code reaches lamp k
    // without the strip.
    for (int k = 0; k < LampStrip::LampCount; ++k) {
        Rele[std::size_t(k)] = Panel20->lamp(k);
        LbRel[std::size_t(k)] = Panel20->caption(k);
    }
    // Appended to the parent's QVBoxLayout, below the tab area.
    static_cast<QVBoxLayout *>(parent->layout())->addWidget(Panel20);
}

void TFMain::FormCreate() {
    const ConfigData &config = consoleSettings().config();
    Equipments &table = link_->equipments();
    table.setNames(config.Names);
    applyChartScales();

    {
        // The blocker stops currentChanged while tabs are removed and added, so TabControl1Change
        // does not run on a half-built bar; selectedAddress_ is set by hand instead.
        const QSignalBlocker quiet(TabControl1);
        while (TabControl1->count() > 0)
            TabControl1->removeTab(0);
        // Tabs cover addresses 1 to EquipmentCount, so tab index i stands for address i + 1; with
        // a count of 0 no tab is added.
        for (int a = 1; a <= config.EquipmentCount; ++a) {
            TabControl1->addTab(table[a].Name);
            // Every configured equipment starts as not answering.
            table[a].Online = false;
        }
        selectedAddress_ = 1;
        TabControl1->setCurrentIndex(0);
    }

    TAnalogMeter *gauge = col_.VacuoMeter; // its scale: setUpVacuumGauge
    gauge->setShowTicksScale(true);

    // The station learns the count before the port is opened below.
    station_->setEquipmentCount(config.EquipmentCount);
    if (options_.openPort)
        port_->openAtStart();
}

PlantLink *TFMain::plantLink() const {
    return station_->plant();
}

void TFMain::TimerGravaTimer() {
    // The station writes the lines; this is only the timer's entry point.
    station_->recordTick();
}

void TFMain::applyChartScales() {
    // Reads the limits from the shared config each time, so the latest saved values apply.
    const ConfigData &config = consoleSettings().config();
    charts_->applyTemperatureScale(config.TempScaleMin, config.TempScaleMax);
    charts_->applyVacuumScale(config.VacuumScaleMin, config.VacuumScaleMax);
}
