/*
 * Drives the console's main window and its plant settings dialog against an in-process test broker
 * and temporary folders. It checks the plant link's status-bar note, the status messages the link
 * publishes, and when MQTT.INI is used, refused, saved or left untouched. Each test builds fresh
 * folders from config() and, where needed, a broker and a TopicWatch subscribed before the window
 * starts, so the first status message is not missed. Tests that open TFormPlanta first point the
 * object consoleSettings() returns at those folders and load it, because the dialog is built from
 * that object. The language number given to ConsoleFolders picks the texts: the data rows pair 1,
 * 2 and 3 with pt, es and en.
 */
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
        // Folder configuration text: two leading lines, the 32 names Equip 1 to Equip 32, then
        // four closing lines, each ended by CRLF.
        QByteArray lines = "00\r\n2\r\n";
        for (int i = 1; i <= 32; ++i)
            lines += "Equip " + QByteArray::number(i) + "\r\n";
        return lines + "-60\r\n60\r\n0\r\n2200\r\n";
    }
    // Sets the permissions only after the text is written and the file closed, so the file ends
    // with exactly the given mode whatever mode it was created with.
    static void writeMqttIni(const QString &dir, const QByteArray &text,
                             QFileDevice::Permissions permissions) {
        QFile f(QDir(dir).filePath("MQTT.INI"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        QVERIFY(f.setPermissions(permissions));
    }
    // Owner read and write only, the one mode in these tests under which the console uses
    // MQTT.INI.
    static constexpr auto Private = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

private Q_SLOTS:
    void noteFollowsTheBrokerAndCloseSaysOffline() {
        TestBroker broker;
        QVERIFY(broker.start());
        ConsoleFolders folders(config(), 3);
        writeMqttIni(folders.settings.path(),
                     "[MQTT]\r\nUrl=" + broker.url().toUtf8() + "\r\nPrefix=plant/console\r\n",
                     Private);
        // Subscribed before the window exists, so the first status message carrying the program
        // name is caught.
        TopicWatch watch(broker.port(), "plant/console/#");
        QVERIFY(watch.ready());
        ScriptedBoxes boxes;
        TFMain w(folders.options(&boxes));
        QVERIFY(w.plantLink());
        QVERIFY(w.plantNote()->isVisibleTo(&w));
        // Connecting happens after the constructor returns, so the note is polled for up to five
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(w.plantNote()->text(), QString("Plant: connected"), 5000);
        QVERIFY(watch.waitFor("plant/console/status", 3000, "\"program\":\"lyoconsole\""));

        // Stopping the broker must turn the note to no broker; the longer wait after the restart
        // leaves the link time to try again.
        broker.stop();
        QTRY_COMPARE_WITH_TIMEOUT(w.plantNote()->text(), QString("Plant: no broker"), 5000);
        QVERIFY(broker.start());
        QTRY_COMPARE_WITH_TIMEOUT(w.plantNote()->text(), QString("Plant: connected"), 10000);
        // A second watch on the restarted broker, since the first one subscribed on the broker
        // that was stopped.
        TopicWatch after(broker.port(), "plant/console/#");
        QVERIFY(after.ready());
        // Closing without the confirmation dialog must still publish the offline status.
        w.closeWithoutAsking();
        QVERIFY(after.waitFor("plant/console/status", 3000, "{\"online\":false}"));
    }

    void fileOpenToOthersKeepsTheLinkOff_data() {
        QTest::addColumn<int>("others");
        // Each row adds one bit for other users to the private mode; either bit alone is enough
        // for the file to be refused.
        QTest::newRow("others may read") << int(QFileDevice::ReadOther);
        QTest::newRow("others may write") << int(QFileDevice::WriteOther);
    }
    void fileOpenToOthersKeepsTheLinkOff() {
        QFETCH(int, others);
        ConsoleFolders folders(config(), 3);
        // An unreachable port plus a password: the link must not be built at all, and the note
        // must not show the password.
        writeMqttIni(folders.settings.path(),
                     "[MQTT]\r\nUrl=mqtt://127.0.0.1:1\r\nUser=u\r\nPassword=secret\r\n",
                     Private | QFileDevice::Permissions(others));
        ScriptedBoxes boxes;
        TFMain w(folders.options(&boxes));
        QVERIFY(!w.plantLink());
        QVERIFY(w.plantNote()->isVisibleTo(&w));
        QCOMPARE(w.plantNote()->text(),
                 QString("Plant: MQTT.INI readable or writable by other users, not used"));
        QVERIFY(!w.plantNote()->text().contains("secret"));
    }

    void noFileNoNote() {
        ConsoleFolders folders(config(), 3);
        ScriptedBoxes boxes;
        TFMain w(folders.options(&boxes));
        // Without MQTT.INI there is no link and the note stays hidden, unlike a refused file,
        // where the note is shown.
        QVERIFY(!w.plantLink());
        QVERIFY(!w.plantNote()->isVisibleTo(&w));
    }

    // The stored password never comes back into the window; left empty it is kept, and
    // without a user it goes.
    void settingsWindowKeepsThePasswordUnseen() {
        ConsoleFolders folders(config(), 3);
        writeMqttIni(folders.settings.path(),
                     "[MQTT]\r\nUrl=mqtt://h:1883\r\nUser=line1\r\nPassword=s3cret\r\n", Private);
        // The dialog is built from this settings object, so it must point at the test folders and
        // be loaded before any form is made.
        ConsoleSettings &settings = consoleSettings();
        settings.setFolders(folders.settings.path(), folders.work.path());
        settings.load();
        ScriptedBoxes boxes;
        {
            // Each form lives in its own block, so it is destroyed before the file is read back.
            TFormPlanta form(settings, boxes);
            QCOMPARE(form.edUrl->text(), QString("mqtt://h:1883"));
            QCOMPARE(form.edUsuario->text(), QString("line1"));
            // The stored password is never put back into the field, which shows an empty, masked
            // edit.
            QVERIFY(form.edSenha->text().isEmpty());
            QCOMPARE(form.edSenha->echoMode(), QLineEdit::Password);
            form.spIntervalo->setValue(9);
            form.edPrefixo->setText("plant/hall");
            // Confirming with the password field empty keeps the stored s3cret while the new
            // interval and prefix are saved.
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
            // With the user cleared, saving drops the stored password too.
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
            // The refused prefix leaves the dialog rejected with a reason shown, and the file
            // still holds plant/hall from the first save.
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
        // A test against the running broker reports success and gives the button back for another
        // try.
        form.edUrl->setText(broker.url());
        form.btnTestarClick();
        QTRY_COMPARE_WITH_TIMEOUT(form.lbResultado->text(), QString("Connected to the broker"),
                                  5000);
        QVERIFY(form.btnTestar->isEnabled());
        // A free loopback port has nothing listening, so the result is the failure prefix followed
        // by the reason.
        form.edUrl->setText(QStringLiteral("mqtt://127.0.0.1:%1").arg(freeLoopbackPort()));
        form.btnTestarClick();
        QTRY_VERIFY_WITH_TIMEOUT(
            form.lbResultado->text().startsWith("No connection to the broker: "), 5000);
        // Nothing was saved by testing.
        QVERIFY(!QFile::exists(QDir(folders.settings.path()).filePath("MQTT.INI")));
    }

    // Why the broker could not be reached is said in the console's language, and a refused
    // password apart from a missing broker: in the connection test and in the status bar.
    void failureInTheConsolesLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("broker");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("note");
        // Columns: language number, which broker situation to set up, the dialog's result text and
        // the status-bar note. A refused password has its own note, while a name that cannot be
        // resolved and a port with no listener share the no-broker note; only the result says
        // which.
        QTest::newRow("pt, wrong password")
            << 1 << "password"
            << "Sem conexão com o broker: usuário ou senha recusados"
            << "Planta: usuário ou senha recusados";
        QTest::newRow("es, wrong password")
            << 2 << "password"
            << "Sin conexión con el broker: usuario o contraseña rechazados"
            << "Planta: usuario o contraseña rechazados";
        QTest::newRow("en, wrong password")
            << 3 << "password"
            << "No connection to the broker: user or password refused"
            << "Plant: user or password refused";
        // A name under .invalid never resolves, so this failure comes from the name lookup and not
        // from a refused socket.
        QTest::newRow("pt, unknown name")
            << 1 << "unknown"
            << "Sem conexão com o broker: o nome no-such-broker.invalid não pôde ser resolvido"
            << "Planta: sem broker";
        QTest::newRow("pt, nothing listens")
            << 1 << "none"
            << "Sem conexão com o broker: nada aceita conexões nesse endereço e porta"
            << "Planta: sem broker";
    }
    void failureInTheConsolesLanguage() {
        QFETCH(int, language);
        QFETCH(QString, broker);
        QFETCH(QString, result);
        QFETCH(QString, note);
        // This broker takes only user line1 with password right; it is started only for the
        // password rows, and the other rows use a free port or an unresolvable name instead.
        TestBroker guarded(QStringLiteral("line1"), QStringLiteral("right"));
        QString url = QStringLiteral("mqtt://127.0.0.1:%1").arg(freeLoopbackPort());
        if (broker == "password") {
            QVERIFY(guarded.start());
            url = guarded.url();
        } else if (broker == "unknown") {
            url = QStringLiteral("mqtt://no-such-broker.invalid:1883");
        }
        ConsoleFolders folders(config(), language);
        ConsoleSettings &settings = consoleSettings();
        settings.setFolders(folders.settings.path(), folders.work.path());
        settings.load();
        ScriptedBoxes boxes;
        {
            TFormPlanta form(settings, boxes);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // Typed with key clicks into the shown dialog, so the fields are filled the way a user
            // fills them.
            QTest::keyClicks(form.edUrl, url);
            QTest::keyClicks(form.edUsuario, "line1");
            // The typed password is always wrong, so the guarded broker refuses it.
            QTest::keyClicks(form.edSenha, "wrong");
            QTest::mouseClick(form.btnTestar, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(form.lbResultado->text(), result, 10000);
        }
        // The same failing settings in MQTT.INI make the main window's link fail in the same way.
        writeMqttIni(folders.settings.path(),
                     "[MQTT]\r\nUrl=" + url.toUtf8() + "\r\nUser=line1\r\nPassword=wrong\r\n",
                     Private);
        TFMain w(folders.options(&boxes));
        QVERIFY(w.plantLink());
        // The note is compared only once the link has reached Waiting after its failed attempt.
        QTRY_VERIFY_WITH_TIMEOUT(w.plantLink()->broker().state() == BrokerLink::State::Waiting,
                                 10000);
        QCOMPARE(w.plantNote()->text(), note);
        // The tooltip carries the detail: section(": ", 1) keeps what follows the first ": ", so
        // "No connection to the broker: user or password refused" leaves "user or password
        // refused".
        QVERIFY(w.plantNote()->toolTip().endsWith(result.section(": ", 1)));
        // The typed password never reaches the tooltip.
        QVERIFY(!w.plantNote()->toolTip().contains("wrong"));
    }

    // What keeps the settings from being used is said in the console's language too, on
    // testing and on saving.
    void setupFaultInTheConsolesLanguage_data() {
        // Each row holds a URL or prefix the dialog refuses, and the Portuguese reason it must
        // give for it.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("said");
        QTest::newRow("other scheme") << "http://h:1883"
                                      << ""
                                      << "o endereço do broker começa com mqtt:// ou mqtts://";
        QTest::newRow("no CA file") << "mqtts://h:8883"
                                    << ""
                                    << "mqtts:// precisa de um certificado da CA legível";
        QTest::newRow("prefix under $SYS/")
            << "mqtt://h:1883"
            << "$SYS/plant"
            << "o prefixo dos tópicos não pode ser vazio, conter + ou #, começar ou terminar com "
               "/ nem ficar sob $SYS/";
    }
    void setupFaultInTheConsolesLanguage() {
        QFETCH(QString, url);
        QFETCH(QString, prefix);
        QFETCH(QString, said);
        // Language 1 gives the Portuguese texts the rows expect.
        ConsoleFolders folders(config(), 1);
        ConsoleSettings &settings = consoleSettings();
        settings.setFolders(folders.settings.path(), folders.work.path());
        settings.load();
        ScriptedBoxes boxes;
        TFormPlanta form(settings, boxes);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClicks(form.edUrl, url);
        QTest::keyClicks(form.edPrefixo, prefix);
        QTest::mouseClick(form.btnTestar, Qt::LeftButton);
        // Compared without waiting: the fault is reported as soon as the click returns, before any
        // connection is tried.
        QCOMPARE(form.lbResultado->text(), "Sem conexão com o broker: " + said);
        // Confirming the same settings is refused, and the label then shows the reason alone,
        // without the connection prefix.
        QTest::mouseClick(form.btnConfirmar, Qt::LeftButton);
        if (url.startsWith("mqtts"))
            return; // the CA file is asked for when connecting: such settings may be saved
        QCOMPARE(form.lbResultado->text(), said);
        // The dialog stays open and no MQTT.INI is written.
        QVERIFY(form.isVisible());
        QVERIFY(!QFile::exists(QDir(folders.settings.path()).filePath("MQTT.INI")));
    }
};

// QTEST_MAIN creates the full application object the widgets need.
QTEST_MAIN(TestPlantConsole)
#include "tst_plantconsole.moc"
