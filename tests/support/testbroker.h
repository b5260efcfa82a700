#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A mosquitto broker of the test's (or benchmark's) own on a free loopback port, without
// persistence, and the mosquitto_sub clients that watch it.

// The program's events run meanwhile (a publisher in the same process needs them).
inline void waitWithEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A port nobody listens on now: the system picks it, and it is let go at once.
inline int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

inline bool acceptsConnections(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

class TestBroker {
public:
    explicit TestBroker(int port = 0) : port_(port ? port : freeLoopbackPort()) {
        writeConfig("allow_anonymous true\n");
    }
    // A broker that takes only `user` with `password`.
    TestBroker(const QString &user, const QString &password) : port_(freeLoopbackPort()) {
        const QString file = dir_.filePath("passwords");
        QProcess::execute(QStringLiteral("mosquitto_passwd"), {"-c", "-b", file, user, password});
        // Started as root, mosquitto reads it as its own unprivileged user.
        const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QFile::setPermissions(dir_.path(), readable | QFileDevice::ExeOwner |
                                               QFileDevice::ExeGroup | QFileDevice::ExeOther);
        QFile::setPermissions(file, readable);
        writeConfig(QStringLiteral("allow_anonymous false\npassword_file %1\n").arg(file));
    }
    ~TestBroker() { stop(); }

    // False when it did not take connections within a few seconds.
    bool start() {
        process_.start(QStringLiteral("mosquitto"), {"-c", dir_.filePath("mosquitto.conf")});
        if (!process_.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            if (acceptsConnections(port_))
                return true;
            waitWithEvents(50);
        }
        return false;
    }
    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(3000);
    }
    int port() const { return port_; }
    QString url() const { return QStringLiteral("mqtt://127.0.0.1:%1").arg(port_); }

private:
    void writeConfig(const QString &access) {
        QFile conf(dir_.filePath("mosquitto.conf"));
        if (conf.open(QIODevice::WriteOnly))
            conf.write(QStringLiteral("listener %1 127.0.0.1\npersistence false\nlog_dest none\n")
                           .arg(port_)
                           .toUtf8() +
                       access.toUtf8());
    }

    QTemporaryDir dir_;
    int port_;
    QProcess process_;
};

// mosquitto_sub on a topic filter: every message as "retained-flag topic payload".
class TopicWatch {
public:
    TopicWatch(int port, const QString &filter) : port_(port) {
        process_.start(QStringLiteral("mosquitto_sub"),
                       {"-h", "127.0.0.1", "-p", QString::number(port), "-q", "1", "-v", "-F",
                        "%r %t %p", "-t", filter});
        process_.waitForStarted(5000);
        probeTopic_ = filter;
        probeTopic_.replace(QStringLiteral("#"), QStringLiteral("probe"));
    }
    ~TopicWatch() {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
    }
    // Waits until the subscription is in place (a probe message comes back).
    bool ready() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            QProcess::execute(QStringLiteral("mosquitto_pub"),
                              {"-h", "127.0.0.1", "-p", QString::number(port_), "-t", probeTopic_,
                               "-m", "probe"});
            if (waitFor(probeTopic_, 300))
                return true;
        }
        return false;
    }
    // Every line so far.
    QStringList lines() {
        buffer_ += process_.readAllStandardOutput();
        QStringList out;
        for (const QByteArray &l : buffer_.split('\n'))
            if (!l.isEmpty())
                out << QString::fromUtf8(l);
        return out;
    }
    // Waits up to timeoutMs for a message on `topic` whose payload contains `part`; the
    // test's own event loop runs meanwhile (a publisher in the test process needs it).
    bool waitFor(const QString &topic, int timeoutMs, const QString &part = {}) {
        QElapsedTimer clock;
        clock.start();
        do {
            waitWithEvents(50);
            for (const QString &l : lines()) {
                const QStringList f = l.split(u' ');
                if (f.size() >= 3 && f[1] == topic && l.section(u' ', 2).contains(part))
                    return true;
            }
        } while (clock.elapsed() < timeoutMs);
        return false;
    }

private:
    int port_;
    QProcess process_;
    QByteArray buffer_;
    QString probeTopic_;
};

// What the broker holds retained under a filter: topic → payload.
inline QMap<QString, QByteArray> retainedMessages(int port, const QString &filter) {
    QProcess p;
    p.start(QStringLiteral("mosquitto_sub"),
            {"-h", "127.0.0.1", "-p", QString::number(port), "--retained-only", "-W", "1", "-v",
             "-F", "%t %p", "-t", filter});
    p.waitForFinished(5000);
    QMap<QString, QByteArray> out;
    for (const QByteArray &l : p.readAllStandardOutput().split('\n')) {
        const qsizetype space = l.indexOf(' ');
        if (space > 0)
            out[QString::fromUtf8(l.left(space))] = l.mid(space + 1);
    }
    return out;
}
