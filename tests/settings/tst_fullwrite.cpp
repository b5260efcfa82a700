// Every writer of a settings, recipe or run file against a disk that refuses to grow the
// file: the old file must stay as it was and the writer must say it failed. A file size
// limit with SIGXFSZ ignored makes writes fail with EFBIG as a full disk does with ENOSPC,
// without needing root or a small file system.

#include "programming/recipefile.h"
#include "recording/runfile.h"
#include "settings/comsettings.h"
#include "settings/configfile.h"
#include "settings/passwordini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

mode_t modeOf(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Runs `write` with every file this process writes capped at `limit` bytes.
bool withFileSizeLimit(rlim_t limit, const std::function<bool()> &write) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit capped = old;
    capped.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &capped);
    const bool ok = write();
    setrlimit(RLIMIT_FSIZE, &old);
    return ok;
}

aparelho equipment() {
    aparelho e;
    e.Family = 'X';
    e.Model = QStringLiteral("KV2200");
    e.VersionLevel = 3;
    e.TrayCount = 3;
    e.ProductCount = 2;
    return e;
}

const QByteArray kOldPasswordIni = "[Idiomas]\r\nLanguage=2\r\n[Password]\r\nSenha=hash\r\n"
                                   "[LowZone]\r\nLowZone=5\r\n[HighZone]\r\nHighZone=90\r\n";
const QByteArray kOldRunFile = "Hist X - 01/01/20_10:00:00 - *X-V3\r\n 3  2\r\n";

using Writer = std::function<bool(const QString &path)>;

} // namespace

Q_DECLARE_METATYPE(Writer)

namespace {
// Every writer of password.ini, for a table with the columns name, old and write.
void addPasswordIniRows() {
    QTest::newRow("password.ini menu password")
        << "password.ini" << kOldPasswordIni
        << Writer([](const QString &p) { return writeMenuPassword(p, QStringLiteral("321")); });
    QTest::newRow("password.ini access code")
        << "password.ini" << kOldPasswordIni << Writer([](const QString &p) {
               return writeAccessCode(p, AccessCode::Technician, QStringLiteral("AB12"));
           });
    QTest::newRow("password.ini language")
        << "password.ini" << kOldPasswordIni
        << Writer([](const QString &p) { return writeLanguageIndex(p, 3); });
    QTest::newRow("password.ini zones")
        << "password.ini" << kOldPasswordIni << Writer([](const QString &p) {
               return writeZoneLimits(p, {10, 80});
           });
    QTest::newRow("password.ini colour")
        << "password.ini" << kOldPasswordIni
        << Writer([](const QString &p) { return writeSeriesColor(p, 4, 0x123456); });
}
} // namespace

class TestFullWrite : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { std::signal(SIGXFSZ, SIG_IGN); }

    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void readOnlySettingsRefused_data();
    void readOnlySettingsRefused();
    void passwordIniOwnerOnly_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<Writer>("write");
        addPasswordIniRows();
    }
    void passwordIniOwnerOnly();
};

void TestFullWrite::fullDiskKeepsOldFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("old"); // empty: the file does not exist before
    QTest::addColumn<Writer>("write");

    QTest::newRow("CONFIG.INI") << "CONFIG.INI" << QByteArray("00\r\n1\r\nold\r\n")
                                << Writer([](const QString &p) {
                                       ConfigData d;
                                       d.EquipmentCount = 2;
                                       d.Names[0] = QStringLiteral("Liofilizador um");
                                       return SaveConfigFile(p, d);
                                   });
    QTest::newRow("COM.INI") << "COM.INI" << QByteArray("[ComPort1]\r\nPort=COM1\r\n")
                             << Writer([](const QString &p) {
                                    ComSettings s;
                                    s.Port = QStringLiteral("/dev/ttyUSB0");
                                    return saveComSettings(p, s);
                                });
    addPasswordIniRows();
    QTest::newRow("recipe file") << "A.REC" << QByteArray("Ver.3.x\r\n1\r\n2\r\n")
                                 << Writer([](const QString &p) {
                                        return SaveRecipeFile(p, RecipeFileBytes(Recipe{}, 3, 2)) ==
                                               RecipeSaveResult::Saved;
                                    });
    QTest::newRow("run file, new") << "R.dat" << QByteArray() << Writer([](const QString &p) {
        return AppendRunFileRecord(p, QStringLiteral("Hist"), equipment(),
                                   QDateTime::currentDateTime())
            .ok;
    });
    QTest::newRow("run file, appended") << "R.dat" << kOldRunFile << Writer([](const QString &p) {
        return AppendRunFileRecord(p, QStringLiteral("Hist"), equipment(),
                                   QDateTime::currentDateTime())
            .ok;
    });
}

void TestFullWrite::fullDiskKeepsOldFile() {
    QFETCH(QString, name);
    QFETCH(QByteArray, old);
    QFETCH(Writer, write);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!old.isEmpty())
        writeFile(path, old);

    // Room for a few bytes: the new file is begun, then the disk is full.
    QVERIFY2(!withFileSizeLimit(8, [&] { return write(path); }), "the failure was not reported");
    if (old.isEmpty())
        QVERIFY2(!QFile::exists(path), readAll(path).constData());
    else
        QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             old.isEmpty() ? QStringList() : QStringList{name});

    // The same writer with room to spare succeeds: the failure above was the disk's.
    QVERIFY(write(path));
    QVERIFY(readAll(path) != old);
}

void TestFullWrite::readOnlySettingsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<Writer>("write");
    QTest::newRow("CONFIG.INI") << "CONFIG.INI" << QByteArray("00\r\n1\r\nold\r\n")
                                << Writer([](const QString &p) {
                                       ConfigData d;
                                       d.SadecOnStart = true;
                                       return SaveConfigFile(p, d);
                                   });
    QTest::newRow("COM.INI") << "COM.INI" << QByteArray("[ComPort1]\r\nPort=COM1\r\n")
                             << Writer([](const QString &p) {
                                    ComSettings s;
                                    s.Port = QStringLiteral("COM2");
                                    return saveComSettings(p, s);
                                });
    QTest::newRow("password.ini") << "password.ini" << kOldPasswordIni
                                  << Writer([](const QString &p) {
                                         return writeMenuPassword(p, QStringLiteral("321"));
                                     });
}

// Refused for everyone, an administrator included: the mark was set on purpose.
void TestFullWrite::readOnlySettingsRefused() {
    QFETCH(QString, name);
    QFETCH(QByteArray, old);
    QFETCH(Writer, write);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFile(path, old);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    QVERIFY(!write(path));
    QCOMPARE(readAll(path), old);
    QCOMPARE(modeOf(path), mode_t(0444));
}

// password.ini holds the secrets' hashes: every rewrite leaves it to its owner alone, whatever
// mode it had.
void TestFullWrite::passwordIniOwnerOnly() {
    QFETCH(QString, name);
    QFETCH(QByteArray, old);
    QFETCH(Writer, write);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFile(path, old);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    QVERIFY(write(path));
    QCOMPARE(modeOf(path), mode_t(0600));
}

QTEST_GUILESS_MAIN(TestFullWrite)
#include "tst_fullwrite.moc"
