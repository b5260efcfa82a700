// The line as the poller hears it. The input is what arrives, fed in pieces; after every
// "\r\r\r" (the end of a real answer) the line falls silent. Every byte must reach exactly
// one burst, in order; no burst may pass the bound; and whatever the poll parser decodes
// into the table must stay in range.

#include "entrycheck.h"
#include "link/linkport.h"
#include "link/poller.h"

#include <QIODevice>

namespace {

class Line : public QIODevice {
public:
    Line() { open(QIODevice::ReadWrite); }
    void feed(QByteArrayView bytes) {
        incoming_ += bytes;
        Q_EMIT readyRead();
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return incoming_.size() + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override {
        const qint64 n = qMin<qint64>(maxSize, incoming_.size());
        std::memcpy(data, incoming_.constData(), size_t(n));
        incoming_.remove(0, n);
        return n;
    }
    qint64 writeData(const char *, qint64 size) override { return size; }

private:
    QByteArray incoming_;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    LinkTimings timings;
    timings.interCharGapMs = 0; // a silence is one turn of the event loop
    timings.maxBurst = 512;     // reached by inputs of a fuzzer's usual size
    Line line;
    LinkPort port(timings);
    port.attach(&line);
    Equipments table;
    Poller poller(table, port, timings);
    poller.setEquipmentCount(Equipments::LastAddress);
    poller.ResumePolling();

    QByteArray heard;
    QObject::connect(&port, &LinkPort::burstReceived, [&](const QByteArray &burst) {
        FUZZ_CHECK(!burst.isEmpty());
        FUZZ_CHECK(burst.size() <= timings.maxBurst);
        heard += burst;
    });

    qsizetype at = 0;
    while (at < input.size()) {
        const qsizetype end = input.indexOf(QByteArrayView("\r\r\r"), at);
        const qsizetype answerEnd = end < 0 ? input.size() : end + 3;
        // Pieces as a driver may hand them over: lengths taken from the bytes themselves.
        while (at < answerEnd) {
            const qsizetype piece = qMin<qsizetype>(1 + quint8(input[at]) % 16, answerEnd - at);
            line.feed(input.sliced(at, piece));
            at += piece;
        }
        for (int turn = 0; turn < 100 && heard.size() < at; ++turn)
            QCoreApplication::processEvents();
        FUZZ_CHECK(heard == input.first(at));
    }
    for (int address = Equipments::FirstAddress; address <= Equipments::LastAddress; ++address)
        checkEntry(table[address]);
    return 0;
}
