/*
 * Checks the recipe shape helpers: how a version level picks a layout, which columns, segment
 * count and optional parts each layout has, which segment and block cells a layout keeps, the
 * version-1 cell order, and how durations are written as and read from hours-and-minutes text.
 * Layouts are numbered 1 to 3 here, and keeps() passes those numbers straight to RecipeKeeps, so
 * they match what RecipeLayoutOf returns for versions 1 to 3.
 */
#include "programming/recipeshape.h"

#include <QTest>

class TestRecipeShape : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columns_data() {
        QTest::addColumn<int>("versionLevel");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<int>("segments");
        QTest::addColumn<bool>("controlMode");
        QTest::addColumn<bool>("operatorName");
        QTest::addColumn<bool>("endsOpen");
        // Versions 1 and 3 share these columns; only version 2 adds Ramp.
        const QStringList three{"Setpoint", "Time", "Power"};
        // Version 1 alone has 2 segments and an open end, with neither control mode nor operator
        // name.
        QTest::newRow("version 1") << 1 << three << 2 << false << false << true;
        QTest::newRow("version 2") << 2 << QStringList{"Setpoint", "Ramp", "Time", "Power"} << 10
                                   << true << false << false;
        // The operator name belongs to version 3's layout only.
        QTest::newRow("version 3") << 3 << three << 10 << false << true << false;
        // Any other level is read as the newest layout.
        QTest::newRow("version 0") << 0 << three << 10 << false << true << false;
        QTest::newRow("version 7") << 7 << three << 10 << false << true << false;
    }
    void columns() {
        QFETCH(int, versionLevel);
        const int layout = RecipeLayoutOf(versionLevel);
        QStringList names;
        for (const RecipeColumn &c : RecipeColumnsOf(layout)) {
            names << RecipeColumnName(c);
            // Looking a column up by its block must lead back to the same field, so the two
            // mappings stay in agreement.
            QCOMPARE(RecipeColumnOf(c.block).field, c.field);
            // Every column is a field of the segment table, whose limits it takes.
            QVERIFY(Recipe::segmentFields().limits(c.field).max > 0);
        }
        QTEST(names, "columns");
        QTEST(RecipeSegmentsOf(layout), "segments");
        QTEST(recipeHasControlMode(layout), "controlMode");
        QTEST(recipeHasOperator(layout), "operatorName");
        QTEST(recipeEndsOpen(layout), "endsOpen");
    }

    // Version 1's second segment has no duration; nothing beyond a layout's segments is kept.
    void keeps_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("segment");
        QTest::addColumn<int>("block");
        QTest::addColumn<bool>("kept");
        QTest::newRow("v1 first duration") << 1 << 0 << int(BlockTime) << true;
        QTest::newRow("v1 second duration") << 1 << 1 << int(BlockTime) << false;
        QTest::newRow("v1 second power") << 1 << 1 << int(BlockPower) << true;
        QTest::newRow("v1 third setpoint") << 1 << 2 << int(BlockSetpoint) << false;
        // The ramp block is kept only in layout 2, at any of its segments.
        QTest::newRow("v1 ramp") << 1 << 0 << int(BlockRamp) << false;
        QTest::newRow("v2 ramp") << 2 << 9 << int(BlockRamp) << true;
        QTest::newRow("v3 ramp") << 3 << 0 << int(BlockRamp) << false;
        QTest::newRow("v3 last duration") << 3 << 9 << int(BlockTime) << true;
        // Layout 3 indexes segments 0 to 9, so 10 and -1 both fall outside.
        QTest::newRow("v3 past the last") << 3 << 10 << int(BlockSetpoint) << false;
        QTest::newRow("before the first") << 3 << -1 << int(BlockSetpoint) << false;
    }
    void keeps() {
        QFETCH(int, layout);
        QFETCH(int, segment);
        QFETCH(int, block);
        QTEST(RecipeKeeps(layout, segment, RecipeBlock(block)), "kept");
    }

    // The version-1 line: segment 1's setpoint, power, duration, segment 2's setpoint, power.
    void version1Cells() {
        QList<QPair<int, int>> cells;
        for (const RecipeCell &c : Version1TrayCells()) {
            // Every version-1 cell must also be one that layout 1 keeps.
            QVERIFY(RecipeKeeps(1, c.segment, c.block));
            cells << qMakePair(c.segment, int(c.block));
        }
        QCOMPARE(cells, (QList<QPair<int, int>>{{0, BlockSetpoint},
                                                {0, BlockPower},
                                                {0, BlockTime},
                                                {1, BlockSetpoint},
                                                {1, BlockPower}}));
    }

    void durationText_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        // Minutes are split into hours and minutes, each of at least two digits: 90 gives 01:30,
        // 6000 gives 100:00.
        QTest::newRow("none") << 0 << "00:00";
        QTest::newRow("an hour and a half") << 90 << "01:30";
        QTest::newRow("longest") << 5999 << "99:59";
        QTest::newRow("beyond two digits widens") << 6000 << "100:00";
    }
    void durationText() {
        QFETCH(int, minutes);
        QTEST(RecipeDurationText(minutes), "text");
    }

    void parseDuration_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes"); // -1: refused
        QTest::newRow("plain") << "01:30" << 90;
        QTest::newRow("zero") << "00:00" << 0;
        // The minutes part is not capped at 59: 1*60+75 = 135.
        QTest::newRow("minutes carried") << "01:75" << 135;
        // The caller holds the result to its limit.
        QTest::newRow("beyond the longest") << "99:99" << 6039;
        // Any single character between the two pairs is accepted.
        QTest::newRow("any separator") << "02.05" << 125;
        // Underscores are the input mask's blanks, and text holding any is refused.
        QTest::newRow("half typed, as the mask shows it") << "1_:__" << -1;
        QTest::newRow("hours blank") << "__:30" << -1;
        QTest::newRow("letters") << "ab:cd" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void parseDuration() {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        const std::optional<int> parsed = ParseRecipeDuration(text);
        // value_or(-1) turns a refusal into the column's -1.
        QCOMPARE(parsed.value_or(-1), minutes);
    }
};

QTEST_MAIN(TestRecipeShape)
#include "tst_recipeshape.moc"
