#pragma once

#include "link/equipment.h"
#include "recording/livecurve.h"
#include "recording/ui/charttools.h"
#include "settings/languagekeys.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class StoredSeries;
class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QPushButton;
class QValueAxis;
class QWidget;

// The two live charts of the main window: temperatures and vacuum (Chart1) and the tray
// powers (ChartPower), with the button that shows or hides the power chart.
class LiveCharts : public QObject {
    Q_OBJECT
public:
    static constexpr int TraySeriesCount = 10;

    explicit LiveCharts(QWidget *parent);

    QChartView *chartView() const { return chartView_; }
    QChartView *powerView() const { return powerView_; }
    QPushButton *btnViewPower() const { return btnViewPower_; }
    QChart *Chart1() const { return c_.chart; }
    QChart *ChartPower() const { return c_.power; }

    // Series1..Series13 (index 0..12) and LineSeries4..LineSeries13 (index 0..9).
    QLineSeries *series(int index) const { return c_.series.at(std::size_t(index)); }
    QLineSeries *powerSeries(int index) const { return c_.powerSeries.at(std::size_t(index)); }

    // Axis, curve and button titles from the window's language texts.
    void applyTexts(const std::function<QString(const LangKey &)> &t);
    // A limit pair, in the order that never puts the minimum above the maximum on the way.
    void applyTemperatureScale(int min, int max);
    void applyVacuumScale(int min, int max);
    // Slot 0 colours Series1, 1 Series2, 2 Series3, n + 2 tray series n and power series n.
    void applyColors(const std::array<QColor, 13> &slotColors);

    // Which series the selected equipment shows (tab rebuild).
    void arrangeFor(const aparelho &e);
    void clearVisible();

    // Shows an equipment's stored series: every point is kept there, the chart gets a
    // min/max-per-pixel-column copy for the visible time range, made again on zoom and
    // resize. Called again after rows were appended, only the newest end of each curve is
    // handed to the chart (see LiveCurve); the followed time range moves on in steps.
    // Null empties the charts.
    void ShowStoredSeries(const StoredSeries *stored, bool withPower);
    // The points a curve draws, as one list (its body and tail series together).
    QList<QPointF> shownPoints(int index) const;
    QList<QPointF> shownPowerPoints(int index) const;
    // Back to the whole recorded time after a zoom.
    void resetZoom();
    bool zoomed() const { return !autoRange_; }

    bool powerVisible() const;
    void btnViewPowerClick();
    void setPowerButtonEnabled(bool on);

    // Whether a series takes part in the chart at all (shown and in the legend).
    static bool isOnChart(const QLineSeries *s);

private:
    // One curve: the chart's own series (legend, colour, the settled body) and a series of
    // the same look without a legend entry for the newest end.
    struct Curve {
        QLineSeries *line = nullptr;
        QLineSeries *tail = nullptr;
        int column = 0;
        bool power = false;
        bool laidOut = false;
        LiveCurve points;
    };
    // What the curves were laid out for: anything else lays them out again.
    struct Layout {
        const StoredSeries *table = nullptr;
        quint64 generation = 0;
        bool sorted = true;
        qint64 x0 = 0;
        qint64 x1 = 0;
        int width = 0;
        int powerWidth = 0;
        bool operator==(const Layout &) const = default;
    };

    Curve makeCurve(QLineSeries *line, int column, bool power);
    void syncTail(const Curve &c);
    static void clearCurve(Curve &c);
    static QList<QPointF> shown(const Curve &c);
    void refill();
    void scheduleRefill();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void onRangeChanged(QDateTimeAxis *axis);

    QWidget *parent_;
    QChartView *chartView_ = nullptr;
    QChartView *powerView_ = nullptr;
    QPushButton *btnViewPower_ = nullptr;
    charttools::RunCharts c_;
    const StoredSeries *stored_ = nullptr;
    bool withPower_ = false;
    bool autoRange_ = true;
    bool settingRange_ = false;
    bool refillPending_ = false;
    // The time axis shows no equipment's time (nothing shown since it was set so).
    bool axisIdle_ = false;
    std::array<Curve, 23> curves_;
    std::optional<Layout> layout_;
    std::optional<FollowedRange> followed_;
    QString trayName_ = QString::fromUtf8(lang::HistGraf_serieBandeja.def);
    QString productName_ = QString::fromUtf8(lang::HistGraf_serieProduto.def);
};
