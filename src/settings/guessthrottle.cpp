/*
 * Counts wrong guesses at a secret in a small INI file shared between processes, with one section
 * per secret, and makes each check wait according to that count. beginCheck waits until
 * remaining() reaches zero, then counts the check as failed and stamps the time before the caller
 * checks. failed() restamps the time at the end of a wrong check, and succeeded() clears the
 * count. Each read-modify-write runs under a lock file beside the state file.
 */
#include "settings/guessthrottle.h"

#include "settings/inifile.h"

#include <QDateTime>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace {

const QString kFileName = QStringLiteral("guesses.ini");

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

GuessThrottle::GuessThrottle(const QString &secret, const QString &stateDir)
    : secret_(secret),
      file_(QDir(stateDir.isEmpty() ? stateFolder() : stateDir).filePath(kFileName)) {}

QString GuessThrottle::stateFolder() {
    const QString forced = qEnvironmentVariable("LYO_STATE_DIR");
    if (!forced.isEmpty())
        return forced;
#ifdef Q_OS_UNIX
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/lyoconsole");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/lyoconsole");
#endif
}

// Failures 0..2 wait 0; 3 waits 1 s, 4 waits 2 s and 12 waits 512 s. From 13 on, 1024 s would pass
// the 15-minute cap, so the cap applies.
std::chrono::milliseconds GuessThrottle::waitAfter(int failures) {
    if (failures < FreeChecks)
        return std::chrono::milliseconds(0);
    const int doublings = failures - FreeChecks;
    // Past this many doublings the longest wait is reached anyway (and the shift stays safe).
    if (doublings >= 20)
        return LongestWait;
    return std::min<std::chrono::milliseconds>(FirstWait * (qint64(1) << doublings), LongestWait);
}

GuessThrottle::State GuessThrottle::read() const {
    const IniDocument doc = IniFile(file_).load();
    State state;
    // A missing or unreadable count reads as 0, and a negative one is raised to 0. A missing Last
    // gives 0, so any wait counts as already over.
    state.failures = qMax(
        0, parseDecimalInt(doc.value(secret_, QStringLiteral("Failures"), QString())).value_or(0));
    state.lastMs = doc.value(secret_, QStringLiteral("Last"), QString()).toLongLong();
    return state;
}

bool GuessThrottle::write(const State &state) const {
    IniFile ini(file_);
    ini.setOwnerOnly(true);
    return ini.writeValues(secret_, {{QStringLiteral("Failures"), QString::number(state.failures)},
                                     {QStringLiteral("Last"), QString::number(state.lastMs)}});
}

std::chrono::milliseconds GuessThrottle::remaining(const State &state, qint64 now) const {
    const qint64 wait = waitAfter(state.failures).count();
    // A clock set back must not make the wait longer than the wait itself.
    const qint64 elapsed = qMax<qint64>(0, now - state.lastMs);
    // With 4 failures the wait is 2000 ms; if Last was 1500 ms ago, 500 ms remain.
    return std::chrono::milliseconds(qMax<qint64>(0, wait - elapsed));
}

std::chrono::milliseconds GuessThrottle::waitBeforeNextCheck() const {
    return remaining(read(), nowMs());
}

void GuessThrottle::beginCheck() {
    // The state folder may not exist yet at the first check.
    QDir().mkpath(QFileInfo(file_).absolutePath());
    QLockFile lock(file_ + QStringLiteral(".lock"));
    for (;;) {
        // A state folder that cannot be locked (or written) slows nobody down: the wait is a
        // brake on guessing, the slow hash and the file's mode are the protection.
        const bool locked = lock.tryLock(5000);
        State state = read();
        const std::chrono::milliseconds wait = remaining(state, nowMs());
        // The check is counted before the caller makes it, so a check killed half-way still counts
        // and a parallel process sees the raised count at once.
        if (wait.count() == 0) {
            state.failures += 1;
            state.lastMs = nowMs();
            write(state);
            if (locked)
                lock.unlock();
            return;
        }
        // The lock is released before sleeping so other processes are not held for the whole wait.
        // The state is read again afterwards, since another process may have counted a check in
        // the meantime.
        if (locked)
            lock.unlock();
        QThread::msleep(static_cast<unsigned long>(wait.count()));
    }
}

void GuessThrottle::failed() {
    QLockFile lock(file_ + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(5000);
    State state = read();
    // beginCheck already added the failure, so only the time moves here, and never backwards. With
    // no count, nothing is written.
    if (state.failures > 0) {
        state.lastMs = qMax(state.lastMs, nowMs());
        write(state);
    }
    if (locked)
        lock.unlock();
}

void GuessThrottle::succeeded() {
    QLockFile lock(file_ + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(5000);
    // Written only when there is a count to clear, so a success otherwise costs no write.
    if (read().failures != 0)
        write(State{});
    if (locked)
        lock.unlock();
}
