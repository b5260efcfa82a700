#include "console/ui/recordingcontrol.h"

#include "console/ui/buttonpictures.h"
#include "programming/auditjournal.h"
#include "settings/ui/windowtexts.h"
#include "widgets/messageboxes.h"
#include "widgets/mnemonic.h"

#include <QDir>
#include <QStatusBar>
#include <QToolButton>

RecordingControl::RecordingControl(Equipments &equipments, const WindowTexts &texts,
                                   MessageBoxes &boxes, QWidget *window, QToolButton *button,
                                   ButtonPictures &pictures, QStatusBar *statusBar,
                                   const Options &options)
    : equipments_(equipments), texts_(texts), boxes_(boxes), window_(window), button_(button),
      pictures_(pictures), statusBar_(statusBar), recorder_(equipments),
      sealer_(AuditJournal::pathIn(options.workDir), QStringLiteral("console")),
      pending_(options.recordAddresses) {
    recorder_.setWorkFolder(options.workDir);
    recorder_.setTitle(t(lang::MSG_msgArq));
    timer_.setInterval(options.intervalMs);
    connect(&timer_, &QTimer::timeout, this, &RecordingControl::tick);
    timer_.start();
    // In the language from the start, whether or not an equipment ever answers.
    showButton(false);
}

RecordingControl::~RecordingControl() {
    // Closing the console ends every recording: each file gets its last seal.
    const QDateTime now = QDateTime::currentDateTime();
    for (int a = Equipments::FirstAddress; a <= Equipments::LastAddress; ++a)
        if (equipments_[a].Recording)
            seal(a, now, true);
}

void RecordingControl::seal(int address, const QDateTime &now, bool stop) {
    const aparelho &e = equipments_[address];
    const QString path = QDir(recorder_.dataFolder()).filePath(e.RunFileName);
    const bool sealed =
        stop ? sealer_.stopped(path, address, e, now) : sealer_.written(path, address, e, now);
    if (!sealed && statusBar_)
        statusBar_->showMessage(t(lang::MSG_msgJournal) + ": " + sealer_.journalPath());
}

QString RecordingControl::t(const LangKey &key) const {
    return texts_.text(key);
}

void RecordingControl::showButton(bool recording) {
    if (buttonShows_ == int(recording))
        return;
    buttonShows_ = int(recording);
    button_->setText(withMnemonic(t(recording ? lang::MSG_msgPararGravar : lang::MSG_msgGravar)));
    assignMnemonics(window_);
    pictures_.set(button_,
                  recording ? QStringLiteral("btnParar.bmp") : QStringLiteral("btnGravar.bmp"));
}

void RecordingControl::retranslate() {
    recorder_.setTitle(t(lang::MSG_msgArq));
    const bool recording = buttonShows_ == 1;
    buttonShows_ = -1;
    showButton(recording);
}

bool RecordingControl::switchRecording(int address) {
    const QDateTime now = QDateTime::currentDateTime();
    const RecordSwitch done = recorder_.SwitchRecording(address, now);
    if (done == RecordSwitch::Ignored)
        return false;
    if (done == RecordSwitch::Off)
        seal(address, now, true);
    showButton(done == RecordSwitch::On);
    return true;
}

bool RecordingControl::switchPending(int selected) {
    const QDateTime now = QDateTime::currentDateTime();
    bool selectedSwitched = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        const aparelho &e = equipments_[*it];
        if (!e.Online || !e.hasKnownFamily()) {
            ++it;
            continue;
        }
        if (!e.Recording && recorder_.SwitchRecording(*it, now) == RecordSwitch::On &&
            *it == selected) {
            showButton(true);
            selectedSwitched = true;
        }
        it = pending_.erase(it);
    }
    return selectedSwitched;
}

void RecordingControl::tick() {
    const QDateTime now = QDateTime::currentDateTime();
    const RecordTick done = recorder_.AppendRunRecords(now);
    for (int address : done.written)
        seal(address, now, false);
    for (const RecordFailure &failure : done.failures) {
        const QString text = QStringLiteral("%1: %2 (%3)")
                                 .arg(t(lang::MSG_msgGravaErro),
                                      QDir::toNativeSeparators(failure.path), failure.error);
        statusBar_->showMessage(text);
        // Once per failure streak: the status bar keeps telling it every tick after that.
        if (failure.newStreak)
            boxes_.error(window_, QString(), text);
    }
    recorder_.AddChartPoints(now.toMSecsSinceEpoch());
    Q_EMIT pointsAdded();
}
