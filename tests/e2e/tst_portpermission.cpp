#include "../support/testpaths.h"
#include "link/portaccess.h"
#include "simline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A serial device the user may not use, as /dev/ttyUSB0 is for a user outside "dialout": the
// simulator's terminal with no permission for anyone but its owner. Run as root, the program
// runs as "nobody" (root may open anything); otherwise the terminal loses its owner's rights.
CtlRun runDenied(const QString &program, QStringList args, const QString &pty) {
    QProcess p;
    if (::geteuid() == 0) {
        ::chmod(QFile::encodeName(pty).constData(), 0600);
        args.prepend(program);
        args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--"} + args;
        p.start(QStringLiteral("setpriv"), args);
    } else {
        ::chmod(QFile::encodeName(pty).constData(), 0);
        p.start(program, args);
    }
    return finishedRun(p, 30000);
}

// Folders the other user may read and write.
void openToAll(const QTemporaryDir &dir) {
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// The console's settings and working folders for a line, in `language` (1 pt, 2 es, 3 en),
// open to the other user a denied run takes.
void consoleFolders(const QTemporaryDir &settings, const QTemporaryDir &work, const QString &port,
                    int language) {
    openToAll(settings);
    openToAll(work);
    const QDir share(LYO_SHARE_DIR);
    for (const QString &name : share.entryList({"*.ini", "*.bmp"}))
        QVERIFY(QFile::copy(share.filePath(name), settings.filePath(name)));
    QFile pw(settings.filePath("password.ini"));
    QVERIFY(pw.open(QIODevice::ReadOnly));
    const QByteArray text =
        pw.readAll().replace("Language=1", "Language=" + QByteArray::number(language));
    pw.close();
    QVERIFY(pw.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pw.write(text);
    pw.close();
    QFile com(settings.filePath("COM.INI"));
    QVERIFY(com.open(QIODevice::WriteOnly));
    com.write(("[ComPort1]\r\nPort=" + port + "\r\n").toUtf8());
    com.close();
    for (const QString &name : QDir(settings.path()).entryList(QDir::Files))
        QFile::setPermissions(settings.filePath(name),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ReadOther | QFileDevice::WriteOther);
}

QStringList consoleArguments(const QTemporaryDir &settings, const QTemporaryDir &work) {
    return {"--settings-dir",          settings.path(), "--work-dir", work.path(), "--screenshot",
            work.filePath("shot.png"), "--quit-after",  "1",          "-platform", "offscreen"};
}

// The port as another program holds it: opened for exclusive use, with its lock file.
class HeldPort {
public:
    explicit HeldPort(const QString &path) {
        port_.setPortName(path);
        held_ = port_.open(QIODevice::ReadWrite);
    }
    bool held() const { return held_; }

private:
    QSerialPort port_;
    bool held_ = false;
};

} // namespace

class TestPortPermission : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only a refusal on a device the user may not use is a permission problem; a refusal on
    // one it may use is another program holding the port.
    void accessDeniedIsTold_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("mayReadWrite");
        QTest::addColumn<bool>("denied");
        QTest::newRow("permission, no rights")
            << int(QSerialPort::PermissionError) << false << true;
        QTest::newRow("permission, rights: in use")
            << int(QSerialPort::PermissionError) << true << false;
        QTest::newRow("open error, no rights") << int(QSerialPort::OpenError) << false << false;
        QTest::newRow("not found") << int(QSerialPort::DeviceNotFoundError) << false << false;
    }
    void accessDeniedIsTold() {
        QFETCH(int, error);
        QFETCH(bool, mayReadWrite);
        QFETCH(bool, denied);
        QCOMPARE(PortAccessDenied(QSerialPort::SerialPortError(error), mayReadWrite), denied);
    }

    void mayReadWriteAsksTheSystem() {
        QTemporaryDir dir;
        const QString file = dir.filePath("device");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(MayReadWrite(file));
        QVERIFY(!MayReadWrite(dir.filePath("missing")));
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
        // Root may write it all the same, and the port would open.
        QCOMPARE(MayReadWrite(file), ::geteuid() == 0);
        QVERIFY(!CurrentUserName().isEmpty());
    }

    // lyoctl says who must join which group, and that a new login is needed.
    void lyoctlTellsHowToGetAccess() {
        SimLine line({"address=1 model=KT4100"});
        QVERIFY(!line.path().isEmpty());
        const CtlRun run =
            runDenied(LYOCTL_PATH, {"start", "--port", line.path(), "--address", "1"}, line.path());
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains("permission denied"), run.err.constData());
        QVERIFY2(run.err.contains("to the group dialout (sudo adduser "), run.err.constData());
        QVERIFY2(run.err.contains("log out and in again"), run.err.constData());
        QVERIFY2(!run.err.contains("in use by another program"), run.err.constData());
    }

    // The port search tells a port the user may not use from one another program holds.
    void probeTellsHowToGetAccess() {
        SimLine line({"address=1 model=KT4100"});
        QVERIFY(!line.path().isEmpty());
        const CtlRun run =
            runDenied(LYOCTL_PATH, {"ports", "--probe", "--count", "1", line.path()}, line.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.out.contains("permission denied (add the user "), run.out.constData());
        QVERIFY2(run.out.contains("to the group dialout, then log out and in again"),
                 run.out.constData());
    }

    // The console says it in the user's language (here Spanish).
    void consoleTellsHowToGetAccessInItsLanguage() {
        SimLine line({"address=1 model=KT4100"});
        QVERIFY(!line.path().isEmpty());
        QTemporaryDir settings, work;
        consoleFolders(settings, work, line.path(), 2);
        const CtlRun run =
            runDenied(LYOCONSOLE_PATH, consoleArguments(settings, work), line.path());
        QCOMPARE(run.exitCode, 0);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains("Sin permiso para abrir el puerto " + line.path()), run.err);
        QVERIFY2(err.contains("al grupo dialout (sudo adduser "), run.err);
    }

    // A port another program holds is said to be in use, never a matter of the user's
    // rights: the user may read and write the device, whoever the user is.
    void heldPortIsInUse() {
        SimLine line({"address=1 model=KT4100"});
        QVERIFY(!line.path().isEmpty());
        HeldPort holder(line.path());
        QVERIFY(holder.held());

        const CtlRun start = runLyoctl({"start", "--port", line.path(), "--address", "1"});
        QCOMPARE(start.exitCode, 3);
        QVERIFY2(start.err.contains("in use by another program"), start.err.constData());
        QVERIFY2(!start.err.contains("permission denied"), start.err.constData());
        QVERIFY2(!start.err.contains("dialout"), start.err.constData());

        const CtlRun probe = runLyoctl({"ports", "--probe", "--count", "1", line.path()});
        QVERIFY2(probe.out.contains("in use by another program"), probe.out.constData());
        QVERIFY2(!probe.out.contains("permission denied"), probe.out.constData());

        QTemporaryDir settings, work;
        consoleFolders(settings, work, line.path(), 1);
        QProcess console;
        console.start(LYOCONSOLE_PATH, consoleArguments(settings, work));
        const CtlRun run = finishedRun(console, 30000);
        QCOMPARE(run.exitCode, 0);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains("A porta " + line.path() + " está em uso por outro programa"),
                 run.err);
        QVERIFY2(!err.contains("Sem permissão"), run.err);
    }
};

QTEST_GUILESS_MAIN(TestPortPermission)
#include "tst_portpermission.moc"
