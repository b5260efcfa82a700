#pragma once

#include "link/devicelink.h"
#include "settings/comsettings.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class MessageBoxes;
class PortSearch;
class QLabel;
class QStatusBar;
class QWidget;
class WindowTexts;
struct LangKey;

// The main window's serial line: opens the port of COM.INI, puts the line on new settings,
// looks for the controllers on every port (when asked, or by itself at start), follows a
// lost and reopened line, and keeps the port status line and the status bar telling it.
class PortControl : public QObject {
    Q_OBJECT
public:
    struct Options {
        // A port that does not open at start comes with the offer of a port search.
        bool offerPortSearch = false;
        // The automatic search at start: how long the controllers of an open port get to
        // answer, and the ports it asks (empty: the system's list).
        int startSearchWaitMs = 5000;
        QStringList searchPorts;
    };

    // window: the parent of the boxes and of the search window; portLabel: the port status
    // line; texts: the window's language texts (read at each use, so a new language shows).
    PortControl(DeviceLink &link, const WindowTexts &texts, MessageBoxes &boxes, QWidget *window,
                QLabel *portLabel, QStatusBar *statusBar, const Options &options);

    // The opening at start: a failure follows the start options (automatic search, a
    // status-bar line only, the offer of a search) instead of the plain error box.
    void openAtStart();
    // Opens the port of COM.INI; reports a failure in the port error boxes.
    void OpenPort();
    // Puts the line on new settings (the serial settings window); reports a failure and
    // goes back to the settings in use. True when the port is open with the new ones.
    bool applyPortSettings(const ComSettings &settings);
    // Looks for the controllers on every port (the line is let go meanwhile and taken up
    // again); the port the operator took, or empty.
    QString searchPorts(QWidget *parent, const ComSettings &settings);
    // The port status line again, e.g. in a new language.
    void showPortStatus();
    // The port of COM.INI is tried again every reopen interval until it opens.
    bool isRetrying() const { return retry_.isActive(); }
    // The console is closing: the port it lets go is not taken up again.
    void stopTrying() { retry_.stop(); }

Q_SIGNALS:
    // The line was lost; the status texts say so already.
    void lineLost();

private:
    QString t(const LangKey &key) const;
    void onLineLost();
    void onLineReopened();
    void reportPortFailure(const QString &text);
    QString failureText(const DeviceLink::OpenResult &result, const QString &port) const;
    void offerPortSearch(const QString &failure);
    // An empty failure: the port opened, the search follows when nothing answers on it.
    void armStartSearch(const QString &failure);
    void startSearch();
    // After a failure the operator was told of: the port is tried again, as a lost line is.
    void keepTrying();
    void tryAgain();

    DeviceLink &link_;
    const WindowTexts &texts_;
    MessageBoxes &boxes_;
    QWidget *window_;
    QLabel *portLabel_;
    QStatusBar *statusBar_;
    Options options_;
    bool startingUp_ = false;
    PortSearch *search_ = nullptr;
    bool searchWindowOpen_ = false; // the operator's search has the ports meanwhile
    QTimer retry_;
};
