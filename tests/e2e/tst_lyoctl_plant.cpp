/*
 * End-to-end tests of lyoctl poll publishing to a live MQTT broker. initTestCase runs one shared
 * poll of two simulated controllers while a TopicWatch records every message under plant/a. It
 * then keeps the watched lines, the retained messages and lyoctl's JSON output in members. Most
 * slots only inspect that stored state through payloads and indexOf, so they rely on initTestCase
 * having run first, which Qt Test does. The last two slots start their own brokers and simulators:
 * one checks credentials from MQTT.INI or the environment, the other a broker restart and the will
 * a killed lyoctl leaves.
 */
#include "../support/testbroker.h"
#include "../support/testpaths.h"
#include "simline.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

// lyoctl poll --mqtt against a real mosquitto broker and lyosim: what the plant's systems see.
class TestLyoctlPlant : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Settings folder inside dir_, used by the shared poll and again by brokerRestartAndWill.
    QString settings_;
    // The shared run: address 1 answers throughout with a vacuum alarm from 1 to 3 s; address
    // 2 answers, then is silent from 3 s on, long enough to be taken offline.
    CtlRun poll_;
    QStringList seen_;                        // every message the watcher saw, in order
    QMap<QString, QByteArray> retainedAfter_; // what the broker held after the run
    QJsonArray final_;                        // lyoctl's --json of the last readings

    // Each watched line is split at spaces. Field 1 is the topic, and everything from field 2 on
    // is the JSON payload, so payloads containing spaces stay whole. Lines of other topics are
    // skipped.
    QList<QJsonObject> payloads(const QString &topic) const {
        QList<QJsonObject> out;
        for (const QString &l : seen_)
            if (l.section(u' ', 1, 1) == topic)
                out << QJsonDocument::fromJson(l.section(u' ', 2).toUtf8()).object();
        return out;
    }
    // Returns the position of the first message on topic whose payload contains part, or -1 if
    // there is none. An empty part matches the topic's first message. The slots use it to compare
    // the order in which messages arrived.
    int indexOf(const QString &topic, const QString &part = {}) const {
        for (int i = 0; i < seen_.size(); ++i)
            if (seen_[i].section(u' ', 1, 1) == topic && seen_[i].section(u' ', 2).contains(part))
                return i;
        return -1;
    }

private Q_SLOTS:
    // The broker, watcher and simulator live only for this function. Everything later slots need
    // is copied into members before they go out of scope.
    void initTestCase() {
        settings_ = dir_.filePath("settings");
        QVERIFY(QDir().mkpath(settings_));
        TestBroker broker;
        QVERIFY(broker.start());
        // The watcher subscribes before lyoctl starts, so the first status message is among its
        // lines.
        TopicWatch watch(broker.port(), "plant/a/#");
        QVERIFY(watch.ready());
        // The extra arguments give the simulator the alarm and the silence described at poll_.
        SimLine sim(
            {"address=1 model=KV2101 version='Vers. 2.02' trays=2", "address=2 model=L101/B"},
            {"--alarm", "1:10:1:3", "--silent", "2:3:1000"});
        QVERIFY(!sim.path().isEmpty());
        QElapsedTimer took;
        took.start();
        // Polls for 15 seconds and publishes under plant/a at the interval given by
        // --mqtt-interval. The --json array on standard output is expected to hold one entry per
        // address.
        poll_ = runLyoctl({"poll",
                           "--port",
                           sim.path(),
                           "--count",
                           "2",
                           "--seconds",
                           "15",
                           "--json",
                           "--alarms",
                           dir_.filePath("alarms.txt"),
                           "--mqtt",
                           broker.url(),
                           "--mqtt-prefix",
                           "plant/a",
                           "--mqtt-interval",
                           "1",
                           "--settings-dir",
                           settings_,
                           "--work-dir",
                           dir_.path()});
        // The duration is only logged, not checked.
        qInfo("the poll took %.1f s", double(took.elapsed()) / 1000);
        QCOMPARE(poll_.exitCode, 0);
        // On a clean exit the offline status comes last, so waiting for it means the watcher holds
        // the whole run before its lines are copied.
        QVERIFY(watch.waitFor("plant/a/status", 3000, "\"online\":false"));
        seen_ = watch.lines();
        retainedAfter_ = retainedMessages(broker.port(), "plant/a/#");
        // Entry 0 is taken as address 1 by readingsCarryTheSimulatorsValues.
        final_ = QJsonDocument::fromJson(poll_.out).array();
        QCOMPARE(final_.size(), 2);
    }

    // The first status must be online and carry the program name and a non-empty version. The last
    // must be exactly online false. Online must precede address 1's identity.
    void statusOnlineFirstOfflineOnCleanExit() {
        const QList<QJsonObject> status = payloads("plant/a/status");
        QVERIFY(status.size() >= 2);
        QCOMPARE(status.first()["online"], true);
        QCOMPARE(status.first()["program"], QString("lyoctl"));
        QVERIFY(!status.first()["version"].toString().isEmpty());
        QCOMPARE(status.last(), QJsonObject({{"online", false}}));
        QVERIFY(indexOf("plant/a/status", "true") < indexOf("plant/a/eq/1/identity"));
        // Retained: a subscriber arriving later learns the console went away cleanly.
        QCOMPARE(retainedAfter_.value("plant/a/status"), QByteArray(R"({"online":false})"));
        QVERIFY(poll_.err.contains("is connected; publishing under plant/a"));
    }

    // Address 2's identity is taken from the retained messages rather than the watched lines.
    void identityOfBothEquipments() {
        const QList<QJsonObject> one = payloads("plant/a/eq/1/identity");
        QCOMPARE(one.size(), 1); // published once: nothing of it changed
        QCOMPARE(one[0]["address"], 1);
        QCOMPARE(one[0]["model"], QString("KV2101"));
        QCOMPARE(one[0]["family"], QString("F"));
        QCOMPARE(one[0]["version"], QString("Vers. 2.02"));
        QCOMPARE(one[0]["trays"], 2);
        const QJsonObject two =
            QJsonDocument::fromJson(retainedAfter_.value("plant/a/eq/2/identity")).object();
        QCOMPARE(two["model"], QString("L101/B"));
        QCOMPARE(two["family"], QString("B"));
    }

    // The last published reading must match the last polled one field by field, though the keys
    // differ in case. Between 5 and 15 readings are accepted over the 15-second run.
    void readingsCarryTheSimulatorsValues() {
        const QList<QJsonObject> readings = payloads("plant/a/eq/1/readings");
        QVERIFY2(readings.size() >= 5, qPrintable(QString::number(readings.size())));
        QVERIFY(readings.size() <= 15); // at most one a second over the run
        const QJsonObject last = readings.last();
        const QJsonObject polled = final_.at(0).toObject();
        QCOMPARE(last["vacuum"].toDouble(), polled["Vacuum"].toDouble());
        QCOMPARE(last["condenser"].toDouble(), polled["Condenser"].toDouble());
        QCOMPARE(last["freezer"].toDouble(), polled["Freezer"].toDouble());
        const QJsonArray trays = last["trays"].toArray();
        QCOMPARE(trays.size(), 2);
        QCOMPARE(trays[1].toObject()["temperature"].toDouble(),
                 polled["Trays"].toArray()[1].toObject()["Temperature"].toDouble());
        // The time must be UTC with milliseconds and a trailing Z.
        QVERIFY(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)")
                    .match(last["time"].toString())
                    .hasMatch());
        // A compact controller has no freezer; readings are no retained topic.
        QVERIFY(!payloads("plant/a/eq/2/readings").value(0).contains("freezer"));
        QVERIFY(!retainedAfter_.contains("plant/a/eq/1/readings"));
    }

    // No reading of address 2 may come after its first offline state in the watched order. The
    // retained states end offline for 2 and online for 1.
    void silentEquipmentGoesOfflineAndStopsReading() {
        const QList<QJsonObject> states = payloads("plant/a/eq/2/state");
        QVERIFY(states.size() >= 2);
        QCOMPARE(states.first()["online"], true);
        QCOMPARE(states.first()["stateText"], QString("STANDBY"));
        QCOMPARE(states.last()["online"], false);
        const int offline = indexOf("plant/a/eq/2/state", "\"online\":false");
        for (int i = offline; i < seen_.size(); ++i)
            QVERIFY2(seen_[i].section(u' ', 1, 1) != "plant/a/eq/2/readings", qPrintable(seen_[i]));
        QCOMPARE(
            QJsonDocument::fromJson(retainedAfter_.value("plant/a/eq/2/state")).object()["online"],
            false);
        QCOMPARE(
            QJsonDocument::fromJson(retainedAfter_.value("plant/a/eq/1/state")).object()["online"],
            true);
    }

    // Alarm payloads are reduced to "alarm event" strings. The first must be the vacuum alarm
    // raised, and a clear must appear too. Address 2's silence must show as an alarm message
    // containing the string "link".
    void alarmEventsAsTheirJournalLines() {
        const QList<QJsonObject> alarms = payloads("plant/a/eq/1/alarms");
        QStringList events;
        for (const QJsonObject &a : alarms)
            events << a["alarm"].toString() + ' ' + a["event"].toString();
        QVERIFY2(events.startsWith("vacuum raised"), qPrintable(events.join(", ")));
        QVERIFY(events.contains("vacuum cleared"));
        QCOMPARE(alarms.first()["model"], QString("KV2101"));
        QVERIFY(alarms.first()["time"].toString().endsWith('Z'));
        QVERIFY(indexOf("plant/a/eq/2/alarms", "\"link\"") >= 0);
    }

    // The user and password come from MQTT.INI, the password also from the environment; a
    // wrong one is said as such; a file others may read or change is refused before anything
    // is opened.
    void credentialsFromTheFileOrTheEnvironment() {
        // The broker requires a user and a password that contains a space.
        TestBroker broker(QStringLiteral("line1"), QStringLiteral("pa ss"));
        QVERIFY(broker.start());
        SimLine sim({"address=1 model=KV2101"});
        QVERIFY(!sim.path().isEmpty());
        QTemporaryDir settings;
        QFile ini(settings.filePath("MQTT.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The file holds the right user and a wrong password. Permissions are set to owner read
        // and write only.
        ini.write("[MQTT]\r\nUser=line1\r\nPassword=wrong\r\n");
        ini.close();
        QVERIFY(ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QStringList args{"poll",
                               "--port",
                               sim.path(),
                               "--count",
                               "1",
                               "--seconds",
                               "2",
                               "--json",
                               "--mqtt",
                               broker.url(),
                               "--settings-dir",
                               settings.path(),
                               "--work-dir",
                               dir_.path()};
        // With the wrong password polling still exits 0. The error must name the refusal, not an
        // unreachable broker, and must not print the password.
        const CtlRun refused = runLyoctl(args);
        QCOMPARE(refused.exitCode, 0); // polling went on
        QVERIFY2(refused.err.contains("refused the user or password"), refused.err.constData());
        QVERIFY2(!refused.err.contains("cannot be reached"), refused.err.constData());
        QVERIFY(!refused.err.contains("wrong"));
        // LYOCTL_MQTT_PASSWORD supplies the right password in place of the file's, and the
        // password must not appear in the log.
        const CtlRun taken = runLyoctl(args, 30000, {{"LYOCTL_MQTT_PASSWORD", "pa ss"}});
        QCOMPARE(taken.exitCode, 0);
        QVERIFY2(taken.err.contains("is connected"), taken.err.constData());
        QVERIFY(!taken.err.contains("pa ss"));

        // Open to others to read, or to change (and send the password where they like).
        for (const QFileDevice::Permission others :
             {QFileDevice::ReadGroup, QFileDevice::WriteOther}) {
            // Adding group read or others' write to owner read and write must make lyoctl exit 1
            // before any polling, with nothing on standard output.
            QVERIFY(ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | others));
            const CtlRun exposed = runLyoctl(args, 30000, {{"LYOCTL_MQTT_PASSWORD", "pa ss"}});
            QCOMPARE(exposed.exitCode, 1);
            QVERIFY2(exposed.err.contains("may be read or changed by other users"),
                     exposed.err.constData());
            QVERIFY(exposed.out.isEmpty()); // no poll at all
        }
    }

    // The broker goes away and comes back while lyoctl polls: polling keeps its pace, the
    // loss and the return are said, everything retained is there again, and a killed lyoctl
    // leaves its will.
    void brokerRestartAndWill() {
        // lyoctl runs as a QProcess for 60 s with --trace. The regex at the end picks a
        // timestamped line for each request out of its standard error.
        TestBroker broker;
        QVERIFY(broker.start());
        SimLine sim({"address=1 model=KV2101 version='Vers. 2.02' trays=2"});
        QVERIFY(!sim.path().isEmpty());
        QProcess ctl;
        ctl.start(LYOCTL_PATH, {"poll", "--port", sim.path(), "--count", "1", "--seconds", "60",
                                "--json", "--trace", "--mqtt", broker.url(), "--mqtt-prefix",
                                "plant/b", "--settings-dir", settings_, "--work-dir", dir_.path()});
        {
            // This watcher is scoped so it is destroyed before the broker stops; a new one
            // subscribes after the restart.
            TopicWatch watch(broker.port(), "plant/b/#");
            QVERIFY(watch.ready());
            QVERIFY(watch.waitFor("plant/b/eq/1/state", 10000, "\"online\":true"));
        }
        // The broker stays down for about 3.5 s while lyoctl keeps polling.
        broker.stop();
        QTest::qWait(3500);
        QVERIFY(broker.start());
        TopicWatch watch(broker.port(), "plant/b/#");
        QVERIFY(watch.ready());
        // The broker kept nothing; what it gets after the return is republished.
        QVERIFY(watch.waitFor("plant/b/status", 15000, "\"online\":true"));
        QVERIFY(watch.waitFor("plant/b/eq/1/identity", 3000, "KV2101"));
        QVERIFY(watch.waitFor("plant/b/eq/1/state", 3000, "\"online\":true"));

        ::kill(pid_t(ctl.processId()), SIGKILL);
        // After SIGKILL lyoctl cannot publish its own offline status, so the offline status seen
        // next is its will, published by the broker, and it must stay retained.
        ctl.waitForFinished(5000);
        QVERIFY(watch.waitFor("plant/b/status", 5000, "{\"online\":false}"));
        QCOMPARE(retainedMessages(broker.port(), "plant/b/status").value("plant/b/status"),
                 QByteArray(R"({"online":false})"));

        // Standard error is read only after the process has ended, so it holds the whole run.
        const QString err = QString::fromUtf8(ctl.readAllStandardError());
        QVERIFY2(err.contains("was lost"), qPrintable(err));
        QVERIFY2(err.contains("is connected again"), qPrintable(err));
        // One request every 500 ms throughout, the broker's absence included.
        static const QRegularExpression sent(R"(^\s*(\d+\.\d+)  -> )",
                                             QRegularExpression::MultilineOption);
        // The first number on each matching line is taken as the send time in seconds. Requiring
        // at least 8 sends and no gap of 1 s or more shows the pace held while the broker was
        // down.
        QList<double> times;
        for (auto it = sent.globalMatch(err); it.hasNext();)
            times << it.next().captured(1).toDouble();
        QVERIFY2(times.size() >= 8, qPrintable(err));
        double widest = 0;
        for (int i = 1; i < times.size(); ++i)
            widest = std::max(widest, times[i] - times[i - 1]);
        QVERIFY2(widest < 1.0, qPrintable(QString::number(widest)));
    }
};

QTEST_GUILESS_MAIN(TestLyoctlPlant)
#include "tst_lyoctl_plant.moc"
