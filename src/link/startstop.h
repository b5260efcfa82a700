#pragma once

#include "link/transfer.h"

// Starting ("04") or stopping ("05") the process of one controller: one command, up to
// three sends one second apart, acknowledged by "14" or refused by "15" with a code.
TransferPlan StartStopPlan(int address, bool start);

// What the operator is told once the exchange has ended.
enum class StartStopOutcome {
    Acknowledged, // nothing to report
    Refused,      // acknowledged only after a refusal, or refused every time: report the code
    NoAnswer,     // never acknowledged nor refused
};
StartStopOutcome ClassifyStartStop(const TransferResult &result);
