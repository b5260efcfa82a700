/*
 * Runs the built lyoconsole binary as a child process to check what is seen from outside the GUI.
 * One test expects help and version output with every display variable removed. The other prepares
 * a settings folder and a work folder from the shared INI and bitmap files and points COM.INI at a
 * simulated line. It lets the console run, then sends it a stop signal and expects a normal exit
 * with code 0.
 */
#include "../support/testpaths.h"
#include "simline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The console program itself, as a shutdown or a service manager meets it.
class TestLyoconsole : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Help and version are answered where there is no display at all (ssh, scripts).
    void helpAndVersionNeedNoDisplay_data() {
        // expected is searched for as a substring of standard output, not compared with the whole
        // output.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("--help") << "--help"
                                << "--work-dir";
        // LYO_VERSION is joined to the literal at compile time, so the check follows the version
        // the tests were built with.
        QTest::newRow("--version") << "--version"
                                   << "lyoconsole " LYO_VERSION;
    }
    void helpAndVersionNeedNoDisplay() {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        QProcess console;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // All three are removed so that neither X11, Wayland nor a forced platform plugin can
        // supply a display.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        console.setProcessEnvironment(env);
        console.start(LYOCONSOLE_PATH, {option});
        // A process stuck waiting for a display fails here instead of hanging the run.
        QVERIFY(console.waitForFinished(10000));
        QCOMPARE(console.exitStatus(), QProcess::NormalExit);
        QCOMPARE(console.exitCode(), 0);
        // The output is printed as the failure message when the substring is missing.
        const QString out = QString::fromLocal8Bit(console.readAllStandardOutput());
        QVERIFY2(out.contains(expected), qPrintable(out));
    }

    // Asked to end from outside, the console ends as the operator's close does (which is
    // what sends "07" for a technical menu left open) and exits normally, not killed.
    void stopSignalsCloseTheConsole_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void stopSignalsCloseTheConsole() {
        QFETCH(int, signal);
        SimLine sim({"address=1 model=KV2101"});
        QVERIFY(!sim.path().isEmpty());
        QTemporaryDir settings, work;
        const QDir share(LYO_SHARE_DIR);
        // All *.ini files go to the settings folder and all *.bmp files to the work folder; any
        // failed copy ends the test.
        for (const QString &name : share.entryList({"*.ini"}))
            QVERIFY(QFile::copy(share.filePath(name), settings.filePath(name)));
        for (const QString &name : share.entryList({"*.bmp"}))
            QVERIFY(QFile::copy(share.filePath(name), work.filePath(name)));
        QFile com(settings.filePath("COM.INI"));
        QVERIFY(com.open(QIODevice::WriteOnly));
        // COM.INI from the share is overwritten so that port 1 names the simulator's path.
        com.write(("[ComPort1]\r\nPort=" + sim.path() + "\r\n").toUtf8());
        com.close();
        QFile config(work.filePath("CONFIG.INI"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // A minimal CONFIG.INI in the same line format as the lyoctl tests, with a single name
        // line.
        config.write("00\r\n1\r\nEquip 1\r\n");
        config.close();

        QProcess console;
        console.start(LYOCONSOLE_PATH, {"--no-splash", "--settings-dir", settings.path(),
                                        "--work-dir", work.path()});
        QVERIFY(console.waitForStarted());
        QVERIFY(!console.waitForFinished(2500)); // up, polling, and staying
        // ::kill returns 0 once the signal is delivered; processId() is a qint64, hence the cast
        // to pid_t.
        QCOMPARE(::kill(pid_t(console.processId()), signal), 0);
        QVERIFY(console.waitForFinished(10000));
        // NormalExit with code 0 tells a handled signal apart from one that ended the process,
        // which QProcess reports as CrashExit.
        QCOMPARE(console.exitStatus(), QProcess::NormalExit);
        QCOMPARE(console.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLyoconsole)
#include "tst_lyoconsole.moc"
