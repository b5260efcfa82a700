// Guessing a secret gets slower after three wrong answers, and stays slow for the next
// process: the count lives in the state folder, not in memory.

#include "programming/factoryaccess.h"
#include "settings/guessthrottle.h"
#include "settings/passwordhash.h"
#include "settings/passwordini.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {
mode_t modeOf(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestGuessThrottle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void waitsDouble() {
        QCOMPARE(GuessThrottle::waitAfter(0), 0ms);
        QCOMPARE(GuessThrottle::waitAfter(2), 0ms);
        QCOMPARE(GuessThrottle::waitAfter(3), 1000ms);
        QCOMPARE(GuessThrottle::waitAfter(4), 2000ms);
        QCOMPARE(GuessThrottle::waitAfter(7), 16000ms);
        QCOMPARE(GuessThrottle::waitAfter(13), GuessThrottle::LongestWait);
        QCOMPARE(GuessThrottle::waitAfter(100000), GuessThrottle::LongestWait);
    }

    // Three free checks, then a wait that a new process (a new object on the same folder)
    // sees as well; the fourth check really waits; a right answer clears it.
    void keptAcrossProcessesAndCleared() {
        QTemporaryDir dir;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(GuessThrottle("menu", dir.path()).waitBeforeNextCheck(), 0ms);
            GuessThrottle("menu", dir.path()).beginCheck(); // and never succeeds
        }
        const auto wait = GuessThrottle("menu", dir.path()).waitBeforeNextCheck();
        QVERIFY2(wait > 800ms && wait <= 1000ms, QByteArray::number(qint64(wait.count())));
        // Another secret has its own count.
        QCOMPARE(GuessThrottle("access", dir.path()).waitBeforeNextCheck(), 0ms);
        QCOMPARE(modeOf(dir.filePath("guesses.ini")), mode_t(0600));

        QElapsedTimer timer;
        timer.start();
        GuessThrottle fourth("menu", dir.path());
        fourth.beginCheck();
        QVERIFY2(timer.elapsed() >= 800, QByteArray::number(timer.elapsed()));
        const auto next = GuessThrottle("menu", dir.path()).waitBeforeNextCheck();
        QVERIFY2(next > 1800ms && next <= 2000ms, QByteArray::number(qint64(next.count())));

        fourth.succeeded();
        QCOMPARE(GuessThrottle("menu", dir.path()).waitBeforeNextCheck(), 0ms);
    }

    // The prompts' checks go through the throttle of the state folder ($LYO_STATE_DIR).
    void promptsAreThrottled() {
        QTemporaryDir state;
        qputenv("LYO_STATE_DIR", QFile::encodeName(state.path()));
        QTemporaryDir dir;
        const QString ini = dir.filePath("password.ini");
        const QString stored = hashPassword(QStringLiteral("482"), 1000);
        // Codes of few iterations, as the menu password's: the throttle is under test here,
        // not the cost of a hash (a wrong code is checked against both codes).
        writeFile(ini, ("[Access]\r\nFactory=" + hashPassword(QStringLiteral("FAB1"), 1000) +
                        "\r\nTechnician=" + hashPassword(QStringLiteral("TEC1"), 1000) + "\r\n")
                           .toLatin1());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(CheckAccessCode(ini, QStringLiteral("WRONG")), AccessCode::None);
        QVERIFY(GuessThrottle("access").waitBeforeNextCheck() > 800ms);
        for (int i = 0; i < 3; ++i)
            QVERIFY(!checkMenuPassword(stored, QStringLiteral("999"), ini));
        QVERIFY(GuessThrottle("menu").waitBeforeNextCheck() > 800ms);
        // An empty answer checks nothing and counts nothing.
        QVERIFY(!checkMenuPassword(stored, QString(), ini));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(checkMenuPassword(stored, QStringLiteral("482"), ini));
        QVERIFY(timer.elapsed() >= 800);
        QCOMPARE(GuessThrottle("menu").waitBeforeNextCheck(), 0ms);
        qunsetenv("LYO_STATE_DIR");
    }

    // A right answer rewrites a hash of fewer iterations at today's count; a wrong one
    // leaves it.
    void olderHashesUpgraded() {
        QTemporaryDir state;
        qputenv("LYO_STATE_DIR", QFile::encodeName(state.path()));
        QTemporaryDir dir;
        const QString ini = dir.filePath("password.ini");
        const QString oldMenu = hashPassword(QStringLiteral("482"), 1000);
        const QString oldCode = hashPassword(QStringLiteral("AB12"), 1000);
        writeFile(ini, ("[Password]\r\nSenha=" + oldMenu + "\r\n[Access]\r\nTechnician=" + oldCode +
                        "\r\n")
                           .toLatin1());
        QVERIFY(!checkMenuPassword(oldMenu, QStringLiteral("481"), ini));
        QVERIFY(!verifyAccessCode(ini, AccessCode::Technician, QStringLiteral("AB13")));
        QCOMPARE(readMenuPassword(ini), oldMenu);
        QCOMPARE(readAccessCodeHash(ini, AccessCode::Technician), oldCode);

        QVERIFY(checkMenuPassword(oldMenu, QStringLiteral("482"), ini));
        QVERIFY(verifyAccessCode(ini, AccessCode::Technician, QStringLiteral("AB12")));
        const QString prefix = QStringLiteral("pbkdf2-sha256$%1$").arg(PasswordHashIterations);
        const QString newMenu = readMenuPassword(ini);
        const QString newCode = readAccessCodeHash(ini, AccessCode::Technician);
        QVERIFY2(newMenu.startsWith(prefix), qPrintable(newMenu));
        QVERIFY2(newCode.startsWith(prefix), qPrintable(newCode));
        QVERIFY(verifyMenuPassword(newMenu, QStringLiteral("482")));
        QVERIFY(verifyAccessCode(ini, AccessCode::Technician, QStringLiteral("AB12")));
        QCOMPARE(modeOf(ini), mode_t(0600));
        qunsetenv("LYO_STATE_DIR");
    }
};

QTEST_GUILESS_MAIN(TestGuessThrottle)
#include "tst_guessthrottle.moc"
