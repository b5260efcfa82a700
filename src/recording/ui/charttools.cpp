#include "recording/ui/charttools.h"

#include "recording/seriestable.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QTimer>
#include <QValueAxis>

#include <cmath>

namespace {
constexpr const char *OnChartProperty = "lyoOnChart";
constexpr const char *ActiveProperty = "lyoActive";

bool flag(const QAbstractSeries *s, const char *name) {
    const QVariant v = s->property(name);
    return !v.isValid() || v.toBool();
}

// Drawn when on the chart and active; the legend entry exists while the series is on the
// chart and reads faint while it is inactive. The marker is set after the series, since Qt
// makes a marker follow its series' visibility.
void refreshSeries(QAbstractSeries *s) {
    const bool on = ChartTools::isOnChart(s);
    const bool active = ChartTools::isActive(s);
    s->setVisible(on && active);
    QChart *chart = s->chart();
    if (!chart)
        return;
    const auto *xy = qobject_cast<const QXYSeries *>(s);
    for (QLegendMarker *m : chart->legend()->markers(s)) {
        m->setVisible(on);
        QColor c = xy ? xy->color() : m->labelBrush().color();
        c.setAlpha(active ? 255 : 90);
        m->setLabelBrush(c);
    }
}
} // namespace

namespace ChartTools {

void applyScalePair(QValueAxis *axis, double min, double max) {
    if (min >= axis->max()) {
        axis->setMax(max);
        axis->setMin(min);
    } else {
        axis->setMin(min);
        axis->setMax(max);
    }
}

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
    for (QLegendMarker *marker : chart->legend()->markers()) {
        QObject::connect(marker, &QLegendMarker::clicked, context, [marker, toggled] {
            QAbstractSeries *s = marker->series();
            if (!s || !isOnChart(s))
                return;
            setActive(s, !isActive(s));
            if (toggled)
                toggled(s);
        });
    }
}

RunCharts makeRunCharts(const QString &timeFormat) {
    RunCharts c;
    const QDateTime now = QDateTime::currentDateTime();
    c.chart = newChart(QStringLiteral("Chart1"));
    c.timeAxis = new QDateTimeAxis;
    c.timeAxis->setFormat(timeFormat);
    c.timeAxis->setRange(now, now.addSecs(3600));
    c.leftAxis = new QValueAxis;
    c.rightAxis = new QValueAxis;
    c.rightAxis->setGridLineVisible(false);
    c.chart->addAxis(c.timeAxis, Qt::AlignBottom);
    c.chart->addAxis(c.leftAxis, Qt::AlignLeft);
    c.chart->addAxis(c.rightAxis, Qt::AlignRight);
    for (int i = 0; i < 13; ++i) {
        QLineSeries *s = newLineSeries(QStringLiteral("Series%1").arg(i + 1),
                                       QStringLiteral("Series%1").arg(i + 1));
        c.series[std::size_t(i)] = s;
        c.chart->addSeries(s);
        s->attachAxis(c.timeAxis);
        s->attachAxis(i == 1 ? c.rightAxis : c.leftAxis);
    }

    c.power = newChart(QStringLiteral("ChartPower"));
    c.powerTimeAxis = new QDateTimeAxis;
    c.powerTimeAxis->setFormat(timeFormat);
    c.powerTimeAxis->setRange(now, now.addSecs(3600));
    c.powerAxis = new QValueAxis;
    QFont small = c.powerAxis->titleFont();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    c.powerAxis->setTitleFont(small); // the chart is short: the title must still fit
    c.powerAxis->setRange(-5, 105);
    keepNiceTicks(c.powerAxis, 4);
    c.power->addAxis(c.powerTimeAxis, Qt::AlignBottom);
    c.power->addAxis(c.powerAxis, Qt::AlignLeft);
    for (int n = 1; n <= 10; ++n) {
        QLineSeries *s =
            newLineSeries(QStringLiteral("LineSeries%1").arg(n + 3), QStringLiteral("P%1").arg(n));
        c.powerSeries[std::size_t(n - 1)] = s;
        c.power->addSeries(s);
        s->attachAxis(c.powerTimeAxis);
        s->attachAxis(c.powerAxis);
        // Only the first tray's power is drawn at first; the legend switches on the others.
        if (n > 1)
            setActive(s, false);
    }
    return c;
}

void applyRunChartTexts(RunCharts &c, const std::function<QString(const LangKey &)> &t) {
    c.leftAxis->setTitleText(t(Lang::HistGraf_axisL));
    c.rightAxis->setTitleText(t(Lang::HistGraf_axisR));
    c.powerAxis->setTitleText(t(Lang::HistGraf_axisPot));
    c.series[0]->setName(t(Lang::HistGraf_series1));
    c.series[1]->setName(t(Lang::HistGraf_series2));
    c.series[2]->setName(t(Lang::HistGraf_series3));
    for (std::size_t n = 0; n < Lang::HistGrafTraySeries.size(); ++n)
        c.series[n + 3]->setName(t(Lang::HistGrafTraySeries[n]));
}

} // namespace ChartTools

DecimatedFeed::DecimatedFeed(QChart *chart, QDateTimeAxis *timeAxis, QObject *parent)
    : QObject(parent), chart_(chart), axis_(timeAxis) {
    connect(axis_, &QDateTimeAxis::rangeChanged, this, &DecimatedFeed::schedule);
    connect(chart_, &QChart::plotAreaChanged, this, &DecimatedFeed::schedule);
}

void DecimatedFeed::setTable(const SeriesTable *table) {
    table_ = table;
}

void DecimatedFeed::bind(QXYSeries *s, int column) {
    for (auto &b : bound_) {
        if (b.first == s) {
            b.second = column;
            return;
        }
    }
    bound_.emplace_back(s, column);
}

void DecimatedFeed::clear() {
    for (auto &b : bound_) {
        if (b.first)
            b.first->clear();
    }
    bound_.clear();
    table_ = nullptr;
}

int DecimatedFeed::pixelColumns() const {
    // A chart that no view shows has a made-up plot area, often a few pixels wide.
    bool shown = false;
    if (QGraphicsScene *scene = chart_->scene()) {
        for (const QGraphicsView *view : scene->views())
            shown = shown || view->isVisible();
    }
    const int w = int(chart_->plotArea().width());
    return shown && w >= 1 ? w : FallbackWidthPx;
}

void DecimatedFeed::schedule() {
    // Zooming changes both axes and a resize moves the plot area several times: one copy for
    // all of it, made once the chart has settled.
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (pending_)
            refresh();
    });
}

void DecimatedFeed::refresh() {
    pending_ = false;
    if (!table_)
        return;
    const double x0 = double(axis_->min().toMSecsSinceEpoch());
    const double x1 = double(axis_->max().toMSecsSinceEpoch());
    const int width = pixelColumns();
    for (const auto &[series, column] : bound_) {
        if (!series)
            continue;
        if (column < 0 || column >= table_->columnCount() || !table_->columnUsed(column))
            series->clear();
        else
            series->replace(table_->decimated(column, x0, x1, width));
    }
}

ZoomPanChartView::ZoomPanChartView(QChart *chart, QWidget *parent) : QChartView(chart, parent) {
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::RectangleRubberBand);
    setMouseTracking(true);
}

void ZoomPanChartView::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        // The right button is ours: the base class would zoom out one step.
        panning_ = true;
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
        if (!panMoved_ && delta.manhattanLength() < 3) {
            event->accept();
            return;
        }
        if (!panMoved_)
            viewport()->setCursor(Qt::SizeAllCursor);
        panMoved_ = true;
        panLast_ = event->position();
        chart()->scroll(-delta.x(), delta.y());
        Q_EMIT scrolled();
        event->accept();
    } else {
        QChartView::mouseMoveEvent(event);
    }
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
