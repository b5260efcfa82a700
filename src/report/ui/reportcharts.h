#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

#include <array>

class QPainter;
struct RunReport;

// The report's two charts, painted as vectors: the temperatures over time, and the vacuum on a
// logarithmic axis. A pause longer than twice the recording interval is left as a gap. Long runs
// are reduced to the minimum and maximum of each small stretch of time, which prints the same.
struct ChannelStats;

// The series colour of a temperature channel: 0 condenser, 2 freezer, 2 + n slot n.
int temperatureColorIndex(const ChannelStats &channel);

// timeTitle: the time axis's title, without its unit (the chart adds "(h)" or "(h:mm)").
// Axes come from finite readings only, held to what a reading can be; a value that is not
// finite is a gap.
void paintTemperatureChart(QPainter &painter, const QRectF &box, const RunReport &report,
                           const std::array<QColor, 13> &colors, const QFont &font,
                           const QString &timeTitle);
void paintVacuumChart(QPainter &painter, const QRectF &box, const RunReport &report,
                      const QColor &color, const QFont &font, const QString &timeTitle);
