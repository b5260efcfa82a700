/*
 * Builds the two run charts shared by the main window and the history viewer, names their axes and
 * curves from language texts, and feeds their line series from a SeriesTable through
 * DecimatedFeed. The feed listens to the time axis range and the plot area, folds those signals
 * into one queued refresh, and then replaces each bound series with a copy of its column cut to
 * the visible range and the plot's pixel width. A refresh shows nothing until setTable and bind
 * have been called; clear drops both.
 */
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

namespace charttools {

RunCharts makeRunCharts(const QString &timeFormat) {
    RunCharts c;
    const QDateTime now = QDateTime::currentDateTime();
    c.chart = newChart(QStringLiteral("Chart1"));
    c.timeAxis = new QDateTimeAxis;
    c.timeAxis->setFormat(timeFormat);
    // An hour from now, so an empty chart still has a time span.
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
        // Series2 (index 1) alone goes on the right axis; the other twelve share the left one.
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
    // Five points of room on either side of 0..100.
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
    c.leftAxis->setTitleText(t(lang::HistGraf_axisL));
    c.rightAxis->setTitleText(t(lang::HistGraf_axisR));
    c.powerAxis->setTitleText(t(lang::HistGraf_axisPot));
    c.series[0]->setName(t(lang::HistGraf_series1));
    c.series[1]->setName(t(lang::HistGraf_series2));
    c.series[2]->setName(t(lang::HistGraf_series3));
    // Tray curves start at series[3], after the three named above.
    for (std::size_t n = 0; n < lang::HistGrafTraySeries.size(); ++n)
        c.series[n + 3]->setName(t(lang::HistGrafTraySeries[n]));
}

} // namespace charttools

DecimatedFeed::DecimatedFeed(QChart *chart, QDateTimeAxis *timeAxis, QObject *parent)
    : QObject(parent), chart_(chart), axis_(timeAxis) {
    connect(axis_, &QDateTimeAxis::rangeChanged, this, &DecimatedFeed::schedule);
    connect(chart_, &QChart::plotAreaChanged, this, &DecimatedFeed::schedule);
}

void DecimatedFeed::setTable(const SeriesTable *table) {
    table_ = table;
}

void DecimatedFeed::bind(QXYSeries *s, int column) {
    // A series already bound only changes column, so each series appears once in bound_ and is
    // filled once per refresh.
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
        // QPointer reads null once a series has been deleted elsewhere, and that series is
        // skipped.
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
    // A chart that no view shows, or one with a zero-width plot, is cut for FallbackWidthPx
    // columns; a shown plot 850.6 pixels wide gives 850.
    return shown && w >= 1 ? w : FallbackWidthPx;
}

void DecimatedFeed::schedule() {
    // Zooming changes both axes and a resize moves the plot area several times: one copy for
    // all of it, made once the chart has settled.
    if (pending_)
        return;
    pending_ = true;
    // Tied to this object, so the queued call is dropped if the feed is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (pending_)
            refresh();
    });
}

void DecimatedFeed::refresh() {
    // The queued lambda checks this flag, so a direct call in the meantime turns the pending one
    // into a no-op.
    pending_ = false;
    if (!table_)
        return;
    const double x0 = double(axis_->min().toMSecsSinceEpoch());
    const double x1 = double(axis_->max().toMSecsSinceEpoch());
    const int width = pixelColumns();
    for (const auto &[series, column] : bound_) {
        if (!series)
            continue;
        // A column out of range or one the table marks unused empties the series rather than
        // leaving old points in it.
        if (column < 0 || column >= table_->columnCount() || !table_->columnUsed(column))
            series->clear();
        else
            series->replace(table_->decimated(column, x0, x1, width));
    }
}
