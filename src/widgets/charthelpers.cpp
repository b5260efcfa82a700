/*
 * Helpers for Qt Charts line charts, plus a chart view that zooms and pans. Each series carries
 * two dynamic properties, on-chart and active. Every setter here goes through refreshSeries, which
 * works out from those two properties whether the series is drawn, whether its legend marker
 * shows, and how faint the marker's label is. keepNiceTicks ties an axis's tick interval and label
 * format to its range through rangeChanged. ZoomPanChartView leaves the left-button rubber-band
 * zoom to the base class and uses the right button for panning; a right click that does not move
 * asks for a zoom reset.
 */
#include "widgets/charthelpers.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>

#include <cmath>

namespace {
constexpr const char *OnChartProperty = "lyoOnChart";
constexpr const char *ActiveProperty = "lyoActive";

// An unset property reads as true, so a series never passed to setOnChart or setActive is on the
// chart and active.
bool flag(const QAbstractSeries *s, const char *name) {
    const QVariant v = s->property(name);
    return !v.isValid() || v.toBool();
}

// Drawn when on the chart and active; the legend entry exists while the series is on the
// chart and reads faint while it is inactive. The marker is set after the series, since Qt
// makes a marker follow its series' visibility.
void refreshSeries(QAbstractSeries *s) {
    const bool on = charttools::isOnChart(s);
    const bool active = charttools::isActive(s);
    s->setVisible(on && active);
    QChart *chart = s->chart();
    if (!chart)
        return;
    const auto *xy = qobject_cast<const QXYSeries *>(s);
    for (QLegendMarker *m : chart->legend()->markers(s)) {
        m->setVisible(on);
        // A series that is not an XY series keeps its label's current colour, and only the alpha
        // changes; 90 out of 255 makes an inactive entry faint.
        QColor c = xy ? xy->color() : m->labelBrush().color();
        c.setAlpha(active ? 255 : 90);
        m->setLabelBrush(c);
    }
}
} // namespace

namespace charttools {

// Setting the bound that moves away first keeps min at or below max at every step: going from
// 0..10 to 20..30, min becomes 20 only after max is already 30.
void applyScalePair(QValueAxis *axis, double min, double max) {
    if (min >= axis->max()) {
        axis->setMax(max);
        axis->setMin(min);
    } else {
        axis->setMin(min);
        axis->setMax(max);
    }
}

// Raises span / count to 1, 2 or 5 times a power of ten: span 73 over count 5 gives raw 14.6 and
// magnitude 10, so the step is 20. The tiny factor lets a raw value that rounding error nudged
// just past a nice step still match it. A non-positive or NaN span, or a count below 1, gives 1.
double niceStep(double span, int count) {
    if (!(span > 0) || count < 1)
        return 1;
    const double raw = span / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0}) {
        if (raw <= m * magnitude * 1.0000001)
            return m * magnitude;
    }
    return 10 * magnitude;
}

void keepNiceTicks(QValueAxis *axis, int count) {
    axis->setTickType(QValueAxis::TicksDynamic);
    // With the anchor at zero, ticks fall on whole multiples of the step.
    axis->setTickAnchor(0);
    auto apply = [axis, count] {
        const double step = niceStep(axis->max() - axis->min(), count);
        if (axis->tickInterval() != step)
            axis->setTickInterval(step);
        // As many decimals as the step has, so zooming in never shows equal labels.
        const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
        const QString format = QStringLiteral("%.%1f").arg(decimals);
        if (axis->labelFormat() != format)
            axis->setLabelFormat(format);
    };
    QObject::connect(axis, &QValueAxis::rangeChanged, axis, apply);
    apply();
}

QChart *newChart(const QString &objectName) {
    auto *chart = new QChart;
    chart->setObjectName(objectName);
    chart->setTheme(QChart::ChartThemeLight);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Thirteen curves share one legend line: a slightly smaller font keeps their names whole.
    QFont legendFont = chart->legend()->font();
    legendFont.setPointSizeF(legendFont.pointSizeF() * 0.85);
    chart->legend()->setFont(legendFont);
    chart->legend()->setMarkerShape(QLegend::MarkerShapeCircle);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    return chart;
}

QLineSeries *newLineSeries(const QString &objectName, const QString &title) {
    auto *s = new QLineSeries;
    s->setObjectName(objectName);
    s->setName(title);
    s->setPointsVisible(false);
    s->setPointLabelsVisible(false);
    return s;
}

void setSeriesColor(QXYSeries *s, const QColor &color) {
    QPen pen(color);
    pen.setWidth(2);
    if (s->pen() != pen)
        s->setPen(pen);
    refreshSeries(s);
}

bool isOnChart(const QAbstractSeries *s) {
    return flag(s, OnChartProperty);
}

bool isActive(const QAbstractSeries *s) {
    return flag(s, ActiveProperty);
}

void setOnChart(QAbstractSeries *s, bool on) {
    s->setProperty(OnChartProperty, on);
    refreshSeries(s);
}

void setActive(QAbstractSeries *s, bool active) {
    s->setProperty(ActiveProperty, active);
    refreshSeries(s);
}

void connectLegendCheckBoxes(QChart *chart, QObject *context,
                             std::function<void(QAbstractSeries *)> toggled) {
    // Only markers that exist at this call are connected.
    for (QLegendMarker *marker : chart->legend()->markers()) {
        QObject::connect(marker, &QLegendMarker::clicked, context, [marker, toggled] {
            QAbstractSeries *s = marker->series();
            // The marker may have no series. A series off the chart does not toggle, and toggled
            // may be empty.
            if (!s || !isOnChart(s))
                return;
            setActive(s, !isActive(s));
            if (toggled)
                toggled(s);
        });
    }
}

} // namespace charttools

ZoomPanChartView::ZoomPanChartView(QChart *chart, QWidget *parent) : QChartView(chart, parent) {
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::RectangleRubberBand);
    setMouseTracking(true);
}

void ZoomPanChartView::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        // The right button is ours: the base class would zoom out one step.
        panning_ = true;
        // panMoved_ tells a drag apart from a plain click when the button is released.
        panMoved_ = false;
        panLast_ = event->position();
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void ZoomPanChartView::mouseMoveEvent(QMouseEvent *event) {
    if (panning_) {
        const QPointF delta = event->position() - panLast_;
        // Moves of under 3 pixels (Manhattan distance) do not start a pan, so a shaky right click
        // still counts as a click and requests a zoom reset.
        if (!panMoved_ && delta.manhattanLength() < 3) {
            event->accept();
            return;
        }
        if (!panMoved_)
            viewport()->setCursor(Qt::SizeAllCursor);
        panMoved_ = true;
        panLast_ = event->position();
        // The signs make the plot follow the pointer in both axes, since screen y grows downward.
        chart()->scroll(-delta.x(), delta.y());
        Q_EMIT scrolled();
        event->accept();
    } else {
        QChartView::mouseMoveEvent(event);
    }
    // Emitted for every move, whether or not the view is panning.
    Q_EMIT mouseMoved(event->position());
}

void ZoomPanChartView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton && panning_) {
        panning_ = false;
        viewport()->unsetCursor();
        if (!panMoved_)
            Q_EMIT zoomResetRequested();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void ZoomPanChartView::leaveEvent(QEvent *event) {
    Q_EMIT mouseLeft();
    QChartView::leaveEvent(event);
}
