#pragma once

#include "recording/recorder.h"
#include "report/runseal.h"

#include <QList>
#include <QObject>
#include <QTimer>

class ButtonPictures;
class Equipments;
class MessageBoxes;
class QStatusBar;
class QToolButton;
class QWidget;
class WindowTexts;
struct LangKey;

// The console's recording: the recorder of the run files and chart points, its timer, the
// record button's caption and picture, and the equipments to record as soon as they answer.
class RecordingControl : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString workDir;
        int intervalMs = 30000;
        // Equipments whose recording is switched on as soon as they answer.
        QList<int> recordAddresses;
    };

    // window: the parent of the boxes, whose mnemonics follow the button's caption.
    RecordingControl(Equipments &equipments, const WindowTexts &texts, MessageBoxes &boxes,
                     QWidget *window, QToolButton *button, ButtonPictures &pictures,
                     QStatusBar *statusBar, const Options &options);
    ~RecordingControl() override;

    RunRecorder &recorder() { return recorder_; }

    // The record button: switches the recording of that equipment; true when it switched
    // (the button shows the new state).
    bool switchRecording(int address);
    // Switches on the waiting equipments that answer and are identified now; true when the
    // selected one was among them (the button shows it).
    bool switchPending(int selected);
    // The recorder's tick: one line per recorded equipment, then the chart points. A
    // failure is told in the status bar, and once per failure streak in a box.
    void tick();
    // "Gravar" or "Parar" on the button.
    void showButton(bool recording);
    // The file title and the button caption in the language now in use.
    void retranslate();

Q_SIGNALS:
    // A tick added the chart points of every recorded equipment.
    void pointsAdded();

private:
    // Seals the file of an address in the audit journal: when due after a line, or at its stop.
    void seal(int address, const QDateTime &now, bool stop);
    QString t(const LangKey &key) const;

    Equipments &equipments_;
    const WindowTexts &texts_;
    MessageBoxes &boxes_;
    QWidget *window_;
    QToolButton *button_;
    ButtonPictures &pictures_;
    QStatusBar *statusBar_;
    QTimer timer_;
    RunRecorder recorder_;
    RunSealer sealer_;
    QList<int> pending_;
    int buttonShows_ = -1; // -1 unknown, 0 "Gravar", 1 "Parar"
};
