#include "programming/factorymenu.h"
#include "programming/technicalmenu.h"
#include "windowfixture.h"

// The technical menu against lyosim: what "06" forces shows on the status page's output
// bits and tray powers as the poller reads them, and "07" gives the outputs back.
class TestTechnicalE2E : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void forcedOutputsShowUntilLeft() {
        SimLine sim({"address=1 model='KV2101' version='Vers. 3.02' trays=4 state=0"});
        LinkFixture c(sim.path(), 1);
        QVERIFY(c.identified(1));
        aparelho &e = c.entry(1);
        QCOMPARE(e.VersionLevel, 3);
        QTRY_VERIFY_WITH_TIMEOUT(outputsOn(e).isEmpty() && e.Online, 5000);

        TechnicalMenu m;
        m.setRelay(1, true);
        m.setRelay(10, true);
        m.Power = {250, 0, 999, 7};
        const auto plan = TechnicalSendPlan(1, e.Family, e.VersionLevel, e.TrayCount, m);
        QVERIFY(plan);
        QVERIFY(c.run(*plan).ok);
        QTRY_COMPARE_WITH_TIMEOUT(outputsOn(e), (QList<int>{1, 10}), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(e.Trays[2].PowerV3, 999, 5000);
        QCOMPARE(e.Trays[0].PowerV3, 250);

        QVERIFY(c.run(TechnicalLeavePlan(1)).ok);
        QTRY_VERIFY_WITH_TIMEOUT(outputsOn(e).isEmpty(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(e.Trays[2].PowerV3, 0, 5000);
    }

    // A controller told to refuse refuses "06" with its code and forces nothing.
    void refusedForceChangesNothing() {
        SimLine sim({"address=2 model='KV2101' version='Vers. 3.02' trays=2 state=0 refuse=7"});
        LinkFixture c(sim.path(), 2);
        QVERIFY(c.identified(2));
        TechnicalMenu m;
        m.RelayMask = 0x03FF;
        const TransferResult r = c.run(*TechnicalSendPlan(2, 'F', 3, 2, m));
        QVERIFY(!r.ok);
        QCOMPARE(r.lastErrorCode, 7);
        QTest::qWait(1500); // a few polls
        QVERIFY(outputsOn(c.entry(2)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTechnicalE2E)
#include "tst_technical_e2e.moc"
