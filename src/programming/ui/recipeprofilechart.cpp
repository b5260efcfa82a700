#include "programming/ui/recipeprofilechart.h"

#include "settings/consolesettings.h"
#include "settings/ui/qcolor.h"
#include "widgets/charthelpers.h"

#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace charttools;

RecipeProfileChart::RecipeProfileChart(QWidget *parent) : QChartView(parent) {
    setObjectName(QStringLiteral("ChartReceita"));
    QChart *chart = newChart(QStringLiteral("ChartReceita"));
    // The view gives up the chart it was built with when handed another one.
    QChart *builtIn = this->chart();
    setChart(chart);
    delete builtIn;
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(200);

    timeAxis_ = new QValueAxis;
    timeAxis_->setObjectName(QStringLiteral("timeAxis"));
    setpointAxis_ = new QValueAxis;
    setpointAxis_->setObjectName(QStringLiteral("setpointAxis"));
    timeAxis_->setRange(0, 1);
    setpointAxis_->setRange(-50, 50);
    keepNiceTicks(timeAxis_, 8);
    keepNiceTicks(setpointAxis_, 5);
    chart->addAxis(timeAxis_, Qt::AlignBottom);
    chart->addAxis(setpointAxis_, Qt::AlignLeft);

    // The live charts colour tray n with colour n + 2 of the thirteen (0 condenser, 1 vacuum,
    // 2 freezer).
    const SeriesColorSet &colors = consoleSettings().seriesColors();
    for (int n = 0; n < Trays; ++n) {
        QLineSeries *s = newLineSeries(QStringLiteral("SerieBandeja%1").arg(n + 1),
                                       QStringLiteral("Bandeja %1").arg(n + 1));
        series_[std::size_t(n)] = s;
        chart->addSeries(s);
        s->attachAxis(timeAxis_);
        s->attachAxis(setpointAxis_);
        setSeriesColor(s, toQColor(colors.colors[std::size_t(n + 3)]));
        setOnChart(s, false);
    }
}

void RecipeProfileChart::applyTexts(const QString &timeTitle, const QString &setpointTitle,
                                    const QString &trayTitle) {
    timeAxis_->setTitleText(timeTitle);
    setpointAxis_->setTitleText(setpointTitle);
    trayTitle_ = trayTitle;
    for (int n = 0; n < Trays; ++n)
        series_[std::size_t(n)]->setName(trayTitle + QString::number(n + 1));
}

void RecipeProfileChart::showProfiles(const std::array<QList<QPointF>, Trays> &profiles) {
    double lastHour = 0;
    double low = 0;
    double high = 0;
    bool any = false;
    for (int n = 0; n < Trays; ++n) {
        QList<QPointF> hours;
        hours.reserve(profiles[std::size_t(n)].size());
        for (const QPointF &p : profiles[std::size_t(n)]) {
            hours << QPointF(p.x() / 60.0, p.y());
            lastHour = std::max(lastHour, p.x() / 60.0);
            low = any ? std::min(low, p.y()) : p.y();
            high = any ? std::max(high, p.y()) : p.y();
            any = true;
        }
        QLineSeries *s = series_[std::size_t(n)];
        s->replace(hours);
        setOnChart(s, !hours.isEmpty());
    }
    // Trays with the same plan draw one curve over another: the first of them carries the
    // curve and names them all ("Bandeja 1 = 3 = 4"), the others leave the legend.
    for (int n = 0; n < Trays; ++n) {
        const QList<QPointF> &plan = profiles[std::size_t(n)];
        if (plan.isEmpty())
            continue;
        bool sharesEarlier = false;
        for (int m = 0; m < n && !sharesEarlier; ++m)
            sharesEarlier = profiles[std::size_t(m)] == plan;
        if (sharesEarlier) {
            setOnChart(series_[std::size_t(n)], false);
            continue;
        }
        QString name = trayTitle_ + QString::number(n + 1);
        for (int m = n + 1; m < Trays; ++m) {
            if (profiles[std::size_t(m)] == plan)
                name += QStringLiteral(" = %1").arg(m + 1);
        }
        series_[std::size_t(n)]->setName(name);
    }
    // Some room around the curves, and zero always in sight: the sign of a setpoint is what
    // the operator checks first.
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    const double margin = std::max(5.0, (high - low) * 0.1);
    applyScalePair(setpointAxis_, std::floor((low - margin) / 5) * 5,
                   std::ceil((high + margin) / 5) * 5);
    timeAxis_->setRange(0, std::max(1.0, std::ceil(lastHour)));
}
