/*
 * Runs the lyoctl binary against SimLine simulators and checks its exit codes, its JSON on
 * standard output and its trace on standard error. runLyoctl returns a CtlRun holding the exit
 * code, stdout and stderr. JSON arrays carry one object per polled address, in address order, and
 * trace lines are matched with regular expressions to check request order and spacing. The exit
 * codes seen here are 0 for success, 1 for a refused command, 2 for no answer, 3 for a missing or
 * lost port and 64 for bad arguments. Most tests pass empty temporary folders for settings and
 * work, so no local COM.INI or CONFIG.INI is read; the last test writes its own.
 */
#include "../support/testpaths.h"
#include "simline.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

// lyoctl against lyosim on a real pseudo-terminal, at the console's own timings.
class TestLyoctl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pollsAMixedLine() {
        // Five different controllers on one line: address 4 never answers and address 5's answer
        // is split, so two of the five must come out offline.
        SimLine sim({
            "address=1 model='KV2101 LIOTOP' version='Vers. 3.02' trays=10 products=10",
            "address=2 model='L101/B' version='Vers. 1.00' state=2 alarms=5",
            "address=3 model='KT4100 PILOTO' version='Vers. 2.10' emark trays=2 products=2 "
            "trailer000",
            "address=4 model=KV2100 silent",
            "address=5 model='MINI/D' version='Vers. 1.00' split",
        });
        QVERIFY(!sim.path().isEmpty());
        QTemporaryDir empty; // no COM.INI or CONFIG.INI to be found
        // --count 5 polls addresses 1 to 5; twelve seconds at one request every 500 ms allows
        // about 24 requests, enough for the 20 checked below.
        const CtlRun run =
            runLyoctl({"poll", "--port", sim.path(), "--count", "5", "--seconds", "12", "--json",
                       "--trace", "--settings-dir", empty.path(), "--work-dir", empty.path()});
        QCOMPARE(run.exitCode, 0);
        const QJsonArray all = QJsonDocument::fromJson(run.out).array();
        // One object per address, whether it answered or not.
        QCOMPARE(all.size(), 5);

        const QJsonObject f = all.at(0).toObject();
        QCOMPARE(f["Family"].toString(), QString("F"));
        QCOMPARE(f["VersionLevel"].toInt(), 3);
        QCOMPARE(f["TrayCount"].toInt(), 10);
        QVERIFY(f["Online"].toBool());
        // the full-size page with ten trays and ten probes made it through whole
        QCOMPARE(f["Trays"].toArray().at(9).toObject()["Temperature"].toDouble(), 22.7);
        QCOMPARE(f["Products"].toArray().at(9).toObject()["Temperature"].toDouble(), 21.3);
        QCOMPARE(f["Freezer"].toDouble(), 21.5);
        QCOMPARE(f["Trays"].toArray().size(), 10);
        QCOMPARE(f["Alarms"].toArray().size(), 16);

        const QJsonObject b = all.at(1).toObject();
        QCOMPARE(b["Family"].toString(), QString("B"));
        QCOMPARE(b["ProcessState"].toInt(), 2);
        QVERIFY(b["Running"].toBool());
        // alarms=5 on address 2 shows as entries 0 and 2 set, so the number is read as bits: 5 = 1
        // + 4.
        QVERIFY(b["CompactAlarms"].toArray().at(0).toBool());
        QVERIFY(b["CompactAlarms"].toArray().at(2).toBool());
        QCOMPARE(b["CompactAlarms"].toArray().size(), 8);

        const QJsonObject x = all.at(2).toObject();
        QCOMPARE(x["Family"].toString(), QString("X"));
        // The emark option shows as an E after the version, padded with spaces.
        QCOMPARE(x["Version"].toString(), QString("Vers. 2.10      E"));
        QCOMPARE(x["Vacuum"].toDouble(), 2000.0);

        const QJsonObject silent = all.at(3).toObject();
        // A controller that never answered has an empty family.
        QCOMPARE(silent["Family"].toString(), QString());
        QVERIFY(!silent["Online"].toBool());

        // an answer cut by a long pause is never recognised
        QVERIFY(!all.at(4).toObject()["Online"].toBool());

        // the wire: requests 500 ms apart, round robin
        const QRegularExpression sent(R"(^\s*([0-9.]+)  -> <01>(\d\d)(\d\d))");
        // Each trace line for a request gives a time, then the request; the time and the first two
        // digits after <01> (the address) are kept.
        QList<double> times;
        QList<int> addresses;
        for (const QByteArray &line : run.err.split('\n')) {
            const auto m = sent.match(QString::fromLatin1(line));
            if (m.hasMatch()) {
                times << m.captured(1).toDouble();
                addresses << m.captured(2).toInt();
            }
        }
        // The first ten requests are checked for order and all of them for spacing; at least 20
        // keeps the timing check meaningful.
        QVERIFY(times.size() >= 20);
        // Two full passes over addresses 1 to 5, so a silent or split address still takes its
        // turn.
        QCOMPARE(addresses.mid(0, 10), (QList<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
        // Every gap must lie between 0.4 and 0.6 s, including the gaps after address 4, which
        // never answers.
        for (int i = 1; i < times.size(); ++i)
            QVERIFY2(qAbs(times[i] - times[i - 1] - 0.5) < 0.1,
                     qPrintable(QString("gap %1").arg(times[i] - times[i - 1])));
    }

    // Each row gives an equipment description, a command, the expected exit code and a text
    // expected on stdout; an empty text skips the output check.
    void startStopOutcomes_data() {
        QTest::addColumn<QString>("equipment");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::newRow("start acknowledged") << "address=7 model=KV2101"
                                            << "start" << 0 << "started";
        // The code the simulator refuses with is printed after "Erro:", and the exit code is 1.
        QTest::newRow("stop refused") << "address=7 model=KV2101 refuse=42"
                                      << "stop" << 1 << "Erro: 42";
        // Starting a controller that is already in state 3 is refused with error 1.
        QTest::newRow("start while running") << "address=7 model=KV2101 state=3"
                                             << "start" << 1 << "Erro: 1";
        // A silent controller gives exit 2 and leaves no output to check.
        QTest::newRow("silent") << "address=7 model=KV2101 silent"
                                << "start" << 2 << "";
    }
    void startStopOutcomes() {
        QFETCH(QString, equipment);
        QFETCH(QString, command);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        SimLine sim({equipment});
        QTemporaryDir empty;
        const CtlRun run = runLyoctl(
            {command, "--port", sim.path(), "--address", "7", "--settings-dir", empty.path()});
        QCOMPARE(run.exitCode, exitCode);
        if (!output.isEmpty())
            QVERIFY2(run.out.contains(output.toLatin1()), run.out.constData());
    }

    // A started controller runs its cycle: it leaves standby, pumps the chamber down and
    // the products follow the shelves; "05" brings it back to standby.
    void startedControllerRunsItsCycle() {
        // At --speed 3000 the four-second wait below covers 4 × 3000 = 12000 s of the cycle, a
        // little over three hours.
        SimLine sim({"address=1 model='KV2101' version='Vers. 3.00' trays=2 products=2"},
                    {"--speed", "3000"});
        QTemporaryDir empty;
        const QStringList line{"--port", sim.path(), "--settings-dir", empty.path()};
        // Start, poll and stop are separate lyoctl processes on the same simulated line.
        QCOMPARE(runLyoctl(QStringList{"start", "--address", "1"} + line).exitCode, 0);
        QTest::qWait(4000); // about three hours of the cycle
        const CtlRun run =
            runLyoctl(QStringList{"poll", "--count", "1", "--seconds", "2.2", "--json"} + line);
        const QJsonObject e = QJsonDocument::fromJson(run.out).array().at(0).toObject();
        QVERIFY(e["Running"].toBool());
        QCOMPARE(e["ProcessState"].toInt(), 4); // drying steps
        QVERIFY2(e["Vacuum"].toDouble() < 200, qPrintable(QString::number(e["Vacuum"].toDouble())));
        QVERIFY(e["Condenser"].toDouble() < -40);
        QCOMPARE(runLyoctl(QStringList{"stop", "--address", "1"} + line).exitCode, 0);
        const CtlRun after =
            runLyoctl(QStringList{"poll", "--count", "1", "--seconds", "1.2", "--json"} + line);
        QCOMPARE(
            QJsonDocument::fromJson(after.out).array().at(0).toObject()["ProcessState"].toInt(), 0);
    }

    void badArgumentsAndMissingPort() {
        QTemporaryDir empty;
        // An unknown command, address 40 and a count of 0 are all rejected as arguments with 64.
        QCOMPARE(runLyoctl({"frobnicate"}).exitCode, 64);
        QCOMPARE(runLyoctl({"start", "--port", "/dev/null", "--address", "40"}).exitCode, 64);
        QCOMPARE(runLyoctl({"poll", "--port", "/dev/null", "--count", "0"}).exitCode, 64);
        // A port path that does not exist gives 3 and "not found" on stderr.
        const CtlRun missing = runLyoctl({"start", "--port", empty.filePath("nothing"), "--address",
                                          "1", "--settings-dir", empty.path()});
        QCOMPARE(missing.exitCode, 3);
        QVERIFY(missing.err.contains("not found"));
        QCOMPARE(runLyoctl({"--version"}).exitCode, 0);
        // --help after a command prints that command's options.
        QVERIFY(runLyoctl({"poll", "--help"}).out.contains("--count"));
    }

    // When the line goes away (adapter pulled, simulator gone) the port is closed at once
    // and nothing spins; a line that does not come back ends the poll with the port status.
    void lineLostForGoodEndsWithThePortStatus() {
        QTemporaryDir empty;
        const QString line = empty.filePath("line");
        // --link gives the simulated line a path chosen by the test, so lyoctl can be started on
        // it before the simulator is killed.
        auto sim = std::make_unique<SimLine>(QStringList{"address=1 model=KV2101"},
                                             QStringList{"--link", line});
        QProcess ctl;
        ctl.start(LYOCTL_PATH, {"poll", "--port", line, "--count", "1", "--seconds", "5", "--json",
                                "--settings-dir", empty.path()});
        QVERIFY(ctl.waitForStarted());
        // 1.5 s lets the poll open the port and get answers before the line is taken away.
        QTest::qWait(1500);
        sim->kill();
        QVERIFY(ctl.waitForFinished(10000));
        // Exit 3 is the same code as a port that was never found.
        QCOMPARE(ctl.exitCode(), 3);
        const QByteArray err = ctl.readAllStandardError();
        QVERIFY2(err.contains("was lost"), err.constData());
        const QJsonObject e =
            QJsonDocument::fromJson(ctl.readAllStandardOutput()).array().at(0).toObject();
        QVERIFY(!e["Online"].toBool()); // offline at once, not after ten more polls
    }

    // Status pages shorter than 17 characters: page "0" of a 'D' controller and of a
    // full-size controller without trays. Both are read, so the pages keep alternating and
    // the link never drops.
    void shortStatusPagesAreRead() {
        // Both controllers give short pages; address 1 is started below so that its elapsed time
        // grows during the poll.
        SimLine sim({"address=1 model='MINI/D' version='Vers. 1.00'",
                     "address=2 model=KV2100 trays=0 products=0"},
                    {"--speed", "3000"});
        QTemporaryDir empty;
        const QStringList line{"--port", sim.path(), "--settings-dir", empty.path()};
        QCOMPARE(runLyoctl(QStringList{"start", "--address", "1"} + line).exitCode, 0);
        // Seven requests per address take 7 s at 500 ms a tick; the rest is room for the start
        // (opening the port, a busy machine), so the first seven are always in. The pages
        // last read come seconds into the poll, hours into the cycle at this speed.
        const CtlRun run = runLyoctl(
            QStringList{"poll", "--count", "2", "--seconds", "8.5", "--json", "--trace"} + line);
        QCOMPARE(run.exitCode, 0);
        QMap<int, QStringList> requests;
        // Captures the address and the page part of each request: 01 alone, or 02 followed by 0 or
        // 1.
        const QRegularExpression sent(R"(  -> <01>(\d\d)(01|02[01]))");
        // Any answer from address 2 counts; it is credited to the page last asked of address 2.
        const QRegularExpression answerOf2(R"(  <- <01>0202)");
        QString pageAsked, lastPageAnswered; // of address 2
        for (const QByteArray &l : run.err.split('\n')) {
            const QString text = QString::fromLatin1(l);
            const auto m = sent.match(text);
            if (m.hasMatch()) {
                requests[m.captured(1).toInt()] << m.captured(2);
                // mid(2) keeps only the 0 or 1 of an 020 or 021 request to address 2; a 01 request
                // or a request to another address clears it, so an answer is credited only right
                // after its own page request.
                pageAsked = m.captured(1) == "02" ? m.captured(2).mid(2) : QString();
            } else if (answerOf2.match(text).hasMatch() && !pageAsked.isEmpty()) {
                lastPageAnswered = pageAsked;
            }
        }
        // One 01 request, then three pairs of 021 and 020; only the first seven per address are
        // compared.
        const QStringList cycle{"01", "021", "020", "021", "020", "021", "020"};
        QCOMPARE(requests[1].mid(0, 7), cycle);
        QCOMPARE(requests[2].mid(0, 7), cycle);
        const QJsonArray all = QJsonDocument::fromJson(run.out).array();
        const QJsonObject d = all.at(0).toObject();
        QCOMPARE(d["Family"].toString(), QString("D"));
        QVERIFY(d["Online"].toBool());
        // More than 60 minutes shows that the started cycle's time reached the output; at speed
        // 3000, 60 minutes take only 1.2 s.
        QVERIFY2(d["ElapsedMinutes"].toInt() > 60,
                 qPrintable(QString::number(d["ElapsedMinutes"].toInt())));
        const QJsonObject x = all.at(1).toObject();
        QCOMPARE(x["Family"].toString(), QString("X"));
        QCOMPARE(x["TrayCount"].toInt(), 0);
        QVERIFY(x["Online"].toBool());
        QVERIFY(!lastPageAnswered.isEmpty());
        QCOMPARE(x["LastPage"].toInt(), lastPageAnswered.toInt()); // the page last read is kept
    }

    void comIniAndConfigIniAreTheDefaults() {
        // No --port and no --count are given below: the port comes from COM.INI, and two addresses
        // are polled, matching the 2 on CONFIG.INI's second line.
        SimLine sim({"address=1 model=KV2101", "address=2 model='X/C'"});
        QTemporaryDir dir;
        QFile com(dir.filePath("com.ini")); // any case
        QVERIFY(com.open(QIODevice::WriteOnly));
        com.write(
            QString("[ComPort1]\r\nPort=%1\r\nBaudRate=38400\r\n").arg(sim.path()).toLatin1());
        com.close();
        QFile config(dir.filePath("CONFIG.INI"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        QByteArray lines = "00\r\n2\r\n";
        // Thirty-two name lines follow the count, then four more values.
        for (int i = 0; i < 32; ++i)
            lines += "Eq\r\n";
        lines += "0\r\n200\r\n0\r\n2200\r\n";
        config.write(lines);
        config.close();
        const CtlRun run = runLyoctl({"poll", "--seconds", "3", "--json", "--settings-dir",
                                      dir.path(), "--work-dir", dir.path()});
        QCOMPARE(run.exitCode, 0);
        const QJsonArray all = QJsonDocument::fromJson(run.out).array();
        QCOMPARE(all.size(), 2);
        // Address 2's model 'X/C' reports family C.
        QCOMPARE(all.at(1).toObject()["Family"].toString(), QString("C"));
    }
};

QTEST_GUILESS_MAIN(TestLyoctl)
#include "tst_lyoctl.moc"
