/*
 * Describes which columns and segments each recipe layout keeps, from a fixed table that maps each
 * block to its RecipeSegment member. The editor, file and lyoctl code query it by layout,
 * normalised by RecipeLayoutOf. It also formats and parses hh:mm durations.
 */
#include "programming/recipeshape.h"

namespace {
// RecipeColumnOf indexes this table by the block's value, and RecipeColumnsOf keeps its order.
const RecipeColumn columns[RecipeBlockCount] = {
    {BlockSetpoint, &RecipeSegment::Setpoint},
    {BlockRamp, &RecipeSegment::Ramp},
    {BlockTime, &RecipeSegment::Time},
    {BlockPower, &RecipeSegment::Power},
};
} // namespace

QString RecipeColumnName(const RecipeColumn &column) {
    return Recipe::segmentFields().field(column.field).name;
}

int RecipeLayoutOf(int versionLevel) {
    return versionLevel == 1 || versionLevel == 2 ? versionLevel : 3;
}

const RecipeColumn &RecipeColumnOf(RecipeBlock block) {
    // A block value outside the table is clamped to the first or last column instead of being read
    // past the array.
    return columns[qBound(0, int(block), RecipeBlockCount - 1)];
}

bool RecipeHasColumn(int layout, RecipeBlock block) {
    // Only version 2 ramps between its setpoints.
    return block != BlockRamp || layout == 2;
}

QList<RecipeColumn> RecipeColumnsOf(int layout) {
    QList<RecipeColumn> out;
    for (const RecipeColumn &c : columns)
        if (RecipeHasColumn(layout, c.block))
            out << c;
    return out;
}

int RecipeSegmentsOf(int layout) {
    return layout == 1 ? 2 : RecipeSegments;
}

// Layout 1 keeps segments 0 and 1 only, and segment 1 has no time. So (1, 1, BlockTime) and (1, 2,
// BlockSetpoint) are both false.
bool RecipeKeeps(int layout, int segment, RecipeBlock block) {
    if (segment < 0 || segment >= RecipeSegmentsOf(layout) || !RecipeHasColumn(layout, block))
        return false;
    return !(layout == 1 && segment == 1 && block == BlockTime);
}

bool recipeHasControlMode(int layout) {
    return Recipe::settingsFields().carries(&Recipe::ControlMode, 0, layout);
}

bool recipeHasOperator(int layout) {
    return layout == 3;
}

// True only for layout 1, whose last segment keeps no time. Layouts 2 and 3 keep a time in every
// segment.
bool recipeEndsOpen(int layout) {
    return !RecipeKeeps(layout, RecipeSegmentsOf(layout) - 1, BlockTime);
}

const QList<RecipeCell> &Version1TrayCells() {
    static const QList<RecipeCell> cells = {
        {0, BlockSetpoint}, {0, BlockPower}, {0, BlockTime}, {1, BlockSetpoint}, {1, BlockPower}};
    return cells;
}

// 125 gives "02:05". The width is a minimum, so 6000 gives "100:00".
QString RecipeDurationText(int minutes) {
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The text is read at fixed positions: "01:75" gives 60 + 75 = 135, while "1:30" fails because
// "1:" is not a number.
std::optional<int> ParseRecipeDuration(const QString &text) {
    bool hoursOk = false;
    bool minutesOk = false;
    const int hours = text.mid(0, 2).toInt(&hoursOk);
    const int minutes = text.mid(3, 2).toInt(&minutesOk);
    if (!hoursOk || !minutesOk)
        return std::nullopt;
    return hours * 60 + minutes;
}
