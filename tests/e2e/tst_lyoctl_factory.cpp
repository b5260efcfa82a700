/*
 * End-to-end tests of lyoctl's factory get and set against a simulated controller line. Each test
 * starts a SimLine from one or more equipment descriptions and runs lyoctl as a child process
 * through ctl, with the access code in its environment. It then checks the exit code, the output
 * and the journal lines that CtlFolders exposes. Reads go through get with --json. Writes go
 * through set, which feeds the menu as JSON on standard input. Each test builds its own
 * CtlFolders, so the journal lines it counts come only from its own runs.
 */
#include "ctlfolders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// lyoctl factory get|set against lyosim on a real pseudo-terminal: what one writes, the next
// read returns; nothing is sent without the factory code and values the windows would take.
namespace {
// The code a successful set passes. The refusal cases vary it, and lowerCaseCodeAndNumericOptions
// sends it in lower case.
const QByteArray factoryCode = "7K31Q2";

// --port is appended only when a port is given, and before withFolders sees the arguments. The
// code always travels in LYOCTL_ACCESS_CODE, never on the command line.
CtlRun ctl(const CtlFolders &f, const QString &port, QStringList args,
           const QByteArray &code = factoryCode, const QByteArray &input = {}) {
    if (!port.isEmpty())
        args << "--port" << port;
    return runLyoctl(f.withFolders(args), 30000, {{"LYOCTL_ACCESS_CODE", QString::fromUtf8(code)}},
                     input);
}

// --json makes the reply parseable by json(), so a test can compare it key by key with the menu it
// sent.
CtlRun get(const CtlFolders &f, const QString &port, int address) {
    return ctl(f, port, {"factory", "get", "--address", QString::number(address), "--json"});
}
// The menu is serialised and written to lyoctl's standard input, which --file - names as the
// source. A test passes another code to exercise refusals.
CtlRun set(const CtlFolders &f, const QString &port, int address, const QJsonObject &menu,
           const QByteArray &code = factoryCode) {
    return ctl(f, port, {"factory", "set", "--address", QString::number(address), "--file", "-"},
               code, QJsonDocument(menu).toJson());
}

// Text that is not a JSON object gives an empty object, so a failed read shows as a failed
// comparison rather than a crash.
QJsonObject json(const QByteArray &text) {
    return QJsonDocument::fromJson(text).object();
}

// Ten tray limits falling by 3 from base: trays(60) gives 60, 57, 54 and so on down to 33.
QJsonArray trays(int base) {
    QJsonArray a;
    for (int i = 0; i < 10; ++i)
        a.append(base - 3 * i);
    return a;
}

// A complete factory menu. roundTrip checks that the controller's first read differs from it, and
// its CondenserDelay of 999 differs from the simulator's 10. vacuumFields adds the three keys that
// only the version-2 equipment reads back.
QJsonObject fullMenu(bool vacuumFields) {
    QJsonObject o{{"ModelIndex", 8},
                  {"NumTrays", 3},
                  {"NumProducts", 2},
                  {"FreezingEnabled", true},
                  {"IsolationValve", false},
                  {"VialClosing", true},
                  {"DoorClosing", true},
                  {"TwoVacuumPumps", true},
                  {"SecondPumpTime", 9999},
                  {"VacuumStartTemp", -40},
                  {"CondenserDelay", 999},
                  {"AlarmMinVacuum", 1200},
                  {"AlarmCondenserTemp", -999},
                  {"TrayMaxTemp", trays(60)}};
    if (vacuumFields) {
        o.insert("RampStartVacuum", 1500);
        o.insert("VacuumHysteresis", 25);
        o.insert("MaxVacuum", 900);
    }
    return o;
}

// The compact model's menu. roundTrip checks that its factory read carries exactly these four
// keys.
const QJsonObject compactMenu{
    {"ModelIndex", 18}, {"VacuumAlarm", 9999}, {"TrayAlarm", -35}, {"CondenserOffset", 5}};
} // namespace

class TestLyoctlFactory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row names the simulated equipment, the menu to write and the number of journal lines
    // the set must leave. The compact row expects one write, the F and X rows two.
    void roundTrip_data() {
        QTest::addColumn<QString>("equipment");
        QTest::addColumn<QJsonObject>("menu");
        QTest::addColumn<int>("writes");
        QTest::newRow("compact C") << "address=3 model='L101/C'" << compactMenu << 1;
        QTest::newRow("F version 2: vacuum fields")
            << "address=3 model=KV2201 version='Vers. 2.00' trays=4" << fullMenu(true) << 2;
        QTest::newRow("X version 3: no vacuum fields")
            << "address=3 model=KT4100 version='Vers. 3.00' trays=4" << fullMenu(false) << 2;
    }
    // Reading first and checking the keys match but the values differ means the final comparison
    // can only pass if the set took effect.
    void roundTrip() {
        QFETCH(QString, equipment);
        QFETCH(QJsonObject, menu);
        QFETCH(int, writes);
        SimLine sim({equipment});
        CtlFolders f;
        const CtlRun before = get(f, sim.path(), 3);
        QVERIFY2(before.exitCode == 0, before.err.constData());
        QCOMPARE(json(before.out).keys(), menu.keys());
        QVERIFY(json(before.out) != menu);

        const CtlRun written = set(f, sim.path(), 3, menu);
        QVERIFY2(written.exitCode == 0, written.err.constData());
        const CtlRun after = get(f, sim.path(), 3);
        QCOMPARE(after.exitCode, 0);
        QJsonObject expected = menu;
        if (menu.contains("TrayMaxTemp")) {
            // the answer carries NumTrays (3) trays; a fresh read leaves the others at 0
            QJsonArray t = trays(60);
            for (int i = 3; i < 10; ++i)
                t[i] = 0;
            expected["TrayMaxTemp"] = t;
        }
        // The compact row's menu has no TrayMaxTemp, so its read must equal what was sent exactly.
        QCOMPARE(json(after.out), expected);

        // Every journal line of the set must record a factory-mode write that the controller
        // acknowledged.
        const QList<QByteArray> lines = f.journalLines();
        QCOMPARE(lines.size(), writes);
        for (const QByteArray &line : lines) {
            QVERIFY2(line.contains("factory mode"), line.constData());
            QVERIFY(line.contains("\tacknowledged\t"));
        }
        // Without --json the output is plain text with a "Key: value" line per field, checked here
        // for ModelIndex.
        const CtlRun plain = ctl(f, sim.path(), {"factory", "get", "--address", "3"});
        QVERIFY(plain.out.contains("ModelIndex: " + QByteArray::number(menu["ModelIndex"].toInt()) +
                                   "\n"));
    }

    // Nothing reaches the controller unless the code and the values are right. One controller
    // takes every refused set in turn and is read once at the end: a write let through by any
    // of them shows in that set's journal, and in the delay read back (every menu that has
    // one carries a delay other than the controller's).
    void refusedBeforeAnythingIsSent() {
        // The expected exit code is 4 for the three code cases and 64 for every menu with a bad or
        // missing value.
        struct Case {
            const char *name;
            QByteArray code;
            QJsonObject menu;
            int exitCode;
        };
        const QJsonObject good = fullMenu(false);
        // without and with each copy good, so every case departs from the valid menu in exactly
        // one key.
        auto without = [&good](const char *key) {
            QJsonObject o = good;
            o.remove(key);
            return o;
        };
        auto with = [&good](const char *key, const QJsonValue &v) {
            QJsonObject o = good;
            o.insert(key, v);
            return o;
        };
        const QList<Case> cases{
            {"wrong code", "7K31Q3", good, 4},
            {"technician code", "RAV4863", good, 4},
            {"empty code", "", good, 4},
            {"missing key", factoryCode, without("CondenserDelay"), 64},
            {"missing option", factoryCode, without("DoorClosing"), 64},
            {"tray count above 10", factoryCode, with("NumTrays", 11), 64},
            {"model outside the list", factoryCode, with("ModelIndex", 12), 64},
            {"condenser delay wider than its field", factoryCode, with("CondenserDelay", 1000), 64},
            {"option not true/false", factoryCode, with("VialClosing", "yes"), 64},
            {"nine trays", factoryCode, with("TrayMaxTemp", QJsonArray{1, 2, 3}), 64},
            {"tray above 999", factoryCode,
             with("TrayMaxTemp", QJsonArray{1, 2, 3, 4, 5, 6, 7, 8, 9, 1000}), 64},
            {"vacuum field of an older version", factoryCode, with("MaxVacuum", 100), 64},
        };
        // One version-3 controller at address 1 serves every case. A write that slipped through
        // would persist into the final read. Adding MaxVacuum is refused because fullMenu(false),
        // this version's menu, has no such key.
        SimLine sim({"address=1 model=KV2101 version='Vers. 3.02' trays=2"});
        for (const Case &c : cases) {
            // A fresh CtlFolders per case keeps journals apart, so an empty journal clears that
            // case alone.
            CtlFolders f;
            const CtlRun run = set(f, sim.path(), 1, c.menu, c.code);
            const QByteArray what =
                QByteArray(c.name) + ": exit " + QByteArray::number(run.exitCode) + ", " + run.err;
            QVERIFY2(run.exitCode == c.exitCode, what.constData());
            // Every refusal must explain itself on standard error.
            QVERIFY2(!run.err.isEmpty(), what.constData());
            if (!c.code.isEmpty())
                QVERIFY2(!run.err.contains(c.code), what.constData()); // a code is never echoed
            QVERIFY2(f.journalLines().isEmpty(), what.constData());
        }
        // The last read uses its own folders. Its delay must still be 10, not the 999 that the
        // cases carrying CondenserDelay send.
        CtlFolders f;
        const CtlRun after = get(f, sim.path(), 1);
        QCOMPARE(json(after.out)["CondenserDelay"].toInt(), 10); // as the controller had it
    }

    // The console's prompt writes in capitals; so the code typed in lower case opens too.
    // Options may be 0/1 as well as true/false.
    void lowerCaseCodeAndNumericOptions() {
        // The set sends the code in lower case and FreezingEnabled and DoorClosing as 0 and 1. The
        // read back must return those options as false and true.
        CtlFolders f;
        SimLine full({"address=2 model=KV2101 version='Vers. 3.02' trays=1"});
        QJsonObject menu = fullMenu(false);
        menu["FreezingEnabled"] = 0;
        menu["DoorClosing"] = 1;
        const CtlRun run = set(f, full.path(), 2, menu, "7k31q2");
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonObject back = json(get(f, full.path(), 2).out);
        QCOMPARE(back["FreezingEnabled"], QJsonValue(false));
        QCOMPARE(back["DoorClosing"], QJsonValue(true));
    }

    // The file's third line has a key with no value. lyoctl must exit 64 and name file and line.
    // The port given is a path named no-port in the work folder, not the simulator's.
    void badJsonFileNamesItsLine() {
        CtlFolders f;
        const QString file =
            f.write("factory.json", "{\n  \"ModelIndex\": 1,\n  \"NumTrays\": ,\n}\n");
        const CtlRun run = ctl(f, f.work.filePath("no-port"),
                               {"factory", "set", "--address", "1", "--file", file});
        QCOMPARE(run.exitCode, 64);
        QVERIFY2(run.err.contains("factory.json:3:"), run.err.constData());
    }

    // Address 1 refuses with code 12, and address 2 never answers.
    void refusalAndSilence() {
        SimLine sim({"address=1 model=KV2101 version='Vers. 1.00' refuse=12",
                     "address=2 model='L101/B' silent"});
        CtlFolders f;
        // Version-1 equipment with fullMenu(true). The single journal line shows the set stopped
        // after its first refused write, and the refusal is printed on standard output.
        const CtlRun refused = set(f, sim.path(), 1, fullMenu(true));
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.out, QByteArray("Erro: 12\n"));
        // "49" is not sent after a refused "48"
        QCOMPARE(f.journalLines().size(), 1);
        QVERIFY(f.journalLines().first().contains("\trefused 12\t"));
        QCOMPARE(get(f, sim.path(), 1).exitCode, 0); // reads are answered

        // A silent controller gives exit 2 and nothing on standard output.
        const CtlRun silent = get(f, sim.path(), 2);
        QCOMPARE(silent.exitCode, 2);
        QVERIFY(silent.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLyoctlFactory)
#include "tst_lyoctl_factory.moc"
