// The automatic port search at start: with the option on, a port that cannot be opened, or
// where no controller answers, is replaced by the first port the search finds controllers
// on, written to COM.INI and said in the status bar; with it off the port stays.

#include "../support/consolefolders.h"
#include "../support/scriptedboxes.h"
#include "console/ui/tfmain.h"
#include "settings/consolesettings.h"
#include "settings/inifile.h"
#include "simline.h"

#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

class TestSadec : public QObject {
    Q_OBJECT
private slots:
    void startSearchTakesThePortWithControllers_data() {
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<bool>("configuredIsSilentLine");
        QTest::addColumn<bool>("moves");
        QTest::newRow("on, port missing") << QByteArray("10") << false << true;
        QTest::newRow("on, nobody answers") << QByteArray("10") << true << true;
        QTest::newRow("off, port missing") << QByteArray("01") << false << false;
    }

    void startSearchTakesThePortWithControllers() {
        QFETCH(QByteArray, flags);
        QFETCH(bool, configuredIsSilentLine);
        QFETCH(bool, moves);
        SimLine good({"address=1 model='L101/A'"});
        SimLine silent({"address=1 model='L101/A' silent"});
        QVERIFY(!good.path().isEmpty() && !silent.path().isEmpty());

        const QString configured =
            configuredIsSilentLine ? silent.path() : QStringLiteral("/nonexistent/no-such-port");
        ConsoleFolders f(flags + "\r\n1\r\nOrbe\r\n", 1, configured);
        ScriptedBoxes boxes;
        TFMain::Options o = f.options(&boxes);
        o.sadecWaitMs = 1500;
        o.searchPorts = {configured, good.path()};
        TFMain w(o);
        w.show();
        const auto comPort = [&] {
            return IniFile(f.settings.filePath("COM.INI"))
                .load()
                .value(u"ComPort1", u"Port", QString());
        };
        if (moves) {
            QTRY_COMPARE_WITH_TIMEOUT(comPort(), good.path(), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(w.link().equipments()[1].Online, 10000);
            QVERIFY2(w.statusBar()->currentMessage().contains(good.path()),
                     qPrintable(w.statusBar()->currentMessage()));
            // Nobody was asked: the search is for starts with nobody at the screen.
            QVERIFY(boxes.questions.isEmpty());
        } else {
            QTest::qWait(4000);
            QCOMPARE(comPort(), configured);
            QVERIFY(!w.link().equipments()[1].Online);
            // "Do not show the message": the failure is in the status bar, not in a box.
            QVERIFY(boxes.questions.isEmpty());
            QVERIFY(boxes.errors.isEmpty());
        }
        w.closeWithoutAsking();
    }
};

QTEST_MAIN(TestSadec)
#include "tst_sadec.moc"
