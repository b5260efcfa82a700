#include "../e2e/simline.h"
#include "../link/pty.h"
#include "../support/consolefolders.h"
#include "../support/onscreenbox.h"
#include "../support/scriptedboxes.h"
#include "../support/testpaths.h"
#include "alarms/alarmjournal.h"
#include "alarms/alarmrecorder.h"
#include "console/ui/livecharts.h"
#include "console/ui/portcontrol.h"
#include "console/ui/tfmain.h"
#include "settings/consolesettings.h"
#include "settings/ui/tformidiomas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

struct Folders {
    QTemporaryDir settings, work;
    Folders() {
        for (const QString &name : QDir(LYO_SHARE_DIR).entryList({"*.ini"}))
            QFile::copy(QDir(LYO_SHARE_DIR).filePath(name), settings.filePath(name));
        for (const QString &name : QDir(LYO_SHARE_DIR).entryList({"*.bmp"}))
            QFile::copy(QDir(LYO_SHARE_DIR).filePath(name), work.filePath(name));
        QFile com(settings.filePath("COM.INI"));
        com.open(QIODevice::WriteOnly);
        com.write(("[ComPort1]\r\nPort=" + work.filePath("no-such-port") + "\r\n").toUtf8());
        com.close();
        QFile config(work.filePath("CONFIG.INI"));
        config.open(QIODevice::WriteOnly);
        QByteArray lines = "00\r\n2\r\n";
        for (int i = 1; i <= 32; ++i)
            lines += "Equip " + QByteArray::number(i) + "\r\n";
        lines += "-60\r\n60\r\n0\r\n2200\r\n";
        config.write(lines);
    }
};

QString caption(QObject *w, const char *name) {
    return w->findChild<QToolButton *>(name)->text().remove(u'&');
}

} // namespace

class TestTFMainSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<TFMain> make(Folders &f, ScriptedBoxes &boxes) {
        TFMain::Options o;
        o.settingsDir = f.settings.path();
        o.workDir = f.work.path();
        o.boxes = &boxes;
        o.openPort = false;
        return std::make_unique<TFMain>(o);
    }

private Q_SLOTS:
    // The language window's Confirmar changes the main window's texts there and then.
    void languageSwitchIsLive() {
        Folders f;
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        QCOMPARE(caption(w.get(), "btnConfig"), QString("Configurar"));
        QVERIFY(w->findChild<QToolButton *>("btnConfig")->isEnabled());
        QVERIFY(w->findChild<QToolButton *>("btnAjuda")->isEnabled());
        TFormIdiomas form(consoleSettings(), boxes, w.get());
        form.rdbeng->setChecked(true);
        form.btnConfirmarClick();
        QCOMPARE(caption(w.get(), "btnConfig"), QString("Settings"));
        QCOMPARE(caption(w.get(), "btnSair"), QString("Exit"));
        QCOMPARE(caption(w.get(), "btnAjuda"), QString("Help"));
        QVERIFY(w->windowTitle().startsWith("Freeze Dryer Monitoring System"));
        QCOMPARE(w->findChild<QLabel *>("lbModelo")->text(), QString("Model:"));
        QCOMPARE(w->charts().btnViewPower()->text().remove(u'&'), QString("Powers"));
        QVERIFY(boxes.questions.isEmpty()); // no restart asked for
        // And back: nothing of English is left.
        TFormIdiomas back(consoleSettings(), boxes, w.get());
        QVERIFY(back.rdbeng->isChecked());
        back.rdbport->setChecked(true);
        back.btnConfirmarClick();
        QCOMPARE(caption(w.get(), "btnConfig"), QString("Configurar"));
        QCOMPARE(w->findChild<QLabel *>("lbModelo")->text(), QString("Modelo:"));
        QVERIFY(boxes.errors.isEmpty());
    }

    // A colour picked shows on the live chart at once; a name typed shows on its tab.
    void coloursAndNamesFollowTheSettings() {
        Folders f;
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        QVERIFY(consoleSettings().saveSeriesColor(4, colorRefFromRgb(0x12, 0x34, 0x56)));
        QCOMPARE(w->charts().series(4)->pen().color(), QColor(0x12, 0x34, 0x56));
        consoleSettings().setEquipmentName(2, "Secador B");
        QCOMPARE(w->findChild<QTabBar *>("TabControl1")->tabText(1), QString("Secador B"));
        QCOMPARE(w->link().equipments()[2].Name, QString("Secador B"));
    }

    // A port that does not open at start-up comes with the offer of a search; declined,
    // the console runs on without a line.
    void startUpFailureOffersTheSearch() {
        Folders f;
        ScriptedBoxes boxes;
        boxes.answer = false;
        TFMain::Options o;
        o.settingsDir = f.settings.path();
        o.workDir = f.work.path();
        o.boxes = &boxes;
        o.offerPortSearch = true;
        TFMain w(o);
        QVERIFY(boxes.errors.isEmpty());
        QTRY_COMPARE(boxes.questions.size(), 1);
        QVERIFY(boxes.questions[0].contains("não foi encontrada"));
        QVERIFY(boxes.questions[0].endsWith(
            "Procurar os equipamentos em todas as portas seriais agora?"));
        QVERIFY(!w.link().isOpen());
    }

    // A port that failed at start and was let be (the search declined, or only the error
    // box) is tried again until it is there: the console is never left without a line.
    void aPortThatFailedAtStartIsTriedAgain_data() {
        QTest::addColumn<bool>("offerSearch");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("status");
        QTest::newRow("search declined")
            << true << 1
            << "Não foi possível abrir a porta %1. Tentando de novo a cada 2 segundos...";
        QTest::newRow("error box")
            << false << 3 << "The port %1 could not be opened. Trying again every 2 seconds...";
    }
    void aPortThatFailedAtStartIsTriedAgain() {
        QFETCH(bool, offerSearch);
        QFETCH(int, language);
        QFETCH(QString, status);
        QTemporaryDir lineDir;
        const QString line = lineDir.filePath("line");
        ConsoleFolders f("00\r\n1\r\nKV2101\r\n", language, line);
        TFMain::Options o = f.options(nullptr); // the real boxes, answered on the screen
        o.offerPortSearch = offerSearch;
        o.timings.reopenMs = 200;
        QStringList boxes;
        // "Não" to the search, OK to the error box, as the operator clicks them.
        const auto answer = [&boxes](QMessageBox *box) {
            boxes << box->text();
            QAbstractButton *no = box->button(QMessageBox::No);
            QTest::mouseClick(no ? no : box->button(QMessageBox::Ok), Qt::LeftButton);
        };
        onNextBox(answer);
        TFMain w(o);
        w.show();
        QTRY_COMPARE(boxes.size(), 1);
        QVERIFY(!w.link().isOpen());
        QTRY_COMPARE(w.statusBar()->currentMessage(), status.arg(line));
        QCOMPARE(w.findChild<QLabel *>("lbStatusPorta")->text(), QString("---"));
        QTest::qWait(500); // a few tries on a port that is not there yet

        SimLine sim({"address=1 model=KV2101"}, {"--link", line});
        QVERIFY(!sim.path().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(w.link().isOpen(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(w.link().equipments()[1].readingsFresh(), 10000);
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
        QVERIFY(w.findChild<QLabel *>("lbStatusPorta")->text().endsWith(line));
        QCOMPARE(boxes.size(), 1); // told once
        w.closeWithoutAsking();
    }

    // A console that cannot open its port (another console holds it, or it is not there)
    // raises one alarm for the port, whatever the journal says of the equipments from an
    // earlier outage: it never saw them answer, so it never lost them.
    void aPortThatCannotBeOpenedIsOneAlarm() {
        QTemporaryDir lineDir;
        const QString line = lineDir.filePath("line");
        ConsoleFolders f("00\r\n3\r\nA\r\nB\r\nC\r\n", 1, line);
        const QString journal = AlarmJournal::pathIn(f.work.path());
        QList<AlarmRecord> outage;
        for (int a = 1; a <= 3; ++a)
            for (AlarmEventKind kind : {AlarmEventKind::Raised, AlarmEventKind::Cleared}) {
                AlarmRecord r;
                r.time = QDateTime::currentDateTime().addSecs(-600);
                r.address = a;
                r.alarm = QStringLiteral("link");
                r.event = kind;
                r.line = lineName(line);
                outage << r;
            }
        QVERIFY(AlarmJournal(journal).append(outage));
        ScriptedBoxes boxes;
        TFMain::Options o = f.options(&boxes);
        o.timings.reopenMs = 200;
        TFMain w(o);
        const auto eventsSinceStart = [&] {
            QStringList events;
            const QList<AlarmRecord> records = readAlarmJournal(journal).records;
            for (const AlarmRecord &r : records.mid(outage.size()))
                events << QStringLiteral("%1 %2 %3")
                              .arg(r.address)
                              .arg(r.alarm, alarmEventName(r.event));
            return events;
        };
        QTRY_COMPARE_WITH_TIMEOUT(eventsSinceStart(), QStringList{"0 port raised"}, 3000);
        QTest::qWait(2500); // a few more scans: nothing for the equipments
        QCOMPARE(eventsSinceStart(), QStringList{"0 port raised"});

        SimLine sim({"address=1 model=KV2101", "address=2 model=KV2101", "address=3 model=KV2101"},
                    {"--link", line});
        QVERIFY(!sim.path().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(w.link().equipments()[3].readingsFresh(), 10000);
        QTest::qWait(1500);
        QCOMPARE(eventsSinceStart(), (QStringList{"0 port raised", "0 port cleared"}));
        w.closeWithoutAsking();
    }

    // A closed console does not take the port up again once it appears.
    void aClosedConsoleStopsTrying() {
        QTemporaryDir lineDir;
        const QString line = lineDir.filePath("line");
        ConsoleFolders f("00\r\n1\r\nKV2101\r\n", 1, line);
        ScriptedBoxes boxes;
        TFMain::Options o = f.options(&boxes);
        o.timings.reopenMs = 100;
        TFMain w(o);
        QCOMPARE(boxes.errors.size(), 1);
        QVERIFY(w.port().isRetrying());
        w.closeWithoutAsking();
        SimLine sim({"address=1 model=KV2101"}, {"--link", line});
        QVERIFY(!sim.path().isEmpty());
        QTest::qWait(500);
        QVERIFY(!w.link().isOpen());
    }

    // New port settings: the line moves; a port that fails is reported and the line goes
    // back to the port in use.
    void portSettingsApplied() {
        Folders f;
        ScriptedBoxes boxes;
        auto w = make(f, boxes);
        Pty pty;
        QVERIFY(pty.isValid());
        ComSettings s = consoleSettings().com();
        s.Port = pty.slavePath();
        QVERIFY(w->port().applyPortSettings(s));
        QVERIFY(w->link().isOpen());
        QCOMPARE(w->findChild<QLabel *>("lbStatusPorta")->text(),
                 "Porta Serial: " + pty.slavePath());
        QVERIFY(consoleSettings().saveCom(s));

        ComSettings bad = s;
        bad.Port = f.work.filePath("gone");
        QVERIFY(!w->port().applyPortSettings(bad));
        QCOMPARE(boxes.errors.size(), 1);
        QVERIFY(boxes.errors[0].contains("não foi encontrada"));
        QVERIFY(w->link().isOpen());
        QCOMPARE(w->link().portName(), pty.slavePath());

        ComSettings faster = s;
        faster.BaudText = "115200";
        QVERIFY(w->port().applyPortSettings(faster));
        QCOMPARE(w->findChild<QLabel *>("lbStatusPorta")->text(), "Serial: " + pty.slavePath());
        QCOMPARE(w->link().serial().baudRate(), 115200);
    }
};

QTEST_MAIN(TestTFMainSettings)
#include "tst_tfmain_settings.moc"
