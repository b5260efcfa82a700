#pragma once

#include "recording/ui/charttools.h"

#include "recording/runfileloader.h"
#include "recording/ui/histplot.h"
#include "settings/language.h"
#include "settings/ui/windowtexts.h"

#include <QDialog>

#include <array>

class DecimatedFeed;
class MessageBoxes;
class QAction;
class QChart;
class QDateTimeAxis;
class QFileDialog;
class QLabel;
class QLineSeries;
class QPainter;
class QPrinter;
class QProgressDialog;
class QToolBar;
class QToolButton;
class QValueAxis;
class ZoomPanChartView;

// The history viewer: plots a run data file (temperatures and vacuum in Chart1, tray powers
// in ChartPower) with a readout of the values under the mouse, and prints the chart. It only
// reads files.
class TFormChartHist : public QDialog {
    Q_OBJECT
public:
    static constexpr int TraySeriesCount = 10;

    // The main window's chart scale limits, applied to Chart1's left and right axes.
    struct ScaleLimits {
        int TempScaleMin = 0;
        int TempScaleMax = 200;
        int VacuumScaleMin = 0;
        int VacuumScaleMax = 2200;
    };

    // boxes: the standard message boxes when null.
    TFormChartHist(QWidget *parent, const ScaleLimits &limits, MessageBoxes *boxes = nullptr);
    // Takes the scale limits from CONFIG.INI of the working folder.
    explicit TFormChartHist(QWidget *parent = nullptr, MessageBoxes *boxes = nullptr);
    ~TFormChartHist() override;

    // Loads a file without asking for it. Reading runs on a thread of its own (with a
    // progress window on a large file); loadFinished tells when the charts show it.
    void loadFile(const QString &path);
    bool isLoading() const;
    // Asks for a file in the "Dados" folder and loads it; a cancelled choice changes nothing.
    void carregar_historicoExecute();
    // Print preview of Chart1 (the readout left out, the title shown).
    void print_chartExecute();
    // Draws Chart1 on the printer's page: what the preview and printing from it use.
    void printChart(QPrinter *printer);
    // Draws Chart1 into target, keeping its proportions: the printed picture.
    void renderChart(QPainter *painter, const QRectF &target);
    void action_fecharExecute();

    // The readout for a mouse position in Chart1's view (viewport coordinates).
    void Chart1MouseMove(const QPointF &viewPos);

    QChart *Chart1() const { return c_.chart; }
    QChart *ChartPower() const { return c_.power; }
    ZoomPanChartView *chart1View() const { return chartView_; }
    ZoomPanChartView *chartPowerView() const { return powerView_; }
    // Series1..Series13 (index 0..12) and LineSeries4..LineSeries13 (index 0..9).
    QLineSeries *series(int index) const { return c_.series.at(std::size_t(index)); }
    QLineSeries *powerSeries(int index) const { return c_.powerSeries.at(std::size_t(index)); }
    QLabel *ChartTool1() const { return readout_; }
    QDateTimeAxis *timeAxis() const { return c_.timeAxis; }
    QValueAxis *leftAxis() const { return c_.leftAxis; }
    QValueAxis *rightAxis() const { return c_.rightAxis; }
    // The chart title as text, lines separated by "\n"; empty until a file has loaded.
    const QString &titleText() const { return title_; }
    bool titleVisible() const;
    // Of the file last loaded: the version level of its header (1 without one) and its
    // readings, every one of them (x in milliseconds since the epoch).
    int versionLevel() const { return versionLevel_; }
    const SeriesTable &records() const { return records_; }
    // The file last asked for (loadFinished says whether it loaded), and the toolbar, where
    // the windows above add what they do with a loaded file.
    const QString &loadingPath() const { return loadingPath_; }
    QToolBar *toolBar() const { return ToolBar1; }

    // The format of the time axis labels before a load and after a complete one; a loaded run
    // whose labels fall less than a minute apart (a short run, a close zoom) shows them to the
    // second in the initial format, or they would repeat ("03:00 03:00 03:01").
    static const QString TimeFormatInitial;
    static const QString TimeFormatLoaded;

Q_SIGNALS:
    // ok: the whole file was read; false after an error box or a cancelled load.
    void loadFinished(bool ok);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void buildToolBar();
    void buildCharts();
    void applyLanguage();
    QString t(const LangKey &key) const { return texts_.text(key); }
    void applyDesignColors();
    void placeReadout();
    void showReadout(const QString &text);
    void applyScaleLimits();
    void Chart1ClickLegend();
    void Chart1Scroll();
    void goHome();
    void setBusy(bool busy);
    void onLoaderProgress(qint64 done, qint64 total);
    void onLoaderFinished();
    void showLoad(RunFileData data);
    void arrangeSeries(QChar family, int trays, int products, int level);
    void setTitle(const QString &title);
    void showTimeFormat();
    QString errorMessage(const RunFileData &data) const;

    MessageBoxes *boxes_;
    ScaleLimits limits_;
    WindowTexts texts_;
    HistoryReadoutTexts readoutTexts_;
    HistoryTitleTexts titleTexts_;
    QString historyDir_;

    QToolBar *ToolBar1 = nullptr;
    QToolButton *btnFechar = nullptr;
    QToolButton *btnHist = nullptr;
    QToolButton *btnImp = nullptr;
    QAction *action_fechar = nullptr;
    QAction *carregar_historico = nullptr;
    QAction *print_chart = nullptr;
    QFileDialog *OpenDialog1 = nullptr;
    QProgressDialog *progress_ = nullptr;

    ZoomPanChartView *chartView_ = nullptr;
    ZoomPanChartView *powerView_ = nullptr;
    QLabel *readout_ = nullptr;
    bool rendering_ = false; // laid out for a page: the readout's band stays out
    charttools::RunCharts c_;
    DecimatedFeed *feed_ = nullptr;
    DecimatedFeed *powerFeed_ = nullptr;

    RunFileLoader loader_;
    QString loadingPath_;
    SeriesTable records_;
    qint64 firstX_ = 0;                // the first reading: where the elapsed time counts from
    qint64 spanFrom_ = 0, spanTo_ = 0; // earliest and latest reading
    int versionLevel_ = 1;
    bool timeLoaded_ = false; // a whole file is shown: its time labels are to the minute
    QString title_;
};
