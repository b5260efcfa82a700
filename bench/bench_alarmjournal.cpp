// The alarm journal's costs: one event appended on its own, a flood of events in one scan,
// and a console starting on a year's journal (its alarm states rebuilt from every line
// before the window shows), besides checking that journal's chain.
#include "alarms/alarmjournal.h"
#include "alarms/alarmrecorder.h"
#include "journal/chainedjournal.h"
#include "link/equipment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

aparelho answering() {
    aparelho e;
    e.Family = 'F';
    e.VersionLevel = 3;
    e.TrayCount = 8;
    e.Online = true;
    e.Condenser = -52.5;
    e.Vacuum = 120;
    for (int n = 0; n < 10; ++n)
        e.Trays[std::size_t(n)].Temperature = -35 + n;
    return e;
}

// An event of the kind a plant's journal is full of: raised, cleared, acknowledged in turn.
AlarmRecord record(const aparelho &e, int i, const QDateTime &t0) {
    AlarmRecord r;
    r.time = t0.addSecs(i * 60);
    r.address = 1 + i % 30;
    r.name = QStringLiteral("Secador %1").arg(r.address);
    r.model = QStringLiteral("KV2101 LIOTOP");
    r.alarm = QStringLiteral("tray%1").arg(1 + (i / 3) % 8);
    r.event = AlarmEventKind(i % 3);
    r.text = QStringLiteral("Alarme de bandeja");
    r.user = r.event == AlarmEventKind::Acknowledged ? QStringLiteral("operador") : QString();
    r.readings = readingsSnapshot(e);
    return r;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const aparelho e = answering();
    const QDateTime t0(QDate(2026, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, -3 * 3600);
    QElapsedTimer clock;

    // A flood: 300 events one append each, against one append for all.
    constexpr int flood = 300;
    QList<AlarmRecord> burst;
    for (int i = 0; i < flood; ++i)
        burst << record(e, i, t0);
    AlarmJournal single(dir.filePath(QStringLiteral("single.txt")));
    clock.start();
    for (const AlarmRecord &r : burst)
        single.append(r);
    const double singleMs = clock.nsecsElapsed() / 1e6;
    AlarmJournal batched(dir.filePath(QStringLiteral("batched.txt")));
    clock.start();
    batched.append(burst);
    const double batchMs = clock.nsecsElapsed() / 1e6;
    out << QString::asprintf("%d events, one append each:   %8.1f ms (%.2f ms an event)\n", flood,
                             singleMs, singleMs / flood);
    out << QString::asprintf("%d events, one append:        %8.1f ms\n", flood, batchMs);

    // A year of a 30-dryer plant at about 300 events a day.
    constexpr int yearEvents = 110'000;
    const QString year = AlarmJournal::pathIn(dir.path());
    AlarmJournal journal(year);
    for (int from = 0; from < yearEvents; from += 1000) {
        QList<AlarmRecord> batch;
        for (int i = from; i < from + 1000 && i < yearEvents; ++i)
            batch << record(e, i, t0);
        journal.append(batch);
    }
    out << QString::asprintf("a year's journal:             %d events, %.1f MB\n", yearEvents,
                             QFileInfo(year).size() / 1e6);

    Equipments table;
    AlarmRecorder recorder(table, year);
    clock.start();
    recorder.restore();
    const double restoreMs = clock.nsecsElapsed() / 1e6;
    clock.start();
    const AlarmJournalRead read = readAlarmJournal(year);
    const double readMs = clock.nsecsElapsed() / 1e6;
    clock.start();
    const JournalCheck check = verifyJournal(year);
    const double verifyMs = clock.nsecsElapsed() / 1e6;
    out << QString::asprintf("restore at start:             %8.1f ms (%d unacknowledged)\n",
                             restoreMs, recorder.board().unacknowledgedCount());
    out << QString::asprintf("read every record whole:      %8.1f ms (%lld records)\n", readMs,
                             qlonglong(read.records.size()));
    out << QString::asprintf(
        "check the chain:              %8.1f ms (%d lines, %s)\n", verifyMs, check.lines,
        check.status == JournalCheck::Status::Intact ? "intact" : "NOT intact");
    return 0;
}
