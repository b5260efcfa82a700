#pragma once

#include "link/linktimings.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QIODevice>

#include <functional>

// The line as the rest of the link sees it: whole bursts in, frames out. A burst ends
// after a short silence, so an answer is handed over whole however the driver splits it.
// Exactly one handler receives the bursts: the poll parser or a running transfer.
class LinkPort : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QByteArray &burst)>;

    explicit LinkPort(const LinkTimings &timings, QObject *parent = nullptr);
    ~LinkPort() override;

    // Uses an open device (a serial port, or a test double). Not owned.
    void attach(QIODevice *device);
    void detach();
    QIODevice *device() const { return device_; }
    bool isOpen() const;

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    bool write(const QByteArray &frame);

Q_SIGNALS:
    void frameWritten(const QByteArray &frame);
    void burstReceived(const QByteArray &burst);

private:
    void onReadyRead();
    void onSilence();
    bool takeWaitingBytes();
    void endBurst();

    LinkTimings timings_;
    QPointer<QIODevice> device_;
    QByteArray pending_;
    QTimer gapTimer_;
    Handler handler_;
};
