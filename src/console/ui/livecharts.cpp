#include "console/ui/livecharts.h"

#include "recording/storedseries.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QTimer>
#include <QValueAxis>

namespace {
// Axis range order: never let the minimum pass the maximum while the pair is applied.
void applyPair(QValueAxis *axis, int min, int max) {
    if (min >= axis->max()) {
        axis->setMax(max);
        axis->setMin(min);
    } else {
        axis->setMin(min);
        axis->setMax(max);
    }
}

QChart *newChart() {
    auto *chart = new QChart;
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

QLineSeries *newSeries(const QString &name) {
    auto *s = new QLineSeries;
    s->setObjectName(name);
    s->setName(name);
    s->setPointsVisible(false);
    return s;
}

constexpr const char *OnChartProperty = "lyoOnChart";
constexpr const char *ActiveProperty = "lyoActive";
bool isActive(const QLineSeries *s) {
    const QVariant v = s->property(ActiveProperty);
    return !v.isValid() || v.toBool();
}
} // namespace

LiveCharts::LiveCharts(QWidget *parent) : QObject(parent), parent_(parent) {
    chart_ = newChart();
    chart_->setObjectName(QStringLiteral("Chart1"));
    timeAxis_ = new QDateTimeAxis;
    // Time over date, as the operators read it.
    timeAxis_->setFormat(QStringLiteral("hh:mm:ss<br>dd/MM"));
    leftAxis_ = new QValueAxis;
    rightAxis_ = new QValueAxis;
    rightAxis_->setGridLineVisible(false);
    leftAxis_->setRange(0, 200);
    rightAxis_->setRange(0, 2200);
    // Until the first point the time axis spans the hour to come, not the year 1970.
    const QDateTime now = QDateTime::currentDateTime();
    timeAxis_->setRange(now, now.addSecs(3600));
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    chart_->addAxis(leftAxis_, Qt::AlignLeft);
    chart_->addAxis(rightAxis_, Qt::AlignRight);
    for (int i = 0; i < 13; ++i) {
        QLineSeries *s = newSeries(QStringLiteral("Series%1").arg(i + 1));
        series_[std::size_t(i)] = s;
        chart_->addSeries(s);
        s->attachAxis(timeAxis_);
        s->attachAxis(i == 1 ? rightAxis_ : leftAxis_);
        s->setProperty(OnChartProperty, true);
    }

    power_ = newChart();
    power_->setObjectName(QStringLiteral("ChartPower"));
    powerTimeAxis_ = new QDateTimeAxis;
    powerTimeAxis_->setFormat(QStringLiteral("hh:mm:ss<br>dd/MM"));
    powerAxis_ = new QValueAxis;
    powerAxis_->setTitleText(QStringLiteral("Potência (%)"));
    QFont small = powerAxis_->titleFont();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    powerAxis_->setTitleFont(small); // the chart is short: the title must still fit
    powerAxis_->setRange(-5, 105);
    powerTimeAxis_->setRange(now, now.addSecs(3600));
    power_->addAxis(powerTimeAxis_, Qt::AlignBottom);
    power_->addAxis(powerAxis_, Qt::AlignLeft);
    for (int i = 0; i < TraySeriesCount; ++i) {
        QLineSeries *s = newSeries(QStringLiteral("P%1").arg(i + 1));
        s->setObjectName(QStringLiteral("LineSeries%1").arg(i + 4));
        power_series_[std::size_t(i)] = s;
        power_->addSeries(s);
        s->attachAxis(powerTimeAxis_);
        s->attachAxis(powerAxis_);
        s->setProperty(OnChartProperty, true);
        // Only the first power curve is shown at start; the legend switches the others on.
        if (i > 0)
            setActive(s, false);
    }

    chartView_ = new QChartView(chart_, parent);
    chartView_->setObjectName(QStringLiteral("Chart1View"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setRubberBand(QChartView::RectangleRubberBand);
    powerView_ = new QChartView(power_, parent);
    powerView_->setObjectName(QStringLiteral("ChartPowerView"));
    powerView_->setRenderHint(QPainter::Antialiasing);
    powerView_->setRubberBand(QChartView::RectangleRubberBand);
    powerView_->setFixedHeight(188);

    btnViewPower_ = new QPushButton(QStringLiteral("&Potências"), parent);
    btnViewPower_->setObjectName(QStringLiteral("btnViewPower"));
    connect(btnViewPower_, &QPushButton::clicked, this, &LiveCharts::btnViewPowerClick);

    connectLegend(chart_);
    connectLegend(power_);

    // A rubber-band zoom narrows the time range: the curves are decimated again for it.
    connect(timeAxis_, &QDateTimeAxis::rangeChanged, this, [this] { onRangeChanged(timeAxis_); });
    connect(powerTimeAxis_, &QDateTimeAxis::rangeChanged, this,
            [this] { onRangeChanged(powerTimeAxis_); });
    for (QChartView *view : {chartView_, powerView_}) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
}

bool LiveCharts::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize && (watched == chartView_ || watched == powerView_))
        scheduleRefill();
    if (event->type() == QEvent::MouseButtonDblClick)
        resetZoom();
    return QObject::eventFilter(watched, event);
}

void LiveCharts::onRangeChanged(QDateTimeAxis *axis) {
    if (settingRange_)
        return;
    autoRange_ = false;
    // Both charts show the same stretch of time.
    settingRange_ = true;
    QDateTimeAxis *other = axis == timeAxis_ ? powerTimeAxis_ : timeAxis_;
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
    qint64 x0 = 0;
    qint64 x1 = 0;
    if (autoRange_) {
        x0 = stored_->x(0);
        x1 = stored_->x(stored_->rowCount() - 1);
        if (x1 - x0 < 60 * 1000) // a lone point still gets a readable axis
            x1 = x0 + 60 * 1000;
        settingRange_ = true;
        timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(x0), QDateTime::fromMSecsSinceEpoch(x1));
        powerTimeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(x0),
                                 QDateTime::fromMSecsSinceEpoch(x1));
        settingRange_ = false;
    } else {
        x0 = timeAxis_->min().toMSecsSinceEpoch();
        x1 = timeAxis_->max().toMSecsSinceEpoch();
    }
    const int width = qMax(1, int(chart_->plotArea().width()));
    // Hidden curves are filled when they are switched on: a month of points decimated for
    // nobody would cost the tick its time.
    for (int i = 0; i < 13; ++i) {
        QLineSeries *s = series_[std::size_t(i)];
        if (!s->isVisible())
            s->clear();
        else if (stored_->columnUsed(i))
            s->replace(stored_->decimated(i, double(x0), double(x1), width));
        else
            s->clear();
    }
    const int powerWidth = qMax(1, int(power_->plotArea().width()));
    for (int n = 1; n <= TraySeriesCount; ++n) {
        QLineSeries *p = power_series_[std::size_t(n - 1)];
        const int column = ChartColumn::Power(n);
        if (withPower_ && p->isVisible() && stored_->columnUsed(column))
            p->replace(stored_->decimated(column, double(x0), double(x1), powerWidth));
        else
            p->clear();
    }
}

void LiveCharts::connectLegend(QChart *chart) {
    // A legend entry works as the series' check box.
    for (QLegendMarker *marker : chart->legend()->markers()) {
        connect(marker, &QLegendMarker::clicked, this, [this, marker] {
            auto *s = qobject_cast<QLineSeries *>(marker->series());
            if (s)
                setActive(s, !isActive(s));
        });
    }
}

void LiveCharts::applyTexts(const Texts &t) {
    leftAxis_->setTitleText(t.axisL);
    rightAxis_->setTitleText(t.axisR);
    series_[0]->setName(t.series1);
    series_[1]->setName(t.series2);
    series_[2]->setName(t.series3);
    for (int n = 0; n < TraySeriesCount; ++n)
        series_[std::size_t(n + 3)]->setName(t.traySeries[std::size_t(n)]);
    if (!t.powerButton.isEmpty())
        btnViewPower_->setText(t.powerButton);
}

void LiveCharts::applyTemperatureScale(int min, int max) { applyPair(leftAxis_, min, max); }
void LiveCharts::applyVacuumScale(int min, int max) { applyPair(rightAxis_, min, max); }

void LiveCharts::applyColors(const std::array<QColor, 13> &slotColors) {
    auto paint = [](QLineSeries *s, const QColor &c) {
        QPen pen(c);
        pen.setWidth(2);
        if (s->pen() != pen)
            s->setPen(pen);
    };
    for (int i = 0; i < 13; ++i)
        paint(series_[std::size_t(i)], slotColors[std::size_t(i)]);
    for (int n = 0; n < TraySeriesCount; ++n)
        paint(power_series_[std::size_t(n)], slotColors[std::size_t(n + 3)]);
    for (QLineSeries *s : series_)
        refreshSeries(s);
    for (QLineSeries *s : power_series_)
        refreshSeries(s);
}

bool LiveCharts::isOnChart(const QLineSeries *s) { return s->property(OnChartProperty).toBool(); }

// A series is drawn when it is on the chart and active; its legend entry exists while it is
// on the chart and reads faint while it is inactive.
void LiveCharts::refreshSeries(QLineSeries *s) {
    const bool on = isOnChart(s);
    s->setVisible(on && isActive(s));
    if (QChart *chart = s->chart()) {
        for (QLegendMarker *m : chart->legend()->markers(s)) {
            m->setVisible(on);
            QColor c = s->color();
            c.setAlpha(isActive(s) ? 255 : 90);
            m->setLabelBrush(c);
        }
    }
}

void LiveCharts::setOnChart(QLineSeries *s, bool on) {
    const bool wasVisible = s->isVisible();
    s->setProperty(OnChartProperty, on);
    refreshSeries(s);
    if (s->isVisible() && !wasVisible)
        scheduleRefill();
}

void LiveCharts::setActive(QLineSeries *s, bool active) {
    const bool wasVisible = s->isVisible();
    s->setProperty(ActiveProperty, active);
    refreshSeries(s);
    if (s->isVisible() && !wasVisible)
        scheduleRefill();
}

void LiveCharts::arrangeFor(const aparelho &e) {
    QLineSeries *freezer = series_[2];
    switch (e.Family) {
    case 'A':
    case 'B':
    case 'C':
    case 'D': {
        setOnChart(series_[0], true);
        setOnChart(series_[1], true);
        setActive(freezer, false);
        setOnChart(freezer, false);
        const bool trayOne = e.Family == 'A' || e.Family == 'B';
        for (int n = 0; n < TraySeriesCount; ++n)
            setOnChart(series_[std::size_t(n + 3)], n == 0 && trayOne);
        break;
    }
    case 'F':
    case 'X': {
        setOnChart(series_[0], true);
        setOnChart(series_[1], true);
        setActive(freezer, e.Family == 'F');
        setOnChart(freezer, e.Family == 'F');
        const int trays = e.TrayCount;
        const int probes = e.ProductCount;
        for (int n = 1; n <= TraySeriesCount; ++n) {
            QLineSeries *s = series_[std::size_t(n + 2)];
            QLineSeries *p = power_series_[std::size_t(n - 1)];
            const bool shown = n <= trays + probes;
            setOnChart(s, shown);
            setOnChart(p, shown);
            if (shown)
                s->setName(n <= trays ? QStringLiteral("Bandeja %1").arg(n)
                                      : QStringLiteral("Produto %1").arg(n - trays));
        }
        break;
    }
    default:
        break;
    }
}

void LiveCharts::clearVisible() {
    for (QLineSeries *s : series_)
        s->clear();
    for (QLineSeries *s : power_series_)
        s->clear();
}

bool LiveCharts::powerVisible() const { return !powerView_->isHidden(); }

void LiveCharts::btnViewPowerClick() { powerView_->setVisible(powerView_->isHidden()); }

void LiveCharts::setPowerButtonEnabled(bool on) { btnViewPower_->setEnabled(on); }
