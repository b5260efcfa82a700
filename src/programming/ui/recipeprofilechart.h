#pragma once

#include <QChartView>
#include <QList>
#include <QPointF>

#include <array>

class QLineSeries;
class QValueAxis;

// The recipe editor's picture of its recipe: each tray's planned setpoint over the hours of
// the drying program, in the colours of the live charts' tray curves.
class RecipeProfileChart : public QChartView {
    Q_OBJECT
public:
    static constexpr int Trays = 10;

    explicit RecipeProfileChart(QWidget *parent = nullptr);

    // Axis titles and the curve title, which gets the tray number after it ("Bandeja 3").
    void applyTexts(const QString &timeTitle, const QString &setpointTitle,
                    const QString &trayTitle);
    // Points in minutes and °C, one list per tray; a tray without points has no curve and no
    // legend entry.
    void showProfiles(const std::array<QList<QPointF>, Trays> &profiles);

    // The curve of tray index 0..9, its points in hours.
    QLineSeries *series(int tray) const { return series_.at(std::size_t(tray)); }
    QValueAxis *timeAxis() const { return timeAxis_; }
    QValueAxis *setpointAxis() const { return setpointAxis_; }

private:
    std::array<QLineSeries *, Trays> series_{};
    QValueAxis *timeAxis_ = nullptr;
    QValueAxis *setpointAxis_ = nullptr;
    QString trayTitle_ = QStringLiteral("Bandeja ");
};
