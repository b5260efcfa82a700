#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// The alarm sound: a beep at once when an alarm joins the unacknowledged ones, then again
// every interval while any is still unacknowledged, until the last is acknowledged or the
// sound is switched off. It only says when to beep (beep()); who makes the noise is the
// window's business, so the rhythm can be watched without a speaker.
class AlarmSound : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultIntervalMs = 5000;

    explicit AlarmSound(int intervalMs = DefaultIntervalMs, QObject *parent = nullptr);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // The number of unacknowledged alarms now.
    void setUnacknowledged(int count);
    int unacknowledged() const { return count_; }
    // Beeping now (on, with something unacknowledged).
    bool repeating() const { return timer_.isActive(); }

Q_SIGNALS:
    void beep();

private:
    void update(bool newAlarm);

    QTimer timer_;
    bool enabled_ = true;
    int count_ = 0;
};

// The sound setting lives in a file of its own in the settings folder (ALARMES.INI, section
// [Alarmes], key Som=1|0) so no file other programs read gains a key. On when the file or the
// key is missing.
QString alarmSettingsPath(const QString &settingsDir);
bool readAlarmSoundSetting(const QString &settingsDir);
// False when the file could not be written.
bool saveAlarmSoundSetting(const QString &settingsDir, bool on);
