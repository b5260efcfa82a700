#pragma once

#include "settings/comsettings.h"
#include "settings/configfile.h"
#include "settings/passwordini.h"

#include <QObject>
#include <QString>

// The console's settings for the run: CONFIG.INI (working folder), COM.INI and password.ini
// (settings folder). Each file is read once by load(); afterwards every reader takes the
// values held here and every writer goes through a save function, which writes the file,
// keeps memory in step and signals the change. So a window opened later, or the main
// window after a dialog, sees a change without reading the file again.
class ConsoleSettings : public QObject {
    Q_OBJECT
public:
    explicit ConsoleSettings(QObject *parent = nullptr);

    void setFolders(const QString &settingsDir, const QString &workDir);
    const QString &settingsDir() const { return settingsDir_; }
    const QString &workDir() const { return workDir_; }
    // The files, their names matched without regard to case.
    QString passwordIniPath() const;
    QString comIniPath() const;
    QString configIniPath() const;

    // Reads the three files. A missing file gives its defaults; CONFIG.INI follows its
    // reading rule (configFailedLine() tells where it stopped, 0 when whole).
    void load();
    // Only [Idiomas] Language: what the program needs before any window exists.
    void loadLanguageIndex();

    const ConfigData &config() const { return config_; }
    int configFailedLine() const { return configFailedLine_; }
    // Rewrites CONFIG.INI whole; memory takes the values whatever the outcome.
    bool saveConfig(const ConfigData &data);
    // A name typed in the count dialog: in memory at once, in CONFIG.INI with its next
    // rewrite. Addresses 1..32.
    void setEquipmentName(int address, const QString &name);

    const ComSettings &com() const { return com_; }
    // Writes every key of COM.INI in one step (all or nothing on disk); memory takes the
    // settings whatever the outcome, as they are the ones in use.
    bool saveCom(const ComSettings &settings, IniFile::WriteError *error = nullptr);
    // The two port-search options live with CONFIG.INI line 1 but reach the file only with
    // its next rewrite (the count and scale dialogs write it whole).
    // Both options of the automatic port search, kept in CONFIG.INI line 1; false when the
    // file could not be written (they hold until the program is closed).
    bool saveSadecOptions(bool onStart, bool noMessage);

    int languageIndex() const { return languageIndex_; }
    // Refuses when password.ini does not exist, as the language window requires; memory
    // takes the number all the same (the windows opened next use it).
    bool saveLanguageIndex(int index);

    const ZoneLimits &zones() const { return zones_; }
    // Memory takes the limits whatever the outcome; creates the file when missing.
    bool saveZones(ZoneLimits limits);

    const SeriesColorSet &seriesColors() const { return seriesColors_; }
    bool saveSeriesColor(int index, ColorRef color);

    // [Password] Senha as stored: a legacy clear text or a hash; empty when none.
    const QString &menuPassword() const { return menuPassword_; }
    bool hasMenuPassword() const { return ::hasMenuPassword(menuPassword_); }
    // Behind the guess throttle: may wait after three wrong passwords (see checkMenuPassword).
    bool verifyMenuPassword(const QString &typed) const {
        return ::checkMenuPassword(menuPassword_, typed, passwordIniPath());
    }
    // Stores the hash; refuses an empty password or a missing password.ini.
    bool saveMenuPassword(const QString &password);
    // [Password] Senha read again from the file (another console may have changed it).
    void reloadMenuPassword();

Q_SIGNALS:
    void configChanged();
    void equipmentNameChanged(int address);
    void comChanged();
    void languageIndexChanged(int index);
    void zonesChanged();
    void seriesColorsChanged();
    void menuPasswordChanged();

private:
    QString settingsDir_;
    QString workDir_;
    ConfigData config_;
    int configFailedLine_ = 0;
    ComSettings com_;
    int languageIndex_ = 1;
    ZoneLimits zones_;
    SeriesColorSet seriesColors_;
    QString menuPassword_;
};

// The settings of this program run.
ConsoleSettings &consoleSettings();
