#pragma once

#include "settings/languagekeys.h"
#include "widgets/charthelpers.h"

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

// The charts of a run: their series laid out as the main window and the history viewer show
// them, and fed from a SeriesTable.
namespace charttools {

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

} // namespace charttools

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
