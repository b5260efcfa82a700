#pragma once

#include "settings/languagekeys.h"

#include <array>

#include <QChartView>
#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

class QAbstractSeries;
class QChart;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;
class QXYSeries;
class SeriesTable;

// What the console's charts have in common: their look, the scale limit order, the legend
// that works as a row of check boxes, and feeding series from a SeriesTable.
namespace ChartTools {

// A limit pair, in the order that never puts the minimum above the maximum on the way: when
// the new minimum is not below the current maximum the maximum goes first.
void applyScalePair(QValueAxis *axis, double min, double max);

// A light chart with a white plot area and the legend at the bottom.
QChart *newChart(const QString &objectName);
// Ticks at round steps (1, 2 or 5 times a power of ten) giving about `count` intervals
// over the axis range, kept so when the range changes (zoom, scale limits).
void keepNiceTicks(QValueAxis *axis, int count);
// The round step for a span divided into about count intervals.
double niceStep(double span, int count);

// A line without point markers; its pen is set by setSeriesColor.
QLineSeries *newLineSeries(const QString &objectName, const QString &title);
// Pen of width 2 in that colour; the legend text follows it.
void setSeriesColor(QXYSeries *s, const QColor &color);

// A series "on the chart" is drawn (when active) and has its legend entry; one taken off has
// neither. "Active" is the legend check box: an inactive series keeps its entry, in a faint
// colour, and is not drawn. Both default to true.
bool isOnChart(const QAbstractSeries *s);
bool isActive(const QAbstractSeries *s);
void setOnChart(QAbstractSeries *s, bool on);
void setActive(QAbstractSeries *s, bool active);

// Makes every legend entry of chart the check box of its series. toggled runs after the
// series was switched (the markers of series added later are not connected).
void connectLegendCheckBoxes(QChart *chart, QObject *context,
                             std::function<void(QAbstractSeries *)> toggled = {});

// The two charts of a run, as both the main window and the history viewer show them: Chart1
// (time; temperatures on the left axis, vacuum on the right one without grid lines;
// Series1..Series13) and ChartPower (time; tray powers from -5 to 105 %; LineSeries4..13
// titled P1..P10, only P1 active at first). Both time axes start on the hour to come.
struct RunCharts {
    QChart *chart = nullptr;
    QDateTimeAxis *timeAxis = nullptr;
    QValueAxis *leftAxis = nullptr;
    QValueAxis *rightAxis = nullptr;
    std::array<QLineSeries *, 13> series{};
    QChart *power = nullptr;
    QDateTimeAxis *powerTimeAxis = nullptr;
    QValueAxis *powerAxis = nullptr;
    std::array<QLineSeries *, 10> powerSeries{};
};
RunCharts makeRunCharts(const QString &timeFormat);
// The axis and curve titles of both charts from the window's language texts.
void applyRunChartTexts(RunCharts &charts, const std::function<QString(const LangKey &)> &t);

} // namespace ChartTools

// Shows columns of a SeriesTable as line series, each a min/max-per-pixel-column copy of its
// column for the time axis range, so a month of readings draws as fast as an hour. The copies
// are made again when the range changes (zoom, scroll) or the plot area is resized; every point
// stays in the table. The table's x are milliseconds since the epoch.
class DecimatedFeed : public QObject {
    Q_OBJECT
public:
    // Used while no view shows the chart (its plot area is not real yet).
    static constexpr int FallbackWidthPx = 2000;

    DecimatedFeed(QChart *chart, QDateTimeAxis *timeAxis, QObject *parent = nullptr);

    // The table must outlive its use here: call setTable(nullptr) or clear() before it goes.
    void setTable(const SeriesTable *table);
    // s shows column; a column without points leaves s empty.
    void bind(QXYSeries *s, int column);
    // Unbinds every series and empties them; forgets the table.
    void clear();
    // Now, rather than after the pending events.
    void refresh();
    int pixelColumns() const;

private:
    void schedule();

    QChart *chart_;
    QDateTimeAxis *axis_;
    const SeriesTable *table_ = nullptr;
    std::vector<std::pair<QPointer<QXYSeries>, int>> bound_;
    bool pending_ = false;
};

// A chart view that zooms by dragging a rectangle with the left button, scrolls while the right
// button drags (four-way arrow cursor), goes back to the whole range on a right click and
// reports where the mouse is.
class ZoomPanChartView : public QChartView {
    Q_OBJECT
public:
    explicit ZoomPanChartView(QChart *chart, QWidget *parent = nullptr);

Q_SIGNALS:
    // Viewport coordinates.
    void mouseMoved(QPointF pos);
    void mouseLeft();
    void scrolled();
    // Before the chart's zoom is undone by a right click.
    void zoomResetRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool panning_ = false;
    bool panMoved_ = false;
    QPointF panLast_;
};
