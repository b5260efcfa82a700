/*
 * Keeps one in-memory copy of CONFIG.INI, COM.INI and password.ini. setFolders must come before
 * load() and the path getters, because each path is looked up in the stored folders on every call.
 * load() fills every field; each save function then writes its file, updates the field and emits
 * its signal, so listeners read the new value from here. consoleSettings() gives the shared
 * instance.
 */
#include "settings/consolesettings.h"

#include "settings/inifile.h"
#include "settings/paths.h"

namespace {

// The label texts are the first LabelColorCount default colours as text, so the set is complete
// before load() runs.
SeriesColorSet defaultSeriesColors() {
    SeriesColorSet set;
    for (int i = 0; i < SeriesColorCount; ++i)
        set.colors[std::size_t(i)] = defaultSeriesColor(i);
    for (int i = 0; i < LabelColorCount; ++i)
        set.labelTexts[std::size_t(i)] = colorToText(defaultSeriesColor(i));
    return set;
}

} // namespace

ConsoleSettings::ConsoleSettings(QObject *parent)
    : QObject(parent), seriesColors_(defaultSeriesColors()) {}

void ConsoleSettings::setFolders(const QString &settingsDir, const QString &workDir) {
    settingsDir_ = settingsDir;
    workDir_ = workDir;
}

QString ConsoleSettings::passwordIniPath() const {
    return findFileNoCase(settingsDir_, QStringLiteral("password.ini"));
}

QString ConsoleSettings::comIniPath() const {
    return findFileNoCase(settingsDir_, ComIniName);
}

QString ConsoleSettings::configIniPath() const {
    return findFileNoCase(workDir_, QStringLiteral("CONFIG.INI"));
}

void ConsoleSettings::load() {
    config_ = ConfigData{};
    // 0 when the file was read whole, otherwise the first line that failed.
    configFailedLine_ = LoadConfigFile(configIniPath(), config_);
    com_ = loadComSettings(comIniPath());
    // Once for all its readers: a large or slow password.ini costs one read, and the values
    // all come from the same state of the file.
    const IniDocument passwordIni = IniFile(passwordIniPath()).load();
    languageIndex_ = readLanguageIndex(passwordIni);
    zones_ = readZoneLimits(passwordIni);
    seriesColors_ = readSeriesColors(passwordIni);
    menuPassword_ = readMenuPassword(passwordIni);
}

void ConsoleSettings::loadLanguageIndex() {
    // Reads password.ini on its own and emits no signal.
    languageIndex_ = readLanguageIndex(passwordIniPath());
}

bool ConsoleSettings::saveConfig(const ConfigData &data) {
    // Memory is set before the write, and configChanged is emitted even when the write fails.
    config_ = data;
    const bool ok = SaveConfigFile(configIniPath(), config_);
    Q_EMIT configChanged();
    return ok;
}

void ConsoleSettings::setEquipmentName(int address, const QString &name) {
    if (address < 1 || address > ConfigNameCount)
        return;
    // Address 1 maps to Names[0]. Out-of-range addresses are ignored, and nothing is written to
    // the file here.
    config_.Names[std::size_t(address - 1)] = name;
    Q_EMIT equipmentNameChanged(address);
}

bool ConsoleSettings::saveCom(const ComSettings &settings, IniFile::WriteError *error) {
    com_ = settings;
    const bool ok = saveComSettings(comIniPath(), settings, error);
    Q_EMIT comChanged();
    return ok;
}

bool ConsoleSettings::saveSadecOptions(bool onStart, bool noMessage) {
    // Unchanged options return true with no write and no signal. Otherwise all of CONFIG.INI is
    // rewritten from the current config with the two new flags.
    if (config_.SadecOnStart == onStart && config_.SadecNoMessage == noMessage)
        return true;
    ConfigData data = config_;
    data.SadecOnStart = onStart;
    data.SadecNoMessage = noMessage;
    return saveConfig(data);
}

bool ConsoleSettings::saveLanguageIndex(int index) {
    const bool ok = writeLanguageIndex(passwordIniPath(), index);
    // The signal fires only when the index changes, whether or not the write succeeded.
    if (languageIndex_ != index) {
        languageIndex_ = index;
        Q_EMIT languageIndexChanged(index);
    }
    return ok;
}

bool ConsoleSettings::saveZones(ZoneLimits limits) {
    zones_ = limits;
    const bool ok = writeZoneLimits(passwordIniPath(), limits);
    Q_EMIT zonesChanged();
    return ok;
}

bool ConsoleSettings::saveSeriesColor(int index, ColorRef color) {
    if (index < 0 || index >= SeriesColorCount)
        return false;
    QString text;
    // The stored text comes back in `text` and becomes the label text for the first
    // LabelColorCount indexes. The colour goes into memory whatever the write's outcome.
    const bool ok = writeSeriesColor(passwordIniPath(), index, color, &text);
    seriesColors_.colors[std::size_t(index)] = color;
    if (index < LabelColorCount)
        seriesColors_.labelTexts[std::size_t(index)] = text;
    Q_EMIT seriesColorsChanged();
    return ok;
}

bool ConsoleSettings::saveMenuPassword(const QString &password) {
    const QString passwordIni = passwordIniPath();
    // On failure, memory keeps the old value and no signal is sent.
    if (!writeMenuPassword(passwordIni, password))
        return false;
    // What was written, so that memory holds the same salted hash as the file.
    menuPassword_ = readMenuPassword(passwordIni);
    Q_EMIT menuPasswordChanged();
    return true;
}

void ConsoleSettings::reloadMenuPassword() {
    const QString stored = readMenuPassword(passwordIniPath());
    // A signal is sent only when the file holds something other than memory.
    if (stored != menuPassword_) {
        menuPassword_ = stored;
        Q_EMIT menuPasswordChanged();
    }
}

ConsoleSettings &consoleSettings() {
    // Created on the first call and shared by every caller until the program ends.
    static ConsoleSettings settings;
    return settings;
}
