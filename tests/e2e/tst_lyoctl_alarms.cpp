/*
 * Runs one long lyoctl poll in initTestCase against a SimLine with scheduled alarms and a silence,
 * writing an alarm journal. Each test then reads that journal through readAlarmJournal, lyoctl
 * alarms or lyoctl journal verify. Tests that write to a journal work on copies made by
 * copyOfJournal, so journal_ stays as the poll left it whatever order the tests run in. activeJson
 * returns the --active list, or an empty array on failure, and stateOf reports "normal" for any
 * alarm missing from that list. The last test runs its own poll to check a journal path that
 * cannot be written.
 */
#include "../support/testpaths.h"
#include "simline.h"

#include "alarms/alarmjournal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// lyoctl poll writing the alarm journal against lyosim's scheduled alarms and silences, and
// lyoctl alarms reading and acknowledging what it wrote.
class TestLyoctlAlarms : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString journal_; // written once by the poll of initTestCase, then only read
    // Keeps the poll's stderr for the per-event message checks.
    CtlRun poll_;
    // The simulator's path; every journal line must end with it.
    QString pollPort_;

    static QByteArray readAll(const QString &path) {
        QFile f(path);
        // A file that cannot be opened reads as empty, so before-and-after comparisons still run.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A copy of the polled journal for a test that writes.
    QString copyOfJournal(const QString &name) const {
        const QString path = dir_.filePath(name);
        QFile::remove(path);
        if (!QFile::copy(journal_, path))
            qFatal("cannot copy the journal");
        return path;
    }
    static int jsonArraySize(const QByteArray &json) {
        // Output that is not a JSON array counts as 0.
        return int(QJsonDocument::fromJson(json).array().size());
    }
    static QJsonArray activeJson(const QString &path) {
        const CtlRun run = runLyoctl({"alarms", path, "--active", "--json"});
        // A failing run gives an empty array, so stateOf then says "normal" for every alarm.
        if (run.exitCode != 0)
            return {};
        return QJsonDocument::fromJson(run.out).array();
    }
    static QString stateOf(const QJsonArray &active, int address, const QString &alarm) {
        for (const QJsonValue &v : active) {
            const QJsonObject a = v.toObject();
            if (a["address"].toInt() == address && a["alarm"].toString() == alarm)
                return a["state"].toString();
        }
        return QStringLiteral("normal");
    }

private Q_SLOTS:
    // Address 1: the vacuum alarm on from 1 to 5 s, the condenser alarm on from 1 s for good.
    // Address 2 answers, then is silent from 3 to 13.5 s: two missed polls (one a second, two
    // addresses) make it not answering, and ten take it offline before it comes back.
    void initTestCase() {
        // Only enus.ini is copied; with --language 3 below, the journal's texts come out as the
        // English ones checked later.
        const QString settings = dir_.filePath("settings");
        QVERIFY(QDir().mkpath(settings));
        QVERIFY(QFile::copy(QDir(LYO_SHARE_DIR).filePath("enus.ini"),
                            QDir(settings).filePath("enus.ini")));
        // --alarm takes address, alarm number, start and an optional end in seconds; --silent
        // takes address, start and end.
        SimLine sim(
            {"address=1 model=KV2101 version='Vers. 2.02' trays=2", "address=2 model=L101/B"},
            {"--alarm", "1:10:1:5", "--alarm", "1:11:1", "--silent", "2:3:13.5"});
        QVERIFY(!sim.path().isEmpty());
        journal_ = dir_.filePath("alarms-of-the-poll.txt");
        pollPort_ = sim.path();
        QElapsedTimer took;
        took.start();
        // 15.5 s runs past the end of the silence at 13.5 s, so address 2's link clear reaches the
        // journal.
        poll_ = runLyoctl({"poll", "--port", sim.path(), "--count", "2", "--seconds", "15.5",
                           "--alarms", journal_, "--language", "3", "--settings-dir", settings,
                           "--work-dir", dir_.path()});
        // Logged only, to help explain a slow run; nothing is checked against it.
        qInfo("the poll took %.1f s", double(took.elapsed()) / 1000);
        QCOMPARE(poll_.exitCode, 0);
    }

    void pollWritesEveryEventOnce() {
        const AlarmJournalRead read = readAlarmJournal(journal_);
        QVERIFY(read.readable);
        QVERIFY(read.badLines.isEmpty());
        QStringList events;
        // Each record becomes "address alarm event", and their order is the order in the file.
        for (const AlarmRecord &r : read.records)
            events
                << QStringLiteral("%1 %2 %3").arg(r.address).arg(r.alarm, alarmEventName(r.event));
        QCOMPARE(events, (QStringList{"1 vacuum raised", "1 condenser raised", "2 link raised",
                                      "1 vacuum cleared", "2 link cleared"}));
        const AlarmRecord &vacuum = read.records.at(0);
        // Vacuum and condenser rise at the same second; only the first one recorded is marked
        // first-out.
        QVERIFY(vacuum.firstOut);
        QVERIFY(!read.records.at(1).firstOut);
        QCOMPARE(vacuum.model, QString("KV2101"));
        QCOMPARE(vacuum.text, QString("Vacuum")); // --language 3
        QCOMPARE(read.records.at(2).text, QString("Equipment not answering"));
        // Readings are taken from the controller at the event: vacuum 2000 and one entry per tray,
        // two here from trays=2.
        QCOMPARE(vacuum.readings["vacuum"].toDouble(), 2000.0);
        QCOMPARE(vacuum.readings["trays"].toArray().size(), 2);
        QVERIFY(read.records.at(2).readings.isEmpty()); // not answering: nothing to show
        // every event names the line it happened on
        for (const AlarmRecord &r : read.records)
            QVERIFY2(r.line.endsWith(u':' + pollPort_), qPrintable(r.line));

        // one line on stderr each, without --json
        QCOMPARE(poll_.err.count(" raised"), 3);
        QVERIFY2(poll_.err.contains("address 2 link cleared: Equipment not answering"),
                 poll_.err.constData());

        const CtlRun verify = runLyoctl({"journal", "verify", journal_});
        QCOMPARE(verify.exitCode, 0);
        // verify reports the chain intact and counts all five lines.
        QVERIFY(verify.out.contains("intact, 5 lines"));
    }

    void listsEventsAsTextJsonAndCsv() {
        const CtlRun json = runLyoctl({"alarms", journal_, "--json"});
        QCOMPARE(json.exitCode, 0);
        QJsonParseError error;
        const QJsonArray all = QJsonDocument::fromJson(json.out, &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(all.size(), 5);
        // Key order is not fixed, so both lists are sorted before comparing.
        const QStringList keys{"time", "address", "name",     "model",    "alarm", "event",  "text",
                               "user", "comment", "firstOut", "readings", "line",  "trusted"};
        for (const QJsonValue &v : all) {
            QStringList have = v.toObject().keys();
            have.sort();
            QStringList want = keys;
            want.sort();
            QCOMPARE(have, want);
            // local time with its offset ("Z" where local time is UTC)
            const QString time = v["time"].toString();
            QVERIFY(QDateTime::fromString(time, Qt::ISODateWithMs).isValid());
            QVERIFY2(QRegularExpression(R"(T\d\d:\d\d:\d\d\.\d{3}([+-]\d\d:\d\d|Z)$)")
                         .match(time)
                         .hasMatch(),
                     qPrintable(time));
        }
        QCOMPARE(all.at(0)["event"].toString(), QString("raised"));
        QCOMPARE(all.at(0)["firstOut"].toBool(), true);
        QCOMPARE(all.at(0)["readings"]["vacuum"].toDouble(), 2000.0);
        QCOMPARE(all.at(4)["alarm"].toString(), QString("link"));

        const CtlRun csv = runLyoctl({"alarms", journal_, "--csv"});
        QCOMPARE(csv.exitCode, 0);
        const QList<QByteArray> rows = csv.out.split('\n');
        QCOMPARE(rows.size(), 7); // header, five events, the empty rest after the last CR LF
        QVERIFY(rows.at(0).startsWith("time,address,name,model,alarm,event,firstOut,text,"));
        // Row 1 is the vacuum raise: address 1, an empty name, and firstOut written as 1.
        QVERIFY(rows.at(1).contains(",1,,KV2101,vacuum,raised,1,Vacuum,"));

        // one aligned line per event: the event column starts at the same place in each
        const CtlRun text = runLyoctl({"alarms", journal_});
        QCOMPARE(text.exitCode, 0);
        const QList<QByteArray> lines = text.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 5);
        // The event word is padded with spaces; rows 3 and 4 are the two clears.
        const qsizetype column = lines.at(0).indexOf(" raised ");
        QVERIFY(column > 0);
        QCOMPARE(lines.at(3).indexOf(" cleared "), column);
        QCOMPARE(lines.at(4).indexOf(" cleared "), column);
    }

    void sinceKeepsTheLaterEvents_data() {
        QTest::addColumn<int>("daysFromNow");
        QTest::addColumn<int>("events");
        // Since yesterday keeps all five events, since tomorrow none.
        QTest::newRow("yesterday") << -1 << 5;
        QTest::newRow("tomorrow") << 1 << 0;
    }
    void sinceKeepsTheLaterEvents() {
        QFETCH(int, daysFromNow);
        QFETCH(int, events);
        // Only minute precision is given, in local time.
        const QString since =
            QDateTime::currentDateTime().addDays(daysFromNow).toString("yyyy-MM-dd HH:mm");
        const CtlRun run = runLyoctl({"alarms", journal_, "--since", since, "--json"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(jsonArraySize(run.out), events);
    }

    void activeShowsWhatTheFileEndsWith() {
        const QJsonArray active = activeJson(journal_);
        // A cleared alarm that is not yet acknowledged stays listed, which is why vacuum and link
        // count among the three.
        QCOMPARE(active.size(), 3);
        QCOMPARE(stateOf(active, 1, "condenser"), QString("active unacknowledged"));
        QCOMPARE(stateOf(active, 1, "vacuum"), QString("cleared unacknowledged"));
        QCOMPARE(stateOf(active, 2, "link"), QString("cleared unacknowledged"));
        for (const QJsonValue &v : active) {
            QCOMPARE(v["model"].toString().isEmpty(), false);
            QVERIFY(QDateTime::fromString(v["raised"].toString(), Qt::ISODateWithMs).isValid());
            QVERIFY(v["firstOut"].isBool());
        }
    }

    void acknowledgeOnceThenRefuse() {
        const QString path = copyOfJournal("ack.txt");
        // The comment holds a tab, and USER is set for this run only.
        const CtlRun ack = runLyoctl({"alarms", "ack", path, "--address", "1", "--alarm",
                                      "condenser", "--comment", "checked\tat the dryer"},
                                     30000, {{"USER", "operator7"}});
        QCOMPARE(ack.exitCode, 0);
        QCOMPARE(stateOf(activeJson(path), 1, "condenser"), QString("active acknowledged"));
        const AlarmRecord last = readAlarmJournal(path).records.last();
        QCOMPARE(last.event, AlarmEventKind::Acknowledged);
        // The recorded user is taken from the USER environment variable.
        QCOMPARE(last.user, QString("operator7"));
        QCOMPARE(last.comment, QString("checked\tat the dryer"));
        QCOMPARE(last.text, QString("Condenser"));

        // acknowledged already: refused, nothing written
        const QByteArray before = readAll(path);
        const CtlRun again =
            runLyoctl({"alarms", "ack", path, "--address", "1", "--alarm", "condenser"});
        QCOMPARE(again.exitCode, 1);
        QVERIFY(again.err.contains("not unacknowledged"));
        QCOMPARE(readAll(path), before);

        // a cleared alarm acknowledged is over: it leaves the active list
        QCOMPARE(runLyoctl({"alarms", "ack", path, "--address", "2", "--alarm", "link"}).exitCode,
                 0);
        // Acknowledging a cleared alarm ends it, so stateOf finds it absent from the list.
        QCOMPARE(stateOf(activeJson(path), 2, "link"), QString("normal"));
        // The appended acknowledgements leave the chain verifiable.
        QCOMPARE(runLyoctl({"journal", "verify", path}).exitCode, 0);
    }

    // Every row is expected to fail: 64 for arguments refused and 1 for an alarm in the wrong
    // state.
    void badArgumentsAndFiles_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("since no date")
            << QStringList{"--since", "2026-02-30 10:00"} << 64 << "--since takes";
        QTest::newRow("json and csv") << QStringList{"--json", "--csv"} << 64 << "not both";
        QTest::newRow("unknown alarm") << QStringList{"ack", "--address", "1", "--alarm", "tray11"}
                                       << 64 << "unknown alarm 'tray11'";
        QTest::newRow("no such address")
            << QStringList{"ack", "--address", "33", "--alarm", "vacuum"} << 64 << "1..32";
        QTest::newRow("normal alarm") << QStringList{"ack", "--address", "2", "--alarm", "vacuum"}
                                      << 1 << "is not unacknowledged (normal)";
    }
    void badArgumentsAndFiles() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // args go between the work-folder option and the journal path.
        const CtlRun run = runLyoctl(QStringList{"alarms", "--work-dir", dir_.path()} + args +
                                     QStringList{journal_});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
    }

    void anUnreadableFileIsSaid() {
        // A folder that never had an alarm: nothing to list, and no failure.
        const CtlRun missing = runLyoctl({"alarms", dir_.filePath("none.txt"), "--json"});
        QCOMPARE(missing.exitCode, 0);
        QVERIFY2(missing.err.contains("no alarm has been recorded"), missing.err.constData());
        QCOMPARE(jsonArraySize(missing.out), 0);
        // A folder passed as the journal cannot be read and gives exit 1.
        const CtlRun folder = runLyoctl({"alarms", dir_.path()});
        QCOMPARE(folder.exitCode, 1);
        QVERIFY(folder.err.contains("cannot read the alarm journal"));
        // the working folder's alarms.txt by default
        QTemporaryDir work;
        QFile::copy(journal_, work.filePath("alarms.txt"));
        // With no path given, alarms.txt in --work-dir is read.
        const CtlRun byDefault = runLyoctl({"alarms", "--work-dir", work.path(), "--json"});
        QCOMPARE(byDefault.exitCode, 0);
        QCOMPARE(jsonArraySize(byDefault.out), 5);
    }

    // An acknowledgement slipped into the file (a copy of a real line with its words changed)
    // breaks the chain: the listing says from where it cannot be trusted, marks those events
    // and fails, for the events and the active alarms alike.
    void aForgedEventIsNotTrusted() {
        const QString path = copyOfJournal("forged.txt");
        QList<QByteArray> lines = readAll(path).split('\n');
        QByteArray forged = lines.at(1); // the condenser alarm raised
        forged.replace("\traised\t", "\tacknowledged\t");
        forged.replace("\t\t\t{", "\tqa-manager\tchecked\t{"); // user and comment
        QVERIFY(forged.contains("qa-manager"));
        // Inserted right after the line it copies, so every later event comes after the break.
        lines.insert(2, forged);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join('\n'));
        f.close();
        QCOMPARE(runLyoctl({"journal", "verify", path}).exitCode, 1);

        const CtlRun events = runLyoctl({"alarms", path, "--json"});
        QCOMPARE(events.exitCode, 1);
        QVERIFY2(events.err.contains("cannot be trusted"), events.err.constData());
        const QJsonArray array = QJsonDocument::fromJson(events.out).array();
        // Six events now; the first is still trusted while the forged one and the last are not, so
        // trust is lost from the forged line onward.
        QCOMPARE(array.size(), 6);
        QVERIFY(array.at(0).toObject()["trusted"].toBool());
        QCOMPARE(array.at(2).toObject()["user"].toString(), QString("qa-manager"));
        // toBool(true) defaults to true, so a missing trusted field fails this check as well.
        QVERIFY(!array.at(2).toObject()["trusted"].toBool(true));
        QVERIFY(!array.at(5).toObject()["trusted"].toBool(true));

        const CtlRun active = runLyoctl({"alarms", path, "--active", "--json"});
        QCOMPARE(active.exitCode, 1);
        bool condenserSeen = false;
        for (const QJsonValue &v : QJsonDocument::fromJson(active.out).array()) {
            const QJsonObject a = v.toObject();
            if (a["alarm"].toString() != "condenser")
                continue;
            condenserSeen = true;
            QCOMPARE(a["state"].toString(), QString("active acknowledged"));
            // The forged acknowledgement is what made this state, so it carries no trust.
            QVERIFY(!a["trusted"].toBool(true));
        }
        QVERIFY(condenserSeen);
        const CtlRun text = runLyoctl({"alarms", path});
        QCOMPARE(text.exitCode, 1);
        // Text output marks such events with UNTRUSTED.
        QVERIFY(text.out.contains("UNTRUSTED"));
    }

    // --record writes the working folder's alarms.txt. Here it is a folder at first: two
    // raises in two scans cannot be written, which is said once; polling goes on, and once
    // the folder is gone the vacuum alarm's clear is written, which is said too.
    void aJournalThatCannotBeWrittenNeverStopsPolling() {
        QTemporaryDir work;
        const QString journal = work.filePath("alarms.txt");
        // A folder at the journal's path makes every write fail until it is removed.
        QVERIFY(QDir().mkpath(journal));
        SimLine sim({"address=1 model=L101/B"}, {"--alarm", "1:0:0:5.5", "--alarm", "1:1:2.5"});
        QProcess ctl;
        ctl.start(LYOCTL_PATH, {"poll", "--port", sim.path(), "--count", "1", "--seconds", "8",
                                "--record", work.filePath("runs"), "--settings-dir", work.path(),
                                "--work-dir", work.path()});
        QByteArray err;
        QElapsedTimer waited;
        waited.start();
        // Reads stderr until the tray raise, the second failed write, appears, or 7 s pass.
        while (!err.contains("address 1 tray raised") && waited.elapsed() < 7000) {
            ctl.waitForReadyRead(200);
            err += ctl.readAllStandardError();
        }
        // rmdir runs only after the vacuum raise is seen, so the folder is gone before the vacuum
        // clear at 5.5 s.
        QVERIFY2(err.contains("address 1 vacuum raised") && QDir().rmdir(journal), err.constData());
        QVERIFY(ctl.waitForFinished(20000));
        err += ctl.readAllStandardError();
        QCOMPARE(ctl.exitCode(), 0);
        QVERIFY(ctl.readAllStandardOutput().contains("online"));
        // Two failed writes give a single message.
        QCOMPARE(err.count("lyoctl: cannot write the alarm journal " + journal.toUtf8() +
                           "; polling goes on"),
                 1);
        // A single message is also given when writing resumes.
        QCOMPARE(err.count("is written again"), 1);
        const AlarmJournalRead read = readAlarmJournal(journal);
        // Only the clear is in the file: the two raises were lost, not written later.
        QCOMPARE(read.records.size(), 1);
        QCOMPARE(read.records.at(0).event, AlarmEventKind::Cleared);
        QCOMPARE(read.records.at(0).alarm, QString("vacuum"));
        QCOMPARE(runLyoctl({"journal", "verify", journal}).exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(TestLyoctlAlarms)
#include "tst_lyoctl_alarms.moc"
