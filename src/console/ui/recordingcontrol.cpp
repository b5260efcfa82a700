/*
 * Keeps the console's record button and status bar in step with the station's recording. The
 * constructor wires the station's signals. Starts the station makes on its own are gathered in
 * started_. File failures go to the status bar, with a box once per streak. An unwritable seal
 * journal is noted. The button changes through switchRecording or switchPending. showButton only
 * repaints when the state differs from the one drawn.
 */
#include "console/ui/recordingcontrol.h"

#include "console/ui/buttonpictures.h"
#include "settings/ui/windowtexts.h"
#include "station/station.h"
#include "widgets/messageboxes.h"
#include "widgets/mnemonic.h"

#include <QDir>
#include <QStatusBar>
#include <QToolButton>

RecordingControl::RecordingControl(Station &station, const WindowTexts &texts, MessageBoxes &boxes,
                                   QWidget *window, QToolButton *button, ButtonPictures &pictures,
                                   QStatusBar *statusBar)
    : station_(station), texts_(texts), boxes_(boxes), window_(window), button_(button),
      pictures_(pictures), statusBar_(statusBar) {
    // Passed on as this object's own pointsAdded, which the main window listens to.
    connect(&station_, &Station::pointsAdded, this, &RecordingControl::pointsAdded);
    connect(&station_, &Station::recordingStarted, this,
            [this](int address) { started_.insert(address); });
    connect(&station_, &Station::recordFailed, this, [this](const RecordFailure &failure) {
        const QString text = QStringLiteral("%1: %2 (%3)")
                                 .arg(t(lang::MSG_msgGravaErro),
                                      QDir::toNativeSeparators(failure.path), failure.error);
        statusBar_->showMessage(text);
        // Once per failure streak: the status bar keeps telling it every tick after that.
        if (failure.newStreak)
            boxes_.error(window_, QString(), text);
    });
    connect(&station_, &Station::sealJournalWritable, this, [this](bool writable) {
        if (!writable && statusBar_)
            statusBar_->showMessage(t(lang::MSG_msgJournal) + ": " + station_.auditJournalPath());
    });
    // In the language from the start, whether or not an equipment ever answers.
    showButton(false);
}

RunRecorder &RecordingControl::recorder() {
    return station_.recorder();
}

QString RecordingControl::t(const LangKey &key) const {
    return texts_.text(key);
}

void RecordingControl::showButton(bool recording) {
    // buttonShows_ caches the state drawn, so showButton(true) twice sets the caption and picture
    // once; the -1 the object starts with makes the first call always draw.
    if (buttonShows_ == int(recording))
        return;
    buttonShows_ = int(recording);
    button_->setText(withMnemonic(t(recording ? lang::MSG_msgPararGravar : lang::MSG_msgGravar)));
    assignMnemonics(window_);
    pictures_.set(button_,
                  recording ? QStringLiteral("btnParar.bmp") : QStringLiteral("btnGravar.bmp"));
}

void RecordingControl::retranslate() {
    const bool recording = buttonShows_ == 1;
    // Forgetting the cached state makes showButton redraw the same state with the texts now
    // loaded.
    buttonShows_ = -1;
    showButton(recording);
}

bool RecordingControl::switchRecording(int address) {
    const RecordSwitch done = station_.switchRecording(address);
    if (done == RecordSwitch::Ignored)
        return false;
    // The address leaves the pending starts, so a later switchPending for it does not report a
    // start that this switch already shows.
    started_.remove(address);
    showButton(done == RecordSwitch::On);
    return true;
}

bool RecordingControl::switchPending(int selected) {
    if (!started_.contains(selected))
        return false;
    // Any hit empties the whole set, other equipments' starts included; the button changes only
    // while the selected one still records, yet true is returned either way.
    started_.clear();
    if (station_.equipments()[selected].Recording)
        showButton(true);
    return true;
}
