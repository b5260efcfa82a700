#include "link/linkport.h"

#include <QSerialPort>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

LinkPort::LinkPort(const LinkTimings &timings, QObject *parent)
    : QObject(parent), timings_(timings) {
    gapTimer_.setSingleShot(true);
    gapTimer_.setTimerType(Qt::PreciseTimer);
    gapTimer_.setInterval(timings_.interCharGapMs);
    connect(&gapTimer_, &QTimer::timeout, this, &LinkPort::onSilence);
}

LinkPort::~LinkPort() = default;

void LinkPort::attach(QIODevice *device) {
    detach();
    device_ = device;
    if (device_)
        connect(device_, &QIODevice::readyRead, this, &LinkPort::onReadyRead);
}

void LinkPort::detach() {
    if (device_)
        disconnect(device_, nullptr, this, nullptr);
    device_ = nullptr;
    pending_.clear();
    gapTimer_.stop();
}

bool LinkPort::isOpen() const {
    return device_ && device_->isOpen();
}

bool LinkPort::write(const QByteArray &frame) {
    if (!isOpen())
        return false;
    const bool ok = device_->write(frame) == frame.size();
    Q_EMIT frameWritten(frame);
    return ok;
}

void LinkPort::onReadyRead() {
    if (!device_)
        return;
    pending_ += device_->readAll();
    while (pending_.size() >= timings_.maxBurst) {
        const QByteArray rest = pending_.mid(timings_.maxBurst);
        pending_.truncate(timings_.maxBurst);
        endBurst();
        pending_ = rest;
    }
    if (pending_.isEmpty())
        gapTimer_.stop();
    else
        gapTimer_.start();
}

void LinkPort::onSilence() {
    // The silence is measured in event-loop time: while the loop was busy the rest of the
    // answer may already wait in the driver. It belongs to this burst, and the silence
    // starts again after it.
    if (takeWaitingBytes())
        return;
    endBurst();
}

bool LinkPort::takeWaitingBytes() {
    if (!device_ || !device_->isOpen())
        return false;
    bool took = false;
#ifdef Q_OS_UNIX
    // A serial port reads the driver only when the event loop tells it to: ask the driver
    // without waiting, and let the port fetch what is there (it signals readyRead).
    if (auto *serial = qobject_cast<QSerialPort *>(device_.data());
        serial && serial->handle() >= 0) {
        pollfd p{serial->handle(), POLLIN, 0};
        if (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN))
            took = serial->waitForReadyRead(0);
    }
#endif
    if (device_ && device_->bytesAvailable() > 0) {
        took = true;
        onReadyRead();
    }
    return took;
}

void LinkPort::endBurst() {
    if (pending_.isEmpty())
        return;
    QByteArray burst;
    burst.swap(pending_);
    Q_EMIT burstReceived(burst);
    if (handler_)
        handler_(burst);
}
