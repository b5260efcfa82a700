#pragma once

#include "link/bodycodec.h"
#include "programming/menufieldtable.h"

#include <QByteArray>
#include <QString>

#include <array>

// The external menu: the recipe of a full-size controller (families 'F' and 'X'), ten trays of
// ten drying segments plus the settings of the whole process, and the three values a compact
// controller ('A'..'D') has in its place. Message types "16" (tray blocks; the compact values),
// "17" (process settings) and "18" (the end of a recipe write).

inline constexpr int RecipeBlockType = 16;
inline constexpr int RecipeSettingsType = 17;
inline constexpr int RecipeEndType = 18;

inline constexpr int RecipeTrays = 10;
inline constexpr int RecipeSegments = 10;

struct RecipeSegment {
    int Setpoint = 0; // °C
    int Ramp = 0;     // °C/min (ramp type 0) or min (ramp type 1); version 2 under PID only
    int Time = 0;     // minutes
    int Power = 0;    // %
    bool operator==(const RecipeSegment &) const = default;
};

using RecipeTray = std::array<RecipeSegment, RecipeSegments>;

// Segment fields as they travel in the blocks of a tray: block 0 setpoints, 1 ramps, 2 times,
// 3 powers. Version 2 uses all four, version 3 all but the ramps, version 1 none (one frame
// per tray).
enum RecipeBlock { BlockSetpoint = 0, BlockRamp = 1, BlockTime = 2, BlockPower = 3 };
inline constexpr int RecipeBlockCount = 4;

// Control mode and ramp type as they travel (version 2).
enum RecipeControlMode { ControlPid = 0, ControlPower = 1 };
enum RecipeRampType { RampSpeed = 0, RampTime = 1 };

inline constexpr int OperatorNameLength = 20;

struct Recipe {
    std::array<RecipeTray, RecipeTrays> Trays{}; // tray t of the equipment is Trays[t - 1]
    std::array<bool, RecipeTrays> TrayEnabled{true, true, true, true, true,
                                              true, true, true, true, true}; // version 3
    int ControlMode = ControlPid;                                            // version 2
    int RampType = RampSpeed;                                                // version 2
    int FreezeEnabled = 0; // 1: freezing phase before drying
    int FreezeHours = 1;
    int DefrostTemp = 0;  // °C
    QString OperatorName; // version 3, at most 20 characters
    bool operator==(const Recipe &) const = default;

    // Segment fields "Setpoint" -100..100, "Ramp" 0..100, "Time" 0..5999 (minutes, shown
    // hh:mm up to 99:59), "Power" 0..100: the editors' limits and each field's wire format.
    static const MenuFieldTable<RecipeSegment> &segmentFields();
    static const wire::Layout &segmentLayout() { return segmentFields().layout(); }
    // Process settings: "ControlMode" 0..1 and "RampType" 0..1 (version 2 only),
    // "FreezeEnabled" 0..1, "FreezeHours" 1..96, "DefrostTemp" -100..100.
    static const MenuFieldTable<Recipe> &settingsFields();
    static const wire::Layout &settingsLayout() { return settingsFields().layout(); }
};

// The blocks a version reads and writes per tray; version 1 has one segment frame instead.
QList<int> RecipeBlocksOf(int version);

// The compact external menu: three values.
struct CompactRecipe {
    int TraySetpoint = 0;  // °C
    int StartSetpoint = 0; // °C
    int Power = 0;         // %
    bool operator==(const CompactRecipe &) const = default;

    // "TraySetpoint" -100..100, "StartSetpoint" -100..100, "Power" 0..100.
    static const MenuFieldTable<CompactRecipe> &fields();
    static const wire::Layout &layout() { return fields().layout(); }
    wire::Values toValues() const;
    static CompactRecipe fromValues(const wire::Values &values);
};

// The answer handlers, pure functions of the answer body (after the type). They return
// whether the answer counts; rx is the receive buffer.

// "16" of a full-size controller: the tray digit (the values go to that tray, whichever was
// asked for), then version 1: six fields of segments 1 and 2, all of which must parse;
// versions 2 and 3: the block digit 0..3 and ten fields; from a field that does not parse on,
// the block's entries are 0 and the answer still counts.
bool OnRecipeBlockAnswer(const QByteArray &body, int version, Recipe *rx);
// "17": version 2 mode and ramp type, version 3 operator name and tray-enable bytes, then the
// freezing flag, hours and defrost temperature; or the defrost temperature alone.
bool OnRecipeSettingsAnswer(const QByteArray &body, int version, Recipe *rx);
// "16" of a compact controller: every answer counts; a field that is not a number keeps its
// value (its width is skipped).
bool OnCompactExternalAnswer(const QByteArray &body, CompactRecipe *rx);

// Write bodies after the direction character.
QByteArray RecipeSettingsBody(const Recipe &recipe, int version, int trays);
// Versions 2 and 3: the tray digit, the block digit and its ten values; version 1: the tray
// digit and the 26-character segment body (block ignored).
QByteArray RecipeBlockBody(const Recipe &recipe, int version, int tray, int block);
QByteArray CompactRecipeBody(const CompactRecipe &recipe);

// The operator name as it travels and is stored: Windows-1252, control characters as blanks,
// left-aligned and cut or padded with blanks to exactly 20 characters ("%-20.20s").
QByteArray OperatorNameField(const QString &name);

// Every value of the first trays trays and of the settings against the editors' limits, as
// "tray 2 segment 5 Time: 6000 is outside 0..5999". Empty when the recipe can be sent.
QStringList CheckRecipe(const Recipe &recipe, int version, int trays);
QStringList CheckCompactRecipe(const CompactRecipe &recipe);
