#pragma once

// What the benchmarks that run the console or lyoctl on a line share: a lyosim line, the
// folders the console reads (the shipped language and password files, the button pictures,
// COM.INI on the line, CONFIG.INI with the equipments' names) and the CPU time spent.
#include "../tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <sys/resource.h>

namespace benchline {

// CPU seconds this process has used, user and system.
inline double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec +
           u.ru_stime.tv_usec / 1e6;
}

// count full-size dryers of ten trays and ten probes at addresses 1..count.
inline QStringList dryers(int count) {
    QStringList args;
    for (int a = 1; a <= count; ++a)
        args << "--equipment"
             << QStringLiteral("address=%1 model='KV2101 B%1' version='Vers. 3.00' trays=10 "
                               "products=10")
                    .arg(a);
    return args;
}

// Starts lyosim with the arguments; the line's path, or empty when it did not start.
inline QString start(QProcess &sim, const QStringList &args) {
    sim.start(LYOSIM_PATH, args);
    if (!sim.waitForReadyRead(5000))
        return {};
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

// The settings and working folders of a console on the line (no COM.INI without one).
inline void writeFolders(const QString &settingsDir, const QString &workDir, const QString &line,
                         const QStringList &names) {
    for (const QString &name : QDir(LYO_SHARE_DIR).entryList({"*.ini", "*.bmp"}))
        QFile::copy(QDir(LYO_SHARE_DIR).filePath(name),
                    QDir(name.endsWith(".bmp") ? workDir : settingsDir).filePath(name));
    if (!line.isEmpty()) {
        QFile com(QDir(settingsDir).filePath("COM.INI"));
        com.open(QIODevice::WriteOnly);
        com.write(("[ComPort1]\r\nPort=" + line + "\r\nBaudRate=38400\r\n").toUtf8());
    }
    QFile config(QDir(workDir).filePath("CONFIG.INI"));
    config.open(QIODevice::WriteOnly);
    QByteArray lines = "00\r\n" + QByteArray::number(names.size()) + "\r\n";
    for (int i = 0; i < 32; ++i)
        lines += names.value(i).toUtf8() + "\r\n";
    config.write(lines + "-60\r\n60\r\n0\r\n2200\r\n");
}

} // namespace benchline
