#include "link/devicelink.h"
#include "programming/factorymenu.h"
#include "programming/technicalmenu.h"
#include "simline.h"

#include <QSignalSpy>

// The technical menu against lyosim: what "06" forces shows on the status page's output
// bits and tray powers as the poller reads them, and "07" gives the outputs back.
namespace {
struct Console {
    DeviceLink link;
    explicit Console(const QString &path, int count) {
        ComSettings s;
        s.Port = path;
        QVERIFY(link.OpenPort(s).isOpen());
        link.poller().setEquipmentCount(count);
        link.poller().ResumePolling();
    }
    aparelho &entry(int address) { return link.equipments()[address]; }
    bool identified(int address) {
        for (int waited = 0; !entry(address).hasKnownFamily() && waited < 10000; waited += 50)
            QTest::qWait(50);
        return entry(address).hasKnownFamily();
    }
    TransferResult run(const TransferPlan &plan) {
        TransferJob *job = link.engine().start(plan);
        if (!job)
            return {};
        QSignalSpy done(job, &TransferJob::finished);
        if (!done.wait(15000))
            return {};
        return done.first().first().value<TransferResult>();
    }
};

QList<int> outputsOn(const aparelho &e) {
    QList<int> on;
    for (int n = 0; n < 16; ++n)
        if (e.Outputs[size_t(n)])
            on << n + 1;
    return on;
}
} // namespace

class TestTechnicalE2E : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void forcedOutputsShowUntilLeft() {
        SimLine sim({"address=1 model='KV2101' version='Vers. 3.02' trays=4 state=0"});
        Console c(sim.path(), 1);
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
        Console c(sim.path(), 2);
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
