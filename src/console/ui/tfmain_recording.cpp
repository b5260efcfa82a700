#include "console/ui/livecharts.h"
#include "console/ui/tfmain.h"
#include "widgets/messageboxes.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

void TFMain::showRecordButton(bool recording) {
    // These two captions are the same in every language.
    btnGravacao->setText(recording ? QStringLiteral("Pa&rar") : QStringLiteral("&Gravar"));
    setButtonPicture(btnGravacao,
                     recording ? QStringLiteral("btnParar.bmp") : QStringLiteral("btnGravar.bmp"));
}

void TFMain::showSelectedSeries() {
    const aparelho &e = link_->equipments()[selectedAddress_];
    charts_->ShowStoredSeries(&recorder_.storedSeries(selectedAddress_), e.VersionLevel == 3);
}

void TFMain::btnGravacaoClick() {
    const RecordSwitch done =
        recorder_.SwitchRecording(selectedAddress_, QDateTime::currentDateTime());
    if (done == RecordSwitch::Ignored)
        return;
    showRecordButton(done == RecordSwitch::On);
    // The model line may have changed ("/" is written "-" from now on): rebuild the tab.
    lbModelo->setText(t(Lang::MSG_msgModelo) + " " + link_->equipments()[selectedAddress_].Model);
    showSelectedSeries();
    GeralTimer();
}

void TFMain::TimerGravaTimer() {
    const QDateTime now = QDateTime::currentDateTime();
    const RecordTick tick = recorder_.AppendRunRecords(now);
    for (const RecordFailure &failure : tick.failures) {
        const QString text = QStringLiteral("%1: %2 (%3)")
                                 .arg(t(Lang::MSG_msgGravaErro),
                                      QDir::toNativeSeparators(failure.path), failure.error);
        statusBar()->showMessage(text);
        // Once per failure streak: the status bar keeps telling it every tick after that.
        if (failure.newStreak)
            boxes_->error(this, QString(), text);
    }
    recorder_.AddChartPoints(now.toMSecsSinceEpoch());
    const aparelho &selected = link_->equipments()[selectedAddress_];
    if (selected.Recording && selected.Online)
        showSelectedSeries();
}
