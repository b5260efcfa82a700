// What the readings column shows is the present or nothing: values never read, held from
// before a silence or from before the line went are "---", the gauge has no needle, and the
// side panel and charts never carry another tab's run.

#include "../e2e/simline.h"
#include "../support/consolefolders.h"
#include "../support/onscreenbox.h"
#include "../support/scriptedboxes.h"
#include "console/ui/lamp.h"
#include "console/ui/livecharts.h"
#include "console/ui/tfmain.h"
#include "widgets/analogmeter.h"

#include <QApplication>
#include <QChart>
#include <QDateTimeAxis>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

QString text(QObject *w, const char *name) {
    auto *label = w->findChild<QLabel *>(QLatin1String(name));
    if (!label)
        qFatal("no label %s", name);
    return label->text();
}

TAnalogMeter *gauge(QObject *w) {
    return w->findChild<TAnalogMeter *>(QStringLiteral("VacuoMeter"));
}

// An identified equipment whose every status page was read, with readings that are not zero.
aparelho &readEquipment(TFMain &w, int address, char family) {
    aparelho &e = w.link().equipments()[address];
    e.Online = true;
    e.LinkCounter = LinkCounterFull;
    e.MissedPolls = 0;
    e.PagesPending = 0;
    e.Family = family;
    e.VersionLevel = family == 'F' ? 3 : 1;
    e.Model = QStringLiteral("KV2101");
    e.TrayCount = 2;
    e.ProductCount = 1;
    e.Condenser = -45;
    e.LineVoltage = 221;
    e.Vacuum = 75;
    e.Freezer = -20;
    e.Running = true;
    e.ProcessState = 4;
    e.ElapsedMinutes = 1500;
    e.Trays[0].Temperature = 12.5;
    e.Trays[0].Setpoint = -5;
    e.Trays[0].Power = 7;
    e.Trays[0].StepText = QStringLiteral("3");
    e.Products[0].Temperature = -3;
    e.Outputs[0] = true;
    e.CompactOutputs[0] = true;
    return e;
}

} // namespace

class TestTFMainReadings : public QObject {
    Q_OBJECT
private slots:
    void readingsNotPresentShowNoValue_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<char>("family");
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("missedPolls");
        QTest::addColumn<int>("pagesPending");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("banner"); // the not-answering banner

        // Online and answering, but a status page still to come since it appeared.
        QTest::newRow("never read")
            << 1 << 'F' << true << 0 << int(AllStatusPages) << "---" << false;
        QTest::newRow("page 1 still to come, compact")
            << 1 << 'B' << true << 0 << 0b10 << "---" << false;
        QTest::newRow("not answering, pt") << 1 << 'F' << true << 2 << 0 << "Não responde" << true;
        QTest::newRow("not answering, es") << 2 << 'X' << true << 3 << 0 << "No responde" << true;
        QTest::newRow("not answering, en, compact")
            << 3 << 'B' << true << 2 << 0 << "Not answering" << true;
        QTest::newRow("offline, full-size") << 1 << 'F' << false << 10 << 0 << "" << true;
        QTest::newRow("offline, compact") << 3 << 'A' << false << 10 << 0 << "" << true;
    }
    void readingsNotPresentShowNoValue() {
        QFETCH(int, language);
        QFETCH(char, family);
        QFETCH(bool, online);
        QFETCH(int, missedPolls);
        QFETCH(int, pagesPending);
        QFETCH(QString, state);
        QFETCH(bool, banner);
        ConsoleFolders f("00\r\n1\r\nKV2101\r\n", language);
        ScriptedBoxes boxes;
        TFMain w(f.options(&boxes));
        w.link().poller().SuspendPolling();
        w.show();
        aparelho &e = readEquipment(w, 1, family);
        e.Recording = true; // a compact one shows its elapsed time only while recording
        w.TabControl1Change();
        w.GeralTimer();
        QCOMPARE(text(&w, "lbVacuo"), QString("0075"));
        QVERIFY(gauge(&w)->NeedleVisible());

        e.Online = online;
        e.MissedPolls = missedPolls;
        e.PagesPending = quint8(pagesPending);
        w.GeralTimer();
        const QStringList values = {"lbCond", "lbRede", "lbVacuo", "lbFreezer", "lbDecorrido"};
        for (const QString &name : values)
            QVERIFY2(text(&w, qPrintable(name)) == "---",
                     qPrintable(name + ": " + text(&w, qPrintable(name))));
        if (online) {
            for (const char *name : {"lbTBand1", "lbPot1", "lbSetp1", "LbTempat1", "lbTProd1"})
                QVERIFY2(text(&w, name) == "---", name);
        }
        QVERIFY(!gauge(&w)->NeedleVisible());
        QCOMPARE(w.findChild<Lamp *>("Rele0")->color(), QColor(Qt::white));
        QCOMPARE(text(&w, "lbStatusProc"), state);
        QCOMPARE(text(&w, "LabAlm"), banner ? w.t(lang::MSG_msgSemResposta) : QString());
        // The operator still sees which dryer it is.
        QVERIFY(text(&w, "lbModelo").endsWith("KV2101"));

        // Read again: the present shows.
        e.Online = true;
        e.LinkCounter = LinkCounterFull;
        e.MissedPolls = 0;
        e.PagesPending = 0;
        w.GeralTimer();
        QCOMPARE(text(&w, "lbVacuo"), QString("0075"));
        QCOMPARE(text(&w, "lbCond"), QString("-045.0"));
        QVERIFY(gauge(&w)->NeedleVisible());
        QCOMPARE(gauge(&w)->Value(), 75.0f);
        QVERIFY(text(&w, "lbStatusProc") != state);
        w.closeWithoutAsking();
    }

    // The link itself: a controller that falls silent for a few polls reads as not answering
    // (long before it is dropped as offline) and shows the present again when it is back.
    void aSilenceOnTheLineShowsNotAnswering() {
        SimLine sim({"address=1 model=KV2101 trays=2 products=1"}, {"--silent", "1:5:9"});
        QVERIFY(!sim.path().isEmpty());
        ConsoleFolders f("00\r\n1\r\nKV2101\r\n", 1, sim.path());
        ScriptedBoxes boxes;
        TFMain w(f.options(&boxes));
        w.show();
        aparelho &e = w.link().equipments()[1];
        QTRY_VERIFY_WITH_TIMEOUT(e.readingsFresh(), 5000);
        w.GeralTimer();
        QVERIFY(text(&w, "lbVacuo") != "---");
        QTRY_VERIFY_WITH_TIMEOUT(!e.answering(), 8000);
        QVERIFY(e.Online); // not yet ten polls
        w.GeralTimer();
        QCOMPARE(text(&w, "lbStatusProc"), QString("Não responde"));
        QCOMPARE(text(&w, "lbVacuo"), QString("---"));
        QCOMPARE(text(&w, "lbTBand1"), QString("---"));
        QVERIFY(!gauge(&w)->NeedleVisible());
        QTRY_VERIFY_WITH_TIMEOUT(e.readingsFresh(), 10000);
        w.GeralTimer();
        QVERIFY(text(&w, "lbVacuo") != "---");
        QVERIFY(text(&w, "lbStatusProc") != "Não responde");
        QVERIFY(gauge(&w)->NeedleVisible());
        w.closeWithoutAsking();
    }

    // A tab whose equipment never recorded shows no start and no stretch of time of the
    // tab shown before it.
    void aNeverRecordedTabCarriesNothingOfAnother_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<QString>("elapsed"); // the recorded one's
        QTest::newRow("full-size") << 'F' << "---";
        QTest::newRow("compact") << 'B' << "1 Dias 1 hr. 0 min.";
    }
    void aNeverRecordedTabCarriesNothingOfAnother() {
        QFETCH(char, family);
        QFETCH(QString, elapsed);
        ConsoleFolders f("00\r\n2\r\nKV2101\r\nKV2102\r\n");
        ScriptedBoxes boxes;
        TFMain w(f.options(&boxes));
        w.link().poller().SuspendPolling();
        w.show();
        readEquipment(w, 1, family);
        readEquipment(w, 2, family);
        const QDateTime start(QDate(2026, 3, 4), QTime(5, 6, 7));
        QCOMPARE(w.recorder().SwitchRecording(1, start), RecordSwitch::On);
        w.link().equipments()[1].ElapsedMinutes = 1500; // the run's time, counted from its start
        for (int k = 0; k < 3; ++k)
            w.recorder().AddChartPoints(start.addSecs(30 * k).toMSecsSinceEpoch());
        w.selectTab(0);
        w.TabControl1Change();
        w.GeralTimer();
        QCOMPARE(text(&w, "lbInicio"), QString("04/03/2026 - 05:06:07"));
        QCOMPARE(text(&w, "lbDecorrido"), elapsed);
        auto *time =
            qobject_cast<QDateTimeAxis *>(w.charts().Chart1()->axes(Qt::Horizontal).first());
        QVERIFY(time->min() <= start.addSecs(60));

        const QDateTime switched = QDateTime::currentDateTime();
        w.selectTab(1);
        w.GeralTimer();
        QCOMPARE(text(&w, "lbInicio"), QString("---"));
        QCOMPARE(text(&w, "lbDecorrido"), QString("---"));
        QVERIFY2(time->min() >= switched.addSecs(-60), qPrintable(time->min().toString()));
        // And back: the run's own time again.
        w.selectTab(0);
        w.GeralTimer();
        QCOMPARE(text(&w, "lbInicio"), QString("04/03/2026 - 05:06:07"));
        QVERIFY(time->min() <= start.addSecs(60));
        w.closeWithoutAsking();
    }

    // Stopping a recording is asked as stopping the process is, naming the equipment; the
    // default answer keeps it recording.
    void stoppingARecordingAsks_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("question");
        QTest::newRow("pt") << 1 << "Parar a gravação de KV2101?";
        QTest::newRow("es") << 2 << "¿Detener la grabación de KV2101?";
        QTest::newRow("en") << 3 << "Stop recording KV2101?";
    }
    void stoppingARecordingAsks() {
        QFETCH(int, language);
        QFETCH(QString, question);
        ConsoleFolders f("00\r\n1\r\nKV2101\r\n", language);
        TFMain w(f.options(nullptr)); // the real boxes, answered on the screen
        w.link().poller().SuspendPolling();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        aparelho &e = readEquipment(w, 1, 'F');
        e.Model = QStringLiteral("MODEL-F");
        w.TabControl1Change();
        w.GeralTimer();
        auto *record = w.findChild<QToolButton *>("btnGravacao");
        record->click();
        QVERIFY(e.Recording); // starting asks nothing

        QString asked;
        bool defaultIsNo = false;
        onNextBox([&](QMessageBox *box) {
            asked = box->text();
            defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
            QTest::keyClick(box, Qt::Key_Return);
        });
        record->click();
        QCOMPARE(asked, question);
        QVERIFY(defaultIsNo);
        QVERIFY(e.Recording);

        onNextBox([](QMessageBox *box) {
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        record->click();
        QVERIFY(!e.Recording);
        w.closeWithoutAsking();
    }
};

QTEST_MAIN(TestTFMainReadings)
#include "tst_tfmain_readings.moc"
