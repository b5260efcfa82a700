#pragma once

#include "programming/recipe.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The recipe as lyoctl shows and compares it: only the fields the version keeps.

struct RecipeField {
    QString name; // "tray 2 segment 3 Setpoint", "FreezeHours"
    QString value;
};
QList<RecipeField> recipeFields(const Recipe &recipe, int version, int trays);

// Field by field, "name: controller X, file Y" for each that differs.
QStringList recipeDifferences(const Recipe &controller, const Recipe &file, int version, int trays);

QJsonObject recipeToJson(const Recipe &recipe, int version, int trays);
QJsonObject compactRecipeToJson(const CompactRecipe &recipe);
// A JSON object of exactly "TraySetpoint", "StartSetpoint", "Power"; problems says what is
// wrong with it.
CompactRecipe compactRecipeFromJson(const QJsonObject &o, QStringList *problems);

// A table per tray and the process settings below.
QString recipeTable(const Recipe &recipe, int version, int trays);
QString compactRecipeTable(const CompactRecipe &recipe);
