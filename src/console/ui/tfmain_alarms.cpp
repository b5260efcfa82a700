/*
 * Keeps the alarm button and its beep in step with the recorder's count of unacknowledged alarms.
 * connectAlarms creates the sound and wires the recorder's changed signal, so it must run before
 * showAlarmCount. showAlarmCount passes the count to the sound on every call, but it rewrites the
 * caption, colour and mnemonics only when the count differs from the one last shown.
 * btnAlarmesClick builds the alarm window once.
 */
#include "alarms/alarmrecorder.h"
#include "alarms/alarmsound.h"
#include "alarms/ui/alarmwindow.h"
#include "console/ui/tfmain.h"
#include "settings/consolesettings.h"
#include "widgets/mnemonic.h"

#include <QApplication>
#include <QToolButton>

void TFMain::connectAlarms() {
    alarmSound_ = new AlarmSound(AlarmSound::DefaultIntervalMs, this);
    alarmSound_->setEnabled(readAlarmSoundSetting(consoleSettings().settingsDir()));
    connect(alarmSound_, &AlarmSound::beep, this, [] { QApplication::beep(); });
    connect(alarms_, &AlarmRecorder::changed, this, &TFMain::showAlarmCount);
    // What the journal ended with when the console last closed counts from the start.
    showAlarmCount();
}

void TFMain::showAlarmCount() {
    const int count = alarms_->board().unacknowledgedCount();
    // The sound gets the count even when the caption stays the same.
    alarmSound_->setUnacknowledged(count);
    // alarmCountShown_ holds the last count drawn; retranslate sets it to -1 to force a redraw.
    if (count == alarmCountShown_)
        return;
    alarmCountShown_ = count;
    QString caption = t(lang::Botoes_btnAlarmes);
    if (count > 0)
        caption += QStringLiteral(" (%1)").arg(count);
    btnAlarmes->setText(withMnemonic(caption));
    // Red while anything waits for an acknowledgement, seen from across the room.
    btnAlarmes->setStyleSheet(
        count > 0 ? QStringLiteral("QToolButton#btnAlarmes { background: #c62828; color: white; "
                                   "border-radius: 4px; }"
                                   "QToolButton#btnAlarmes:focus { border: 2px solid "
                                   "palette(highlight); }")
                  : QString());
    // The caption's letters changed, so the mnemonics are worked out again.
    assignMnemonics(this);
}

void TFMain::btnAlarmesClick() {
    // The window is built on the first click and kept; later clicks only raise it.
    if (!alarmWindow_) {
        AlarmWindow::Options options;
        options.settingsDir = consoleSettings().settingsDir();
        options.exportDir = options_.workDir;
        alarmWindow_ = new AlarmWindow(*alarms_, link_->equipments(), alarmSound_, *boxes_, texts_,
                                       options, this);
    }
    alarmWindow_->raiseWindow();
}
