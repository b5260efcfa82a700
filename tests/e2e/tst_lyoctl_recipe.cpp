/*
 * Drives the lyoctl binary against a simulated controller line (SimLine) to check the recipe verbs
 * diff, put, get and show. Each test builds its own Folders scratch area and writes a recipe file
 * from sample() through RecipeFileBytes. It then runs lyoctl through ctl() and checks exit codes,
 * stdout and stderr text, the bytes written back and the journal lines Folders reads. The
 * equipment() string selects the simulated controller's version, tray count and injected faults,
 * so one sample recipe covers the full, compact and failing paths. The journal counts assume a put
 * journals one settings line, its tray blocks and one end line, in that order.
 */
#include "ctlfolders.h"

#include "../support/testpaths.h"
#include "programming/recipefile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

// lyoctl's recipe verbs against lyosim on a real pseudo-terminal, at the console's own
// timings: what put sends, get reads back, byte for byte as a recipe file.
namespace {
// Sets the CtlFolders password mode to Passwords::None for every test in this file.
struct Folders : CtlFolders {
    Folders() : CtlFolders(Passwords::None) {}
};

// Adds the Folders options to args. When a port is given, it also targets address 3, the address
// equipment() gives the simulated controller. An empty port adds neither option, for verbs such as
// show or journal verify.
CtlRun ctl(const Folders &f, const QString &port, QStringList args) {
    args = f.withFolders(args);
    if (!port.isEmpty())
        args << "--port" << port << "--address"
             << "3";
    return runLyoctl(args, 60000);
}

// A recipe whose every field differs from the simulator's own.
Recipe sample(int version) {
    Recipe r;
    // Version 2 alone uses power control and time ramps; versions 1 and 3 keep PID and speed
    // ramps.
    r.ControlMode = version == 2 ? ControlPower : ControlPid;
    r.RampType = version == 2 ? RampTime : RampSpeed;
    r.FreezeEnabled = 0;
    r.FreezeHours = 12;
    r.DefrostTemp = -7;
    // Only version 3 carries an operator name, which showNeedsNoPort expects to read back as
    // "Operator: Ana".
    r.OperatorName = version == 3 ? QStringLiteral("Ana") : QString();
    // Even-index trays are enabled and odd ones disabled. Every segment value is derived from t
    // and s. For example, tray 1 (t=0) segment 2 (s=1) gets Setpoint -50+0+1 = -49, third field
    // 30*2+0 = 60 and fourth field 5*1+0 = 5. Its second field is s+1 = 2 only for version 2.
    for (int t = 0; t < RecipeTrays; ++t) {
        r.TrayEnabled[t] = t % 2 == 0;
        for (int s = 0; s < RecipeSegments; ++s)
            r.Trays[t][s] = {-50 + 10 * t + s, version == 2 ? s + 1 : 0, 30 * (s + 1) + t,
                             version == 1 && s > 1 ? 0 : 5 * s + t};
    }
    // Version 1 is trimmed further: every segment after the second is reset to its default value,
    // and the second segment's Time is zeroed.
    if (version == 1)
        for (auto &tray : r.Trays) {
            for (int s = 2; s < RecipeSegments; ++s)
                tray[s] = {};
            tray[1].Time = 0;
        }
    return r;
}

// Builds one simulated controller at address 3 with model KV2101 and the given version and tray
// count, with faults appended as given. For example, equipment(3, 3, "silentend") gives "address=3
// model=KV2101 version='Vers. 3.00' trays=3 silentend". With no faults the string ends in a space.
QString equipment(int version, int trays, const QString &faults = {}) {
    return QStringLiteral("address=3 model=KV2101 version='Vers. %1.00' trays=%2 %3")
        .arg(version)
        .arg(trays)
        .arg(faults);
}
} // namespace

// Each slot starts its own SimLine and Folders, so no controller or journal state carries over
// between tests.
class TestLyoctlRecipe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // put --verify, then get --out writes the very bytes of the file; diff finds nothing; a
    // changed value is found by its name.
    void roundTrip_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("trays");
        QTest::addColumn<int>("writes");
        // writes is the journal length expected after the put: one settings line, the tray block
        // writes, and one end line. Version 1 with two trays gives 1+2+1 = 4, version 2 gives
        // 1+8+1 = 10, and version 3 with three trays gives 1+9+1 = 11.
        QTest::newRow("v1, two trays") << 1 << 2 << 1 + 2 + 1;
        QTest::newRow("v2, two trays") << 2 << 2 << 1 + 8 + 1;
        QTest::newRow("v3, three trays") << 3 << 3 << 1 + 9 + 1;
    }
    void roundTrip() {
        QFETCH(int, version);
        QFETCH(int, trays);
        QFETCH(int, writes);
        SimLine sim({equipment(version, trays)});
        Folders f;
        const QByteArray bytes = RecipeFileBytes(sample(version), version, trays);
        const QString file = f.write("a.REC", bytes);
        const CtlRun before = ctl(f, sim.path(), {"recipe", "diff", file});
        // Before any put, diff must already report a difference (exit 5), since the simulator
        // starts with its own recipe.
        QCOMPARE(before.exitCode, 5);

        const CtlRun put = ctl(f, sim.path(), {"recipe", "put", file, "--verify"});
        QVERIFY2(put.exitCode == 0, put.err.constData());
        const CtlRun get = ctl(f, sim.path(), {"recipe", "get", "--out", f.work.filePath("b.REC")});
        QVERIFY2(get.exitCode == 0, get.err.constData());
        // The file get writes must equal the bytes that were put, so RecipeFileBytes and lyoctl's
        // writer must produce the same layout.
        QCOMPARE(f.read("b.REC"), bytes);
        QCOMPARE(ctl(f, sim.path(), {"recipe", "diff", file}).exitCode, 0);

        const QList<QByteArray> journal = f.journalLines();
        QCOMPARE(journal.size(), writes);
        // The first journal line is the settings request and the last is the end request, and the
        // controller must have acknowledged it.
        QVERIFY(journal.first().contains("\trecipe settings\t"));
        QVERIFY(journal.last().contains("\trecipe end\t"));
        QVERIFY(journal.last().contains("\tacknowledged\t"));
        // Passing an empty port adds no --port or --address, so journal verify runs against the
        // folders alone.
        QCOMPARE(ctl(f, {}, {"journal", "verify"}).exitCode, 0);

        // One changed setpoint in the last tray's first segment must be the only line diff prints.
        // The controller value comes from the unchanged sample: for three trays,
        // Trays[2][0].Setpoint = -50+20 = -30, so the line reads "tray 3 segment 1 Setpoint:
        // controller -30, file 42".
        Recipe changed = sample(version);
        changed.Trays[trays - 1][0].Setpoint = 42;
        const QString other = f.write("c.REC", RecipeFileBytes(changed, version, trays));
        const CtlRun diff = ctl(f, sim.path(), {"recipe", "diff", other});
        QCOMPARE(diff.exitCode, 5);
        QCOMPARE(diff.out, QStringLiteral("tray %1 segment 1 Setpoint: controller %2, file 42\n")
                               .arg(trays)
                               .arg(sample(version).Trays[trays - 1][0].Setpoint)
                               .toLatin1());
    }

    // A disk that takes no more bytes: the old file stays and lyoctl fails (it said "ok").
    void fullDiskKeepsTheOldFile() {
        SimLine sim({equipment(3, 3)});
        Folders f;
        // Existing content that the failed get must leave in place.
        const QString out = f.write("c.REC", "-1\r\n2\r\n3\r\n");
        QProcess p;
        // Runs in the child before lyoctl starts. With SIGXFSZ ignored, a write past RLIMIT_FSIZE
        // returns an error (EFBIG) instead of killing the process, so lyoctl gets the chance to
        // report it.
        p.setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 256; // room for the port's lock file, not for a recipe file
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        // Started through QProcess rather than ctl(), so that the child modifier can apply.
        p.start(LYOCTL_PATH, f.withFolders({"recipe", "get", "--out", out, "--port", sim.path(),
                                            "--address", "3"}));
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QByteArray err = p.readAllStandardError();
        // The expected failure is exit 1 with "cannot write" on stderr, and the target still holds
        // its old three lines.
        QVERIFY2(p.exitCode() == 1 && err.contains("cannot write"), err.constData());
        QCOMPARE(f.read("c.REC"), QByteArray("-1\r\n2\r\n3\r\n"));
    }

    void compactRoundTrip() {
        // This model takes the compact recipe form of three values. put accepts it as JSON, get
        // --json returns the same object, and get --out writes it as three CR LF lines.
        SimLine sim({"address=3 model='L101/A'"});
        Folders f;
        const QString json = f.write("c.json", R"({"TraySetpoint": -40, "StartSetpoint": 25,
                                                  "Power": 80})");
        const CtlRun put = ctl(f, sim.path(), {"recipe", "put", json, "--verify"});
        QVERIFY2(put.exitCode == 0, put.err.constData());
        const CtlRun get = ctl(f, sim.path(), {"recipe", "get", "--json"});
        QCOMPARE(QJsonDocument::fromJson(get.out).object(),
                 (QJsonObject{{"TraySetpoint", -40}, {"StartSetpoint", 25}, {"Power", 80}}));
        QCOMPARE(ctl(f, sim.path(), {"recipe", "get", "--out", f.work.filePath("c.REC")}).exitCode,
                 0);
        QCOMPARE(f.read("c.REC"), QByteArray("-40\r\n25\r\n80\r\n"));
        QCOMPARE(ctl(f, sim.path(), {"recipe", "diff", f.work.filePath("c.REC")}).exitCode, 0);
        const QList<QByteArray> journal = f.journalLines();
        // A compact put journals two lines, the first tagged "external menu".
        QCOMPARE(journal.size(), 2);
        QVERIFY(journal.first().contains("\texternal menu\t"));
    }

    // Faults part-way: the verb says which request and exits as the contract says.
    void failures_data() {
        QTest::addColumn<QString>("faults");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("says");
        QTest::addColumn<QByteArray>("lastJournalAction");
        QTest::addColumn<QByteArray>("lastJournalOutcome");
        // a send stopped part-way: what the controller acknowledged, what it did not
        QTest::addColumn<QByteArray>("acknowledged");
        QTest::addColumn<QByteArray>("notAcknowledged");
        // refusetray=2 makes the controller refuse tray 2's first block. The test expects exit 1
        // and the refused request named on stderr. The journal must end at the refused frame, and
        // the report must list which requests were acknowledged and which were never sent.
        QTest::newRow("refusal mid-way")
            << "refusetray=2"
            << "put" << 1 << QByteArray("recipe tray 2 block 0 (16)")
            << QByteArray("\trecipe tray 2 block 0\t") << QByteArray("\trefused 7\t")
            << QByteArray("acknowledged: recipe settings, recipe tray 1 block 0, recipe tray 1 "
                          "block 2, recipe tray 1 block 3\n")
            << QByteArray("not acknowledged: recipe tray 2 block 0; not sent: recipe tray 2 block "
                          "2, recipe tray 2 block 3, recipe tray 3 block 0, recipe tray 3 block 2, "
                          "recipe tray 3 block 3, recipe end\n");
        // A silent tray during a get gives exit 2 and leaves the journal empty, with no
        // acknowledgement report.
        QTest::newRow("silence part-way through a receive")
            << "silenttray=2"
            << "get" << 2 << QByteArray("recipe tray 2 block 0 read (16)") << QByteArray()
            << QByteArray() << QByteArray() << QByteArray();
        // A silent end request gives exit 2. Only the tail of the acknowledged list is given,
        // since the comparison uses contains.
        QTest::newRow("closing command not acknowledged")
            << "silentend"
            << "put" << 2 << QByteArray("recipe end (18)") << QByteArray("\trecipe end\t")
            << QByteArray("\tno answer\t")
            << QByteArray(", recipe tray 3 block 2, recipe tray 3 block 3\n")
            << QByteArray("not acknowledged: recipe end\n");
    }
    void failures() {
        QFETCH(QString, faults);
        QFETCH(QString, action);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, says);
        QFETCH(QByteArray, lastJournalAction);
        QFETCH(QByteArray, lastJournalOutcome);
        QFETCH(QByteArray, acknowledged);
        QFETCH(QByteArray, notAcknowledged);
        SimLine sim({equipment(3, 3, faults)});
        Folders f;
        const QString file = f.write("a.REC", RecipeFileBytes(sample(3), 3, 3));
        // The put row sends the version 3, three-tray sample; the get row reads it back as JSON.
        const CtlRun run = ctl(f, sim.path(),
                               action == "put" ? QStringList{"recipe", "put", file}
                                               : QStringList{"recipe", "get", "--json"});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(says), run.err.constData());
        // Exit 1 is the refusal row, and stdout then carries the controller's "Erro: 7", matching
        // the "refused 7" outcome in the journal.
        if (exitCode == 1)
            QCOMPARE(run.out, QByteArray("Erro: 7\n"));
        // An empty acknowledged column means no acknowledgement report may appear. Otherwise both
        // lists must appear, along with the advice to repeat the send.
        if (acknowledged.isEmpty()) {
            QVERIFY2(!run.err.contains("acknowledged"), run.err.constData());
        } else {
            QVERIFY2(run.err.contains(acknowledged), run.err.constData());
            QVERIFY2(run.err.contains(notAcknowledged), run.err.constData());
            QVERIFY2(run.err.contains("repeat the send"), run.err.constData());
        }
        const QList<QByteArray> journal = f.journalLines();
        if (lastJournalAction.isEmpty()) {
            QVERIFY(journal.isEmpty());
        } else {
            QVERIFY2(journal.last().contains(lastJournalAction), journal.last().constData());
            QVERIFY2(journal.last().contains(lastJournalOutcome), journal.last().constData());
            // After a refusal the send stops, so no journal line may mention the end request.
            if (exitCode == 1) // nothing after the refused frame, no closing command
                QVERIFY(!journal.join().contains("recipe end"));
        }
    }

    // A bad file is refused with its line; nothing reaches the controller.
    void badFileSendsNothing() {
        SimLine sim({equipment(3, 1)});
        Folders f;
        QList<QByteArray> lines = RecipeFileBytes(sample(3), 3, 1).split('\n');
        lines[3].prepend('x'); // the first segment line
        const QString file = f.write("bad.REC", lines.join('\n'));
        const CtlRun run = ctl(f, sim.path(), {"recipe", "put", file});
        // Exit 64 rejects the file before anything is sent, and the journal stays empty.
        QCOMPARE(run.exitCode, 64);
        QVERIFY2(run.err.contains("line 4:"), run.err.constData());
        QVERIFY(f.journalLines().isEmpty());
        // A well-formed version 2 file is also refused with 64 by this version 3 controller, again
        // journaling nothing.
        const QString v2 = f.write("v2.REC", RecipeFileBytes(sample(2), 2, 1));
        QCOMPARE(ctl(f, sim.path(), {"recipe", "put", v2}).exitCode, 64);
        QVERIFY(f.journalLines().isEmpty());
    }

    void showNeedsNoPort() {
        Folders f;
        const QString file = f.write("a.REC", RecipeFileBytes(sample(3), 3, 2));
        // An empty port means show reads the file alone.
        const CtlRun table = ctl(f, {}, {"recipe", "show", file});
        QCOMPARE(table.exitCode, 0);
        QVERIFY(table.out.startsWith("Version 3, 2 trays\nTray 1 (enabled)\n"));
        QVERIFY(table.out.contains("Operator: Ana\n"));
        const CtlRun json = ctl(f, {}, {"recipe", "show", file, "--json"});
        const QJsonObject o = QJsonDocument::fromJson(json.out).object();
        QCOMPARE(o["Trays"].toArray().size(), 2);
        // By sample()'s even-index rule, tray 2 (index 1) is disabled.
        QCOMPARE(o["Trays"].toArray()[1].toObject()["Enabled"].toBool(), false);
        const CtlRun compact =
            ctl(f, {}, {"recipe", "show", f.write("c.REC", "-40\r\n25\r\n80\r\n")});
        QCOMPARE(compact.out, QByteArray("TraySetpoint: -40\nStartSetpoint: 25\nPower: 80\n"));
    }

    // A controller that was sent a recipe dries by it: its shelves take the segments'
    // setpoints once the drying begins.
    void simulatorFollowsTheRecipe() {
        SimLine sim({equipment(3, 2)}, {"--speed", "20000"});
        Folders f;
        // A default recipe with only each tray's first segment set: setpoint 7 for tray 1 and -3
        // for tray 2.
        Recipe r;
        r.Trays[0][0] = {7, 0, 5999, 50};
        r.Trays[1][0] = {-3, 0, 5999, 50};
        const QString file = f.write("a.REC", RecipeFileBytes(r, 3, 2));
        QCOMPARE(ctl(f, sim.path(), {"recipe", "put", file}).exitCode, 0);
        QCOMPARE(ctl(f, sim.path(), {"start"}).exitCode, 0);
        // Addresses 1 and 2 stay silent: address 3 gets every third poll, and both status
        // pages after its identification.
        QStringList args{"poll", "--port", sim.path(), "--count", "3", "--seconds", "9", "--json"};
        // Polled without ctl(), so no --address is given.
        const CtlRun poll = runLyoctl(args);
        const QJsonArray all = QJsonDocument::fromJson(poll.out).array();
        QCOMPARE(all.size(), 3);
        // Only the third poll result is checked; its first two trays must carry the recipe's
        // setpoints, 7 and -3.
        const QJsonArray trays = all[2].toObject()["Trays"].toArray();
        QVERIFY2(trays.size() >= 2, poll.out.constData());
        QCOMPARE(trays[0].toObject()["Setpoint"].toDouble(), 7.0);
        QCOMPARE(trays[1].toObject()["Setpoint"].toDouble(), -3.0);
    }
};

QTEST_GUILESS_MAIN(TestLyoctlRecipe)
#include "tst_lyoctl_recipe.moc"
