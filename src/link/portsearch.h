#pragma once

#include "link/linkport.h"
#include "link/linktimings.h"
#include "settings/comsettings.h"

#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QStringList>
#include <QTimer>

// What one port gave in a search.
struct PortProbe {
    enum class Outcome {
        Answered, // at least one controller identified itself
        Silent,   // opened, but no address answered
        InUse,    // another program holds the port: left alone
        OpenFailed,
    };
    struct Found {
        int address = 0;
        QString model;
    };
    QString port;
    Outcome outcome = Outcome::Silent;
    QList<Found> found;
    QString systemText;        // the platform's words for a port that did not open
    bool accessDenied = false; // OpenFailed: the user may not use the device (portaccess.h)
};

// Looks for controllers on serial ports: on each port, at the given line settings, an
// identification request "01" to addresses 1..count, each waiting at most answerWaitMs.
// Runs on the caller's thread without blocking it. A port that another program holds is
// reported as such: the serial component takes it only for exclusive use, never shared.
class PortSearch : public QObject {
    Q_OBJECT
public:
    struct Options {
        ComSettings settings; // speed and framing; the port name is not used
        int count = 1;        // addresses 1..count
        QStringList ports;    // empty: every port the system reports
        LinkTimings timings;  // answerWaitMs per address, interCharGapMs per burst
    };

    explicit PortSearch(const Options &options, QObject *parent = nullptr);
    ~PortSearch() override;

    // The ports searched, in order (the system's list when none were given).
    const QStringList &ports() const { return ports_; }
    // Requests in all: ports × count.
    int stepCount() const { return int(ports_.size()) * count_; }

    void start();
    // Stops after the current step; finished() follows.
    void cancel();
    bool isRunning() const { return running_; }
    const QList<PortProbe> &results() const { return results_; }

Q_SIGNALS:
    // done of stepCount() requests are over; port and address are the ones now asked.
    void progress(int done, const QString &port, int address);
    void portDone(const PortProbe &probe);
    void finished();

private:
    void nextPort();
    void ask();
    void onBurst(const QByteArray &burst);
    void onTimeout();
    void nextAddress();
    void endPort();
    void finish();

    ComSettings settings_;
    int count_;
    LinkTimings timings_;
    QStringList ports_;
    QSerialPort serial_;
    LinkPort line_;
    QTimer wait_;
    QList<PortProbe> results_;
    PortProbe current_;
    int portIndex_ = -1;
    int address_ = 0;
    int done_ = 0;
    bool running_ = false;
    bool cancelled_ = false;
};

// The search's table as lyoctl and the console's log print it: one line per port.
QString PortProbeText(const PortProbe &probe);
