#include "fakeline.h"
#include "link/linkport.h"
#include "pty.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

class TestLinkPort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rest of an answer reaches the driver while the event loop is busy past the
    // silence: it belongs to the same burst. On a real pseudo-terminal: the loop is held up
    // until both the silence and a busy handler are due; the busy handler runs first, and
    // the rest of the answer arrives while it works.
    void restWaitingInTheDriverJoinsTheBurst() {
        Pty pty;
        QVERIFY(pty.isValid());
        QSerialPort serial;
        serial.setPortName(pty.slavePath());
        QVERIFY(serial.open(QIODevice::ReadWrite));
        LinkTimings timings;
        timings.interCharGapMs = 20;
        LinkPort port(timings);
        port.attach(&serial);
        QList<QByteArray> handled;
        port.setHandler([&](const QByteArray &burst) { handled << burst; });
        const QByteArray frame = answerFrame(2, "021" + QByteArray("03000000022007500400100"));
        // Started as the first piece is taken, so it is due before the silence ends.
        QMetaObject::Connection busy;
        busy = connect(&serial, &QSerialPort::readyRead, this, [&] {
            disconnect(busy);
            QTimer::singleShot(5, Qt::PreciseTimer, this, [&] {
                pty.write(frame.mid(12));
                QThread::msleep(10); // still busy when the rest is in the driver
            });
        });
        QSignalSpy arrived(&serial, &QSerialPort::readyRead);
        pty.write(frame.left(12));
        QVERIFY(arrived.wait(2000)); // the first piece is in and the silence runs
        QThread::msleep(40);         // both are due when the loop gets back
        QTRY_VERIFY(!handled.isEmpty());
        QTest::qWait(60); // a second burst, if any, would have ended by now
        QCOMPARE(handled, QList<QByteArray>{frame});
    }
};

QTEST_GUILESS_MAIN(TestLinkPort)
#include "tst_linkport.moc"
