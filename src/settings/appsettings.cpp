/*
 * Keeps one settings instance for the whole process, created on first use. The path helpers look
 * files up by name in its two folders, and the Load and Save functions read or write password.ini
 * and store the result in that instance.
 */
#include "settings/appsettings.h"

#include "settings/paths.h"

AppSettings &appSettings() {
    static AppSettings settings;
    return settings;
}

QString passwordIniPath() {
    return findFileNoCase(appSettings().settingsDir, QStringLiteral("password.ini"));
}

QString comIniPath() {
    return findFileNoCase(appSettings().settingsDir, QStringLiteral("COM.INI"));
}

QString configIniPath() {
    return findFileNoCase(appSettings().workDir, QStringLiteral("CONFIG.INI"));
}

ZoneLimits LoadZoneLimits() {
    appSettings().Zones = readZoneLimits(passwordIniPath());
    return appSettings().Zones;
}

// Memory is updated before the write, so it holds the new limits even when the write fails.
bool SaveZoneLimits(int low, int high) {
    appSettings().Zones = ZoneLimits{low, high};
    return writeZoneLimits(passwordIniPath(), appSettings().Zones);
}

const SeriesColorSet &LoadSeriesColors() {
    appSettings().SeriesColors = readSeriesColors(passwordIniPath());
    return appSettings().SeriesColors;
}

int LoadLanguageIndex() {
    appSettings().LanguageIndex = readLanguageIndex(passwordIniPath());
    return appSettings().LanguageIndex;
}
