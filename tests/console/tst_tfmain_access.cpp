#include "../link/fakeline.h"
#include "../support/scriptedboxes.h"
#include "../support/testpaths.h"
#include "console/ui/tfmain.h"
#include "programming/ui/tformtechnical.h"
#include "programming/ui/tfrmsenhafab.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One equipment on a line that lives in the test and acknowledges every write.
struct Console {
    QTemporaryDir settings, work;
    ScriptedBoxes boxes;
    FakeLine line;
    std::unique_ptr<TFMain> window;

    Console(char family, int version) {
        const QDir share(LYO_SHARE_DIR);
        for (const QString &name : share.entryList({"*.ini"}))
            QFile::copy(share.filePath(name), settings.filePath(name));
        // The button pictures: a test that outlasts the first refresh would meet a box
        // for each one missing.
        for (const QString &name : share.entryList({"*.bmp"}))
            QFile::copy(share.filePath(name), work.filePath(name));
        QFile config(work.filePath("CONFIG.INI"));
        config.open(QIODevice::WriteOnly);
        config.write("00\r\n1\r\nEquip 1\r\n");
        config.close();
        TFMain::Options o;
        o.settingsDir = settings.path();
        o.workDir = work.path();
        o.timings = fastTimings();
        o.boxes = &boxes;
        o.openPort = false;
        window = std::make_unique<TFMain>(o);
        window->link().poller().SuspendPolling();
        window->link().port().attach(&line);
        line.onWrite = [this](const QByteArray &frame) {
            if (frame.at(5) == '0')
                line.feedLater(5, answerFrame(1, "14"));
        };
        aparelho &e = window->link().equipments()[1];
        e.Online = true;
        e.Family = family;
        e.VersionLevel = version;
        e.TrayCount = 2;
        e.LinkCounter = 10;
        window->show();
    }
    QList<QByteArray> written(const QByteArray &type) const {
        QList<QByteArray> frames;
        for (const QByteArray &f : line.written)
            if (f.mid(3, 2) == type)
                frames << f;
        return frames;
    }
};

// Acts on every modal window as it comes up: types the code into the prompt (and gives up
// when it is refused), records the menu window it leads to and leaves that the way the test
// says.
class Driver : public QObject {
public:
    QStringList shown;
    QString code;
    std::function<void(QDialog *)> onMenu = [](QDialog *d) { d->reject(); };

    Driver() {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &Driver::step);
        timer_.start();
    }

private:
    void step() {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d || d == last_)
            return;
        last_ = d;
        shown << d->objectName();
        if (auto *prompt = qobject_cast<TfrmSenhaFab *>(d)) {
            prompt->edtSenha->setText(code);
            prompt->btnConfirmarClick();
            if (prompt->isVisible())
                prompt->btnCancelarClick();
        } else {
            onMenu(d);
        }
    }

    QTimer timer_;
    QPointer<QDialog> last_;
};

constexpr Qt::KeyboardModifiers factoryKeys =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;

} // namespace

class TestTFMainAccess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The hidden keys, the code typed and the equipment decide which window opens.
    void keysOpenTheWindowOfTheEquipment_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("factoryKey");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("shown");
        const QString prompt = "TfrmSenhaFab";
        QTest::newRow("F v2, factory")
            << 'F' << 2 << true << "7K31Q2" << QStringList{prompt, "Tformfabrica"};
        QTest::newRow("X v3, factory")
            << 'X' << 3 << true << "7K31Q2" << QStringList{prompt, "Tformfabrica"};
        QTest::newRow("B, factory")
            << 'B' << 3 << true << "7K31Q2" << QStringList{prompt, "TFormFabricapq"};
        QTest::newRow("F v3, technician")
            << 'F' << 3 << false << "RAV4863" << QStringList{prompt, "TFormTechnical"};
        QTest::newRow("F v2, technician key does nothing")
            << 'F' << 2 << false << "RAV4863" << QStringList{};
        QTest::newRow("B v3, technician code opens nothing")
            << 'B' << 3 << false << "RAV4863" << QStringList{prompt};
        QTest::newRow("technician code after the factory keys")
            << 'F' << 3 << true << "RAV4863" << QStringList{prompt};
        QTest::newRow("factory code after the technician keys")
            << 'F' << 3 << false << "7K31Q2" << QStringList{prompt};
        QTest::newRow("wrong code") << 'X' << 2 << true << "7K31Q3" << QStringList{prompt};
        QTest::newRow("not identified yet") << '0' << 3 << true << "7K31Q2" << QStringList{prompt};
    }
    void keysOpenTheWindowOfTheEquipment() {
        QFETCH(char, family);
        QFETCH(int, version);
        QFETCH(bool, factoryKey);
        QFETCH(QString, code);
        QFETCH(QStringList, shown);
        Console c(family, version);
        Driver driver;
        driver.code = code;
        // A control of the window has the key: the main window sees it first.
        auto *tabs = c.window->findChild<QTabBar *>("TabControl1");
        if (factoryKey)
            QTest::keyClick(tabs, Qt::Key_T, factoryKeys);
        else
            QTest::keyClick(tabs, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(driver.shown, shown);
        QCOMPARE(c.boxes.errors, code == "7K31Q3" ? QStringList{"Senha Inválida"} : QStringList{});
        // Leaving the technical window handed the outputs back.
        QCOMPARE(c.written("07").size(), shown.contains("TFormTechnical") ? 1 : 0);
    }

    void runningOrOfflineEquipmentIgnoresTheKeys_data() {
        QTest::addColumn<bool>("running");
        QTest::newRow("running") << true;
        QTest::newRow("offline") << false;
    }
    void runningOrOfflineEquipmentIgnoresTheKeys() {
        QFETCH(bool, running);
        Console c('F', 3);
        aparelho &e = c.window->link().equipments()[1];
        if (running)
            e.Running = true;
        else
            e.Online = false;
        Driver driver;
        QVERIFY(!c.window->FormKeyDown(Qt::Key_T, factoryKeys));
        QVERIFY(!c.window->FormKeyDown(Qt::Key_R, Qt::ControlModifier));
        QVERIFY(driver.shown.isEmpty());
    }

    // The console quitting while the technical window is open: "07" goes out first, the
    // technical window closes once it is acknowledged, and only then the console closes.
    void quittingLeavesTheTechnicalMenuFirst() {
        Console c('X', 3);
        Driver driver;
        driver.code = "RAV4863";
        bool closedBeforeLeave = false;
        driver.onMenu = [&](QDialog *d) {
            c.window->closeWithoutAsking();
            closedBeforeLeave = !c.window->isVisible() || !c.written("07").isEmpty();
            QVERIFY(d->isVisible());
        };
        QVERIFY(c.window->FormKeyDown(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier));
        QCOMPARE(driver.shown, (QStringList{"TfrmSenhaFab", "TFormTechnical"}));
        QVERIFY(!closedBeforeLeave);
        QCOMPARE(c.written("07").size(), 1);
        QTRY_VERIFY(!c.window->isVisible());
    }

    // A quit while the controller is silent waits for the three sends of "07", then closes.
    void quittingGivesUpAfterThreeSends() {
        Console c('F', 3);
        c.line.onWrite = {};
        Driver driver;
        driver.code = "RAV4863";
        driver.onMenu = [&](QDialog *) { c.window->closeWithoutAsking(); };
        QVERIFY(c.window->FormKeyDown(Qt::Key_R, Qt::ControlModifier));
        QCOMPARE(c.written("07").size(), 3);
        QTRY_VERIFY(!c.window->isVisible());
    }
};

QTEST_MAIN(TestTFMainAccess)
#include "tst_tfmain_access.moc"
