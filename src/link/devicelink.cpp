#include "link/devicelink.h"

#include "link/portaccess.h"

#include "link/portlist.h"

#include <QFileInfo>

DeviceLink::DeviceLink(const LinkTimings &timings, QObject *parent)
    : QObject(parent), timings_(timings), port_(timings), poller_(equipments_, port_, timings),
      engine_(poller_, port_, timings) {
    connect(&serial_, &QSerialPort::errorOccurred, this, &DeviceLink::onSerialError);
    reopenTimer_.setInterval(timings_.reopenMs);
    connect(&reopenTimer_, &QTimer::timeout, this, &DeviceLink::tryReopen);
}

DeviceLink::~DeviceLink() {
    port_.detach();
    serial_.close();
}

void DeviceLink::forgetIdentity(int address) {
    if (Equipments::isValidAddress(address))
        equipments_[address].Family = '0';
}

void DeviceLink::applySettings() {
    ApplyLineSettings(serial_, settings_);
}

void DeviceLink::setModemLines() {
    // A pseudo-terminal has no modem lines: the refusal is expected there and harmless.
    DriveModemLines(serial_, settings_);
    serial_.clearError();
}

DeviceLink::OpenResult DeviceLink::OpenPort(const ComSettings &settings) {
    const bool renamed = settings.Port != settings_.Port;
    settings_ = settings;
    reopenTimer_.stop();
    if (serial_.isOpen() && !renamed) {
        applySettings();
        setModemLines();
        return {OpenResult::Outcome::AlreadyOpen, QSerialPort::NoError, {}};
    }
    ClosePort();
    portWanted_ = true;
    return open();
}

DeviceLink::OpenResult DeviceLink::open() {
    if (!PortListContains(SystemPortList(settings_.Port), settings_.Port))
        return {OpenResult::Outcome::NotFound, QSerialPort::DeviceNotFoundError, {}};
    // Qt locks a port by the path it is given: open the device a link points to. A link is
    // resolved at every opening, since a reopened line may stand behind it now.
    const QFileInfo info(settings_.Port);
    const QString device =
        SerialDeviceLocation(info.isSymLink() ? info.canonicalFilePath() : settings_.Port);
    serial_.setPortName(device);
    applySettings();
    // The serial component takes the port's lock file and asks for exclusive use, so a
    // port another program holds is refused, never shared.
    if (!serial_.open(QIODevice::ReadWrite)) {
        OpenResult failed{OpenResult::Outcome::OpenFailed, serial_.error(), serial_.errorString()};
        const bool mayUse = MayReadWrite(device);
        failed.accessDenied = PortAccessDenied(failed.error, mayUse);
        failed.inUse = failed.error == QSerialPort::PermissionError && mayUse;
        serial_.close();
        serial_.clearError();
        return failed;
    }
    applySettings();
    setModemLines();
    serial_.clear();
    port_.attach(&serial_);
    return {OpenResult::Outcome::Opened, QSerialPort::NoError, {}};
}

void DeviceLink::ClosePort() {
    portWanted_ = false;
    reopenTimer_.stop();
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
    loseLine();
}

void DeviceLink::loseLine() {
    port_.detach();
    serial_.close();
    serial_.clearError();
    // Nothing on a closed line is current: every entry goes offline at once rather than
    // after ten unanswered polls, and is identified again when the line returns.
    for (int a = Equipments::FirstAddress; a <= Equipments::LastAddress; ++a) {
        aparelho &e = equipments_[a];
        e.Online = false;
        e.Running = false;
        e.LinkCounter = 0;
    }
    reopenTimer_.start();
    Q_EMIT lineLost();
}

void DeviceLink::tryReopen() {
    if (!open().isOpen())
        return; // still gone, or held by another program: try again at the next tick
    reopenTimer_.stop();
    Q_EMIT lineReopened();
}
