#include "alarms/alarmsound.h"

#include "settings/inifile.h"
#include "settings/paths.h"

AlarmSound::AlarmSound(int intervalMs, QObject *parent) : QObject(parent) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &AlarmSound::beep);
}

void AlarmSound::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Switched on over alarms nobody has acknowledged: they are heard at once.
    update(enabled);
}

void AlarmSound::setUnacknowledged(int count) {
    count = qMax(0, count);
    const bool newAlarm = count > count_;
    count_ = count;
    update(newAlarm);
}

void AlarmSound::update(bool newAlarm) {
    if (!enabled_ || count_ == 0) {
        timer_.stop();
        return;
    }
    if (newAlarm) {
        Q_EMIT beep();
        timer_.start(); // the next beep a full interval after this one
    } else if (!timer_.isActive()) {
        timer_.start();
    }
}

namespace {
const QString Section = QStringLiteral("Alarmes");
const QString SoundKey = QStringLiteral("Som");
} // namespace

QString alarmSettingsPath(const QString &settingsDir) {
    return findFileNoCase(settingsDir, QStringLiteral("ALARMES.INI"));
}

bool readAlarmSoundSetting(const QString &settingsDir) {
    if (settingsDir.isEmpty())
        return true;
    return IniFile(alarmSettingsPath(settingsDir)).readInteger(Section, SoundKey, 1) != 0;
}

bool saveAlarmSoundSetting(const QString &settingsDir, bool on) {
    // No folder: nothing is written into whatever the current directory happens to be.
    if (settingsDir.isEmpty())
        return false;
    return IniFile(alarmSettingsPath(settingsDir)).writeInteger(Section, SoundKey, on ? 1 : 0);
}
