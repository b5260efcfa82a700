#pragma once

#include <functional>

// Runs stop in the event loop when the program is asked from outside to end (SIGINT,
// SIGTERM, SIGHUP): a signal handler may only write to a pipe, so the ending itself (a
// console that hands forced outputs back first, a poll that prints what it has) happens in
// Qt. Installed once per program; a later call changes what stop does.
void onStopSignals(std::function<void()> stop);
