// Trays with the same plan draw the same curve: drawn once, the legend says which trays
// share it, so no tray seems to be missing from the picture.

#include "programming/ui/recipeprofilechart.h"
#include "widgets/charthelpers.h"

#include <QLineSeries>
#include <QTest>

class TestRecipeProfileChart : public QObject {
    Q_OBJECT
private slots:
    void identicalTraysShareOneCurve() {
        RecipeProfileChart chart;
        chart.applyTexts(QStringLiteral("h"), QStringLiteral("°C"), QStringLiteral("Tray "));
        const QList<QPointF> common{{0, -40}, {60, -40}, {60, 20}, {180, 20}};
        const QList<QPointF> other{{0, -30}, {90, -30}};
        std::array<QList<QPointF>, RecipeProfileChart::Trays> profiles;
        profiles[0] = profiles[2] = profiles[3] = common;
        profiles[1] = other;
        profiles[5] = other;
        chart.showProfiles(profiles);

        QStringList shown;
        for (int n = 0; n < RecipeProfileChart::Trays; ++n) {
            if (charttools::isOnChart(chart.series(n)))
                shown << chart.series(n)->name();
        }
        QCOMPARE(shown, (QStringList{"Tray 1 = 3 = 4", "Tray 2 = 6"}));
        QCOMPARE(chart.series(0)->points().size(), common.size());

        // Once the plans differ again, each tray has its own curve and its own name.
        profiles[2] = other;
        profiles[3] = {};
        profiles[5] = {};
        chart.showProfiles(profiles);
        shown.clear();
        for (int n = 0; n < RecipeProfileChart::Trays; ++n) {
            if (charttools::isOnChart(chart.series(n)))
                shown << chart.series(n)->name();
        }
        QCOMPARE(shown, (QStringList{"Tray 1", "Tray 2 = 3"}));
    }
};

QTEST_MAIN(TestRecipeProfileChart)
#include "tst_recipeprofilechart.moc"
