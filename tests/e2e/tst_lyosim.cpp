#include "../../sim/simfaults.h"
#include "../support/testpaths.h"
#include "simline.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {
QString word(const sim::FaultKey &f) {
    QString w = QLatin1String(f.name);
    if (f.valueName)
        w += u'=' + QLatin1String(f.valueName);
    return w;
}
} // namespace

// The simulator's faults come from one table: the definitions accept what it holds and
// --help lists it. These check both sides against that table, so a fault added to it can
// neither be refused nor left out of the help.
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
};

QTEST_GUILESS_MAIN(TestLyosim)
#include "tst_lyosim.moc"
