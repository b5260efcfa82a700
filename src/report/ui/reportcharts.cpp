/*
 * Draws the report's temperature and vacuum charts onto a QPainter from the run's records and
 * channel statistics. Each chart takes its y range from the channels' min and max, clamped to what
 * a controller can read. frame() draws the box, the time grid and the labels, and returns the Plot
 * that maps a record's time and value into the box. curve() reduces a column to the lowest and
 * highest value in each of Buckets slices of the width, and breaks the line where records are
 * missing or too far apart. Vacuum is drawn on a log10 axis in whole decades.
 */
#include "report/ui/reportcharts.h"

#include "recording/storedseries.h"
#include "report/runreport.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Buckets = 1200; // across the chart's width: finer than the printed line
// What a reading can be (the controllers' fields: -999..999 °C, 0..99999 uHg): an axis never
// reaches past it, whatever a file holds.
constexpr double LowestTemperature = -1000;
constexpr double HighestTemperature = 1000;
constexpr double HighestVacuumDecade = 5;

struct Plot {
    QRectF frame;
    qint64 x0 = 0;
    qint64 x1 = 1;
    double y0 = 0;
    double y1 = 1;

    // Maps a time in ms and a value to the page: x runs linearly across the frame and y grows
    // upward from the bottom. Example: with y0 -50 and y1 50, a value of 0 lands at mid-height,
    // while 200 gives fraction 2.5, clamped to 2, which is one frame height above the top.
    QPointF at(qint64 x, double y) const {
        const double fx = double(x - x0) / double(std::max<qint64>(1, x1 - x0));
        // Off the axis by at most its height: the line still leaves the frame there, and the
        // painter never meets a coordinate it cannot place.
        const double span = std::max(1e-9, y1 - y0);
        const double fy = std::clamp((y - y0) / span, -1.0, 2.0);
        return {frame.left() + fx * frame.width(), frame.bottom() - fy * frame.height()};
    }
};

// The curve of a column, as min and max per bucket, broken at every gap.
QPainterPath curve(const RunReport &r, int column, const Plot &plot,
                   const std::function<double(float)> &scale) {
    QPainterPath path;
    const SeriesTable &t = r.data.records;
    const std::span<const float> values = t.column(column);
    const qint64 span = std::max<qint64>(1, plot.x1 - plot.x0);
    // Records more than twice the interval apart break the line. With no interval known (0), only
    // non-finite values break it.
    const qint64 gapMs = 2 * qint64(r.intervalSecs) * 1000;
    bool open = false;
    qint64 bucket = -1;
    double lo = 0, hi = 0;
    qint64 loX = 0, hiX = 0;
    qint64 previousX = 0;
    // Emits one bucket as two points in time order, min and max in whichever came first, so a
    // spike keeps its shape. The first point after a break is a moveTo and the rest join on.
    const auto flush = [&] {
        if (bucket < 0)
            return;
        const QPointF a = plot.at(loX <= hiX ? loX : hiX, loX <= hiX ? lo : hi);
        const QPointF b = plot.at(loX <= hiX ? hiX : loX, loX <= hiX ? hi : lo);
        if (open) {
            path.lineTo(a);
        } else {
            path.moveTo(a);
            open = true;
        }
        path.lineTo(b);
    };
    for (qsizetype row = 0; row < t.rowCount(); ++row) {
        // Rows past the column's length count as NaN. A NaN is skipped without breaking the line,
        // unlike an infinity, but its time still takes part in the gap check above it.
        const float v = row < qsizetype(values.size()) ? values[std::size_t(row)] : NAN;
        const qint64 x = t.x(row);
        if (row > 0 && gapMs > 0 && x - previousX > gapMs) {
            flush();
            bucket = -1;
            open = false;
        }
        previousX = x;
        if (std::isnan(v))
            continue;
        if (!std::isfinite(v)) { // no reading: a gap
            flush();
            bucket = -1;
            open = false;
            continue;
        }
        const double y = scale(v);
        // The bucket comes from the time's share of the span. With 1200 buckets over a 10-hour
        // span, each bucket covers 30 s.
        const qint64 b = (x - plot.x0) * Buckets / span;
        if (b != bucket) {
            flush();
            bucket = b;
            lo = hi = y;
            loX = hiX = x;
        } else if (y < lo) {
            lo = y;
            loX = x;
        } else if (y > hi) {
            hi = y;
            hiX = x;
        }
    }
    flush();
    return path;
}

// Rounds span/count up to 1, 2, 2.5, 5 or 10 times a power of ten. Example: span 37 over 6 gives
// raw 6.17 and step 10, while span 12 gives exactly 2.
double niceStep(double span, int count) {
    const double raw = span / std::max(1, count);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= f * magnitude)
            return f * magnitude;
    return 10 * magnitude;
}

// Frame, grid and the time axis with its title; the plot area inside the labels.
Plot frame(QPainter &p, const QRectF &box, const RunReport &r, const QFont &font,
           const QString &timeTitle, double y0, double y1) {
    const QFontMetricsF fm(font, p.device());
    Plot plot;
    // The left margin fits a label as wide as "-0000.0" plus half a line; the bottom margin fits
    // the tick labels and the axis title.
    plot.frame = box.adjusted(fm.horizontalAdvance(QStringLiteral("-0000.0")) + fm.height() * 0.5,
                              fm.height() * 0.5, -fm.height() * 0.5, -fm.height() * 2.8);
    // From the earliest record to the latest, whatever order a clock set back left them in.
    const std::span<const qint64> xs = r.data.records.xs();
    const auto [earliest, latest] = std::minmax_element(xs.begin(), xs.end());
    plot.x0 = *earliest;
    // The span is at least one second wide, so a single record still gives a span to divide by.
    plot.x1 = std::max(plot.x0 + 1000, *latest);
    plot.y0 = y0;
    plot.y1 = y1;
    p.setFont(font);
    p.setPen(QPen(Qt::black, box.width() / 1500));
    p.drawRect(plot.frame);
    // Time ticks in whole hours (or minutes for a short run), from the first record.
    const qint64 spanS = (plot.x1 - plot.x0) / 1000;
    // Tick step: a nice number of hours for about eight ticks, never under a minute. Example: a
    // 3-hour run gives raw 0.375 h, step 0.5 h = 1800 s, labelled h:mm; a 40-hour run gives 5 h,
    // labelled in whole hours.
    const qint64 stepS = std::max<qint64>(60, qint64(niceStep(double(spanS) / 3600.0, 8) * 3600));
    const QPen grid(QColor(215, 215, 215), box.width() / 3000);
    const bool wholeHours = stepS % 3600 == 0;
    p.drawText(QRectF(plot.frame.left(), plot.frame.bottom() + fm.height() * 1.4,
                      plot.frame.width(), fm.height() * 1.2),
               Qt::AlignCenter,
               timeTitle + (wholeHours ? QStringLiteral(" (h)") : QStringLiteral(" (h:mm)")));
    // Ticks count the time elapsed since the first record, not clock hours.
    for (qint64 s = 0; s <= spanS; s += stepS) {
        const QPointF at = plot.at(plot.x0 + s * 1000, y0);
        p.setPen(grid);
        p.drawLine(QPointF(at.x(), plot.frame.top()), QPointF(at.x(), plot.frame.bottom()));
        p.setPen(Qt::black);
        const QString label = wholeHours ? QString::number(s / 3600)
                                         : QStringLiteral("%1:%2").arg(s / 3600).arg(
                                               (s % 3600) / 60, 2, 10, QLatin1Char('0'));
        p.drawText(QRectF(at.x() - fm.height() * 3, plot.frame.bottom() + fm.height() * 0.2,
                          fm.height() * 6, fm.height()),
                   Qt::AlignCenter, label);
    }
    return plot;
}

void yLabel(QPainter &p, const Plot &plot, double y, const QString &text, const QFont &font) {
    const QFontMetricsF fm(font, p.device());
    // Draws a horizontal grid line at y across the frame, with its label right-aligned in the left
    // margin.
    const QPointF at = plot.at(plot.x0, y);
    p.setPen(QPen(QColor(215, 215, 215), plot.frame.width() / 3000));
    p.drawLine(QPointF(plot.frame.left(), at.y()), QPointF(plot.frame.right(), at.y()));
    p.setPen(Qt::black);
    p.drawText(QRectF(plot.frame.left() - fm.height() * 6, at.y() - fm.height() / 2,
                      fm.height() * 5.7, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, text);
}

} // namespace

// The condenser takes palette slot 0, the freezer slot 2 and the n-th temperature slot 2 + n, so
// Temp(1) is 3; the caller clamps the result into the 13 colours.
int temperatureColorIndex(const ChannelStats &c) {
    using namespace chartcolumn;
    if (c.column == Condenser)
        return 0;
    if (c.column == Freezer)
        return 2;
    return 2 + (c.column - Temp(1) + 1); // slot n → 2 + n
}

void paintTemperatureChart(QPainter &p, const QRectF &box, const RunReport &r,
                           const std::array<QColor, 13> &colors, const QFont &font,
                           const QString &timeTitle) {
    QList<const ChannelStats *> temps;
    double lo = 0, hi = 0;
    bool any = false;
    // Every channel with readings that is neither vacuum nor power counts as a temperature. lo and
    // hi start from the first such channel, and both stay 0 when there is none.
    for (const ChannelStats &c : r.channels) {
        if (c.name == QLatin1String("vacuum") || c.name.startsWith(QLatin1String("power")) ||
            c.count == 0)
            continue;
        temps << &c;
        lo = any ? std::min(lo, c.min) : c.min;
        hi = any ? std::max(hi, c.max) : c.max;
        any = true;
    }
    lo = std::clamp(lo, LowestTemperature, HighestTemperature);
    hi = std::clamp(hi, LowestTemperature, HighestTemperature);
    // Example: readings from -45.3 to 22.1 give niceStep(67.4, 6) = 20, so the axis runs from -60
    // to 40 in five steps, labelled without decimals.
    const double step = niceStep(std::max(1.0, hi - lo), 6);
    lo = std::floor(lo / step) * step;
    // hi stays at least one step above lo, so flat or missing readings still get an axis.
    hi = std::max(lo + step, std::ceil(hi / step) * step);
    const Plot plot = frame(p, box, r, font, timeTitle, lo, hi);
    const int steps = int(std::lround((hi - lo) / step)); // about six
    for (int n = 0; n <= steps; ++n) {
        const double y = lo + n * step;
        yLabel(p, plot, y, QString::number(y, 'f', step < 1 ? 1 : 0), font);
    }
    p.save();
    // Clipping to the frame makes values that Plot::at places outside it stop at its edge.
    p.setClipRect(plot.frame);
    for (const ChannelStats *c : temps) {
        p.setPen(QPen(colors.at(std::size_t(std::clamp(temperatureColorIndex(*c), 0, 12))),
                      box.width() / 1200));
        p.drawPath(curve(r, c->column, plot, [](float v) { return double(v); }));
    }
    p.restore();
}

void paintVacuumChart(QPainter &p, const QRectF &box, const RunReport &r, const QColor &color,
                      const QFont &font, const QString &timeTitle) {
    // The vacuum axis runs in decades and spans at least one. Example: readings from 35 to 800
    // give decades 1 to 3, labelled 10, 100 and 1000.
    double lo = 1, hi = 10;
    for (const ChannelStats &c : r.channels)
        if (c.name == QLatin1String("vacuum") && c.count > 0) {
            lo = std::max(1.0, c.min);
            hi = std::max(lo * 10, c.max);
        }
    const double d0 = std::clamp(std::floor(std::log10(lo)), 0.0, HighestVacuumDecade - 1);
    const double d1 = std::clamp(std::ceil(std::log10(hi)), d0 + 1, HighestVacuumDecade);
    const Plot plot = frame(p, box, r, font, timeTitle, d0, d1);
    for (int d = int(d0); d <= int(d1); ++d)
        yLabel(p, plot, d, QString::number(std::pow(10.0, d), 'f', 0), font);
    p.save();
    p.setClipRect(plot.frame);
    p.setPen(QPen(color, box.width() / 1200));
    // Readings below 1 are drawn at 1, the floor of the log axis.
    p.drawPath(curve(r, chartcolumn::Vacuum, plot,
                     [](float v) { return std::log10(std::max(1.0, double(v))); }));
    p.restore();
}
