#include "link/linkport.h"

#include <QIODevice>

LinkPort::LinkPort(const LinkTimings &timings, QObject *parent)
    : QObject(parent), timings_(timings) {
    gapTimer_.setSingleShot(true);
    gapTimer_.setTimerType(Qt::PreciseTimer);
    gapTimer_.setInterval(timings_.interCharGapMs);
    connect(&gapTimer_, &QTimer::timeout, this, &LinkPort::endBurst);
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

void LinkPort::closeOnError(const QString &reason) {
    if (device_ && device_->isOpen())
        device_->close();
    pending_.clear();
    gapTimer_.stop();
    Q_EMIT lineLost(reason);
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

void LinkPort::endBurst() {
    if (pending_.isEmpty())
        return;
    QByteArray burst;
    burst.swap(pending_);
    Q_EMIT burstReceived(burst);
    if (handler_)
        handler_(burst);
}
