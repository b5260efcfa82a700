#include "../../sim/simfaults.h"
#include "../support/testpaths.h"
#include "simline.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString word(const sim::FaultKey &f) {
    QString w = QLatin1String(f.name);
    if (f.valueName)
        w += u'=' + QLatin1String(f.valueName);
    return w;
}

// The alarm elements of one equipment of a `lyoctl poll --json` array, as bit n for element n.
quint32 alarmElements(const QJsonArray &all, int address) {
    const QJsonObject e = all.at(address - 1).toObject();
    const QJsonArray bits =
        e[e["Family"].toString() < QStringLiteral("E") ? "CompactAlarms" : "Alarms"].toArray();
    quint32 out = 0;
    for (qsizetype n = 0; n < bits.size(); ++n)
        out |= quint32(bits.at(n).toBool()) << n;
    return out;
}

QJsonArray pollJson(const QString &port, int count, const QString &seconds) {
    QTemporaryDir empty;
    const CtlRun run =
        runLyoctl({"poll", "--port", port, "--count", QString::number(count), "--seconds", seconds,
                   "--json", "--settings-dir", empty.path(), "--work-dir", empty.path()});
    return QJsonDocument::fromJson(run.out).array();
}
} // namespace

// The simulator's faults come from one table: the definitions accept what it holds and
// --help lists it. The first tests check both sides against that table, so a fault added
// to it can neither be refused nor left out of the help.
class TestLyosim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpListsEveryFault() {
        QProcess p;
        p.start(LYOSIM_PATH, {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        const QString help = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY(sim::FaultKeys.size() >= 11);
        for (const sim::FaultKey &f : sim::FaultKeys) {
            // one line each: the word, then what it does
            const QRegularExpression line(
                QStringLiteral("^ +") + QRegularExpression::escape(word(f)) + QStringLiteral(" +") +
                    QRegularExpression::escape(QLatin1String(f.help)) + QStringLiteral("$"),
                QRegularExpression::MultilineOption);
            QVERIFY2(line.match(help).hasMatch(),
                     qPrintable(word(f) + QStringLiteral("\n") + help));
        }
    }

    void everyFaultInTheTableIsAccepted() {
        for (const sim::FaultKey &f : sim::FaultKeys) {
            QString definition = QStringLiteral("address=1 ") + QLatin1String(f.name);
            if (f.valueName)
                definition += u'=' + QString::number(f.high);
            SimLine sim({definition});
            QVERIFY2(sim.path().startsWith(QStringLiteral("/dev/")), qPrintable(definition));
        }
    }

    void anUnknownFaultIsRefused() {
        QProcess p;
        p.start(LYOSIM_PATH,
                {QStringLiteral("--equipment"), QStringLiteral("address=1 silentblok=2")});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("unknown key 'silentblok'"));
    }

    void scheduleOptionsAreChecked_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("no off, no on") << QStringList{"--alarm", "1:3"} << "ADDR:BIT:ON[:OFF]";
        QTest::newRow("off before on") << QStringList{"--alarm", "1:3:5:2"} << "OFF comes after ON";
        QTest::newRow("negative") << QStringList{"--alarm", "1:3:-1"} << "0 or more";
        QTest::newRow("bit 16") << QStringList{"--alarm", "1:16:1"} << "the bit takes 0..15";
        QTest::newRow("compact bit 8") << QStringList{"--alarm", "2:8:1"} << "alarm bits 0..7";
        QTest::newRow("version 3 bit 12")
            << QStringList{"--alarm", "1:12:1"} << "version 3 controller (address 1)";
        QTest::newRow("nobody there")
            << QStringList{"--alarm", "9:1:1"} << "no equipment at address 9";
        QTest::newRow("silence ends first") << QStringList{"--silent", "1:5:5"} << "TO comes after";
        QTest::newRow("silence of nobody")
            << QStringList{"--silent", "9:1:2"} << "no equipment at address 9";
    }
    void scheduleOptionsAreChecked() {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        QProcess p;
        p.start(LYOSIM_PATH,
                QStringList{"--equipment", "address=1 model=KV2101 version='Vers. 3.0'",
                            "--equipment", "address=2 model=L101/C"} +
                    options);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(err.contains(message.toUtf8()), err.constData());
    }

    // Bit n of --alarm is the console's element n in every family: a version 3 controller
    // sends its first ten alarms in the other order, and the console turns them back.
    void alarmBitsFollowTheSchedule() {
        QElapsedTimer sinceStart;
        sinceStart.start();
        SimLine sim({"address=1 model=KV2101 version='Vers. 3.02' trays=2",
                     "address=2 model=KT4100 version='Vers. 2.10'", "address=3 model=L101/B"},
                    {"--alarm", "1:3:0:6", "--alarm", "1:10:6", "--alarm", "2:13:0:6", "--alarm",
                     "3:1:0:6", "--alarm", "3:6:6:60"});
        // page 1 of each of the three is read 2 to 3 s after lyoctl starts
        const QJsonArray during = pollJson(sim.path(), 3, QStringLiteral("3.3"));
        QVERIFY2(sinceStart.elapsed() < 6000, "the machine was too slow for the window");
        QCOMPARE(during.size(), 3);
        QCOMPARE(alarmElements(during, 1), quint32(1u << 3));
        QCOMPARE(alarmElements(during, 2), quint32(1u << 13));
        QCOMPARE(alarmElements(during, 3), quint32(1u << 1));

        QTest::qWait(qMax(0, 6500 - int(sinceStart.elapsed())));
        const QJsonArray after = pollJson(sim.path(), 3, QStringLiteral("3.3"));
        QCOMPARE(after.size(), 3);
        QCOMPARE(alarmElements(after, 1), quint32(1u << 10));
        QCOMPARE(alarmElements(after, 2), quint32(0));
        QCOMPARE(alarmElements(after, 3), quint32(1u << 6));
    }

    // Silent for longer than the console's ten polls: it drops to identification
    // requests, then answers them and is polled for its status again.
    void aSilentControllerGoesOfflineAndReturns() {
        SimLine sim({"address=1 model=L101/B"}, {"--silent", "1:2:7"});
        QTemporaryDir empty;
        const CtlRun run =
            runLyoctl({"poll", "--port", sim.path(), "--count", "1", "--seconds", "8.5", "--json",
                       "--trace", "--settings-dir", empty.path(), "--work-dir", empty.path()});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QJsonDocument::fromJson(run.out).array().at(0).toObject()["Online"].toBool());
        // the trace as one letter a frame: s status request, i identification request,
        // a answer (the last request may go out as the poll ends)
        QString trace;
        const QRegularExpression frame(R"(^\s*[0-9.]+  (->|<-) <01>01(\d\d))");
        for (const QByteArray &line : run.err.split('\n')) {
            const auto m = frame.match(QString::fromLatin1(line));
            if (m.hasMatch())
                trace += m.captured(1) == "<-" ? u'a' : m.captured(2) == "02" ? u's' : u'i';
        }
        const QRegularExpression offlineAndBack(QStringLiteral("^iasa(sa)*s{10}i+a(sa)+s?$"));
        QVERIFY2(offlineAndBack.match(trace).hasMatch(), qPrintable(trace));
    }
};

QTEST_GUILESS_MAIN(TestLyosim)
#include "tst_lyosim.moc"
