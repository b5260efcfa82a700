/*
 * Tests a transfer engine that writes request frames to a controller address, sends a frame again
 * when no usable answer comes, and brings polling back afterwards. Rig builds on EngineRig and
 * hooks the line's writes: each written frame bumps a counter, and the script entry at that index,
 * if not empty, is fed back 3 ms later as the answer. Each test fills the script, runs a
 * StartStopPlan or a hand-built TransferPlan of Exchanges, and checks the result, the number of
 * writes, the signals and, where kept, the journal. Tests that need answers in bursts replace the
 * write hook with their own.
 */
#include "enginerig.h"
#include "link/startstop.h"
#include "link/transfer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {
// Script entries are matched to writes by position, so a test that wants silence on the first two
// sends and an answer on the third writes {{}, {}, answer}.
struct Rig : EngineRig {
    // answers given to the n-th frame the engine writes (empty: no answer)
    QList<QByteArray> script;
    int writes = 0;

    Rig() {
        waitMs = 5000;
        poller.setEquipmentCount(1);
        // The counter is bumped before the lookup, so n is zero-based: the first written frame
        // reads script[0].
        line.onWrite = [this](const QByteArray &) {
            const int n = writes++;
            if (n < script.size() && !script.at(n).isEmpty())
                line.feedLater(3, script.at(n));
        };
    }
};

// A refusal is a type "15" answer whose last four characters are the code, zero-padded:
// refusal(12) has the body "150000000012".
const QByteArray ack = answerFrame(5, "14");
QByteArray refusal(int code) {
    return answerFrame(5, "15" + QByteArray("000000") +
                              QByteArray::number(code).rightJustified(4, '0'));
}
} // namespace

class TestTransfer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first two sends get no answer and the third gets the acknowledgement, so exactly three
    // frames are written. The first frame shows that a true start plan builds request type 4 with
    // data "0".
    void acknowledgedOnTheThirdSend() {
        Rig rig;
        rig.script = {{}, {}, ack};
        const TransferResult r = rig.run(StartStopPlan(5, true));
        QVERIFY(r.ok);
        QCOMPARE(rig.writes, 3);
        QCOMPARE(rig.line.written.first(), BuildRequest(5, 4, "0"));
        QCOMPARE(r.replyFlag, quint8(1));
        QCOMPARE(ClassifyStartStop(r), StartStopOutcome::Acknowledged);
        // polling is back, exactly once
        QVERIFY(!rig.poller.PollingSuspended());
        QVERIFY(rig.poller.PollTimer().isActive());
        QVERIFY(!rig.engine.isBusy());
    }

    // With an empty script every send times out, so the engine stops after three sends. The
    // elapsed time must cover three full answer waits plus the suspend pause, so no wait is cut
    // short. failedExchange 0 names the plan's first and only exchange.
    void givesUpAfterThreeSends() {
        Rig rig;
        QElapsedTimer clock;
        clock.start();
        const TransferResult r = rig.run(StartStopPlan(5, false));
        QVERIFY(!r.ok);
        QCOMPARE(r.failedExchange, 0);
        QCOMPARE(rig.writes, 3);
        QCOMPARE(rig.line.written.first(), BuildRequest(5, 5, "0"));
        QVERIFY(clock.elapsed() >= 3 * rig.timings.answerWaitMs + rig.timings.suspendPauseMs);
        QCOMPARE(ClassifyStartStop(r), StartStopOutcome::NoAnswer);
        QVERIFY(!rig.poller.PollingSuspended());
    }

    // The refusal makes the engine send again, and the next send is acknowledged, so the run
    // succeeds after two writes. The refusal still decides the classification, and its code 12 is
    // both kept in the result and emitted once.
    void refusalIsReportedAndTheCommandRepeated() {
        Rig rig;
        rig.script = {refusal(12), ack};
        QSignalSpy error(&rig.engine, &TransferEngine::errorStatus);
        QSignalSpy cleared(&rig.engine, &TransferEngine::statusCleared);
        const TransferResult r = rig.run(StartStopPlan(5, true));
        QVERIFY(r.ok);
        QCOMPARE(rig.writes, 2);
        QCOMPARE(r.lastErrorCode, 12);
        QCOMPARE(error.count(), 1);
        QCOMPARE(error.first().first().toInt(), 12);
        QCOMPARE(cleared.count(), 1); // the acknowledgement clears the status line
        QCOMPARE(ClassifyStartStop(r), StartStopOutcome::Refused);
    }

    // A refusal whose code is not four digits says no code, not a negative one.
    void refusalWithoutFourDigitsGivesNoCode() {
        Rig rig;
        // The four characters after the six zeros are two blanks, a minus sign and a 4. This is no
        // four-digit code, so the result carries 0.
        const QByteArray blanksAndSign = answerFrame(5, "15000000  -4");
        rig.script = {blanksAndSign, ack};
        const TransferResult r = rig.run(StartStopPlan(5, true));
        QVERIFY(r.ok);
        QCOMPARE(rig.writes, 2);
        QCOMPARE(r.lastErrorCode, 0);
    }

    // The first run's three sends all meet refusal 77, which uses up its three sends and leaves 77
    // in its result. The second run's first send reads the fourth entry, the acknowledgement, and
    // its result must not carry the first run's code.
    void oldErrorCodeIsNeverReportedAgain() {
        Rig rig;
        rig.script = {refusal(77), refusal(77), refusal(77), ack};
        QCOMPARE(rig.run(StartStopPlan(5, true)).lastErrorCode, 77);
        const TransferResult next = rig.run(StartStopPlan(5, true));
        QCOMPARE(next.lastErrorCode, 0);
        QCOMPARE(ClassifyStartStop(next), StartStopOutcome::Acknowledged);
    }

    // The second start is refused while the first job still runs, and no job is returned. After
    // the job finishes, the line is closed and polling is resumed by hand, so that the last check
    // shows a start refused for the closed port suspends nothing.
    void oneTransferAtATimeAndPortChecked() {
        Rig rig;
        TransferEngine::StartOutcome why{};
        TransferJob *job = rig.engine.start(StartStopPlan(5, true), &why);
        QVERIFY(job);
        QCOMPARE(why, TransferEngine::StartOutcome::Started);
        QVERIFY(!rig.engine.start(StartStopPlan(5, false), &why));
        QCOMPARE(why, TransferEngine::StartOutcome::Busy);
        QSignalSpy done(job, &TransferJob::finished);
        QVERIFY(done.wait(2000));
        QVERIFY(!rig.engine.isBusy());

        rig.line.close();
        rig.poller.ResumePolling();
        QVERIFY(!rig.engine.start(StartStopPlan(5, true), &why));
        QCOMPARE(why, TransferEngine::StartOutcome::PortClosed);
        QVERIFY(!rig.poller.PollingSuspended()); // a closed port leaves polling alone
    }

    // The two read exchanges ask for selectors "11" and "12". Each one expects a type "16" answer
    // of at least 18 characters, and its decode gets the body after the type, so "16block-one"
    // decodes as "block-one".
    void readingExchangesDecodeInOrder() {
        Rig rig;
        QList<QByteArray> decoded;
        TransferPlan plan;
        plan.pauseBeforeFirstMs = rig.timings.preReceivePauseMs;
        for (const QByteArray sel : {"1", "2"}) {
            Exchange x;
            x.request = BuildRequest(5, 16, "1" + sel);
            x.expectedType = "16";
            x.minLength = 18;
            x.pauseBeforeMs = 10;
            // The decode lambdas hold a reference to decoded, which stays valid because the test
            // waits for finished before the list goes out of scope.
            x.decode = [&decoded](const QByteArray &body) {
                decoded << body;
                return true;
            };
            plan.exchanges << x;
        }
        // an answer of another type and a stale poll answer are not the expected answer
        rig.script = {answerFrame(5, "17abcdefghij"), answerFrame(5, "16block-one"),
                      answerFrame(5, "16block-two")};
        TransferJob *job = rig.engine.start(plan);
        QVERIFY(job);
        QSignalSpy sending(job, &TransferJob::sending);
        QSignalSpy done(job, &TransferJob::finished);
        QVERIFY(done.wait(5000));
        // The result travels as the first argument of the finished signal.
        const TransferResult r = done.first().first().value<TransferResult>();
        QVERIFY(r.ok);
        QCOMPARE(decoded, (QList<QByteArray>{"block-one", "block-two"}));
        QCOMPARE(sending.count(), 3);
        QCOMPARE(sending.at(1).at(1).toInt(), 1); // second send of the first exchange
    }

    // Three write exchanges each expect the type "14" acknowledgement. The first is acknowledged
    // on write 0, and the second stays silent for writes 1 to 3, so failedExchange is 1
    // (zero-based).
    void aFailedExchangeStopsTheRest() {
        Rig rig;
        TransferPlan plan;
        for (int i = 0; i < 3; ++i) {
            Exchange x;
            x.request = BuildRequest(5, 32, "0" + QByteArray::number(i));
            x.expectedType = "14";
            plan.exchanges << x;
        }
        rig.script = {ack, {}, {}, {}};
        const TransferResult r = rig.run(plan);
        QVERIFY(!r.ok);
        QCOMPARE(r.failedExchange, 1);
        QCOMPARE(rig.writes, 4); // the third exchange never left
    }

    // Only the addressed controller's answer counts: an acknowledgement or a refusal from
    // another address is ignored like a stray frame, so the write is sent again as for
    // silence and never journalled as acknowledged (or refused) on its strength.
    void answerFromAnotherAddressIsIgnored_data() {
        // Columns: the scripted answers per send, whether the run succeeds, how many frames are
        // written, the journalled outcome as an int, and how many errorStatus signals are
        // expected.
        QTest::addColumn<QList<QByteArray>>("script");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("writes");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("errorStatuses");
        // "000" trailers: no SOH inside, so a test line can tell where the second frame starts
        const QByteArray otherAck = answerFrame(2, "14", false);
        // The body is type "15", six zeros and code 0012, the same shape as refusal(12), but from
        // address 2.
        const QByteArray otherRefusal = answerFrame(2,
                                                    "15000000"
                                                    "0012",
                                                    false);
        const int acked = int(WriteRecord::Outcome::Acknowledged);
        const int none = int(WriteRecord::Outcome::NoAnswer);
        // Only foreign answers come, so all three sends time out and the journal records NoAnswer.
        // The foreign refusal also raises no error status.
        QTest::newRow("ack from 02 only")
            << QList<QByteArray>{otherAck, otherAck, otherAck} << false << 3 << none << 0;
        QTest::newRow("refusal from 02 only")
            << QList<QByteArray>{otherRefusal, otherRefusal, otherRefusal} << false << 3 << none
            << 0;
        QTest::newRow("ack from 02, then from 05")
            << QList<QByteArray>{otherAck, ack} << true << 2 << acked << 0;
        // Both frames answer the single send, so one write is enough once address 5's own
        // acknowledgement arrives.
        QTest::newRow("ack from 02 before the own one, same send")
            << QList<QByteArray>{otherAck + ack} << true << 1 << acked << 0;
    }
    void answerFromAnotherAddressIsIgnored() {
        QFETCH(QList<QByteArray>, script);
        QFETCH(bool, ok);
        QFETCH(int, writes);
        QFETCH(int, outcome);
        QFETCH(int, errorStatuses);
        Rig rig;
        rig.keepJournal();
        rig.line.onWrite = [&rig, script](const QByteArray &) {
            const int n = rig.writes++;
            if (n >= script.size())
                return;
            // two frames in one send come as two bursts, the second after a pause
            const QByteArray answer = script.at(n);
            // The search starts at 1 so that the SOH opening the first frame is not taken as the
            // start of the second.
            const qsizetype second = answer.indexOf(SOH, 1);
            if (second < 0) {
                rig.line.feedLater(3, answer);
            } else {
                // The first frame comes after 3 ms and the second after 40 ms, so they reach the
                // engine as separate bursts.
                rig.line.feedLater(3, answer.left(second));
                rig.line.feedLater(40, answer.mid(second));
            }
        };
        Exchange x;
        x.request = BuildRequest(5, 32, "0123");
        x.expectedType = "14";
        x.takesErrorCode = true;
        x.action = QStringLiteral("factory menu");
        TransferPlan plan;
        plan.exchanges << x;
        QSignalSpy error(&rig.engine, &TransferEngine::errorStatus);
        const TransferResult r = rig.run(plan);
        QCOMPARE(r.ok, ok);
        QCOMPARE(rig.writes, writes);
        // Even in the rows with a foreign refusal, no error code is taken, because only address
        // 5's answers count.
        QCOMPARE(r.lastErrorCode, 0);
        QCOMPARE(error.count(), errorStatuses);
        // keepJournal makes the run record its exchange, and the one record carries the requested
        // address 5, not the address that answered.
        QCOMPARE(rig.journal.size(), 1);
        QCOMPARE(int(rig.journal.first().outcome), outcome);
        QCOMPARE(rig.journal.first().address, 5);
    }

    // The same for a read: another address's answer of the expected type is not decoded.
    void readAnswerFromAnotherAddressIsNotDecoded() {
        Rig rig;
        QList<QByteArray> decoded;
        Exchange x;
        x.request = BuildRequest(5, 16, "100");
        x.expectedType = "16";
        x.minLength = 11;
        x.decode = [&decoded](const QByteArray &body) {
            decoded << body;
            return true;
        };
        TransferPlan plan;
        plan.exchanges << x;
        // The answer from address 4 has the right type but is not decoded, so the request goes out
        // again. Only the second answer, "from 5", reaches decode.
        rig.script = {answerFrame(4, "16"
                                     "from 4"),
                      answerFrame(5, "16"
                                     "from 5")};
        const TransferResult r = rig.run(plan);
        QVERIFY(r.ok);
        QCOMPARE(rig.writes, 2);
        QCOMPARE(decoded, QList<QByteArray>{"from 5"});
    }

    void splitAnswerIsNotRecognised() {
        Rig rig;
        TransferPlan plan = StartStopPlan(5, true);
        // The first send's acknowledgement comes as its first five bytes and then the rest 38 ms
        // later. The engine does not accept these pieces as an answer and sends again, and the
        // whole acknowledgement on the second send succeeds.
        rig.line.onWrite = [&rig](const QByteArray &) {
            if (rig.writes++ == 0) {
                // a pause longer than the character gap cuts the answer in two
                rig.line.feedLater(2, ack.left(5));
                rig.line.feedLater(40, ack.mid(5));
            } else {
                rig.line.feedLater(2, ack);
            }
        };
        QVERIFY(rig.run(plan).ok);
        QCOMPARE(rig.writes, 2);
    }
};

QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
