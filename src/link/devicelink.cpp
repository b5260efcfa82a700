#include "link/devicelink.h"

#include "link/portlist.h"

#include <QFileInfo>

DeviceLink::DeviceLink(const LinkTimings &timings, QObject *parent)
    : QObject(parent), timings_(timings), port_(timings), poller_(equipments_, port_, timings),
      engine_(poller_, port_, timings) {
    connect(&serial_, &QSerialPort::errorOccurred, this, &DeviceLink::onSerialError);
    connect(&port_, &LinkPort::lineLost, this, &DeviceLink::portLost);
}

DeviceLink::~DeviceLink() {
    port_.detach();
    serial_.close();
}

void DeviceLink::applySettings() {
    serial_.setBaudRate(settings_.baudRate());
    serial_.setDataBits(settings_.DataBits);
    serial_.setParity(settings_.Parity);
    serial_.setStopBits(settings_.StopBits);
    if (!settings_.CustomFlow)
        serial_.setFlowControl(settings_.FlowControl);
}

DeviceLink::OpenResult DeviceLink::OpenPort(const ComSettings &settings) {
    const bool renamed = settings.Port != settings_.Port;
    settings_ = settings;
    error_.clear();
    if (serial_.isOpen() && !renamed) {
        applySettings();
        return OpenResult::AlreadyOpen;
    }
    ClosePort();
    if (!PortListContains(SystemPortList(settings_.Port), settings_.Port)) {
        error_ = QStringLiteral("port %1 not found").arg(settings_.Port);
        return OpenResult::NotFound;
    }
    // Qt locks a port by the path it is given: open the device a link points to.
    const QFileInfo info(settings_.Port);
    serial_.setPortName(info.isSymLink() ? info.canonicalFilePath() : settings_.Port);
    applySettings();
    if (!serial_.open(QIODevice::ReadWrite)) {
        error_ = serial_.errorString();
        serial_.close();
        return OpenResult::OpenFailed;
    }
    applySettings();
    serial_.clear();
    port_.attach(&serial_);
    return OpenResult::Opened;
}

void DeviceLink::ClosePort() {
    port_.detach();
    if (serial_.isOpen())
        serial_.close();
}

void DeviceLink::onSerialError(QSerialPort::SerialPortError error) {
    // Once the far end is gone Qt keeps reporting the read error in a tight loop while the
    // port still counts as open: close it on the first report.
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    if (!serial_.isOpen())
        return;
    const QString reason = serial_.errorString();
    port_.closeOnError(reason);
    port_.detach();
    serial_.close();
}
