#include "ctlfolders.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

// The programming verbs of lyoctl against lyosim on a real pseudo-terminal, at the
// console's own timings: what one writes, the next read returns.
namespace {
// lyoctl with the menu password in its environment (the shipped one unless told) and
// input on its standard input.
CtlRun ctl(const CtlFolders &f, const QString &port, QStringList args,
           const QByteArray &password = "482", const QByteArray &input = {}) {
    args = f.withFolders(args);
    if (!port.isEmpty())
        args << "--port" << port;
    return runLyoctl(args, 30000, {{"LYOCTL_PASSWORD", QString::fromUtf8(password)}}, input);
}

QJsonObject json(const QByteArray &text) {
    return QJsonDocument::fromJson(text).object();
}

QJsonArray table(int base) {
    QJsonArray rows;
    for (int r = 0; r < 10; ++r) {
        QJsonArray row;
        for (int c = 0; c < 5; ++c)
            row.append(base + 10 * r + c);
        rows.append(row);
    }
    return rows;
}
} // namespace

class TestLyoctlProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clockRoundTrip_data() {
        QTest::addColumn<QString>("equipment");
        QTest::addColumn<int>("textLength");
        QTest::newRow("compact A") << "address=2 model='L101/A'" << 17;
        QTest::newRow("F version 3 (weekday)")
            << "address=2 model=KV2101 version='Vers. 3.02'" << 19;
        QTest::newRow("X version 1") << "address=2 model=KT4100 version='Vers. 1.00'" << 19;
    }
    void clockRoundTrip() {
        QFETCH(QString, equipment);
        QFETCH(int, textLength);
        SimLine sim({equipment});
        CtlFolders f;
        // a Sunday: the weekday digit is 7, which the simulator checks against the date
        const CtlRun set =
            ctl(f, sim.path(), {"clock", "set", "--address", "2", "--time", "2024-03-10 23:59:58"});
        QCOMPARE(set.exitCode, 0);
        const CtlRun get = ctl(f, sim.path(), {"clock", "get", "--address", "2", "--json"});
        QCOMPARE(get.exitCode, 0);
        const QJsonObject o = json(get.out);
        QCOMPARE(o["Text"].toString().size(), textLength);
        const QDateTime read = QDateTime::fromString(o["DateTime"].toString(), Qt::ISODate);
        const QDateTime sent(QDate(2024, 3, 10), QTime(23, 59, 58));
        QVERIFY2(read >= sent && read <= sent.addSecs(30), qPrintable(o["DateTime"].toString()));
        const CtlRun plain = ctl(f, sim.path(), {"clock", "get", "--address", "2"});
        QVERIFY(plain.out.startsWith("2024-03-1"));
        const QList<QByteArray> lines = f.journalLines();
        QCOMPARE(lines.size(), 1); // one write; reads are not journalled
        QVERIFY(lines.first().contains("\tclock\t"));
        QVERIFY(lines.first().contains("\tacknowledged\t"));
    }

    void internalRoundTrip_data() {
        QTest::addColumn<QString>("equipment");
        QTest::addColumn<QJsonObject>("menu");
        QTest::newRow("compact B") << "address=4 model='L101/B'"
                                   << QJsonObject{{"Language", 1},
                                                  {"CondenserSetpoint", -55},
                                                  {"VacuumMinRamp", 9999},
                                                  {"VacuumMax", 1200},
                                                  {"VacuumHysteresis", 999}};
        QTest::newRow("F version 1") << "address=4 model=KV2101 version='Vers. 1.10'"
                                     << QJsonObject{{"Language", 2}, {"StartTemperature", -100}};
        QTest::newRow("X version 3") << "address=4 model=KV2100 version='Vers. 3.00'"
                                     << QJsonObject{{"Language", 0},
                                                    {"StartTemperature", 100},
                                                    {"VacuumMinRamp", 2000},
                                                    {"VacuumMax", 150},
                                                    {"VacuumHysteresis", 999}};
        QTest::newRow("F version 2, six blocks")
            << "address=4 model=KV2201 version='Vers. 2.00'"
            << QJsonObject{{"Language", 1}, {"StartTemperature", -30}, {"ParamTable", table(500)}};
    }
    void internalRoundTrip() {
        QFETCH(QString, equipment);
        QFETCH(QJsonObject, menu);
        SimLine sim({equipment});
        CtlFolders f;
        const CtlRun before = ctl(f, sim.path(), {"internal", "get", "--address", "4", "--json"});
        QCOMPARE(before.exitCode, 0);
        QCOMPARE(json(before.out).keys(), menu.keys()); // the fields of this family and version
        QVERIFY(json(before.out) != menu);

        const CtlRun set = ctl(f, sim.path(), {"internal", "set", "--address", "4", "--file", "-"},
                               "482", QJsonDocument(menu).toJson());
        QVERIFY2(set.exitCode == 0, set.err.constData());
        const CtlRun after = ctl(f, sim.path(), {"internal", "get", "--address", "4", "--json"});
        QCOMPARE(after.exitCode, 0);
        QCOMPARE(json(after.out), menu);
        const CtlRun plain = ctl(f, sim.path(), {"internal", "get", "--address", "4"});
        QVERIFY(
            plain.out.contains("Language: " + QByteArray::number(menu["Language"].toInt()) + "\n"));
        QCOMPARE(f.journalLines().size(), menu.contains("ParamTable") ? 6 : 1);
        QCOMPARE(ctl(f, {}, {"journal", "verify"}).exitCode, 0);
    }

    // Nothing reaches the controller unless the password and the values are right. One
    // controller takes every refused set in turn and is read once at the end: a write let
    // through by any of them shows in that set's journal, and in the start temperature read
    // back (every menu that has one carries a value other than the controller's).
    void refusedBeforeAnythingIsSent() {
        struct Case {
            const char *name;
            QByteArray password;
            QJsonObject menu;
            int exitCode;
        };
        const QJsonObject good{{"Language", 1}, {"StartTemperature", 20}};
        const QList<Case> cases{
            {"wrong password", "999", good, 4},
            {"empty password", "", good, 4},
            {"missing key", "482", QJsonObject{{"Language", 1}}, 64},
            {"outside the window's limits", "482",
             QJsonObject{{"Language", 1}, {"StartTemperature", 101}}, 64},
            {"not an integer", "482", QJsonObject{{"Language", 1}, {"StartTemperature", 2.5}}, 64},
            {"a key of another menu", "482",
             QJsonObject{{"Language", 1}, {"StartTemperature", 20}, {"VacuumMax", 5}}, 64},
        };
        SimLine sim({"address=1 model=KV2101 version='Vers. 1.00'"});
        for (const Case &c : cases) {
            CtlFolders f;
            const CtlRun set =
                ctl(f, sim.path(), {"internal", "set", "--address", "1", "--file", "-"}, c.password,
                    QJsonDocument(c.menu).toJson());
            const QByteArray what =
                QByteArray(c.name) + ": exit " + QByteArray::number(set.exitCode) + ", " + set.err;
            QVERIFY2(set.exitCode == c.exitCode, what.constData());
            QVERIFY2(!set.err.isEmpty(), what.constData());
            // One message per bad value ("not an integer", not that and "missing" as well).
            QVERIFY2(set.err.count("StartTemperature:") <= 1, what.constData());
            QVERIFY2(f.journalLines().isEmpty(), what.constData());
        }
        CtlFolders f;
        const CtlRun get = ctl(f, sim.path(), {"internal", "get", "--address", "1", "--json"});
        QCOMPARE(json(get.out)["StartTemperature"].toInt(), -35); // as the controller had it
    }

    void badJsonFileNamesItsLine() {
        CtlFolders f;
        const QString file =
            f.write("menu.json", "{\n  \"Language\": 1,\n  \"StartTemperature\": oops\n}\n");
        const CtlRun run = ctl(f, f.work.filePath("no-port"),
                               {"internal", "set", "--address", "1", "--file", file});
        QCOMPARE(run.exitCode, 64);
        QVERIFY2(run.err.contains("menu.json:3:"), run.err.constData());
    }

    // The parser would keep the last of two equal keys: the value sent would not be the one
    // the user read first. Refused before any password or line, with the key named.
    void duplicateKeyRefused() {
        CtlFolders f;
        const QString file =
            f.write("menu.json",
                    "{\"Language\": 1,\n \"StartTemperature\": 10,\n \"StartTemperature\": 99}\n");
        const CtlRun run = ctl(f, f.work.filePath("no-port"),
                               {"internal", "set", "--address", "1", "--file", file}, "");
        QCOMPARE(run.exitCode, 64);
        QVERIFY2(run.err.contains("menu.json:3: key \"StartTemperature\" given twice"),
                 run.err.constData());
    }

    // An unknown key is the user's own text: it reaches the terminal escaped.
    void unknownKeyEscaped() {
        SimLine sim({"address=1 model=KV2101 version='Vers. 1.00'"});
        CtlFolders f;
        const CtlRun run =
            ctl(f, sim.path(), {"internal", "set", "--address", "1", "--file", "-"}, "482",
                "{\"Language\": 1, \"StartTemperature\": 20, \"x\\u0000\\u001b[2J\": 1}");
        QCOMPARE(run.exitCode, 64);
        QVERIFY2(run.err.contains("\"x\\u0000\\u001b[2J\": not a field"), run.err.constData());
        QVERIFY(!run.err.contains('\0'));
        QVERIFY(!run.err.contains('\x1b'));
    }

    // The hub's gate: a version-1 or -2 controller keeps its internal menu closed while it
    // runs; version 3 does not.
    void runningGate_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("version 2 running") << "Vers. 2.00" << 4;
        QTest::newRow("version 3 running") << "Vers. 3.00" << 0;
    }
    void runningGate() {
        QFETCH(QString, version);
        QFETCH(int, exitCode);
        SimLine sim({QString("address=3 model=KV2101 state=4 version='%1'").arg(version)});
        CtlFolders f;
        const CtlRun run = ctl(f, sim.path(), {"internal", "get", "--address", "3", "--json"});
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode == 4)
            QVERIFY(run.err.contains("runs"));
    }

    void refusalAndSilence() {
        SimLine sim({"address=1 model='L101/C' refuse=12",
                     "address=2 model=KV2101 version='Vers. 3.00' silentblock=0",
                     "address=3 model=KV2201 version='Vers. 2.00' silentblock=3"});
        CtlFolders f;
        const CtlRun refused = ctl(f, sim.path(), {"clock", "set", "--address", "1"});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.out, QByteArray("Erro: 12\n"));
        QVERIFY(f.journalLines().last().contains("\trefused 12\t"));

        // a controller that answers its identification but not the menu: three sends of one
        // second each, then the failure
        QElapsedTimer clock;
        clock.start();
        const CtlRun silent = ctl(f, sim.path(), {"internal", "get", "--address", "2"});
        QCOMPARE(silent.exitCode, 2);
        QVERIFY(silent.err.contains("internal menu request"));
        QVERIFY(clock.elapsed() >= 3000);

        // version 2: block 3 left unanswered stops the receive at its request
        const CtlRun block = ctl(f, sim.path(), {"internal", "get", "--address", "3", "--json"});
        QCOMPARE(block.exitCode, 2);
        QVERIFY2(block.err.contains("(request 4)"), block.err.constData());
        QVERIFY(block.out.isEmpty());
        QVERIFY(!block.err.contains("acknowledged")); // a receive writes nothing

        // the send of the same menu stops at block 3: the first three blocks are in the
        // controller, the rest is not, and the operator is told to send again
        const QJsonObject menu{
            {"Language", 1}, {"StartTemperature", -30}, {"ParamTable", table(500)}};
        const CtlRun partial =
            ctl(f, sim.path(), {"internal", "set", "--address", "3", "--file", "-"}, "482",
                QJsonDocument(menu).toJson());
        QCOMPARE(partial.exitCode, 2);
        QVERIFY2(partial.err.contains("acknowledged: internal menu block 0, internal menu block "
                                      "1, internal menu block 2\n"),
                 partial.err.constData());
        QVERIFY2(partial.err.contains("not acknowledged: internal menu block 3; not sent: "
                                      "internal menu block 4, internal menu block 5\n"),
                 partial.err.constData());
        QVERIFY2(partial.err.contains("repeat the send"), partial.err.constData());
    }

    // An acknowledgement carrying another address is not the addressed controller's: the
    // write is sent again as for silence, fails, and is journalled as unanswered.
    void acknowledgementFromAnotherAddressDoesNotComplete() {
        SimLine sim({"address=1 model=KV2101 version='Vers. 3.00' answerfrom=2"});
        CtlFolders f;
        const CtlRun run = ctl(f, sim.path(), {"clock", "set", "--address", "1"});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("did not answer the clock set"), run.err.constData());
        QVERIFY(run.out.isEmpty());
        const QList<QByteArray> journal = f.journalLines();
        QCOMPARE(journal.size(), 1);
        QVERIFY2(journal.last().contains("\tno answer\t"), journal.last().constData());
    }

    void journalChainBrokenByAnEditedLine() {
        SimLine sim({"address=1 model='L101/A'"});
        CtlFolders f;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(ctl(f, sim.path(), {"clock", "set", "--address", "1"}).exitCode, 0);
        QCOMPARE(ctl(f, sim.path(), {"stop", "--address", "1"}).exitCode, 0);
        const CtlRun intact = ctl(f, {}, {"journal", "verify", f.journal()});
        QCOMPARE(intact.exitCode, 0);
        QVERIFY(intact.out.contains("4 lines"));

        QList<QByteArray> lines = f.journalLines();
        QVERIFY(lines.at(3).contains("\tstop\t"));
        lines[1].replace("acknowledged", "no answer");
        QFile file(f.journal());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(lines.join('\n') + '\n');
        file.close();
        const CtlRun broken = ctl(f, {}, {"journal", "verify", f.journal()});
        QCOMPARE(broken.exitCode, 1);
        QVERIFY2(broken.out.contains("line 2"), broken.out.constData());
    }

    // A crash is told apart from tampering by its own exit status; no journal in a pipe's or
    // a device's place hangs the check or passes for an empty journal.
    void journalTornLineAndNoRegularFile() {
        SimLine sim({"address=1 model='L101/A'"});
        CtlFolders f;
        QCOMPARE(ctl(f, sim.path(), {"clock", "set", "--address", "1"}).exitCode, 0);
        QFile file(f.journal());
        QVERIFY(file.open(QIODevice::Append));
        file.write("2026-12-13T01:02:03.000+01:00\toperator\tlyo"); // power cut here
        file.close();
        QCOMPARE(ctl(f, sim.path(), {"clock", "set", "--address", "1"}).exitCode, 0);
        const CtlRun torn = ctl(f, {}, {"journal", "verify", f.journal()});
        QCOMPARE(torn.exitCode, 6);
        QVERIFY2(torn.out.contains("torn by a crash") && torn.out.contains("line 2"),
                 torn.out.constData());

        const QString fifo = f.work.filePath("fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        for (const QString &path : {fifo, QStringLiteral("/dev/zero")}) {
            const CtlRun run = ctl(f, {}, {"journal", "verify", path});
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains("no regular file"), run.err.constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestLyoctlProgram)
#include "tst_lyoctl_program.moc"
