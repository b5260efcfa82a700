/*
 * Checks that loadComSettings reads a serial-port INI file into ComSettings, and that it falls
 * back to built-in values for a missing file and for texts it does not know. Each values row is
 * written to COM.INI in a fresh temporary directory and then loaded. Stop bits and flow control
 * are compared through their text forms.
 */
#include "settings/comsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestComSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fresh temporary directory has no COM.INI, so every setting stays built in.
    void missingFileKeepsTheBuiltInSettings() {
        QTemporaryDir dir;
        const ComSettings s = loadComSettings(dir.filePath("COM.INI"));
        QCOMPARE(s.Port, QString("COM8"));
        QCOMPARE(s.baudRate(), 38400);
        QCOMPARE(s.DataBits, QSerialPort::Data8);
        QCOMPARE(s.Parity, QSerialPort::NoParity);
        QCOMPARE(s.StopBits, QSerialPort::OneStop);
        QCOMPARE(s.FlowControl, QSerialPort::NoFlowControl);
    }

    void values_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<QString>("flow");
        QTest::newRow("all keys") << QByteArray("[ComPort1]\r\nPort=COM3\r\nBaudRate=19200\r\n"
                                                "StopBits=2\r\nDataBits=7\r\nParity=Odd\r\n"
                                                "FlowControl=Hardware\r\n")
                                  << 19200 << int(QSerialPort::OddParity) << 2 << 7 << "Hardware";
        // A lower-case section and lower-case keys are still read. An unreadable rate gives 9600,
        // not the 38400 of a missing file, and an unknown flow control text reads as Custom.
        QTest::newRow("unknown texts fall back")
            << QByteArray("[comport1]\nbaudrate=abc\nstopbits=3\n"
                          "databits=9\nparity=?\nflowcontrol=x\n")
            << 9600 << int(QSerialPort::NoParity) << 1 << 8 << "Custom";
        // BaudRate=custom takes the rate from CustomBaudRate, and values are matched in any case.
        QTest::newRow("lower case accepted")
            << QByteArray("[ComPort1]\nParity=even\nBaudRate=custom\n"
                          "CustomBaudRate=250000\nFlowControl=software\n")
            << 250000 << int(QSerialPort::EvenParity) << 1 << 8 << "Software";
        QTest::newRow("custom rate ignored without Custom")
            << QByteArray("[ComPort1]\nBaudRate=4800\nCustomBaudRate=250000\n") << 4800
            << int(QSerialPort::NoParity) << 1 << 8 << "None";
    }
    void values() {
        QFETCH(QByteArray, ini);
        QFETCH(int, baud);
        QFETCH(int, parity);
        QFETCH(int, stopBits);
        QFETCH(int, dataBits);
        QFETCH(QString, flow);
        QTemporaryDir dir;
        QFile f(dir.filePath("COM.INI"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The bytes are written as given, so the first row keeps its CR characters.
        f.write(ini);
        f.close();
        const ComSettings s = loadComSettings(f.fileName());
        QCOMPARE(s.baudRate(), baud);
        QCOMPARE(int(s.Parity), parity);
        QCOMPARE(stopBitsText(s.StopBits), QString::number(stopBits));
        QCOMPARE(int(s.DataBits), dataBits);
        QCOMPARE(flowControlText(s), flow);
    }
};

QTEST_GUILESS_MAIN(TestComSettings)
#include "tst_comsettings.moc"
