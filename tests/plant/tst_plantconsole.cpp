#include "../support/consolefolders.h"
#include "../support/scriptedboxes.h"
#include "../support/testbroker.h"

#include "console/ui/tfmain.h"
#include "plant/plantlink.h"
#include "plant/ui/tformplanta.h"
#include "settings/consolesettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

// The console's side of the plant link: MQTT.INI taken or refused, the status-bar note, a
// clean close, and the settings window with its connection test.
class TestPlantConsole : public QObject {
    Q_OBJECT

    static QByteArray config() {
        QByteArray lines = "00\r\n2\r\n";
        for (int i = 1; i <= 32; ++i)
            lines += "Equip " + QByteArray::number(i) + "\r\n";
        return lines + "-60\r\n60\r\n0\r\n2200\r\n";
    }
    static void writeMqttIni(const QString &dir, const QByteArray &text,
                             QFileDevice::Permissions permissions) {
        QFile f(QDir(dir).filePath("MQTT.INI"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        QVERIFY(f.setPermissions(permissions));
    }
    static constexpr auto Private = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

private Q_SLOTS:
    void noteFollowsTheBrokerAndCloseSaysOffline() {
        TestBroker broker;
        QVERIFY(broker.start());
        ConsoleFolders folders(config(), 3);
        writeMqttIni(folders.settings.path(),
                     "[MQTT]\r\nUrl=" + broker.url().toUtf8() + "\r\nPrefix=plant/console\r\n",
                     Private);
        TopicWatch watch(broker.port(), "plant/console/#");
        QVERIFY(watch.ready());
        ScriptedBoxes boxes;
        TFMain w(folders.options(&boxes));
        QVERIFY(w.plantLink());
        QVERIFY(w.plantNote()->isVisibleTo(&w));
        QTRY_COMPARE_WITH_TIMEOUT(w.plantNote()->text(), QString("Plant: connected"), 5000);
        QVERIFY(watch.waitFor("plant/console/status", 3000, "\"program\":\"lyoconsole\""));

        broker.stop();
        QTRY_COMPARE_WITH_TIMEOUT(w.plantNote()->text(), QString("Plant: no broker"), 5000);
        QVERIFY(broker.start());
        QTRY_COMPARE_WITH_TIMEOUT(w.plantNote()->text(), QString("Plant: connected"), 10000);
        TopicWatch after(broker.port(), "plant/console/#");
        QVERIFY(after.ready());
        w.closeWithoutAsking();
        QVERIFY(after.waitFor("plant/console/status", 3000, "{\"online\":false}"));
    }

    void fileReadableByOthersKeepsTheLinkOff() {
        ConsoleFolders folders(config(), 3);
        writeMqttIni(folders.settings.path(),
                     "[MQTT]\r\nUrl=mqtt://127.0.0.1:1\r\nUser=u\r\nPassword=secret\r\n",
                     Private | QFileDevice::ReadOther);
        ScriptedBoxes boxes;
        TFMain w(folders.options(&boxes));
        QVERIFY(!w.plantLink());
        QVERIFY(w.plantNote()->isVisibleTo(&w));
        QCOMPARE(w.plantNote()->text(),
                 QString("Plant: MQTT.INI readable by other users, not used"));
        QVERIFY(!w.plantNote()->text().contains("secret"));
    }

    void noFileNoNote() {
        ConsoleFolders folders(config(), 3);
        ScriptedBoxes boxes;
        TFMain w(folders.options(&boxes));
        QVERIFY(!w.plantLink());
        QVERIFY(!w.plantNote()->isVisibleTo(&w));
    }

    // The stored password never comes back into the window; left empty it is kept, and
    // without a user it goes.
    void settingsWindowKeepsThePasswordUnseen() {
        ConsoleFolders folders(config(), 3);
        writeMqttIni(folders.settings.path(),
                     "[MQTT]\r\nUrl=mqtt://h:1883\r\nUser=line1\r\nPassword=s3cret\r\n", Private);
        ConsoleSettings &settings = consoleSettings();
        settings.setFolders(folders.settings.path(), folders.work.path());
        settings.load();
        ScriptedBoxes boxes;
        {
            TFormPlanta form(settings, boxes);
            QCOMPARE(form.edUrl->text(), QString("mqtt://h:1883"));
            QCOMPARE(form.edUsuario->text(), QString("line1"));
            QVERIFY(form.edSenha->text().isEmpty());
            QCOMPARE(form.edSenha->echoMode(), QLineEdit::Password);
            form.spIntervalo->setValue(9);
            form.edPrefixo->setText("plant/hall");
            form.btnConfirmarClick();
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        PlantSettingsRead read = loadPlantSettings(folders.settings.path());
        QCOMPARE(read.status, PlantSettingsRead::Status::Loaded);
        QCOMPARE(read.settings.password, QString("s3cret"));
        QCOMPARE(read.settings.intervalSeconds, 9);
        QCOMPARE(read.settings.prefix, QString("plant/hall"));
        {
            TFormPlanta form(settings, boxes);
            form.edUsuario->clear();
            form.btnConfirmarClick();
        }
        read = loadPlantSettings(folders.settings.path());
        QVERIFY(read.settings.password.isEmpty());
        {
            // A prefix a client may not publish under is not saved.
            TFormPlanta form(settings, boxes);
            form.edPrefixo->setText("plant/#");
            form.btnConfirmarClick();
            QCOMPARE(form.result(), int(QDialog::Rejected));
            QVERIFY(!form.lbResultado->text().isEmpty());
        }
        QCOMPARE(loadPlantSettings(folders.settings.path()).settings.prefix, QString("plant/hall"));
    }

    void connectionTest() {
        TestBroker broker;
        QVERIFY(broker.start());
        ConsoleFolders folders(config(), 3);
        ConsoleSettings &settings = consoleSettings();
        settings.setFolders(folders.settings.path(), folders.work.path());
        settings.load();
        ScriptedBoxes boxes;
        TFormPlanta form(settings, boxes);
        form.edUrl->setText(broker.url());
        form.btnTestarClick();
        QTRY_COMPARE_WITH_TIMEOUT(form.lbResultado->text(), QString("Connected to the broker"),
                                  5000);
        QVERIFY(form.btnTestar->isEnabled());
        form.edUrl->setText(QStringLiteral("mqtt://127.0.0.1:%1").arg(freeLoopbackPort()));
        form.btnTestarClick();
        QTRY_VERIFY_WITH_TIMEOUT(
            form.lbResultado->text().startsWith("No connection to the broker: "), 5000);
        // Nothing was saved by testing.
        QVERIFY(!QFile::exists(QDir(folders.settings.path()).filePath("MQTT.INI")));
    }
};

QTEST_MAIN(TestPlantConsole)
#include "tst_plantconsole.moc"
