#pragma once

#include "link/frame.h"
#include "link/linktimings.h"

#include <QIODevice>
#include <QList>
#include <QTimer>

#include <functional>

// A line to a controller that lives in the test: frames written by the console are
// recorded and may be answered after a delay, in one or several pieces.
class FakeLine : public QIODevice {
public:
    FakeLine() { open(QIODevice::ReadWrite); }

    QList<QByteArray> written;
    std::function<void(const QByteArray &frame)> onWrite;

    // Bytes arriving from the controller now.
    void feed(const QByteArray &bytes) {
        incoming_ += bytes;
        Q_EMIT readyRead();
    }
    void feedLater(int ms, const QByteArray &bytes) {
        QTimer::singleShot(ms, this, [this, bytes] { feed(bytes); });
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return incoming_.size() + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override {
        const qint64 n = qMin<qint64>(maxSize, incoming_.size());
        memcpy(data, incoming_.constData(), size_t(n));
        incoming_.remove(0, n);
        return n;
    }
    qint64 writeData(const char *data, qint64 size) override {
        const QByteArray frame(data, size);
        written << frame;
        if (onWrite)
            onWrite(frame);
        return size;
    }

private:
    QByteArray incoming_;
};

inline QByteArray answerFrame(int address, const QByteArray &typeAndBody, bool withSum = true) {
    QByteArray f =
        QByteArray(1, SOH) + QByteArray::number(address).rightJustified(2, '0') + typeAndBody;
    AppendTrailer(withSum, f);
    return f;
}

inline LinkTimings fastTimings() {
    LinkTimings t;
    t.pollMs = 40;
    t.suspendPauseMs = 20;
    t.preReceivePauseMs = 30;
    t.answerWaitMs = 100;
    t.postSuccessMs = 30;
    t.postInternalReceiveMs = 20;
    t.interCharGapMs = 5;
    return t;
}
