#pragma once

#include "settings/passwordini.h"

#include <QString>

// The settings the whole program shares, held in memory for the run: where the files are,
// the language number, the gauge zones and the plot colours. The main window keeps its own
// (equipment count, menu password, chart scales) from CONFIG.INI and password.ini.
struct AppSettings {
    QString settingsDir; // password.ini, COM.INI, language files
    QString workDir;     // CONFIG.INI, Dados, Receitas, pictures
    int LanguageIndex = 1;
    ZoneLimits Zones;
    SeriesColorSet SeriesColors;
};

AppSettings &appSettings();

// Paths inside the two folders, names matched without regard to case.
QString passwordIniPath();
QString comIniPath();
QString configIniPath();

// The operations on password.ini that keep memory in step with the file.
ZoneLimits LoadZoneLimits();
// Sets memory whatever the outcome; false when the file could not be written.
bool SaveZoneLimits(int low, int high);
const SeriesColorSet &LoadSeriesColors();
int LoadLanguageIndex();
