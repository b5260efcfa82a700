#include "console/ui/livecharts.h"

#include "widgets/mnemonic.h"

#include "recording/storedseries.h"
#include "recording/ui/charttools.h"
#include "settings/languagekeys.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QTimer>
#include <QValueAxis>

using namespace charttools;

LiveCharts::LiveCharts(QWidget *parent) : QObject(parent), parent_(parent) {
    c_ = makeRunCharts(QStringLiteral("hh:mm:ss<br>dd/MM")); // time over date
    c_.leftAxis->setRange(0, 200);
    c_.rightAxis->setRange(0, 2200);
    c_.powerAxis->setTitleText(QString::fromUtf8(lang::HistGraf_axisPot.def));

    // Drag to zoom, right-drag to scroll, right-click for the whole run again.
    auto *chartView = new ZoomPanChartView(c_.chart, parent);
    auto *powerView = new ZoomPanChartView(c_.power, parent);
    chartView_ = chartView;
    powerView_ = powerView;
    chartView_->setObjectName(QStringLiteral("Chart1View"));
    powerView_->setObjectName(QStringLiteral("ChartPowerView"));
    for (ZoomPanChartView *view : {chartView, powerView})
        connect(view, &ZoomPanChartView::zoomResetRequested, this, [this] {
            // After the view's own reset, which would go back to where the first zoom began.
            QTimer::singleShot(0, this, &LiveCharts::resetZoom);
        });
    powerView_->setFixedHeight(188);

    btnViewPower_ = new QPushButton(QStringLiteral("&Potências"), parent);
    btnViewPower_->setObjectName(QStringLiteral("btnViewPower"));
    connect(btnViewPower_, &QPushButton::clicked, this, &LiveCharts::btnViewPowerClick);

    // A curve switched on through its legend entry gets its points then.
    for (QChart *chart : {c_.chart, c_.power})
        connectLegendCheckBoxes(chart, this, [this](QAbstractSeries *) { scheduleRefill(); });
    // Series 0..12 show columns 0..12, the powers columns 13..22 (chartcolumn).
    for (int i = 0; i < 13; ++i)
        curves_[std::size_t(i)] = makeCurve(c_.series[std::size_t(i)], i, false);
    for (int n = 1; n <= TraySeriesCount; ++n)
        curves_[std::size_t(12 + n)] =
            makeCurve(c_.powerSeries[std::size_t(n - 1)], chartcolumn::Power(n), true);

    // A rubber-band zoom narrows the time range: the curves are decimated again for it.
    connect(c_.timeAxis, &QDateTimeAxis::rangeChanged, this,
            [this] { onRangeChanged(c_.timeAxis); });
    connect(c_.powerTimeAxis, &QDateTimeAxis::rangeChanged, this,
            [this] { onRangeChanged(c_.powerTimeAxis); });
    for (QChartView *view : {chartView_, powerView_})
        view->installEventFilter(this);
}

bool LiveCharts::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize && (watched == chartView_ || watched == powerView_))
        scheduleRefill();
    return QObject::eventFilter(watched, event);
}

void LiveCharts::onRangeChanged(QDateTimeAxis *axis) {
    if (settingRange_)
        return;
    autoRange_ = false;
    // Both charts show the same stretch of time.
    settingRange_ = true;
    QDateTimeAxis *other = axis == c_.timeAxis ? c_.powerTimeAxis : c_.timeAxis;
    other->setRange(axis->min(), axis->max());
    settingRange_ = false;
    scheduleRefill();
}

void LiveCharts::resetZoom() {
    autoRange_ = true;
    refill();
}

void LiveCharts::scheduleRefill() {
    if (refillPending_)
        return;
    refillPending_ = true;
    QTimer::singleShot(0, this, [this] {
        refillPending_ = false;
        refill();
    });
}

void LiveCharts::ShowStoredSeries(const StoredSeries *stored, bool withPower) {
    if (stored != stored_)
        autoRange_ = true; // another equipment: its whole run
    stored_ = stored;
    withPower_ = withPower;
    refill();
}

void LiveCharts::refill() {
    if (!stored_ || stored_->isEmpty()) {
        clearVisible();
        return;
    }
    Layout now;
    now.table = stored_;
    now.generation = stored_->generation();
    now.sorted = stored_->isSorted();
    now.width = qMax(1, int(c_.chart->plotArea().width()));
    now.powerWidth = qMax(1, int(c_.power->plotArea().width()));
    if (autoRange_) {
        const bool sameRows = layout_ && layout_->table == stored_ &&
                              layout_->generation == now.generation && followed_;
        followed_ = followRun(stored_->x(0), stored_->x(stored_->rowCount() - 1),
                              sameRows ? followed_ : std::nullopt);
        now.x0 = followed_->from;
        now.x1 = followed_->to;
    } else {
        followed_.reset();
        now.x0 = c_.timeAxis->min().toMSecsSinceEpoch();
        now.x1 = c_.timeAxis->max().toMSecsSinceEpoch();
    }
    axisIdle_ = false;
    if (layout_ != now) {
        // Emptied first, the curves cost the range change nothing; each is laid out once below.
        for (Curve &c : curves_)
            clearCurve(c);
        layout_ = now;
    }
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(now.x0);
    const QDateTime to = QDateTime::fromMSecsSinceEpoch(now.x1);
    // A zoom undone before its refill ran leaves the layout as it was, not the axis.
    if (autoRange_ && (c_.timeAxis->min() != from || c_.timeAxis->max() != to ||
                       c_.powerTimeAxis->min() != from || c_.powerTimeAxis->max() != to)) {
        settingRange_ = true;
        c_.timeAxis->setRange(from, to);
        c_.powerTimeAxis->setRange(from, to);
        settingRange_ = false;
    }
    // A body handed to the chart costs a redraw of that whole curve: one a tick at most, the
    // others settle on the ticks after.
    bool settled = false;
    for (Curve &c : curves_) {
        syncTail(c);
        // Hidden curves are filled when they are switched on: a month of points decimated for
        // nobody would cost the tick its time.
        const bool show =
            c.line->isVisible() && stored_->columnUsed(c.column) && (!c.power || withPower_);
        if (!show) {
            clearCurve(c);
            continue;
        }
        const std::span<const qint64> xs = stored_->xs();
        const std::span<const float> ys = stored_->column(c.column);
        if (!c.laidOut) {
            c.points.layOut(xs, ys, double(now.x0), double(now.x1),
                            c.power ? now.powerWidth : now.width, now.sorted);
            c.line->replace(c.points.body());
            c.tail->replace(c.points.tail());
            c.laidOut = true;
            continue;
        }
        const int change = c.points.grow(xs, ys, !settled);
        if (change & LiveCurve::BodyChanged) {
            c.line->replace(c.points.body());
            settled = true;
        }
        if (change & LiveCurve::TailChanged)
            c.tail->replace(c.points.tail());
    }
}

LiveCharts::Curve LiveCharts::makeCurve(QLineSeries *line, int column, bool power) {
    QChart *chart = power ? c_.power : c_.chart;
    Curve c;
    c.line = line;
    c.column = column;
    c.power = power;
    c.tail = newLineSeries(line->objectName() + QStringLiteral("Tail"), QString());
    chart->addSeries(c.tail);
    for (QAbstractAxis *axis : line->attachedAxes())
        c.tail->attachAxis(axis);
    syncTail(c);
    return c;
}

// The tail looks like its curve and is drawn with it, and never has a legend entry (Qt shows
// a series' marker again whenever the series is shown).
void LiveCharts::syncTail(const Curve &c) {
    if (c.tail->pen() != c.line->pen())
        c.tail->setPen(c.line->pen());
    if (c.tail->isVisible() != c.line->isVisible())
        c.tail->setVisible(c.line->isVisible());
    QChart *chart = c.power ? c_.power : c_.chart;
    for (QLegendMarker *m : chart->legend()->markers(c.tail)) {
        if (m->isVisible())
            m->setVisible(false);
    }
}

void LiveCharts::clearCurve(Curve &c) {
    if (c.line->count() > 0)
        c.line->clear();
    if (c.tail->count() > 0)
        c.tail->clear();
    c.laidOut = false;
}

QList<QPointF> LiveCharts::shown(const Curve &c) {
    return c.laidOut ? c.points.points() : QList<QPointF>();
}

QList<QPointF> LiveCharts::shownPoints(int index) const {
    return shown(curves_.at(std::size_t(index)));
}

QList<QPointF> LiveCharts::shownPowerPoints(int index) const {
    return shown(curves_.at(std::size_t(13 + index)));
}

void LiveCharts::applyTexts(const std::function<QString(const LangKey &)> &t) {
    applyRunChartTexts(c_, t);
    btnViewPower_->setText(withMnemonic(t(lang::Main_btnViewPower)));
    trayName_ = t(lang::HistGraf_serieBandeja);
    productName_ = t(lang::HistGraf_serieProduto);
}

void LiveCharts::applyTemperatureScale(int min, int max) {
    applyScalePair(c_.leftAxis, min, max);
}
void LiveCharts::applyVacuumScale(int min, int max) {
    applyScalePair(c_.rightAxis, min, max);
}

void LiveCharts::applyColors(const std::array<QColor, 13> &slotColors) {
    for (int i = 0; i < 13; ++i)
        setSeriesColor(c_.series[std::size_t(i)], slotColors[std::size_t(i)]);
    for (int n = 0; n < TraySeriesCount; ++n)
        setSeriesColor(c_.powerSeries[std::size_t(n)], slotColors[std::size_t(n + 3)]);
    for (const Curve &c : curves_)
        syncTail(c);
}

bool LiveCharts::isOnChart(const QLineSeries *s) {
    return charttools::isOnChart(s);
}

void LiveCharts::arrangeFor(const aparelho &e) {
    QLineSeries *freezer = c_.series[2];
    switch (e.Family) {
    case 'A':
    case 'B':
    case 'C':
    case 'D': {
        setOnChart(c_.series[0], true);
        setOnChart(c_.series[1], true);
        setActive(freezer, false);
        setOnChart(freezer, false);
        const bool trayOne = e.Family == 'A' || e.Family == 'B';
        for (int n = 0; n < TraySeriesCount; ++n)
            setOnChart(c_.series[std::size_t(n + 3)], n == 0 && trayOne);
        break;
    }
    case 'F':
    case 'X': {
        setOnChart(c_.series[0], true);
        setOnChart(c_.series[1], true);
        setActive(freezer, e.Family == 'F');
        setOnChart(freezer, e.Family == 'F');
        const int trays = e.TrayCount;
        const int probes = e.ProductCount;
        for (int n = 1; n <= TraySeriesCount; ++n) {
            QLineSeries *s = c_.series[std::size_t(n + 2)];
            QLineSeries *p = c_.powerSeries[std::size_t(n - 1)];
            const bool shown = n <= trays + probes;
            setOnChart(s, shown);
            // Product probes have no power.
            setOnChart(p, n <= trays);
            if (shown)
                s->setName(n <= trays ? trayName_.arg(n) : productName_.arg(n - trays));
        }
        break;
    }
    default:
        break;
    }
    scheduleRefill(); // curves that came on the chart get their points
}

void LiveCharts::clearVisible() {
    for (Curve &c : curves_)
        clearCurve(c);
    layout_.reset();
    followed_.reset();
    if (axisIdle_)
        return;
    // Nothing to show has no time of its own: the axis leaves the stretch of the curves it
    // showed before (another equipment's run) for the hour from now, as at start.
    axisIdle_ = true;
    const QDateTime now = QDateTime::currentDateTime();
    settingRange_ = true;
    c_.timeAxis->setRange(now, now.addSecs(3600));
    c_.powerTimeAxis->setRange(now, now.addSecs(3600));
    settingRange_ = false;
}

bool LiveCharts::powerVisible() const {
    return !powerView_->isHidden();
}

void LiveCharts::btnViewPowerClick() {
    powerView_->setVisible(powerView_->isHidden());
}

void LiveCharts::setPowerButtonEnabled(bool on) {
    btnViewPower_->setEnabled(on);
}
