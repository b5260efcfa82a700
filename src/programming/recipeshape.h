#pragma once

#include "programming/recipe.h"

#include <QList>
#include <QString>

#include <optional>

// What a full-size controller's recipe holds for each layout, for the editor, the recipe
// files and lyoctl alike. Version 1: two segments per tray of setpoint, power and duration,
// the second without a duration (it lasts until the process ends). Version 2: ten segments
// of setpoint, ramp, duration and power. Version 3: ten segments of setpoint, duration and
// power.

// The layout of a controller's version level: 1, 2, or 3 for any other.
int RecipeLayoutOf(int versionLevel);

// One column of the segment table: its block and its member.
struct RecipeColumn {
    RecipeBlock block;
    int RecipeSegment::*field;
};
// The column's field name in Recipe::segmentFields(), also its name in files and lyoctl.
QString RecipeColumnName(const RecipeColumn &column);

const RecipeColumn &RecipeColumnOf(RecipeBlock block);
// The columns a layout keeps, in block order.
QList<RecipeColumn> RecipeColumnsOf(int layout);
bool RecipeHasColumn(int layout, RecipeBlock block);
// The segments per tray a layout keeps.
int RecipeSegmentsOf(int layout);
// Whether a layout keeps this column of this segment (from 0).
bool RecipeKeeps(int layout, int segment, RecipeBlock block);

// Whether a layout keeps the control mode and ramp type (the settings its version carries).
bool recipeHasControlMode(int layout);
// Whether a layout keeps the operator's name and lets a tray be left out of the process.
bool recipeHasOperator(int layout);
// Whether a layout's last segment lasts until the process ends (it keeps no duration).
bool recipeEndsOpen(int layout);

// A version-1 tray in the order its file line and its "16" frame carry it: segment 1's
// setpoint, power and duration, then segment 2's setpoint and power.
struct RecipeCell {
    int segment;
    RecipeBlock block;
};
const QList<RecipeCell> &Version1TrayCells();

// A duration as the recipe shows it: two-digit hours, ":", two-digit minutes.
QString RecipeDurationText(int minutes);
// The minutes of a duration typed as "hh:mm" (any character between the two pairs);
// minutes above 59 are carried into the hours. Nothing when either pair is not a number.
std::optional<int> ParseRecipeDuration(const QString &text);
