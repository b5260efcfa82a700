#pragma once

#include "recording/recorder.h"

#include <QObject>
#include <QSet>

class ButtonPictures;
class MessageBoxes;
class QStatusBar;
class QToolButton;
class QWidget;
class Station;
class WindowTexts;
struct LangKey;

// The console's face of the station's recording: the record button's caption and picture,
// and what a failing file or seal journal tells the operator. The station records; this only
// shows.
class RecordingControl : public QObject {
    Q_OBJECT
public:
    // window: the parent of the boxes, whose mnemonics follow the button's caption.
    RecordingControl(Station &station, const WindowTexts &texts, MessageBoxes &boxes,
                     QWidget *window, QToolButton *button, ButtonPictures &pictures,
                     QStatusBar *statusBar);

    RunRecorder &recorder();

    // The record button: switches the recording of that equipment; true when it switched
    // (the button shows the new state).
    bool switchRecording(int address);
    // Whether the station switched the selected equipment's recording on by itself since the
    // last question (the button then shows it).
    bool switchPending(int selected);
    // "Gravar" or "Parar" on the button.
    void showButton(bool recording);
    // The button caption in the language now in use.
    void retranslate();

Q_SIGNALS:
    // A tick added the chart points of every recorded equipment.
    void pointsAdded();

private:
    QString t(const LangKey &key) const;

    Station &station_;
    const WindowTexts &texts_;
    MessageBoxes &boxes_;
    QWidget *window_;
    QToolButton *button_;
    ButtonPictures &pictures_;
    QStatusBar *statusBar_;
    QSet<int> started_;    // switched on by the station, not yet shown
    int buttonShows_ = -1; // -1 unknown, 0 "Gravar", 1 "Parar"
};
