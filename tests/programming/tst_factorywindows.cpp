/*
 * Drives the two factory programming windows, Tformfabrica and TFormFabricapq, against a Rig that
 * stands for the link and a controller of a given family and firmware version. The tests fill the
 * editors and press send or receive. They then check the frames written, the values shown, the
 * warnings raised and what the zone-limit box saves. The answering helper builds the replies from
 * each frame. A '0' after the type marks a write, which is acknowledged, and any other request
 * gets the given body for its type. OwnSettings gives each test its own settings, whose
 * password.ini the zone tests read and replace.
 */
#include "rig.h"

#include "../support/ownsettings.h"
#include "../support/testpaths.h"
#include "link/equipment.h"
#include "programming/ui/tformfabrica.h"
#include "programming/ui/tformfabricapq.h"
#include "programming/ui/zonelimitsbox.h"
#include "widgets/formattedspinbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Answers read requests by type and acknowledges writes.
std::function<QByteArray(const QByteArray &)> answering(const QByteArray &body48,
                                                        const QByteArray &body49) {
    // The type sits at frame offsets 3 and 4; offset 5 is the write or read marker.
    return [body48, body49](const QByteArray &frame) {
        const QByteArray type = frame.mid(3, 2);
        if (frame.at(5) == '0')
            return Rig::ack();
        return Rig::answer(type + (type == "48" ? body48 : body49));
    };
}

} // namespace

class TestFactoryWindows : public QObject {
    Q_OBJECT

    static void fill(Tformfabrica &w) {
        // Trays 0 to 3 get 5 and trays 4 to 9 get -k, which matches the "+005 … -009" in the
        // expected "49" body.
        w.edtmodelo->setCurrentIndex(5); // KT4100
        w.edtnumband->setValue(4);
        w.edtnumprod->setValue(3);
        w.chkhabcongela->setChecked(true);
        w.chkFechaPorta->setChecked(true);
        w.edttempobomba->setValue(120);
        w.edttempmin->setValue(-40);
        w.edtvacmin->setValue(300);
        w.edthistvacuo->setValue(50);
        w.edtvacmax->setValue(800);
        w.edttempocond->setValue(15);
        w.edtalmvac->setValue(900);
        w.edtalmcond->setValue(-30);
        for (int k = 0; k < Tformfabrica::Trays; ++k)
            w.edtband[size_t(k)]->setValue(k < 4 ? 5 : -k);
    }

private Q_SLOTS:
    // "48" then "49"; the vacuum fields travel below version 3 only, and "49" always
    // carries ten trays.
    void fullSendWritesBothBodies_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("body48");
        QTest::addColumn<bool>("vacuumShown");
        // Model 05, 4 trays, 3 products, options 09, pump 0120, temperature -040, then vacuum
        // 0300, 0050 and 800, and delay 015.
        QTest::newRow("version 2") << 2
                                   << QByteArray("050403"
                                                 "09"
                                                 "0120-040"
                                                 "03000050800"
                                                 "015")
                                   << true;
        QTest::newRow("version 3") << 3
                                   << QByteArray("050403"
                                                 "09"
                                                 "0120-040"
                                                 "015")
                                   << false;
    }
    void fullSendWritesBothBodies() {
        QFETCH(int, version);
        QFETCH(QByteArray, body48);
        QFETCH(bool, vacuumShown);
        Rig rig('X', version);
        rig.reply = answering({}, {});
        bool refreshed = false;
        rig.context.refreshDisplay = [&refreshed] { refreshed = true; };
        OwnSettings s;
        Tformfabrica w(rig.context, s.settings);
        // The vacuum editors are hidden from version 3 on, just as the fields leave the body.
        QCOMPARE(w.edtvacmin->isHidden(), !vacuumShown);
        QCOMPARE(w.lbHistereseVacuo->isHidden(), !vacuumShown);
        fill(w);
        pressSend(w);
        // The window adds the '0' write marker in front of the body.
        QCOMPARE(rig.written("48"), QList<QByteArray>{Rig::request(48, "0" + body48)});
        QCOMPARE(rig.written("49"),
                 QList<QByteArray>{Rig::request(49, "0"
                                                    "0900-030"
                                                    "+005+005+005+005-004-005-006-007-008-009")});
        // The controller may be another model now: identified again, shown at once.
        QCOMPARE(rig.link.equipments()[Rig::Address].Family, '0');
        QVERIFY(refreshed);
        // The progress dialog is closed once the transfer ends.
        QVERIFY(!rig.progress.isVisible());
    }

    // Options: all four low ones give "?", two pumps alone the first character "1".
    void fullSendOptionCharacters() {
        Rig rig('F', 3);
        rig.reply = answering({}, {});
        OwnSettings s;
        Tformfabrica w(rig.context, s.settings);
        // A model must be chosen, or the send is refused with a warning.
        w.edtmodelo->setCurrentIndex(0);
        for (QCheckBox *box :
             {w.chkhabcongela, w.chkValvIsolam, w.chkFechaFrascos, w.chkFechaPorta})
            box->setChecked(true);
        pressSend(w);
        // Frame offsets 6 to 13 hold model, trays and products (all zero here), then the option
        // characters.
        QCOMPARE(rig.written("48").value(0).mid(6, 8), QByteArray("000000"
                                                                  "0?"));
        w.chkhabcongela->setChecked(false);
        w.chkValvIsolam->setChecked(false);
        w.chkFechaFrascos->setChecked(false);
        w.chkFechaPorta->setChecked(false);
        w.chk2BombaVacuo->setChecked(true);
        // The first send left the family at '0', as fullSendWritesBothBodies shows, so it is set
        // back before the second send.
        rig.link.equipments()[Rig::Address].Family = 'F';
        pressSend(w);
        // Offsets 12 and 13 are the option characters; two pumps alone is "10".
        QCOMPARE(rig.written("48").value(1).mid(12, 2), QByteArray("10"));
    }

    // A receive fills every control, the hidden vacuum editors too, and only as many tray
    // editors as the answer has trays.
    void fullReceiveFillsTheControls_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("body48");
        QTest::newRow("version 2") << 2
                                   << QByteArray("070302"
                                                 "1:"
                                                 "0045+012"
                                                 "02500030600"
                                                 "020");
        QTest::newRow("version 3") << 3
                                   << QByteArray("070302"
                                                 "1:"
                                                 "0045+012"
                                                 "020");
    }
    void fullReceiveFillsTheControls() {
        QFETCH(int, version);
        QFETCH(QByteArray, body48);
        Rig rig('F', version);
        // The "49" answer carries three trays, because "48" announced three.
        rig.reply = answering(body48, "0700+035"
                                      "-045-046-047");
        OwnSettings s;
        Tformfabrica w(rig.context, s.settings);
        // 77 marks the tray editors that the receive must not touch.
        for (int k = 0; k < Tformfabrica::Trays; ++k)
            w.edtband[size_t(k)]->setValue(77);
        press(w, w.btnRecebe);
        QCOMPARE(rig.written("48"), QList<QByteArray>{Rig::request(48, "1")});
        QCOMPARE(rig.written("49"), QList<QByteArray>{Rig::request(49, "1")});
        // Model index 07 is shown as "KV2201".
        QCOMPARE(w.edtmodelo->currentText(), QString("KV2201"));
        QCOMPARE(w.edtnumband->value(), 3);
        QCOMPARE(w.edtnumprod->value(), 2);
        // ":" is 10: isolation valve and door closing; "1": two pumps.
        QVERIFY(!w.chkhabcongela->isChecked());
        QVERIFY(w.chkValvIsolam->isChecked());
        QVERIFY(!w.chkFechaFrascos->isChecked());
        QVERIFY(w.chkFechaPorta->isChecked());
        QVERIFY(w.chk2BombaVacuo->isChecked());
        QCOMPARE(w.edttempobomba->value(), 45);
        QCOMPARE(w.edttempmin->value(), 12);
        if (version < 3) {
            QCOMPARE(w.edtvacmin->value(), 250);
            QCOMPARE(w.edthistvacuo->value(), 30);
            QCOMPARE(w.edtvacmax->value(), 600);
        }
        QCOMPARE(w.edttempocond->value(), 20);
        QCOMPARE(w.edtalmvac->value(), 700);
        QCOMPARE(w.edtalmcond->value(), 35);
        QCOMPARE(w.edtband[0]->value(), -45);
        QCOMPARE(w.edtband[2]->value(), -47);
        // Trays 4 to 10 keep 77 because only three tray fields were read.
        QCOMPARE(w.edtband[3]->value(), 77);
        QCOMPARE(w.edtband[9]->value(), 77);
        QVERIFY(!rig.progress.isVisible());
    }

    // A field that is not a number keeps what the window showed; the rest is read at its
    // own place.
    void fullReceiveBadFieldKeepsTheShownValue() {
        Rig rig('F', 3);
        // "00x5" is not a number, so the pump time field fails.
        rig.reply = answering("070302"
                              "00"
                              "00x5+012"
                              "020",
                              "0700+035"
                              "-045-046-047");
        OwnSettings s;
        Tformfabrica w(rig.context, s.settings);
        w.edttempobomba->setValue(99);
        press(w, w.btnRecebe);
        // The value the window showed is kept, and the later fields are still read.
        QCOMPARE(w.edttempobomba->value(), 99);
        QCOMPARE(w.edttempmin->value(), 12);
        QCOMPARE(w.edttempocond->value(), 20);
    }

    // A send with no model chosen is refused before anything goes out.
    void fullRefusals() {
        Rig rig('F', 3);
        OwnSettings s;
        Tformfabrica w(rig.context, s.settings);
        // A new window has no model chosen.
        QCOMPARE(w.edtmodelo->currentIndex(), -1);
        QVERIFY(!w.btnEnvia->isEnabled()); // nothing received: no zeros go out
        // Enables the send button without a receive, so the refusal of the missing model can be
        // reached.
        w.allowSend();
        QTest::mouseClick(w.btnEnvia, Qt::LeftButton);
        QCOMPARE(rig.boxes.warnings, QStringList{"Escolha o modelo antes de enviar."});
        // The refusal happens before any frame is written.
        QVERIFY(rig.line.written.isEmpty());
    }

    // Every editor is held to what its wire field holds.
    void editorLimits_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        const QString full = "Tformfabrica", compact = "TFormFabricapq";
        QTest::newRow("trays") << full << "edtnumband" << 0 << 10;
        QTest::newRow("products") << full << "edtnumprod" << 0 << 10;
        QTest::newRow("pump time, 0000") << full << "edttempobomba" << 0 << 9999;
        QTest::newRow("start temp, +000") << full << "edttempmin" << -999 << 999;
        QTest::newRow("ramp vacuum, 0000") << full << "edtvacmin" << 0 << 9999;
        QTest::newRow("hysteresis, 0000") << full << "edthistvacuo" << 0 << 9999;
        QTest::newRow("max vacuum, 000") << full << "edtvacmax" << 0 << 999;
        QTest::newRow("condenser delay, 000") << full << "edttempocond" << 0 << 999;
        QTest::newRow("alarm vacuum, 0000") << full << "edtalmvac" << 0 << 9999;
        QTest::newRow("alarm condenser, +000") << full << "edtalmcond" << -999 << 999;
        QTest::newRow("tray 10, +000") << full << "edtband9" << -999 << 999;
        QTest::newRow("low zone") << full << "edtLowZone" << 0 << 100;
        QTest::newRow("high zone") << full << "edtHighZone" << 0 << 100;
        QTest::newRow("compact vacuum alarm") << compact << "edtalmvacuo" << 0 << 9999;
        QTest::newRow("compact tray alarm") << compact << "edtalmbandeja" << -100 << 100;
        QTest::newRow("compact offset") << compact << "edtOffsetCond" << -20 << 20;
        QTest::newRow("compact high zone") << compact << "edtHighZone" << 0 << 100;
    }
    void editorLimits() {
        QFETCH(QString, window);
        QFETCH(QString, editor);
        QFETCH(int, min);
        QFETCH(int, max);
        OwnSettings s;
        const bool full = window == "Tformfabrica";
        // The full window runs against family 'F' at version 2 and the compact window against
        // family 'B' at version 1.
        Rig rig(full ? 'F' : 'B', full ? 2 : 1);
        std::unique_ptr<ProgrammingWindow> w;
        if (full)
            w = std::make_unique<Tformfabrica>(rig.context, s.settings);
        else
            w = std::make_unique<TFormFabricapq>(rig.context, s.settings);
        // findChild also finds hidden editors, such as the vacuum editors.
        auto *edit = w->findChild<QSpinBox *>(editor);
        QVERIFY(edit);
        QCOMPARE(edit->minimum(), min);
        QCOMPARE(edit->maximum(), max);
        // The zone editors are skipped because they start from the stored zone limits, as
        // zoneLimitsAreSaved checks.
        if (!editor.contains("Zone"))
            QCOMPARE(edit->value(), 0); // every parameter editor starts at 0
    }

    // Model "PN6100" with type "/C" is model index 18; -35 and 5 go out signed.
    void compactSend() {
        Rig rig('C', 1);
        rig.reply = answering({}, {});
        bool refreshed = false;
        rig.context.refreshDisplay = [&refreshed] { refreshed = true; };
        OwnSettings s;
        TFormFabricapq w(rig.context, s.settings);
        w.edtmodelo->setCurrentText("PN6100");
        w.edtTipo->setCurrentText("/C");
        w.edtalmvacuo->setValue(500);
        w.edtalmbandeja->setValue(-35);
        w.edtOffsetCond->setValue(5);
        pressSend(w);
        QCOMPARE(rig.written("48"), QList<QByteArray>{Rig::request(48, "0"
                                                                       "18"
                                                                       "0500"
                                                                       "-035"
                                                                       "+005")});
        // After a send the family goes back to '0', so the controller is identified again.
        QCOMPARE(rig.link.equipments()[Rig::Address].Family, '0');
        QVERIFY(refreshed);
    }

    // Model index 13 selects "PM5200"; the type shown is the letter of the last
    // identification, whatever the remainder.
    void compactReceive() {
        Rig rig('B', 1);
        rig.link.equipments().ModelVariant = 1;
        // Model 13, vacuum alarm 0750, tray alarm -040, offset -003.
        rig.reply = answering("13"
                              "0750"
                              "-040"
                              "-003",
                              {});
        OwnSettings s;
        TFormFabricapq w(rig.context, s.settings);
        press(w, w.btnRecebe);
        QCOMPARE(rig.written("48"), QList<QByteArray>{Rig::request(48, "1")});
        // 13 divided by CompactTypeCount picks the model name; the remainder does not set the
        // type.
        QCOMPARE(w.edtmodelo->currentText(), QString("PM5200"));
        QCOMPARE(w.edtTipo->currentText(), QString("/B"));
        QCOMPARE(w.edtalmvacuo->value(), 750);
        QCOMPARE(w.edtalmbandeja->value(), -40);
        QCOMPARE(w.edtOffsetCond->value(), -3);
    }

    // A send without a model or a type is refused before anything goes out.
    void compactRefusals() {
        Rig rig('A', 1);
        OwnSettings s;
        TFormFabricapq w(rig.context, s.settings);
        QVERIFY(!w.btnEnvia->isEnabled()); // nothing received: no zeros go out
        w.allowSend();
        QTest::mouseClick(w.btnEnvia, Qt::LeftButton);
        // With a model now chosen, the next press is refused for the missing type instead.
        w.edtmodelo->setCurrentIndex(0);
        QTest::mouseClick(w.btnEnvia, Qt::LeftButton);
        QCOMPARE(rig.boxes.warnings, (QStringList{"Escolha o modelo antes de enviar.",
                                                  "Escolha o tipo antes de enviar."}));
        QVERIFY(rig.line.written.isEmpty());
    }

    // The zone limits go to password.ini and into memory, where the gauge reads them.
    void zoneLimitsAreSaved() {
        Rig rig('F', 3);
        OwnSettings s;
        Tformfabrica w(rig.context, s.settings);
        // The zone editor starts from the limits held in the settings.
        QCOMPARE(w.zones->edtLowZone->value(), s.settings.zones().low);
        w.zones->edtLowZone->setValue(20);
        w.zones->edtHighZone->setValue(80);
        QTest::mouseClick(w.zones->btnSalvaMano, Qt::LeftButton);
        QCOMPARE(s.settings.zones().low, 20);
        QCOMPARE(s.settings.zones().high, 80);
        // The limits read back from the file match, not just those held in memory.
        const ZoneLimits stored = readZoneLimits(s.settings.passwordIniPath());
        QCOMPARE(stored.low, 20);
        QCOMPARE(stored.high, 80);
        QVERIFY(rig.boxes.warnings.isEmpty());
        // Saving the zones sends nothing to the controller.
        QVERIFY(rig.line.written.isEmpty());
    }

    // A file that cannot be written is reported; the gauge still shows the limits for the run.
    void zoneLimitsThatCannotBeSaved() {
        Rig rig('B', 1);
        OwnSettings s;
        TFormFabricapq w(rig.context, s.settings);
        QFile::remove(s.settings.passwordIniPath());
        QVERIFY(QDir(s.dir.path()).mkdir("password.ini")); // a folder where the file was
        w.zones->edtLowZone->setValue(30);
        QTest::mouseClick(w.zones->btnSalvaMano, Qt::LeftButton);
        QCOMPARE(rig.boxes.warnings.size(), 1);
        QVERIFY(rig.boxes.warnings.first().contains("password.ini"));
        // The in-memory limits are updated even though the save failed.
        QCOMPARE(s.settings.zones().low, 30);
    }
};

// Needs a GUI application because the tests create widgets and click them.
QTEST_MAIN(TestFactoryWindows)
#include "tst_factorywindows.moc"
