#pragma once

#include "link/comsettings.h"
#include "link/equipment.h"
#include "link/linkport.h"
#include "link/linktimings.h"
#include "link/poller.h"
#include "link/transfer.h"

#include <QObject>
#include <QSerialPort>

// The serial line and everything that talks on it: the equipment table, the poller and
// the transfer engine. The console and lyoctl each own one.
class DeviceLink : public QObject {
    Q_OBJECT
public:
    enum class OpenResult { Opened, AlreadyOpen, NotFound, OpenFailed };

    explicit DeviceLink(const LinkTimings &timings = {}, QObject *parent = nullptr);
    ~DeviceLink() override;

    Equipments &equipments() { return equipments_; }
    LinkPort &port() { return port_; }
    Poller &poller() { return poller_; }
    TransferEngine &engine() { return engine_; }
    QSerialPort &serial() { return serial_; }
    const LinkTimings &timings() const { return timings_; }

    // Applies the settings; opens the port when it is closed. A changed name on an open
    // port reopens it. errorText() tells why an opening failed.
    OpenResult OpenPort(const ComSettings &settings);
    void ClosePort();
    bool isOpen() const { return serial_.isOpen(); }
    QString portName() const { return settings_.Port; }
    QString errorText() const { return error_; }

Q_SIGNALS:
    // The line went away under us (adapter unplugged); the port has been closed.
    void portLost(const QString &reason);

private:
    void applySettings();
    void onSerialError(QSerialPort::SerialPortError error);

    LinkTimings timings_;
    Equipments equipments_;
    QSerialPort serial_;
    LinkPort port_;
    Poller poller_;
    TransferEngine engine_;
    ComSettings settings_;
    QString error_;
};
