#include "console/ui/livecharts.h"
#include "console/ui/tfmain.h"
#include "widgets/messageboxes.h"
#include "widgets/mnemonic.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

void TFMain::showRecordButton(bool recording) {
    if (recordButtonShows_ == int(recording))
        return;
    recordButtonShows_ = int(recording);
    btnGravacao->setText(
        withMnemonic(t(recording ? lang::MSG_msgPararGravar : lang::MSG_msgGravar)));
    assignMnemonics(this);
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
    lbModelo->setText(t(lang::MSG_msgModelo) + " " + link_->equipments()[selectedAddress_].Model);
    showSelectedSeries();
    GeralTimer();
}

void TFMain::TimerGravaTimer() {
    const QDateTime now = QDateTime::currentDateTime();
    const RecordTick tick = recorder_.AppendRunRecords(now);
    for (const RecordFailure &failure : tick.failures) {
        const QString text = QStringLiteral("%1: %2 (%3)")
                                 .arg(t(lang::MSG_msgGravaErro),
                                      QDir::toNativeSeparators(failure.path), failure.error);
        statusBar()->showMessage(text);
        // Once per failure streak: the status bar keeps telling it every tick after that.
        if (failure.newStreak)
            boxes_->error(this, QString(), text);
    }
    recorder_.AddChartPoints(now.toMSecsSinceEpoch());
    // An equipment that is not answering keeps its curves; the tick drew its gap.
    if (link_->equipments()[selectedAddress_].Recording)
        showSelectedSeries();
}

void TFMain::switchPendingRecordings() {
    const QDateTime now = QDateTime::currentDateTime();
    for (auto it = pendingRecordings_.begin(); it != pendingRecordings_.end();) {
        const aparelho &e = link_->equipments()[*it];
        if (!e.Online || !e.hasKnownFamily()) {
            ++it;
            continue;
        }
        if (!e.Recording && recorder_.SwitchRecording(*it, now) == RecordSwitch::On &&
            *it == selectedAddress_) {
            showRecordButton(true);
            lbModelo->setText(t(lang::MSG_msgModelo) + " " + e.Model);
            showSelectedSeries();
        }
        it = pendingRecordings_.erase(it);
    }
}
