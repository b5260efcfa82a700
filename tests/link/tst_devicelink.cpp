#include "fakeline.h"
#include "link/devicelink.h"
#include "pty.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {
LinkTimings quickReopen() {
    LinkTimings t = fastTimings();
    t.reopenMs = 100;
    return t;
}

// A port that remembers what was done to its modem lines.
struct ModemLines {
    std::optional<bool> dtr, rts;
    bool setDataTerminalReady(bool on) {
        dtr = on;
        return true;
    }
    bool setRequestToSend(bool on) {
        rts = on;
        return true;
    }
};

// A port that remembers the line settings it was given.
struct LineSettings {
    std::optional<qint32> baud;
    std::optional<QSerialPort::DataBits> dataBits;
    std::optional<QSerialPort::Parity> parity;
    std::optional<QSerialPort::StopBits> stopBits;
    std::optional<QSerialPort::FlowControl> flow;
    bool setBaudRate(qint32 v) {
        baud = v;
        return true;
    }
    bool setDataBits(QSerialPort::DataBits v) {
        dataBits = v;
        return true;
    }
    bool setParity(QSerialPort::Parity v) {
        parity = v;
        return true;
    }
    bool setStopBits(QSerialPort::StopBits v) {
        stopBits = v;
        return true;
    }
    bool setFlowControl(QSerialPort::FlowControl v) {
        flow = v;
        return true;
    }
};
} // namespace

class TestDeviceLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The line goes away (the far end of the terminal closes, as when an adapter is
    // pulled): every entry is offline at once, the port is tried again, and when a line
    // stands behind the same name again polling identifies the controllers anew.
    void lostLineGoesOfflineAndIsReopened() {
        QTemporaryDir dir;
        const QString linkPath = dir.filePath("line");
        auto first = std::make_unique<Pty>();
        QVERIFY(QFile::link(first->slavePath(), linkPath));
        DeviceLink link(quickReopen());
        ComSettings settings;
        settings.Port = linkPath;
        QVERIFY(link.OpenPort(settings).outcome == DeviceLink::OpenResult::Outcome::Opened);
        link.poller().setEquipmentCount(3);
        for (int a = 1; a <= 3; ++a) {
            aparelho &e = link.equipments()[a];
            e.Online = e.Running = true;
            e.Family = 'F';
            e.LinkCounter = LinkCounterFull;
        }
        QSignalSpy lost(&link, &DeviceLink::lineLost);
        QSignalSpy reopened(&link, &DeviceLink::lineReopened);

        // The name goes before the terminal, as a pulled adapter's node does; a link left
        // to a freed terminal number would open whatever terminal gets it next.
        QVERIFY(QFile::remove(linkPath));
        first.reset();
        QTRY_COMPARE(lost.count(), 1);
        QVERIFY(!link.isOpen());
        QVERIFY(link.isReopening());
        for (int a = 1; a <= 3; ++a) {
            QVERIFY(!link.equipments()[a].Online);
            QVERIFY(!link.equipments()[a].Running);
        }
        QTest::qWait(350); // tries that find nothing change nothing
        QCOMPARE(lost.count(), 1);
        QCOMPARE(reopened.count(), 0);

        // the new line is held by another program first: it keeps it
        Pty second;
        QSerialPort other;
        other.setPortName(second.slavePath());
        QVERIFY(other.open(QIODevice::ReadWrite));
        QVERIFY(QFile::link(second.slavePath(), linkPath));
        QTest::qWait(350);
        QCOMPARE(reopened.count(), 0);
        QVERIFY(other.isOpen());
        other.close();
        QTRY_COMPARE(reopened.count(), 1);
        QVERIFY(link.isOpen());
        QVERIFY(!link.isReopening());
        link.poller().ResumePolling();
        link.poller().Execute();
        QVERIFY(link.serial().waitForBytesWritten(1000));
        QCOMPARE(second.read(1000), BuildRequest(1, 1)); // identified again
        second.write(answerFrame(1, "01" + QByteArray("KV2101").leftJustified(20, ' ') +
                                        QByteArray("Vers. 1.00").leftJustified(16, ' ') + "0101"));
        QTRY_VERIFY(link.equipments()[1].Online);
        QCOMPARE(lost.count(), 1);
    }

    // Another program that holds the port keeps it: the open fails, and a lost line is not
    // reopened while the other holds the new port.
    void aPortHeldByAnotherProgramIsNotTaken() {
        Pty pty;
        QSerialPort other;
        other.setPortName(pty.slavePath());
        QVERIFY(other.open(QIODevice::ReadWrite));
        DeviceLink link(quickReopen());
        ComSettings settings;
        settings.Port = pty.slavePath();
        const auto result = link.OpenPort(settings);
        QVERIFY(result.outcome == DeviceLink::OpenResult::Outcome::OpenFailed);
        QCOMPARE(result.error, QSerialPort::PermissionError);
        QVERIFY(!link.isOpen());
        other.close();
        QVERIFY(link.OpenPort(settings).outcome == DeviceLink::OpenResult::Outcome::Opened);
    }

    // Only the address asked for is identified anew; an address outside the table changes
    // nothing and does not throw.
    void forgottenIdentityIsAskedForAgain() {
        DeviceLink link;
        for (int a = Equipments::FirstAddress; a <= Equipments::LastAddress; ++a)
            link.equipments()[a].Family = 'F';
        link.forgetIdentity(5);
        link.forgetIdentity(0);
        link.forgetIdentity(Equipments::LastAddress + 1);
        link.forgetIdentity(-1);
        for (int a = Equipments::FirstAddress; a <= Equipments::LastAddress; ++a)
            QCOMPARE(link.equipments()[a].Family, a == 5 ? '0' : 'F');
        QCOMPARE(link.equipments()[0].Family, char(0));
        QVERIFY(!link.equipments()[5].hasKnownFamily());
    }

    void openResultsAreWordedByTheCaller() {
        QTemporaryDir dir;
        DeviceLink link;
        ComSettings settings;
        settings.Port = dir.filePath("nothing");
        const auto result = link.OpenPort(settings);
        QVERIFY(result.outcome == DeviceLink::OpenResult::Outcome::NotFound);
        QVERIFY(!result.isOpen());
        QVERIFY(result.systemText.isEmpty());
    }

    void modemLinesOffUnlessHardwareOrCustom_data() {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<bool>("linesOff");
        QTest::newRow("None") << "None" << true;
        QTest::newRow("Software") << "Software" << true;
        QTest::newRow("Hardware") << "Hardware" << false;
        QTest::newRow("Custom") << "Custom" << false;
    }
    void modemLinesOffUnlessHardwareOrCustom() {
        QFETCH(QString, flow);
        QFETCH(bool, linesOff);
        ComSettings settings;
        applyComValue(settings, "FlowControl", flow);
        ModemLines port;
        DriveModemLines(port, settings);
        if (linesOff) {
            QCOMPARE(port.dtr, std::optional<bool>(false));
            QCOMPARE(port.rts, std::optional<bool>(false));
        } else {
            QVERIFY(!port.dtr && !port.rts);
        }
    }

    // The console's line and the port search set a port up alike; "Custom" flow control
    // leaves the port's own.
    void lineSettingsFollowComIni() {
        ComSettings settings;
        applyComValue(settings, "BaudRate", "Custom");
        applyComValue(settings, "CustomBaudRate", "250000");
        applyComValue(settings, "DataBits", "7");
        applyComValue(settings, "Parity", "Even");
        applyComValue(settings, "StopBits", "2");
        applyComValue(settings, "FlowControl", "Software");
        LineSettings port;
        ApplyLineSettings(port, settings);
        QCOMPARE(port.baud, std::optional<qint32>(250000));
        QCOMPARE(port.dataBits, std::optional(QSerialPort::Data7));
        QCOMPARE(port.parity, std::optional(QSerialPort::EvenParity));
        QCOMPARE(port.stopBits, std::optional(QSerialPort::TwoStop));
        QCOMPARE(port.flow, std::optional(QSerialPort::SoftwareControl));

        applyComValue(settings, "FlowControl", "Custom");
        LineSettings custom;
        ApplyLineSettings(custom, settings);
        QVERIFY(custom.baud && !custom.flow);
    }
};

QTEST_GUILESS_MAIN(TestDeviceLink)
#include "tst_devicelink.moc"
