#include "fakeline.h"
#include "link/linkport.h"
#include "pty.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

class TestLinkPort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rest of an answer reached the driver while the event loop was busy past the
    // silence: it belongs to the same burst. On a real pseudo-terminal with the dispatcher
    // that serves overdue timers before readable descriptors (see main()).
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
        QSignalSpy arrived(&serial, &QSerialPort::readyRead);
        pty.write(frame.left(12));
        QVERIFY(arrived.wait(2000)); // the first piece is in and the silence runs
        pty.write(frame.mid(12));    // the rest arrives ...
        QThread::msleep(80);         // ... while the loop is blocked well past the silence
        QTRY_VERIFY(!handled.isEmpty());
        QTest::qWait(60); // a second burst, if any, would have ended by now
        QCOMPARE(handled, QList<QByteArray>{frame});
    }
};

int main(int argc, char *argv[]) {
    // Qt's own dispatcher activates overdue timers before it reads descriptors: the order
    // in which a busy loop split an answer.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    TestLinkPort test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_linkport.moc"
