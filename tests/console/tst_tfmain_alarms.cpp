// The main window's share of the alarms: the toolbar button with the count of unacknowledged
// alarms, red while any, opening the one alarm window; and the sound that follows the count.

#include "../support/consolefolders.h"
#include "../support/scriptedboxes.h"
#include "alarms/alarmrecorder.h"
#include "alarms/alarmsound.h"
#include "alarms/ui/alarmwindow.h"
#include "console/ui/tfmain.h"
#include "settings/consolesettings.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

struct Folders : ConsoleFolders {
    explicit Folders(int language = 3)
        : ConsoleFolders("00\r\n2\r\nLiotop\r\nPiloto\r\n", language) {}
};

// Polling is suspended so that the equipment table holds only what each test writes into it by
// hand.
std::unique_ptr<TFMain> makeMain(const Folders &f, ScriptedBoxes &boxes) {
    auto w = std::make_unique<TFMain>(f.options(&boxes));
    w->link().poller().SuspendPolling();
    return w;
}

// Brings equipments 1 and 2 online and gives each one alarm: the F equipment through bit 10 of
// Alarms, the B equipment through bit 0 of CompactAlarms, so one scan finds two alarms waiting and
// the caption reads "Alarms (2)".
void inAlarm(TFMain &w) {
    Equipments &table = w.link().equipments();
    for (int a : {1, 2}) {
        table[a].Online = true;
        table[a].Family = a == 1 ? 'F' : 'B';
        table[a].TrayCount = 2;
    }
    table[1].Alarms[10] = true;
    table[2].CompactAlarms[0] = true;
}

QToolButton *alarmButton(TFMain &w) {
    return w.findChild<QToolButton *>(QStringLiteral("btnAlarmes"));
}

// Strips the mnemonic markers, so "&Alarms" compares equal to "Alarms" wherever the accelerator
// sits.
QString caption(const QToolButton *b) {
    return b->text().remove(u'&');
}

// The share of the button's pixels that are plainly red.
double redShare(QWidget *w) {
    const QImage image = w->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts only strong red: (200, 40, 40) passes, while a grey such as (160, 160, 160)
            // fails on green and blue.
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                ++red;
        }
    // A share from 0 to 1; the tests treat below 0.05 as not red and above 0.5 as red.
    return double(red) / (image.width() * image.height());
}

} // namespace

class TestTFMainAlarms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonCountsWhatWaitsForAnAcknowledgement() {
        Folders f;
        ScriptedBoxes boxes;
        auto w = makeMain(f, boxes);
        w->show();
        QToolButton *button = alarmButton(*w);
        QVERIFY(button);
        QCOMPARE(caption(button), QStringLiteral("Alarms"));
        QVERIFY(redShare(button) < 0.05);
        QVERIFY(!w->alarmSound().repeating());

        inAlarm(*w);
        w->scanAlarms();
        QCOMPARE(caption(button), QStringLiteral("Alarms (2)"));
        // The second argument prints the measured share if the check fails.
        QVERIFY2(redShare(button) > 0.5, qPrintable(QString::number(redShare(button))));
        QVERIFY(w->alarmSound().repeating());

        // One window, opened and brought back by the button.
        QVERIFY(!w->alarmWindow());
        QTest::mouseClick(button, Qt::LeftButton);
        AlarmWindow *alarms = w->alarmWindow();
        QVERIFY(alarms);
        QVERIFY(alarms->isVisible());
        QVERIFY(!alarms->isModal());
        QCOMPARE(alarms->gridAtivos->rowCount(), 2);
        alarms->close();
        QTest::mouseClick(button, Qt::LeftButton);
        // A second click brings back the same window instead of building another one.
        QCOMPARE(w->alarmWindow(), alarms);
        QVERIFY(alarms->isVisible());

        // Acknowledging everything empties the count, which takes the red and the repeating sound
        // with it.
        QTest::mouseClick(alarms->btnReconhecerTodos, Qt::LeftButton);
        QCOMPARE(caption(button), QStringLiteral("Alarms"));
        QVERIFY(redShare(button) < 0.05);
        QVERIFY(!w->alarmSound().repeating());

        // Cleared while acknowledged: nothing waits, nothing changes on the button.
        w->link().equipments()[1].Alarms[10] = false;
        w->scanAlarms();
        QCOMPARE(caption(button), QStringLiteral("Alarms"));
        w->closeWithoutAsking();
    }

    // A count of two digits on the button still leaves the whole window on a 1024-pixel
    // screen, in every language.
    void aCountedButtonFitsASmallScreen_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pt") << 1 << "Alarmes (12)";
        QTest::newRow("es") << 2 << "Alarmas (12)";
        QTest::newRow("en") << 3 << "Alarms (12)";
    }
    void aCountedButtonFitsASmallScreen() {
        QFETCH(int, language);
        QFETCH(QString, expected);
        Folders f(language);
        ScriptedBoxes boxes;
        auto w = makeMain(f, boxes);
        inAlarm(*w);
        // Equipment 2's alarm is cleared and bits 0 to 11 are set on equipment 1, so the count is
        // exactly 12, a two-digit number.
        w->link().equipments()[2].CompactAlarms[0] = false;
        for (int bit = 0; bit < 12; ++bit)
            w->link().equipments()[1].Alarms[std::size_t(bit)] = true;
        w->scanAlarms();
        QCOMPARE(caption(alarmButton(*w)), expected);
        // The minimum width of the whole main window is what must fit, not only the button.
        QVERIFY2(w->minimumSizeHint().width() <= 1024,
                 qPrintable(QString::number(w->minimumSizeHint().width())));
        w->closeWithoutAsking();
    }

    // What the journal ended with counts from the start; the sound follows its setting.
    void countAndSoundAtStart() {
        Folders f;
        ScriptedBoxes boxes;
        {
            auto w = makeMain(f, boxes);
            inAlarm(*w);
            w->scanAlarms();
            QVERIFY(w->alarms().acknowledge(2, "vacuum", "ana", {}, QDateTime::currentDateTime()));
            w->closeWithoutAsking();
        }
        // The sound setting is turned off before the restart, so the new window must start silent
        // even though an alarm is waiting.
        QVERIFY(saveAlarmSoundSetting(f.settings.path(), false));
        auto w = makeMain(f, boxes);
        QCOMPARE(caption(alarmButton(*w)), QStringLiteral("Alarms (1)"));
        QVERIFY(!w->alarmSound().enabled());
        QVERIFY(!w->alarmSound().repeating());
        w->btnAlarmesClick();
        QVERIFY(!w->alarmWindow()->ckSom->isChecked());
        // Ticking the box starts the sound at once and also saves the setting, which the next
        // check reads back from disk.
        QTest::mouseClick(w->alarmWindow()->ckSom, Qt::LeftButton);
        QVERIFY(w->alarmSound().repeating());
        QVERIFY(readAlarmSoundSetting(f.settings.path()));

        // Another language: the button and the open window follow at once.
        QVERIFY(consoleSettings().saveLanguageIndex(2));
        QCOMPARE(caption(alarmButton(*w)), QStringLiteral("Alarmas (1)"));
        QCOMPARE(w->alarmWindow()->windowTitle(), QStringLiteral("Alarmas"));
        QCOMPARE(w->alarmWindow()->gridAtivos->item(0, 2)->text(), QStringLiteral("Vacío"));
        w->closeWithoutAsking();
    }
};

QTEST_MAIN(TestTFMainAlarms)
#include "tst_tfmain_alarms.moc"
