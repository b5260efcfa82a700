#pragma once

#include "../support/testpaths.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStringList>
#include <QTest>

// A lyosim process for the length of a test; its pseudo-terminal path is known once it
// has started.
class SimLine {
public:
    explicit SimLine(const QStringList &equipments, const QStringList &extra = {}) {
        QStringList args = extra;
        if (const qsizetype i = extra.indexOf(QStringLiteral("--link"));
            i >= 0 && i + 1 < extra.size())
            link_ = extra[i + 1];
        for (const QString &e : equipments)
            args << "--equipment" << e;
        process_.setProgram(LYOSIM_PATH);
        process_.setArguments(args);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start();
        if (process_.waitForReadyRead(5000))
            path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~SimLine() {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
    }
    QString path() const { return path_; }
    // Gone without a word, as a line is when its adapter is pulled. The link goes with
    // it, as the device node of a pulled adapter does: left behind, it would name a
    // terminal number the next pseudo-terminal of another test may get, and a console
    // reopening the line would take that test's line.
    void kill() {
        process_.kill();
        process_.waitForFinished(3000);
        if (!link_.isEmpty())
            QFile::remove(link_);
    }

private:
    QProcess process_;
    QString path_;
    QString link_;
};

struct CtlRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// A started program's end (killed after timeoutMs): exit status, -1 when it did not exit
// normally, and what it wrote.
inline CtlRun finishedRun(QProcess &p, int timeoutMs) {
    CtlRun run;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

// lyoctl with this process's environment and `environment` on top, `input` on its standard
// input and then the end of it.
inline CtlRun runLyoctl(const QStringList &args, int timeoutMs = 30000,
                        const QHash<QString, QString> &environment = {},
                        const QByteArray &input = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto i = environment.begin(); i != environment.end(); ++i)
        env.insert(i.key(), i.value());
    p.setProcessEnvironment(env);
    p.start(LYOCTL_PATH, args);
    p.write(input);
    p.closeWriteChannel();
    return finishedRun(p, timeoutMs);
}
