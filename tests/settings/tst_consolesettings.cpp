/*
 * Checks ConsoleSettings. After setFolders, a single load() reads Password.ini, com.ini and
 * config.ini and serves their values from memory. Each save writes its file, updates memory and
 * emits one change signal, and a fresh object loading the same folders sees the saved values. The
 * tests also cover the menu password, which is hashed after a save, and a settings folder with no
 * password file.
 */
#include "../support/opencounter.h"
#include "settings/consolesettings.h"
#include "settings/inifile.h"
#include "testfiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestConsoleSettings : public QObject {
    Q_OBJECT

    // A settings folder whose files are spelt as older installations spell them.
    struct Folders {
        // The settings folder holds Password.ini and com.ini; the work folder holds config.ini.
        QTemporaryDir settings, work;
        Folders() {
            // There is a [LowZone] but no high zone, so the high limit falls back to 100. Senha
            // holds plain text, which verifyMenuPassword still accepts.
            writeFile(settings.filePath("Password.ini"),
                      "[Idiomas]\r\nLanguage=3\r\n[Password]\r\nSenha=ABC123\r\n"
                      "[LowZone]\r\nLowZone=20\r\n[Color]\r\nSeries1=clRed\r\n");
            // The leading comment lets a later check prove that saving keeps lines the writer does
            // not own.
            writeFile(settings.filePath("com.ini"),
                      "; kept by hand\r\n[ComPort1]\r\nPort=/dev/ttyS3\r\nBaudRate=9600\r\n");
            QByteArray config = "01\r\n2\r\n";
            for (int i = 1; i <= 32; ++i)
                config += "Dryer " + QByteArray::number(i) + "\r\n";
            config += "-50\r\n50\r\n10\r\n1000\r\n";
            writeFile(work.filePath("config.ini"), config);
        }
    };

    // setFolders must come before load(), which reads the files found in those folders.
    static void loaded(ConsoleSettings &s, Folders &f) {
        s.setFolders(f.settings.path(), f.work.path());
        s.load();
    }

private Q_SLOTS:
    void loadReadsTheThreeFiles() {
        Folders f;
        ConsoleSettings s;
        loaded(s, f);
        // The returned path keeps the existing file's spelling, Password.ini.
        QCOMPARE(s.passwordIniPath(), f.settings.filePath("Password.ini"));
        QCOMPARE(s.languageIndex(), 3);
        QCOMPARE(s.zones().low, 20);
        QCOMPARE(s.zones().high, 100);
        // "clRed" under Series1 is read as ColorRef 0x0000FF in slot 1.
        QCOMPARE(s.seriesColors().colors[1], ColorRef(0x0000FF));
        QCOMPARE(s.menuPassword(), QString("ABC123"));
        QCOMPARE(s.com().Port, QString("/dev/ttyS3"));
        QCOMPARE(s.com().baudRate(), 9600);
        QCOMPARE(s.config().EquipmentCount, 2);
        QCOMPARE(s.config().Names[1], QString("Dryer 2"));
        QCOMPARE(s.config().VacuumScaleMax, 1000);
        QCOMPARE(s.configFailedLine(), 0);
    }

    // Every reader takes the values of one read: a large or slow file costs one read.
    void loadReadsEachFileOnce() {
        Folders f;
        ConsoleSettings s;
        s.setFolders(f.settings.path(), f.work.path());
        // The counters are created before load(), so every open during the load is counted, and
        // each file must be opened exactly once.
        OpenCounter password(s.passwordIniPath()), com(s.comIniPath()), config(s.configIniPath());
        QVERIFY(password.isWatching() && com.isWatching() && config.isWatching());
        s.load();
        QCOMPARE(password.opens(), 1);
        QCOMPARE(com.opens(), 1);
        QCOMPARE(config.opens(), 1);
        QCOMPARE(s.languageIndex(), 3);
        QCOMPARE(s.menuPassword(), QString("ABC123"));
    }

    // Readers take memory: a file changed behind the program's back is not seen until the
    // next load, and a save is seen at once.
    void savesKeepMemoryAndFileInStep() {
        Folders f;
        ConsoleSettings s;
        loaded(s, f);
        // The spies attach after the load, so only the saves below are counted: one signal per
        // save.
        QSignalSpy zones(&s, &ConsoleSettings::zonesChanged);
        QSignalSpy colors(&s, &ConsoleSettings::seriesColorsChanged);
        QSignalSpy com(&s, &ConsoleSettings::comChanged);
        QSignalSpy config(&s, &ConsoleSettings::configChanged);

        QVERIFY(s.saveZones({15, 85}));
        QVERIFY(s.saveSeriesColor(0, 0x00FF00));
        ComSettings c = s.com();
        c.Port = "/dev/ttyUSB1";
        // With BaudText "Custom", baudRate() returns CustomBaudRate, as the reload's 250000 shows.
        c.BaudText = "Custom";
        c.CustomBaudRate = 250000;
        c.Parity = QSerialPort::EvenParity;
        QVERIFY(s.saveCom(c));
        ConfigData d = s.config();
        d.EquipmentCount = 3;
        QVERIFY(s.saveConfig(d));
        QCOMPARE(zones.count(), 1);
        QCOMPARE(colors.count(), 1);
        QCOMPARE(com.count(), 1);
        QCOMPARE(config.count(), 1);
        // Memory is updated at once: the saved 0x00FF00 is already held as the label "clLime".
        QCOMPARE(s.seriesColors().labelTexts[0], QString("clLime"));

        // A second object reads the files afresh, so what it sees must have reached disk.
        ConsoleSettings again;
        loaded(again, f);
        QCOMPARE(again.zones().low, 15);
        QCOMPARE(again.zones().high, 85);
        QCOMPARE(again.seriesColors().colors[0], ColorRef(0x00FF00));
        QCOMPARE(again.com().Port, QString("/dev/ttyUSB1"));
        QCOMPARE(again.com().baudRate(), 250000);
        QCOMPARE(again.com().Parity, QSerialPort::EvenParity);
        QCOMPARE(again.config().EquipmentCount, 3);
        // The writer edits its keys and keeps the rest of the file.
        QVERIFY(readAll(f.settings.filePath("com.ini")).startsWith("; kept by hand\r\n"));
        // The save edited the existing lower-case com.ini instead of creating an upper-case
        // COM.INI beside it.
        QVERIFY(!QFile::exists(f.settings.filePath("COM.INI")));
    }

    void menuPasswordIsStoredHashedAndNeverEmpty() {
        Folders f;
        ConsoleSettings s;
        loaded(s, f);
        // Checking is case-sensitive, and an empty answer never matches.
        QVERIFY(s.verifyMenuPassword("ABC123"));
        QVERIFY(!s.verifyMenuPassword("abc123"));
        QVERIFY(!s.verifyMenuPassword(""));
        QSignalSpy changed(&s, &ConsoleSettings::menuPasswordChanged);
        QVERIFY(!s.saveMenuPassword(""));
        QCOMPARE(changed.count(), 0);
        QVERIFY(s.saveMenuPassword("XY9"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(s.verifyMenuPassword("XY9"));
        QVERIFY(!s.verifyMenuPassword("ABC123"));
        // After a save the file holds a "pbkdf2-sha256$" hash, and menuPassword() returns that
        // stored string rather than the typed text.
        const QString stored = IniFile(s.passwordIniPath()).readString("Password", "Senha", "");
        QVERIFY(stored.startsWith("pbkdf2-sha256$"));
        QCOMPARE(stored, s.menuPassword());
    }

    void missingPasswordIniRefusesPasswordAndLanguage() {
        QTemporaryDir settings, work;
        ConsoleSettings s;
        s.setFolders(settings.path(), work.path());
        s.load();
        QVERIFY(!s.hasMenuPassword());
        QVERIFY(!s.verifyMenuPassword("482"));
        // With no password file, the language index defaults to 1. The zones and config fall back
        // to their defaults, and the missing config.ini reports a failing line.
        QCOMPARE(s.languageIndex(), 1);
        QCOMPARE(s.zones().high, 100);
        QCOMPARE(s.config().TempScaleMax, 200);
        QVERIFY(s.configFailedLine() > 0);
        // Both saves return false and no password.ini is created, yet the language index held in
        // memory still becomes 2.
        QVERIFY(!s.saveMenuPassword("482"));
        QVERIFY(!s.saveLanguageIndex(2));
        QCOMPARE(s.languageIndex(), 2); // the windows opened next use it all the same
        QVERIFY(!QFile::exists(settings.filePath("password.ini")));
    }
};

QTEST_GUILESS_MAIN(TestConsoleSettings)
#include "tst_consolesettings.moc"
