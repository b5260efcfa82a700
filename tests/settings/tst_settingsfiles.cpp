#include "settings/comsettings.h"
#include "settings/configfile.h"
#include "settings/inifile.h"
#include "settings/language.h"
#include "settings/passwordini.h"
#include "settings/smallfile.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

// Settings and language files are read only when they are regular files of a size no real one
// reaches; anything else is read like a missing or unreadable file and is never written over.

namespace {

// What each loader would read from a good file, and whether it fell back instead.
struct Loader {
    QString fileName;
    QByteArray goodContent;
    std::function<bool(const QString &path)> tookDefaults;
};

QByteArray configLines() {
    QByteArray out = "00\r\n5\r\n";
    for (int i = 1; i <= ConfigNameCount; ++i)
        out += "Name " + QByteArray::number(i) + "\r\n";
    return out + "-60\r\n40\r\n0\r\n3000\r\n";
}

const QList<Loader> &loaders() {
    static const QList<Loader> all = {
        {"password.ini", "[Idiomas]\r\nLanguage=3\r\n",
         [](const QString &path) { return readLanguageIndex(path) == 1; }},
        {"COM.INI", "[ComPort1]\r\nPort=/dev/ttyS9\r\n",
         [](const QString &path) { return loadComSettings(path).Port == QStringLiteral("COM8"); }},
        {"CONFIG.INI", configLines(),
         [](const QString &path) {
             ConfigData data;
             return LoadConfigFile(path, data) == 1 && data.EquipmentCount == 0 &&
                    data.VacuumScaleMax == 2200;
         }},
        {"enus.ini", "[MSG]\r\nmsgCond=Condenser: \r\n",
         [](const QString &path) {
             const WindowLanguage lang = loadWindowLanguage(QFileInfo(path).path(), 3);
             return !LanguageTexts::fromFile(path).hasFile() && lang.reportMissing &&
                    lang.texts.text(lang::MSG_msgCond) == QString::fromUtf8(lang::MSG_msgCond.def);
         }},
        {"password.ini (write)", "[Idiomas]\r\nLanguage=3\r\n",
         [](const QString &path) {
             return !writeZoneLimits(path, ZoneLimits{10, 20});
         }},
    };
    return all;
}

// Runs f on a thread of its own; false when it was still blocked after the time limit (then a
// writer is opened on the pipe so the thread can end).
bool finishesWithoutBlocking(const std::function<void()> &f, const QString &fifo) {
    QThread *thread = QThread::create(f);
    thread->start();
    const bool finished = thread->wait(3000);
    if (!finished) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        thread->wait();
    }
    delete thread;
    return finished;
}

} // namespace

class TestSettingsFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hostileFiles_data() {
        QTest::addColumn<int>("loader");
        QTest::addColumn<QString>("kind");
        for (int i = 0; i < loaders().size(); ++i) {
            for (const char *kind : {"over the size cap", "named pipe"})
                QTest::addRow("%s, %s", qPrintable(loaders()[i].fileName), kind) << i << kind;
        }
    }
    void hostileFiles() {
        QFETCH(int, loader);
        QFETCH(QString, kind);
        const Loader &l = loaders()[loader];
        QTemporaryDir dir;
        const QString path = dir.filePath(l.fileName.section(u' ', 0, 0));

        // The good content works: the loader tells a read file from its defaults.
        writeFile(path, l.goodContent);
        QVERIFY(!l.tookDefaults(path));
        QFile::remove(path);

        QByteArray big;
        if (kind == "over the size cap") {
            // Good keys first, then comment lines, so a reader without the cap finds them.
            big = l.goodContent;
            const QByteArray filler = ";" + QByteArray(78, 'x') + "\r\n";
            while (big.size() <= MaxSmallFileBytes)
                big += filler;
            writeFile(path, big);
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        bool defaults = false;
        QVERIFY2(finishesWithoutBlocking([&] { defaults = l.tookDefaults(path); }, path),
                 "the loader waited on a pipe");
        QVERIFY(defaults);
        if (!big.isEmpty())
            QCOMPARE(readAll(path), big); // a refused file is never written over
    }

    void readSmallFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("device through a link") << "zero-link" << int(SmallFileRead::NotRegular);
        QTest::newRow("device") << "/dev/zero" << int(SmallFileRead::NotRegular);
        QTest::newRow("missing") << "none.ini" << int(SmallFileRead::Missing);
        QTest::newRow("empty name") << "" << int(SmallFileRead::Missing);
        QTest::newRow("exactly at the cap") << "at-cap" << int(SmallFileRead::Ok);
        QTest::newRow("one byte over") << "over-cap" << int(SmallFileRead::TooLarge);
        QTest::newRow("size the system does not know")
            << "/proc/self/status" << int(SmallFileRead::Ok);
    }
    void readSmallFile() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QTemporaryDir dir;
        QVERIFY(QFile::link("/dev/zero", dir.filePath("zero-link")));
        writeFile(dir.filePath("at-cap"), QByteArray(MaxSmallFileBytes, 'a'));
        writeFile(dir.filePath("over-cap"), QByteArray(MaxSmallFileBytes + 1, 'a'));
        const QString full = path.isEmpty() || path.startsWith(u'/') ? path : dir.filePath(path);
        const SmallFileRead read = ::readSmallFile(full);
        QCOMPARE(int(read.status), status);
        QCOMPARE(read.bytes.isEmpty(), status != SmallFileRead::Ok);
    }

    // A file in /proc reports no size; it is read up to the cap and measured as it comes.
    void sizeIsCheckedWhileReading() {
        const SmallFileRead tiny = ::readSmallFile(QStringLiteral("/proc/self/status"), 16);
        QCOMPARE(int(tiny.status), int(SmallFileRead::TooLarge));
    }
};

QTEST_GUILESS_MAIN(TestSettingsFiles)
#include "tst_settingsfiles.moc"
