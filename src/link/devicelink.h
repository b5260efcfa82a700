#pragma once

#include "link/equipment.h"
#include "link/linkport.h"
#include "link/linktimings.h"
#include "link/poller.h"
#include "link/transfer.h"
#include "settings/comsettings.h"

#include <QObject>
#include <QSerialPort>
#include <QTimer>

// The serial line and everything that talks on it: the equipment table, the poller and
// the transfer engine. The console and lyoctl each own one.
class DeviceLink : public QObject {
    Q_OBJECT
public:
    // What opening the port came to. The link words nothing: the console and lyoctl do,
    // each in its own language.
    struct OpenResult {
        enum class Outcome { Opened, AlreadyOpen, NotFound, OpenFailed };
        Outcome outcome = Outcome::OpenFailed;
        // Why an opening failed, as the serial component tells it; a PermissionError is
        // also what a port held by another program gives.
        QSerialPort::SerialPortError error = QSerialPort::NoError;
        // The platform's own description of that failure (empty when none).
        QString systemText;
        // Refused because the user may not use the device (not because another program
        // holds it): the fix is membership of the serial devices' group.
        bool accessDenied = false;
        // Refused though the user may use the device: another program holds the port.
        bool inUse = false;

        bool isOpen() const {
            return outcome == Outcome::Opened || outcome == Outcome::AlreadyOpen;
        }
    };

    explicit DeviceLink(const LinkTimings &timings = {}, QObject *parent = nullptr);
    ~DeviceLink() override;

    Equipments &equipments() { return equipments_; }
    LinkPort &port() { return port_; }
    Poller &poller() { return poller_; }
    TransferEngine &engine() { return engine_; }
    QSerialPort &serial() { return serial_; }
    const LinkTimings &timings() const { return timings_; }
    // The controller at address may have become another model (a factory write): polling
    // identifies it anew before anything reads it as what it was. An address outside the
    // table is ignored.
    void forgetIdentity(int address);

    // Applies the settings; opens the port when it is closed. A changed name on an open
    // port reopens it. Ends any reopening of a lost line.
    OpenResult OpenPort(const ComSettings &settings);
    void ClosePort();
    bool isOpen() const { return serial_.isOpen(); }
    QString portName() const { return settings_.Port; }
    // The line was lost and the port is being reopened.
    bool isReopening() const { return reopenTimer_.isActive(); }
    // A port was asked to open and not closed since: while it is not open, the line is
    // missing (it failed to open, or it was lost).
    bool portWanted() const { return portWanted_; }

Q_SIGNALS:
    // The line went away under us (adapter unplugged, far end gone): the port is closed,
    // every equipment is offline, and the port is tried again every reopen interval.
    void lineLost();
    // A lost line is open again; polling identifies the controllers anew.
    void lineReopened();

private:
    void applySettings();
    void setModemLines();
    OpenResult open();
    void onSerialError(QSerialPort::SerialPortError error);
    void loseLine();
    void tryReopen();

    LinkTimings timings_;
    Equipments equipments_;
    QSerialPort serial_;
    LinkPort port_;
    Poller poller_;
    TransferEngine engine_;
    ComSettings settings_;
    QTimer reopenTimer_;
    bool portWanted_ = false;
};

// The line's speed and framing as COM.INI gives them, the same for the console's line and for
// every port a search tries. "Custom" flow control keeps what the port has.
template <typename Port> void ApplyLineSettings(Port &port, const ComSettings &settings) {
    port.setBaudRate(settings.baudRate());
    port.setDataBits(settings.DataBits);
    port.setParity(settings.Parity);
    port.setStopBits(settings.StopBits);
    if (!settings.CustomFlow)
        port.setFlowControl(settings.FlowControl);
}

// The modem lines after opening: flow control "None" and "Software" mean RTS and DTR off
// (a converter that switches direction on RTS would otherwise block every answer);
// hardware flow drives RTS itself and "Custom" keeps what the port has.
template <typename Port> void DriveModemLines(Port &port, const ComSettings &settings) {
    if (settings.CustomFlow || settings.FlowControl == QSerialPort::HardwareControl)
        return;
    port.setDataTerminalReady(false);
    port.setRequestToSend(false);
}
