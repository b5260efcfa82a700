#include "rig.h"

#include "programming/ui/tformtechnical.h"
#include "widgets/formattedspinbox.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// A full-size version-3 controller with this many trays that acknowledges every write.
struct TechnicalRig : Rig {
    explicit TechnicalRig(int trays, bool portOpen = true) : Rig('F', 3, portOpen) {
        link.equipments()[Address].TrayCount = quint8(trays);
        reply = [](const QByteArray &) { return Rig::ack(); };
    }
};

const QStringList relayCaptions = {"Condensador",  "Freezer",       "Bomba Vac. 1", "Bomba Vac. 2",
                                   "Fechamento",   "Entrada de Ar", "Descongela",   "Isolamento",
                                   "Porta Aberta", "Alarme"};

} // namespace

class TestTFormTechnical : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The picture buttons set the mask; "06" carries it as four characters, most significant
    // nibble first, then one power per tray the controller has.
    void sendCarriesRelaysAndPowers_data() {
        QTest::addColumn<QList<int>>("relays");
        QTest::addColumn<int>("trays");
        QTest::addColumn<quint16>("mask");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("relays 1 and 10, four trays") << QList<int>{1, 10} << 4 << quint16(0x0201)
                                                     << QByteArray("0201"
                                                                   "005010015020");
        QTest::newRow("all ten relays")
            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << 1 << quint16(0x03FF)
            << QByteArray("03??"
                          "005");
        QTest::newRow("none, no trays") << QList<int>{} << 0 << quint16(0) << QByteArray("0000");
        QTest::newRow("ten trays") << QList<int>{4} << 10 << quint16(0x0008)
                                   << QByteArray("0008"
                                                 "005010015020025030035040045999");
    }
    void sendCarriesRelaysAndPowers() {
        QFETCH(QList<int>, relays);
        QFETCH(int, trays);
        QFETCH(quint16, mask);
        QFETCH(QByteArray, body);
        TechnicalRig rig(trays);
        TFormTechnical w(rig.context, relayCaptions);
        for (int n : relays)
            QTest::mouseClick(w.lbOff[size_t(n - 1)], Qt::LeftButton);
        for (int k = 0; k < TFormTechnical::Trays; ++k)
            w.edtPower[size_t(k)]->setValue(k == 9 ? 5000 : 5 * (k + 1));
        QCOMPARE(w.relayMask(), mask);
        for (int n = 1; n <= TFormTechnical::Relays; ++n) {
            QCOMPARE(w.lbOn[size_t(n - 1)]->isHidden(), !relays.contains(n));
            QCOMPARE(w.lbOff[size_t(n - 1)]->isHidden(), relays.contains(n));
        }
        press(w, w.btnEnvia);
        QCOMPARE(rig.written("06"), QList<QByteArray>{Rig::request(6, "0" + body)});
        QVERIFY(rig.written("07").isEmpty());
        QVERIFY(!w.hasLeft()); // Enviar keeps the window open
        QVERIFY(!rig.progress.isVisible());
    }

    // Switching a relay off again clears its bit and shows the "off" picture.
    void relayOffAgain() {
        TechnicalRig rig(2);
        TFormTechnical w(rig.context, relayCaptions);
        w.lbOff1Click(3);
        w.lbOff1Click(0); // a tag of 0 counts as relay 1
        QCOMPARE(w.relayMask(), quint16(0x0005));
        QTest::mouseClick(w.lbOn[2], Qt::LeftButton);
        QCOMPARE(w.relayMask(), quint16(0x0001));
        QVERIFY(w.lbOn[2]->isHidden());
        QVERIFY(!w.lbOff[2]->isHidden());
    }

    // The powers are held to their three-digit field; only the trays the controller has can
    // be edited, since only they travel.
    void powerEditors() {
        TechnicalRig rig(3);
        TFormTechnical w(rig.context, relayCaptions);
        for (int k = 0; k < TFormTechnical::Trays; ++k) {
            QCOMPARE(w.edtPower[size_t(k)]->minimum(), 0);
            QCOMPARE(w.edtPower[size_t(k)]->maximum(), 999);
            QCOMPARE(w.edtPower[size_t(k)]->value(), 0);
            QCOMPARE(w.edtPower[size_t(k)]->isEnabled(), k < 3);
        }
        QCOMPARE(w.LbRel[4]->text(), QString("Fechamento"));
        QCOMPARE(w.lbBandeja[9]->text(), QString("Bandeja 10"));
    }

    // "07" goes out however the window is left, and the window closes once it was
    // acknowledged.
    void everyWayOutSendsLeave_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Voltar") << "Voltar";
        QTest::newRow("close box") << "close";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("console quits") << "exit";
    }
    void everyWayOutSendsLeave() {
        QFETCH(QString, way);
        TechnicalRig rig(2);
        TFormTechnical w(rig.context, relayCaptions);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy left(&w, &TFormTechnical::left);
        w.lbOff1Click(2);
        press(w, w.btnEnvia);
        if (way == "Voltar")
            QTest::mouseClick(w.btnCancela, Qt::LeftButton);
        else if (way == "close")
            w.close();
        else if (way == "Esc")
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.leaveForExit();
        QTRY_COMPARE(left.size(), 1);
        QCOMPARE(rig.written("07"), QList<QByteArray>{Rig::request(7, "0")});
        QCOMPARE(rig.line.written.last(), Rig::request(7, "0"));
        QVERIFY(w.hasLeft());
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(!rig.progress.isVisible());
    }

    // A silent controller: "07" is sent three times, the failure stays in the progress
    // window with "Erro: " in the status bar, and the window closes all the same.
    void silentControllerOnLeave() {
        TechnicalRig rig(2);
        rig.reply = {};
        TFormTechnical w(rig.context, relayCaptions);
        w.show();
        QSignalSpy left(&w, &TFormTechnical::left);
        QTest::mouseClick(w.btnCancela, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(left.size(), 1, 8000);
        QCOMPARE(rig.written("07").size(), 3);
        QCOMPARE(rig.memo(), QString("Falha ao enviar Menu Técnico\nO equipamento não respondeu."));
        QVERIFY(rig.progress.isVisible());
        QCOMPARE(rig.errorStatus, QString("O equipamento não respondeu."));
        QVERIFY(!w.isVisible());
    }

    // A refused "06" leaves the relays forced in the window, ready to be sent again.
    void refusedSendKeepsTheRelays() {
        TechnicalRig rig(2);
        rig.reply = [](const QByteArray &) { return Rig::refusal(42); };
        TFormTechnical w(rig.context, relayCaptions);
        w.show();
        w.lbOff1Click(1);
        press(w, w.btnEnvia);
        QCOMPARE(rig.errorStatus, QString("Erro: 42"));
        QCOMPARE(w.relayMask(), quint16(1));
        QVERIFY(!w.lbOn[0]->isHidden());
    }

    // Quitting while "06" is on the line: "07" follows it, then the window closes.
    void quitDuringSendLeavesAfterIt() {
        TechnicalRig rig(2);
        TFormTechnical w(rig.context, relayCaptions);
        w.show();
        QSignalSpy left(&w, &TFormTechnical::left);
        QTest::mouseClick(w.btnEnvia, Qt::LeftButton);
        QVERIFY(w.isBusy());
        w.close(); // ignored while the transfer runs
        QVERIFY(w.isVisible());
        w.leaveForExit();
        QTRY_COMPARE(left.size(), 1);
        QCOMPARE(rig.line.written.size(), 2);
        QCOMPARE(rig.line.written.at(0).mid(3, 2), QByteArray("06"));
        QCOMPARE(rig.line.written.at(1), Rig::request(7, "0"));
    }

    // With the port closed nothing can be sent: Voltar says so and the window stays (the
    // technician may try again once the line is back); a quitting console cannot wait.
    void portClosed() {
        TechnicalRig rig(2, false);
        TFormTechnical w(rig.context, relayCaptions);
        w.show();
        QSignalSpy left(&w, &TFormTechnical::left);
        QTest::mouseClick(w.btnCancela, Qt::LeftButton);
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(rig.boxes.errors, QStringList(2, "A porta de comunicação não está aberta!."));
        QVERIFY(w.isVisible());
        QCOMPARE(left.size(), 0);
        w.leaveForExit();
        QCOMPARE(left.size(), 1);
        QVERIFY(!w.isVisible());
        QVERIFY(rig.line.written.isEmpty());
    }
};

QTEST_MAIN(TestTFormTechnical)
#include "tst_tformtechnical.moc"
