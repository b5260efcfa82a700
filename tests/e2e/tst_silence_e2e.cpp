#include "../support/consolefolders.h"
#include "../support/scriptedboxes.h"
#include "alarms/alarmid.h"
#include "alarms/alarmjournal.h"
#include "alarms/alarmrecorder.h"
#include "console/ui/tfmain.h"
#include "recording/recorder.h"
#include "report/runreport.h"
#include "simline.h"

#include <QElapsedTimer>
#include <QTest>

#include <cmath>

// A full line of thirty controllers at the line's own timings: each address is polled once in
// 15 s, so a controller that goes silent for 40 s still has its entry (ten polls would take
// 150 s), yet it is no longer answering. Whatever is recorded, plotted and alarmed must show
// the silence as such, never as the last readings repeated.
class TestSilence : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSilenceIsAGapAndALinkAlarm() {
        constexpr int Count = 30;
        constexpr int Silent = 2;
        constexpr int SilenceFrom = 40; // seconds from the simulator's start
        constexpr int SilenceTo = 80;
        QStringList equipments;
        for (int a = 1; a <= Count; ++a)
            equipments
                << QStringLiteral("address=%1 model='KV2101 N%2' trays=2 products=1").arg(a).arg(a);
        QElapsedTimer clock;
        clock.start();
        SimLine sim(
            equipments,
            {"--silent", QStringLiteral("%1:%2:%3").arg(Silent).arg(SilenceFrom).arg(SilenceTo)});
        QVERIFY(!sim.path().isEmpty());

        QByteArray config = "00\r\n" + QByteArray::number(Count) + "\r\n";
        for (int i = 1; i <= 32; ++i)
            config += "Liofilizador " + QByteArray::number(i) + "\r\n";
        config += "-60\r\n60\r\n0\r\n2200\r\n";
        ConsoleFolders folders(config, 1, sim.path());
        ScriptedBoxes boxes;
        TFMain::Options options = folders.options(&boxes);
        options.recordAddresses = {Silent};
        options.recordIntervalMs = 2000;
        TFMain w(options);
        aparelho &e = w.link().equipments()[Silent];

        QTRY_VERIFY2_WITH_TIMEOUT(e.Recording && e.readingsFresh(),
                                  qPrintable(QStringLiteral("family %1, pages pending %2")
                                                 .arg(int(e.Family))
                                                 .arg(e.PagesPending)),
                                  SilenceFrom * 1000);
        // Two polls missed: not answering, while its entry is kept.
        QTRY_VERIFY_WITH_TIMEOUT(!e.answering(), int((SilenceTo - 5) * 1000 - clock.elapsed()));
        QVERIFY(e.Online);
        QVERIFY(!e.readingsFresh());
        QTRY_VERIFY_WITH_TIMEOUT(isActive(w.alarms().board().state(Silent, alarmid::link)), 3000);
        // ...and readings again once both status pages came back.
        QTRY_VERIFY_WITH_TIMEOUT(e.readingsFresh(), 50000);
        QTest::qWait(5000);

        const QString run = QDir(folders.work.filePath("Dados")).filePath(e.RunFileName);
        ReportRequest request;
        request.runFile = run;
        const ReportBuild built = buildRunReport(request);
        QVERIFY2(built.ok, qPrintable(built.error));
        const RunReport &report = built.report;
        QVERIFY(report.records > 3);
        QCOMPARE(report.gaps.size(), 1);
        // The gap lies inside the silence and covers most of it: nothing repeated into it.
        QVERIFY2(report.gaps.first().seconds >= 20,
                 qPrintable(QString::number(report.gaps.first().seconds)));
        for (qsizetype r = 1; r < report.data.records.rowCount(); ++r) {
            const qint64 step = report.data.records.x(r) - report.data.records.x(r - 1);
            QVERIFY(step < 5000 || step == report.gaps.first().seconds * 1000);
        }

        // The live chart breaks there too.
        const StoredSeries &series = w.recorder().storedSeries(Silent);
        qsizetype gapRows = 0;
        for (qsizetype r = 0; r < series.rowCount(); ++r)
            gapRows += std::isnan(series.value(chartcolumn::Vacuum, r)) ? 1 : 0;
        QCOMPARE(gapRows, 1);

        // One link alarm, raised and cleared, for the silent controller only; the others
        // answered all along and the port was open.
        QStringList linkEvents;
        for (const AlarmRecord &r : readAlarmJournal(w.alarms().journalPath()).records)
            if (r.alarm == alarmid::link || r.alarm == alarmid::port)
                linkEvents << QStringLiteral("%1 %2 %3")
                                  .arg(r.address)
                                  .arg(r.alarm, alarmEventName(r.event));
        QCOMPARE(linkEvents, (QStringList{"2 link raised", "2 link cleared"}));
        w.closeWithoutAsking();
    }
};

QTEST_MAIN(TestSilence)
#include "tst_silence_e2e.moc"
