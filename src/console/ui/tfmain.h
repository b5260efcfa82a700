#pragma once

#include "console/ui/buttonpictures.h"
#include "console/ui/readingscolumn.h"
#include "console/ui/recordingcontrol.h"
#include "link/devicelink.h"
#include "programming/factoryaccess.h"
#include "programming/ui/programmingwindow.h"
#include "settings/configfile.h"
#include "settings/language.h"
#include "settings/ui/windowtexts.h"
#include "widgets/mnemonic.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <memory>

class AlarmRecorder;
class AlarmSound;
class AlarmWindow;
class PlantLink;
class Station;
class LiveCharts;
class PortControl;
class Lamp;
class MessageBoxes;
class OverviewWindow;
class QLabel;
class TFormEscala;
class TFormProgress;
class TechnicalSession;
class QTabBar;
class QToolButton;

// The console's main window: one tab per configured equipment over one shared set of
// readings, the live charts, the output lamps, the toolbar and the status bar.
class TFMain : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        QString settingsDir;
        QString workDir;
        QString shareDir; // the shipped pictures, for a working folder without its own
        LinkTimings timings;
        MessageBoxes *boxes = nullptr; // the standard boxes when null
        bool openPort = true;
        // A port that does not open at start-up comes with the offer of a port search.
        bool offerPortSearch = false;
        // False when the program has read the settings files into consoleSettings() for
        // these folders already (at start, before the splash): they are not read twice.
        bool loadSettings = true;
        // Equipments whose recording is switched on as soon as they answer (unattended
        // starts, the demo).
        QList<int> recordAddresses;
        int recordIntervalMs = 30000;
        // The automatic search at start: how long the controllers of an open port get to
        // answer, and the ports it asks (empty: the system's list).
        int sadecWaitMs = 5000;
        QStringList searchPorts;
    };

    explicit TFMain(const Options &options, QWidget *parent = nullptr);
    ~TFMain() override;

    // What polls, records, seals, alarms and publishes; this window only shows it.
    Station &station() { return *station_; }
    DeviceLink &link() { return *link_; }
    AlarmRecorder &alarms() { return *alarms_; }
    int SelectedAddress() const { return selectedAddress_; }
    int EquipmentCount() const { return config().EquipmentCount; }
    const ConfigData &config() const;
    LiveCharts &charts() { return *charts_; }
    const WindowTexts &texts() const { return texts_; }

    void selectTab(int index);
    // The tab rebuild for the selected tab.
    void TabControl1Change();
    // The live refresh, once a second.
    void GeralTimer();
    // One alarm scan now (the station scans every second on its own).
    void scanAlarms();
    // Opens the alarm window, or brings it to the front.
    void btnAlarmesClick();
    // The alarm window once it was opened, else null.
    AlarmWindow *alarmWindow() { return alarmWindow_; }
    // The beep while alarms are unacknowledged.
    AlarmSound &alarmSound() { return *alarmSound_; }
    void btnStartClick();
    // The record button of the selected equipment.
    void btnGravacaoClick();
    // Opens the history viewer.
    void btnHistClick();
    // Shows the overview of every equipment (created on first use, then kept).
    void btnVisaoGeralClick();
    OverviewWindow *overview() const { return overview_; }
    // Opens the programming hub for the selected equipment.
    void btnProgramarClick();
    // What a programming window needs from this window.
    ProgrammingContext programmingContext();
    // The one progress window of the programming transfers.
    TFormProgress *progress() { return progress_; }
    // The recorder's tick: one line per recorded equipment, then the chart points.
    void TimerGravaTimer();
    RunRecorder &recorder() { return recording_->recorder(); }
    // The serial line: opening, new settings, port search, status texts.
    PortControl &port() { return *port_; }
    // The plant link as MQTT.INI now says (none when off or not usable); its status-bar note.
    void startPlantLink();
    PlantLink *plantLink() const;
    QLabel *plantNote() const { return plantNote_; }
    // Opens the settings hub; the help window.
    void btnConfigClick();
    void Ajuda1Click();
    // The one chart-scale window of the run.
    TFormEscala *escala() { return escala_; }
    // Every text of the window again, in the language now in use.
    void retranslate();
    // Ends the program without the exit questions (unattended runs).
    void closeWithoutAsking();
    // The hidden keys in front of the factory and technical menus; true when the key was
    // one of them (the prompt was shown).
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

    QString t(const LangKey &key) const { return texts_.text(key); }

protected:
    void closeEvent(QCloseEvent *event) override;
    // Sees the keys of every control of this window first, for FormKeyDown.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadLanguageTexts();
    void FormCreate();
    void applyChartScales();
    void buildToolbar();
    void connectAlarms();
    void showAlarmCount();
    void buildTabArea();
    void buildLampStrip(QWidget *parent);
    void offlineReset(const aparelho &e);
    // Every reading of the column as unknown ("---", the gauge without its needle).
    void showReadingsUnknown();
    // The banner that the selected equipment does not answer.
    void showNotAnswering();
    void showLampCaptions(bool compact);
    void showLamps(const aparelho &e);
    void showStartButton(bool running);
    void onStartStopFinished(bool start, const TransferResult &result);
    void setTransferBusy(bool busy);
    void showSelectedSeries();
    void applySeriesColors();
    void onEquipmentNameChanged(int address);
    bool FormCloseQuery();
    void openAccess(AccessMode mode);
    void openTechnical();
    void showPlantLink();

    Options options_;
    MessageBoxes *boxes_;
    WindowTexts texts_;
    Station *station_;
    DeviceLink *link_;
    int selectedAddress_ = 1;
    bool closing_ = false;
    bool skipCloseQuestions_ = false;
    TechnicalSession *technical_ = nullptr;
    int startButtonShows_ = -1; // -1 unknown, 0 "Iniciar", 1 "Parar"
    // The selected equipment was last shown as not answering: its return rebuilds the tab.
    bool selectedShownOffline_ = false;
    PortControl *port_ = nullptr;
    AlarmRecorder *alarms_ = nullptr;
    QLabel *alarmJournalNote_ = nullptr; // shown while the alarm journal cannot be written
    AlarmSound *alarmSound_ = nullptr;
    AlarmWindow *alarmWindow_ = nullptr;
    int alarmCountShown_ = -1; // the unacknowledged count btnAlarmes shows; -1 none yet
    OverviewWindow *overview_ = nullptr;
    QLabel *plantNote_ = nullptr;
    // Why there is no plant link although MQTT.INI is there: its status-bar text.
    const LangKey *plantProblem_ = nullptr;

    QTimer Geral;
    QTabBar *TabControl1 = nullptr;
    LiveCharts *charts_ = nullptr;
    ReadingsColumn col_;
    QLabel *lbModelo = nullptr;
    QLabel *LabAlm = nullptr;
    QLabel *lbStatusAlm = nullptr;
    QLabel *stBarPanel = nullptr;
    TFormProgress *progress_ = nullptr;
    TFormEscala *escala_ = nullptr;
    std::array<Lamp *, 10> Rele{};
    std::array<QLabel *, 10> LbRel{};

    QToolButton *btnConfig = nullptr;
    QToolButton *btnProgramar = nullptr;
    QToolButton *btnStart = nullptr;
    QToolButton *btnGravacao = nullptr;
    QToolButton *btnHist = nullptr;
    QToolButton *btnAlarmes = nullptr;
    QToolButton *btnVisaoGeral = nullptr;
    QToolButton *btnCalc = nullptr;
    QToolButton *btnBlocoNotas = nullptr;
    QToolButton *btnExplorer = nullptr;
    QToolButton *btnAjuda = nullptr;
    QToolButton *btnSair = nullptr;

    ButtonPictures pictures_;
    // Last, so it goes first, while the station it shows is still there.
    std::unique_ptr<RecordingControl> recording_;
};
