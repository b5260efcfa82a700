#pragma once

#include <QString>

#include <chrono>

// Slows down whoever guesses a secret (the menu password, the access codes): the first three
// checks in a row are free, then each next one waits twice as long as the one before (1 s,
// 2 s, 4 s ... up to a quarter of an hour). A correct answer clears the count.
//
// The count lives in a small file in the user's state folder, so it survives the program:
// lyoctl started again and again, or the console restarted, waits all the same. Several
// processes share it: a check is counted as failed before it is made (and cleared when it
// succeeds), so parallel guessers queue behind the same wait and a killed check still
// counts.
class GuessThrottle {
public:
    // `secret` names the count ("menu", "access"); `stateDir` empty means stateFolder().
    explicit GuessThrottle(const QString &secret, const QString &stateDir = {});

    // How long the next check must wait from now; zero when it may run at once.
    std::chrono::milliseconds waitBeforeNextCheck() const;
    // The same in whole seconds, rounded up, as the operator is told it; zero: no wait.
    qint64 secondsBeforeNextCheck() const { return (waitBeforeNextCheck().count() + 999) / 1000; }
    // Waits out that time (blocking: call it off the UI thread), then counts the check as
    // failed until succeeded() says otherwise.
    void beginCheck();
    // The check's outcome. A wrong answer starts the next wait now, at the end of the check
    // (a slow check must not use up the wait).
    void failed();
    void succeeded();

    // $LYO_STATE_DIR when set; else the platform's per-user state folder for this program
    // ($XDG_STATE_HOME/lyoconsole, ~/.local/state/lyoconsole).
    static QString stateFolder();

    static constexpr int FreeChecks = 3;
    static constexpr std::chrono::milliseconds FirstWait{1000};
    static constexpr std::chrono::milliseconds LongestWait{15 * 60 * 1000};
    static std::chrono::milliseconds waitAfter(int failures);

private:
    struct State {
        int failures = 0;
        qint64 lastMs = 0; // when the last counted check began or failed, ms since the epoch
    };
    State read() const;
    bool write(const State &state) const;
    std::chrono::milliseconds remaining(const State &state, qint64 nowMs) const;

    QString secret_;
    QString file_;
};
