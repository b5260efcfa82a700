#pragma once

#include <QChartView>
#include <QColor>
#include <QPointF>
#include <QString>

#include <functional>

class QAbstractSeries;
class QChart;
class QLineSeries;
class QValueAxis;
class QXYSeries;

// What every chart of the console has in common, whatever it plots: its look, the scale limit
// order, the legend that works as a row of check boxes. Plain Qt, no settings.
namespace charttools {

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

} // namespace charttools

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
