#pragma once

#include "programming/recipe.h"
#include "programming/recipeshape.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Recipe files (".REC"), as the plant's older PCs write and read them: Windows-1252 text,
// CR LF, one record per line, fields separated by one blank. A full recipe file starts with
// its layout's tag ("Ver.1.x", "Ver.2.x", "Ver.3.x"; version-1 files may have none) and its
// tray count follows from its line count (version 1: N + 4 lines, or N + 3 untagged; 2:
// 10 N + 5; 3: 11 N + 5). A compact recipe file is three lines: tray setpoint, start
// setpoint, power.
//
// A file is loaded whole or not at all: the first line that does not fit its layout, a token
// that is not a number, or a value outside the editor's limits refuses the file and names the
// line.

struct RecipeFileError {
    enum Kind {
        None,
        Unreadable,      // missing, not a regular file, too large, no permission
        VersionMismatch, // the tag does not fit the equipment's version ("msgRecVer")
        Malformed,       // line says where
    };
    Kind kind = None;
    int line = 0;    // 1-based, for Malformed
    QString message; // in English, with the line: "line 7: 'x2' is not a number"
};

struct RecipeFile {
    int version = 3;    // the layout: 1, 2 or 3
    bool tagged = true; // false: a version-1 file without its tag
    int trays = 0;      // the file's tray count, 0..10
    Recipe recipe;      // its trays and settings; the trays it does not have are as new
};

// equipmentVersion 0 takes the layout from the tag (an unknown first line: untagged
// version 1); otherwise the tag must fit that version.
std::optional<RecipeFile> ParseRecipeFile(const QByteArray &bytes, int equipmentVersion,
                                          RecipeFileError *error);
std::optional<RecipeFile> LoadRecipeFile(const QString &path, int equipmentVersion,
                                         RecipeFileError *error);

// What the editor's Save writes for the first trays trays of recipe.
QByteArray RecipeFileBytes(const Recipe &recipe, int version, int trays);

// Copies a loaded file into the working recipe: the trays both the file and the equipment
// have, and the settings. The equipment's other trays keep what they held.
void ApplyRecipeFile(const RecipeFile &file, int equipmentTrays, Recipe *working);

std::optional<CompactRecipe> ParseCompactRecipeFile(const QByteArray &bytes,
                                                    RecipeFileError *error);
std::optional<CompactRecipe> LoadCompactRecipeFile(const QString &path, RecipeFileError *error);
QByteArray CompactRecipeFileBytes(const CompactRecipe &recipe);

enum class RecipeSaveResult {
    Saved,
    CannotCreate, // "Erro ao tentar salvar o arquivo de receitas"
    WriteFailed,  // "Arquivo de receitas corrompido", then the message above
};
// Replaces the file in one step: a save that fails leaves the old file as it was.
RecipeSaveResult SaveRecipeFile(const QString &path, const QByteArray &bytes);

// "Receitas/KV" (full recipes) or "Receitas/ORBE" (compact) of the working folder, each
// name matched without regard to case. With create, missing folders are made (as spelt
// here); the path is returned either way.
enum class RecipeKind { Full, Compact };
QString RecipeFolder(const QString &workDir, RecipeKind kind, bool create = false);
