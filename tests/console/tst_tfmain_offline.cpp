// An identified equipment that stops answering (line pulled, controller switched off) is
// still that equipment on screen: the operator sees that it is not answering, its model,
// lamp layout and recording mark stay, and its curves stay with the outage as a gap.

#include "../support/consolefolders.h"
#include "../support/scriptedboxes.h"
#include "console/ui/livecharts.h"
#include "console/ui/tfmain.h"
#include "settings/inifile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

class TestTFMainOffline : public QObject {
    Q_OBJECT
private slots:
    void lostEquipmentKeepsItsIdentityAndCurves_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("banner");
        QTest::newRow("pt") << 1 << QStringLiteral("O equipamento não responde");
        QTest::newRow("en") << 3 << QStringLiteral("The equipment is not answering");
    }

    void lostEquipmentKeepsItsIdentityAndCurves() {
        QFETCH(int, language);
        QFETCH(QString, banner);
        ConsoleFolders f("00\r\n1\r\nLiotop\r\n", language);
        ScriptedBoxes boxes;
        TFMain::Options o = f.options(&boxes);
        TFMain w(o);
        w.link().poller().SuspendPolling();
        aparelho &e = w.link().equipments()[1];
        e.Online = true;
        e.LinkCounter = 10;
        e.Family = 'F';
        e.VersionLevel = 3;
        e.TrayCount = 4;
        e.ProductCount = 2;
        e.Model = QStringLiteral("KV2101 LIOTOP");
        e.Condenser = -40;
        w.show();
        w.TabControl1Change();
        QCOMPARE(w.recorder().SwitchRecording(1, QDateTime::currentDateTime()), RecordSwitch::On);
        const qint64 t0 = QDateTime::currentMSecsSinceEpoch();
        for (int k = 0; k < 3; ++k)
            w.recorder().AddChartPoints(t0 + k * 30000);
        w.TimerGravaTimer();
        w.GeralTimer();
        const auto condenser = [&] { return w.charts().shownPoints(0); };
        QVERIFY(condenser().size() >= 3);

        // The line is lost: every equipment goes offline at once.
        e.Online = false;
        e.LinkCounter = 0;
        w.GeralTimer();
        w.recorder().AddChartPoints(t0 + 4 * 30000); // a tick during the outage
        w.TimerGravaTimer();
        QApplication::processEvents();

        auto *model = w.findChild<QLabel *>("lbModelo");
        auto *alarm = w.findChild<QLabel *>("LabAlm");
        auto *recording = w.findChild<QLabel *>("lbstatusgrava");
        QVERIFY(model->text().endsWith("KV2101 LIOTOP"));
        QCOMPARE(alarm->text(), banner);
        QCOMPARE(recording->text(), w.t(lang::MSG_msgGrava1));
        // A full-size dryer keeps its ten lamps.
        QVERIFY(w.findChild<QLabel *>("LbRel10")->isVisibleTo(&w));
        // The curves drawn so far stay.
        QVERIFY(condenser().size() >= 3);

        // It answers again: the banner goes, and the outage is a gap, not a line across it.
        e.Online = true;
        e.LinkCounter = 10;
        w.GeralTimer();
        QVERIFY(alarm->text() != banner);
        w.recorder().AddChartPoints(t0 + 5 * 30000);
        w.TimerGravaTimer();
        QApplication::processEvents();
        const QList<QPointF> shown = condenser();
        const auto hole = std::find_if(shown.begin(), shown.end(),
                                       [](const QPointF &p) { return std::isnan(p.y()); });
        QVERIFY(hole != shown.begin() && hole != shown.end() && hole + 1 != shown.end());
        QVERIFY((hole + 1)->x() >= double(t0 + 5 * 30000));
        w.closeWithoutAsking();
    }
};

QTEST_MAIN(TestTFMainOffline)
#include "tst_tfmain_offline.moc"
