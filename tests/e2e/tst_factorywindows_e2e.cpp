/*
 * End-to-end tests drive the three factory windows against a SimLine simulator through a Console
 * fixture. Each test checks that the controller at its address is identified, then opens a window
 * on that address's context. The round-trip tests set values and send them from one window
 * instance. After the controller is identified again, they read the values back in a fresh
 * instance, so what is compared has gone over the line rather than staying in widgets. The
 * technical test forces one output and watches the polled equipment until the window is left.
 */
#include "programming/ui/tformfabrica.h"
#include "programming/ui/tformfabricapq.h"
#include "programming/ui/tformtechnical.h"
#include "widgets/formattedspinbox.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// A console with a settings folder of its own, as the factory windows take one.
struct Console : WindowFixture {
    // Declared before settings, so the folder is removed only after settings is destroyed.
    QTemporaryDir dir;
    ConsoleSettings settings;

    // Both folders point at one new, empty temporary folder, so load() finds no saved files from
    // earlier runs.
    Console(const QString &path, int count) : WindowFixture(path, count) {
        settings.setFolders(dir.path(), dir.path());
        settings.load();
    }
};

} // namespace

class TestFactoryWindowsE2E : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What one factory window sends, a new one receives back; the controller is identified
    // anew after the send.
    void fullRoundTrip() {
        // The trays=3 given here is what the received tray count must equal below.
        SimLine sim({"address=1 model='KV2201' version='Vers. 2.00' trays=3"});
        Console console(sim.path(), 1);
        QVERIFY(console.identified(1));
        {
            Tformfabrica w(console.context(1), console.settings);
            // Receiving first fills the form from the controller, so the fields set next change
            // what was read, not form defaults.
            press(w, w.btnRecebe);
            QVERIFY(!console.progress.isVisible());
            QCOMPARE(w.edtnumband->value(), 3);
            w.chkFechaPorta->setChecked(true);
            w.chk2BombaVacuo->setChecked(true);
            w.edttempmin->setValue(-40);
            w.edtvacmax->setValue(650);
            w.edtalmcond->setValue(-25);
            // Only this one element of edtband is changed, so the read-back checks that element
            // alone.
            w.edtband[1]->setValue(42);
            pressSend(w);
            QVERIFY(!console.progress.isVisible());
            // The scope ends right after, destroying this window before identification is checked
            // again.
            QCOMPARE(console.link.equipments()[1].Family, '0');
        }
        QVERIFY(console.identified(1));
        // A new window instance starts empty of the values set above, so what it shows after
        // receiving can only come from the controller.
        Tformfabrica w(console.context(1), console.settings);
        press(w, w.btnRecebe);
        QVERIFY(w.chkFechaPorta->isChecked());
        QVERIFY(w.chk2BombaVacuo->isChecked());
        QCOMPARE(w.edttempmin->value(), -40);
        QCOMPARE(w.edtvacmax->value(), 650);
        QCOMPARE(w.edtalmcond->value(), -25);
        QCOMPARE(w.edtband[1]->value(), 42);
        // No message box reported an error during either exchange.
        QVERIFY(console.boxes.errors.isEmpty());
    }

    void compactRoundTrip() {
        SimLine sim({"address=2 model='L101/C'"});
        Console console(sim.path(), 2);
        QVERIFY(console.identified(2));
        {
            // Here nothing is received before sending, so the fields not set below go out with the
            // form's own values.
            TFormFabricapq w(console.context(2), console.settings);
            w.edtmodelo->setCurrentText("PN6100");
            w.edtTipo->setCurrentText("/C");
            w.edtalmvacuo->setValue(480);
            w.edtalmbandeja->setValue(-35);
            w.edtOffsetCond->setValue(5);
            pressSend(w);
            QVERIFY(!console.progress.isVisible());
        }
        QVERIFY(console.identified(2));
        TFormFabricapq w(console.context(2), console.settings);
        press(w, w.btnRecebe);
        QCOMPARE(w.edtmodelo->currentText(), QString("PN6100"));
        QCOMPARE(w.edtalmvacuo->value(), 480);
        QCOMPARE(w.edtalmbandeja->value(), -35);
        QCOMPARE(w.edtOffsetCond->value(), 5);
    }

    // A relay forced in the technical window shows on the status page until Voltar hands
    // the outputs back.
    void technicalForcesUntilLeft() {
        SimLine sim({"address=3 model='KV2101' version='Vers. 3.02' trays=2 state=0"});
        Console console(sim.path(), 3);
        QVERIFY(console.identified(3));
        aparelho &e = console.link.equipments()[3];
        // Waits until polling has the controller online with no output on, so the later check sees
        // only the forced output.
        QTRY_VERIFY_WITH_TIMEOUT(e.Online && outputsOn(e).isEmpty(), 5000);
        // Takes an empty brace-initialised second argument where the other windows take
        // console.settings.
        TFormTechnical w(console.context(3), {});
        w.show();
        // Clicking lbOff[3] is expected to turn on output 4 on the status page, so the index and
        // the reported number differ by one.
        QTest::mouseClick(w.lbOff[3], Qt::LeftButton);
        pressSend(w);
        QTRY_COMPARE_WITH_TIMEOUT(outputsOn(e), QList<int>{4}, 5000);
        w.btnCancela->click();
        // Leaving gets twice the timeout of the output checks.
        QTRY_VERIFY_WITH_TIMEOUT(w.hasLeft(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(outputsOn(e).isEmpty(), 5000);
        QVERIFY(console.boxes.errors.isEmpty());
    }
};

QTEST_MAIN(TestFactoryWindowsE2E)
#include "tst_factorywindows_e2e.moc"
