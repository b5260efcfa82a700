#include "console/ui/livecharts.h"

#include "widgets/mnemonic.h"

#include "recording/storedseries.h"
#include "recording/ui/charttools.h"
#include "settings/languagekeys.h"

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
    qint64 x0 = 0;
    qint64 x1 = 0;
    if (autoRange_) {
        x0 = stored_->x(0);
        x1 = stored_->x(stored_->rowCount() - 1);
        if (x1 - x0 < 60 * 1000) // a lone point still gets a readable axis
            x1 = x0 + 60 * 1000;
        settingRange_ = true;
        c_.timeAxis->setRange(QDateTime::fromMSecsSinceEpoch(x0),
                              QDateTime::fromMSecsSinceEpoch(x1));
        c_.powerTimeAxis->setRange(QDateTime::fromMSecsSinceEpoch(x0),
                                   QDateTime::fromMSecsSinceEpoch(x1));
        settingRange_ = false;
    } else {
        x0 = c_.timeAxis->min().toMSecsSinceEpoch();
        x1 = c_.timeAxis->max().toMSecsSinceEpoch();
    }
    const int width = qMax(1, int(c_.chart->plotArea().width()));
    // Hidden curves are filled when they are switched on: a month of points decimated for
    // nobody would cost the tick its time.
    for (int i = 0; i < 13; ++i) {
        QLineSeries *s = c_.series[std::size_t(i)];
        if (!s->isVisible())
            s->clear();
        else if (stored_->columnUsed(i))
            s->replace(stored_->decimated(i, double(x0), double(x1), width));
        else
            s->clear();
    }
    const int powerWidth = qMax(1, int(c_.power->plotArea().width()));
    for (int n = 1; n <= TraySeriesCount; ++n) {
        QLineSeries *p = c_.powerSeries[std::size_t(n - 1)];
        const int column = chartcolumn::Power(n);
        if (withPower_ && p->isVisible() && stored_->columnUsed(column))
            p->replace(stored_->decimated(column, double(x0), double(x1), powerWidth));
        else
            p->clear();
    }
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
    for (QLineSeries *s : c_.series)
        s->clear();
    for (QLineSeries *s : c_.powerSeries)
        s->clear();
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
