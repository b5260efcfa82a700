/*
 * Tests AlarmBoard's alarm state machine by feeding it aparelho records as a poll would fill them
 * and comparing the events it returns, and the final state of one alarm, with text. run turns a
 * line of steps into changes of the record, each followed by one observe a minute later, or into
 * an acknowledgement; eventText and stateName make events and states comparable as words. Further
 * tests cover when a link alarm may be raised, the single port alarm, the flood event and
 * rebuilding a board by applying its events in order.
 */
#include "alarms/alarmboard.h"
#include "alarms/alarmid.h"
#include "link/equipment.h"

#include <QTest>

namespace {

QString eventText(const AlarmEvent &e) {
    // A flood is written without alarm or first-out mark; the tests only look for its presence.
    if (e.kind == AlarmEventKind::Flood)
        return QStringLiteral("flood");
    // A first-out raise of vacuum reads "raised:vacuum*".
    return alarmEventName(e.kind) + u':' + e.alarm + (e.firstOut ? QStringLiteral("*") : QString());
}

QString stateName(AlarmState s) {
    switch (s) {
    case AlarmState::Normal:
        return QStringLiteral("normal");
    case AlarmState::ActiveUnacknowledged:
        return QStringLiteral("active-unack");
    case AlarmState::ActiveAcknowledged:
        return QStringLiteral("active-ack");
    case AlarmState::ClearedUnacknowledged:
        // Breaking out reaches the return after the switch, so this state reads "cleared-unack".
        break;
    }
    return QStringLiteral("cleared-unack");
}

// An equipment answering with fresh readings.
aparelho answering(char family) {
    aparelho e;
    e.Family = family;
    e.Online = true;
    e.TrayCount = 4;
    return e;
}

void setBit(aparelho &e, const QString &alarm, bool on) {
    // Finds the bit alarmid gives that name in this family; compact families keep their bits in
    // CompactAlarms, the others in Alarms.
    for (int bit = 0; bit < alarmid::bitCount(e.Family); ++bit) {
        if (alarmid::forBit(e.Family, bit) != alarm)
            continue;
        if (e.isCompact())
            e.CompactAlarms[std::size_t(bit)] = on;
        else
            e.Alarms[std::size_t(bit)] = on;
        return;
    }
    // Reached only when the family has no bit of that name; the test is recorded as failed.
    QFAIL(qPrintable("no bit for " + alarm));
}

// Runs the steps on address 1 (one observation after each, a minute apart); the events in
// order, "refused" for an acknowledgement the board turned down. Steps: "+id" / "-id" set and
// clear a bit, "ack:id", "off" (offline), "silent" (online, but two polls in a row missed),
// "back" (answering, status pages not yet read again), "read" (every page read again).
QStringList run(AlarmBoard &board, aparelho &e, const QString &steps) {
    QStringList events;
    // A fixed start keeps the timestamps the same from run to run; each step adds 60 seconds
    // first, so the first step happens at 03:01.
    QDateTime now(QDate(2026, 12, 13), QTime(3, 0), Qt::OffsetFromUTC, -3 * 3600);
    for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
        now = now.addSecs(60);
        if (step.startsWith(u"ack:")) {
            // An empty result is a refused acknowledgement; only steps other than ack are followed
            // by an observation.
            const auto ack = board.acknowledge(1, step.mid(4), "ana", "seen", now);
            events << (ack ? eventText(*ack) : QStringLiteral("refused"));
            continue;
        }
        if (step == u"off") {
            e.Online = false;
        } else if (step == u"silent") {
            // Online stays true: only the missed polls mark the silence.
            e.MissedPolls = MissedPollsNotAnswering;
        } else if (step == u"back") {
            e.Online = true;
            e.MissedPolls = 0;
            // With every status page pending again the board waits for "read" before it moves
            // process alarms.
            e.PagesPending = AllStatusPages;
        } else if (step == u"read") {
            e.PagesPending = 0;
        } else {
            setBit(e, step.mid(1), step.startsWith(u'+'));
        }
        for (const AlarmEvent &event : board.observe(1, e, now))
            events << eventText(event);
    }
    return events;
}

} // namespace

class TestAlarmBoard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row: the equipment family, the steps, the expected events joined by spaces, and the
    // alarm whose final state is checked.
    void stateMachine_data() {
        QTest::addColumn<QChar>("family");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("alarm");
        QTest::addColumn<QString>("state");
        // '*' marks first-out.
        QTest::newRow("raise") << QChar('F') << "+vacuum"
                               << "raised:vacuum*"
                               << "vacuum"
                               << "active-unack";
        QTest::newRow("raise clear") << QChar('F') << "+vacuum -vacuum"
                                     << "raised:vacuum* cleared:vacuum"
                                     << "vacuum"
                                     << "cleared-unack";
        QTest::newRow("raise ack clear") << QChar('F') << "+vacuum ack:vacuum -vacuum"
                                         << "raised:vacuum* acknowledged:vacuum cleared:vacuum"
                                         << "vacuum"
                                         << "normal";
        QTest::newRow("raise clear ack") << QChar('F') << "+vacuum -vacuum ack:vacuum"
                                         << "raised:vacuum* cleared:vacuum acknowledged:vacuum"
                                         << "vacuum"
                                         << "normal";
        QTest::newRow("ack while normal") << QChar('F') << "ack:vacuum"
                                          << "refused"
                                          << "vacuum"
                                          << "normal";
        QTest::newRow("ack twice") << QChar('F') << "+vacuum ack:vacuum ack:vacuum"
                                   << "raised:vacuum* acknowledged:vacuum refused"
                                   << "vacuum"
                                   << "active-ack";
        QTest::newRow("raised again before ack") << QChar('F') << "+tray3 -tray3 +tray3"
                                                 << "raised:tray3* cleared:tray3 raised:tray3*"
                                                 << "tray3"
                                                 << "active-unack";
        QTest::newRow("acknowledged, raised again")
            << QChar('F') << "+tray3 ack:tray3 -tray3 +tray3"
            << "raised:tray3* acknowledged:tray3 cleared:tray3 raised:tray3*"
            << "tray3"
            << "active-unack";
        // Going offline raises the link alarm without first-out because condenser is still active;
        // after "read" condenser is seen still set, so it is not raised again.
        QTest::newRow("still active across a loss: no second raise")
            << QChar('F') << "+condenser off back read"
            << "raised:condenser* raised:link cleared:link"
            << "condenser"
            << "active-unack";
        QTest::newRow("acknowledged stays acknowledged across a loss")
            << QChar('F') << "+condenser ack:condenser off back read"
            << "raised:condenser* acknowledged:condenser raised:link cleared:link"
            << "condenser"
            << "active-ack";
        QTest::newRow("gone while offline: cleared on return")
            << QChar('F') << "+condenser off -condenser back read"
            << "raised:condenser* raised:link cleared:link cleared:condenser"
            << "condenser"
            << "cleared-unack";
        // The first step only clears a bit that was never set, so nothing is active when the link
        // goes and the link alarm is first-out.
        QTest::newRow("new while offline: raised on return")
            << QChar('F') << "-vacuum off +tray1 back read"
            << "raised:link* cleared:link raised:tray1*"
            << "tray1"
            << "active-unack";
        // Without "read" the cleared condenser bit is not acted on, so vacuum stays active.
        QTest::newRow("nothing moves until the pages are read again")
            << QChar('F') << "+vacuum off -vacuum back"
            << "raised:vacuum* raised:link cleared:link"
            << "vacuum"
            << "active-unack";
        QTest::newRow("link alarm unacknowledged after return") << QChar('F') << "-vacuum off back"
                                                                << "raised:link* cleared:link"
                                                                << "link"
                                                                << "cleared-unack";
        QTest::newRow("link alarm acknowledged while offline")
            << QChar('F') << "-vacuum off ack:link back"
            << "raised:link* acknowledged:link cleared:link"
            << "link"
            << "normal";
        // A silence raises the link alarm while the record is still online, and the cleared bit
        // brings no event during it.
        QTest::newRow("two polls missed: link raised, process alarms held")
            << QChar('F') << "+condenser silent -condenser"
            << "raised:condenser* raised:link"
            << "condenser"
            << "active-unack";
        QTest::newRow("answering again after a silence: read before it moves")
            << QChar('F') << "+condenser silent -condenser back read"
            << "raised:condenser* raised:link cleared:link cleared:condenser"
            << "condenser"
            << "cleared-unack";
        // The second silence brings no event: an acknowledged link alarm is not raised again.
        QTest::newRow("link alarm acknowledged during a silence is not raised again")
            << QChar('F') << "-vacuum silent ack:link silent"
            << "raised:link* acknowledged:link"
            << "link"
            << "active-ack";
        // tray2 is raised while condenser is active and gets no mark; once both have cleared,
        // alarm12 is first-out again.
        QTest::newRow("first-out only for the first")
            << QChar('X') << "+condenser +tray2 -condenser -tray2 +alarm12"
            << "raised:condenser* raised:tray2 cleared:condenser cleared:tray2 raised:alarm12*"
            << "alarm12"
            << "active-unack";
        // Family B uses the compact bit array.
        QTest::newRow("compact bits") << QChar('B') << "+tray +alarm5"
                                      << "raised:tray* raised:alarm5"
                                      << "tray"
                                      << "active-unack";
    }
    void stateMachine() {
        QFETCH(QChar, family);
        QFETCH(QString, steps);
        QFETCH(QString, events);
        QFETCH(QString, alarm);
        QFETCH(QString, state);
        AlarmBoard board;
        aparelho e = answering(char(family.unicode()));
        // The events of all steps, joined with spaces, must match the row exactly.
        QCOMPARE(run(board, e, steps).join(u' '), events);
        QCOMPARE(stateName(board.state(1, alarm)), state);
    }

    // An equipment that never answered raises no link alarm; one that did, does.
    void linkAlarmOnlyAfterAnAnswer() {
        AlarmBoard board;
        aparelho e;
        const QDateTime now = QDateTime::currentDateTime();
        // A record that never went online brings no events, and going online brings none either.
        QVERIFY(board.observe(2, e, now).isEmpty());
        e.Online = true; // answered, family not yet known
        QVERIFY(board.observe(2, e, now).isEmpty());
        e.Online = false;
        // Going offline after an answer gives exactly one first-out link raise, and the next
        // observation gives nothing.
        const QList<AlarmEvent> lost = board.observe(2, e, now);
        QCOMPARE(lost.size(), 1);
        QCOMPARE(eventText(lost.first()), QStringLiteral("raised:link*"));
        QVERIFY(board.observe(2, e, now).isEmpty()); // raised once
    }

    // A console started after an outage reads link events back; it still never saw these
    // equipments answer, so silence from them is "not yet seen", not a loss.
    void journalLinkEventsDoNotMakeAnEquipmentSeen() {
        AlarmBoard board;
        const QDateTime now = QDateTime::currentDateTime();
        // A raise and a clear of the link alarm, as a journal read back at start-up would hold.
        board.apply({now, 2, alarmid::link, AlarmEventKind::Raised, true, {}, {}, {}});
        board.apply({now, 2, alarmid::link, AlarmEventKind::Cleared, false, {}, {}, {}});
        aparelho e; // not polled yet since this start
        QVERIFY(board.observe(2, e, now).isEmpty());
        e.Online = true;
        e.MissedPolls = MissedPollsNotAnswering; // polled twice since, no answer
        // Missed polls from an equipment never seen answering since this start raise nothing, so
        // the link alarm keeps the state the journal left.
        QVERIFY(board.observe(2, e, now).isEmpty());
        QCOMPARE(stateName(board.state(2, alarmid::link)), QStringLiteral("cleared-unack"));
    }

    // One alarm for a port that cannot be opened, whatever number of equipments is configured.
    void portAlarm() {
        AlarmBoard board;
        const QDateTime now = QDateTime::currentDateTime();
        // A port that opens brings no event; one that fails brings a single first-out port alarm
        // on address 0, and failing again brings no second one.
        QVERIFY(board.observePort(true, now).isEmpty());
        QList<AlarmEvent> events = board.observePort(false, now);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().address, 0);
        QCOMPARE(eventText(events.first()), QStringLiteral("raised:port*"));
        QVERIFY(board.observePort(false, now).isEmpty());
        // Records that never answered bring no link alarms while the port is down, whatever the
        // number of addresses.
        for (int a = 1; a <= 30; ++a)
            QVERIFY(board.observe(a, aparelho{}, now).isEmpty());
        events = board.observePort(true, now);
        QCOMPARE(events.size(), 1);
        QCOMPARE(eventText(events.first()), QStringLiteral("cleared:port"));
    }

    void flood_data() {
        QTest::addColumn<int>("spacingSecs");
        QTest::addColumn<int>("floodAt"); // 1-based raise that starts the flood, 0: none
        // At 50 s apart the eleventh raise comes 500 s after the first and is expected to start
        // the flood; at 66 s it comes 660 s after, and no flood is expected.
        QTest::newRow("eleven in ten minutes") << 50 << 11;
        QTest::newRow("eleven in eleven minutes") << 66 << 0;
    }
    void flood() {
        QFETCH(int, spacingSecs);
        QFETCH(int, floodAt);
        AlarmBoard board;
        QDateTime now(QDate(2026, 12, 13), QTime(3, 0), Qt::UTC);
        int floods = 0;
        int at = 0;
        // Twelve raises on twelve equipments, then one more later: one flood, at its start.
        for (int n = 1; n <= 12; ++n) {
            aparelho e = answering('F');
            // The same bit on each of twelve addresses, so each observation raises one alarm.
            e.Alarms[10] = true;
            const QList<AlarmEvent> events = board.observe(n, e, now);
            for (const AlarmEvent &event : events)
                if (event.kind == AlarmEventKind::Flood) {
                    ++floods;
                    at = n;
                    // The flood event carries address 0, as the port alarm does.
                    QCOMPARE(event.address, 0);
                }
            // Time moves on after each observation, so raise n happens (n - 1) times spacingSecs
            // after the first.
            now = now.addSecs(spacingSecs);
        }
        QCOMPARE(at, floodAt);
        QCOMPARE(floods, floodAt ? 1 : 0);
        // After the twelfth raise the board must still report flooding in the row that had a
        // flood.
        QCOMPARE(board.flooding(), floodAt != 0);
    }

    // What a journal holds, applied in order, gives the board that wrote it: the console's
    // restart and lyoctl alarms --active rely on it.
    void journalEventsRebuildTheBoard() {
        AlarmBoard board;
        QList<AlarmEvent> events;
        QDateTime now(QDate(2026, 12, 13), QTime(3, 0), Qt::UTC);
        aparelho a = answering('F');
        aparelho b = answering('C');
        // Each observation moves 30 s on and collects the events of both equipments.
        const auto observe = [&] {
            now = now.addSecs(30);
            events += board.observe(1, a, now);
            events += board.observe(2, b, now);
        };
        a.Alarms[0] = a.Alarms[10] = true;
        b.CompactAlarms[0] = true;
        observe();
        // The result is dereferenced, so this acknowledgement must be accepted.
        events << *board.acknowledge(1, "tray1", "ana", "", now);
        a.Alarms[10] = false;
        // Clearing bit 10 and taking b offline give a clear on address 1 and a link raise on
        // address 2 in the next observation.
        b.Online = false;
        observe();
        // Every event acknowledgeAll returns is kept with the rest for the replay.
        events += board.acknowledgeAll("rui", "night shift", now);
        b.Online = true;
        observe();

        AlarmBoard replayed;
        // Replays every collected event, in the order the board produced them, into an empty
        // board.
        for (const AlarmEvent &event : events)
            replayed.apply(event);
        const auto describe = [](const AlarmBoard &x) {
            QStringList out;
            for (const BoardAlarm &a : x.alarms())
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(a.address)
                           .arg(a.alarm, stateName(a.state))
                           .arg(a.firstOut);
            // Sorting makes the comparison independent of the order alarms() returns.
            out.sort();
            return out.join(u'\n');
        };
        // Guards against two empty boards comparing equal.
        QVERIFY(!board.alarms().isEmpty());
        QCOMPARE(describe(replayed), describe(board));
        QCOMPARE(replayed.unacknowledgedCount(), board.unacknowledgedCount());
        // ...and goes on from there: the link alarm read back clears when b answers.
        AlarmBoard fresh;
        // This board knows only the raised link alarm from the journal, and b answering clears it
        // as the first event.
        fresh.apply({now, 2, alarmid::link, AlarmEventKind::Raised, true, {}, {}, {}});
        b.Online = true;
        const QList<AlarmEvent> back = fresh.observe(2, b, now);
        QVERIFY(!back.isEmpty());
        QCOMPARE(eventText(back.first()), QStringLiteral("cleared:link"));
    }
};

QTEST_GUILESS_MAIN(TestAlarmBoard)
#include "tst_alarmboard.moc"
