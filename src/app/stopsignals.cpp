/*
 * Lets Qt code run a stop action when SIGINT, SIGTERM or SIGHUP arrives, using a pipe. The signal
 * handler only writes one byte to the pipe. A QSocketNotifier on the pipe's read end wakes the
 * event loop, drains the pipe and calls the stored action there.
 */
#include "stopsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

namespace {
int stopPipe[2] = {-1, -1};
std::function<void()> stopAction;

void onSignal(int) {
    [[maybe_unused]] auto n = ::write(stopPipe[1], "s", 1);
}
} // namespace

void onStopSignals(std::function<void()> stop) {
    stopAction = std::move(stop);
    // The pipe and the handlers are set up on the first call only; a later call just swaps
    // stopAction. If pipe() fails, no notifier or handler is installed at all.
    if (stopPipe[0] >= 0 || ::pipe(stopPipe) != 0)
        return;
    auto *notifier =
        new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, QCoreApplication::instance(), [] {
        // Several pending bytes are drained in one read, so signals that arrive close together
        // usually lead to a single stop call.
        char drained[16];
        [[maybe_unused]] auto n = ::read(stopPipe[0], drained, sizeof drained);
        if (stopAction)
            stopAction();
    });
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        std::signal(s, onSignal);
}
