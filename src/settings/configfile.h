#pragma once

#include <QString>

#include <array>

// CONFIG.INI is no INI file: 38 lines of one value each, in the working folder.
//   1      two characters "0"/"1": SadecOnStart, SadecNoMessage
//   2      EquipmentCount
//   3..34  names of equipments 1..32
//   35..38 TempScaleMin, TempScaleMax, VacuumScaleMin, VacuumScaleMax
// Written in Windows-1252 with CR LF so that older PCs read it; read in either encoding.

inline constexpr int ConfigNameCount = 32;
inline constexpr int MaxConfiguredEquipments = 30;
inline constexpr int ConfigLineCount = 38;

struct ConfigData {
    bool SadecOnStart = false;
    bool SadecNoMessage = false;
    int EquipmentCount = 0;
    std::array<QString, ConfigNameCount> Names; // Names[0] is equipment 1
    int TempScaleMin = 0;
    int TempScaleMax = 200;
    int VacuumScaleMin = 0;
    int VacuumScaleMax = 2200;
};

// Reading stops at the first line that is missing or not what it must be; what was read
// before it stays, and the four scale limits take 0, 200, 0, 2200. A count above 30 is
// taken as 30. Returns the failing line (1..38), or 0 when the whole file was read.
int LoadConfigFile(const QString &path, ConfigData &data);

// Creates or replaces the whole file from `data`; false when it could not be written (the
// old file then stays whole) or is marked read-only for everyone.
bool SaveConfigFile(const QString &path, const ConfigData &data);
