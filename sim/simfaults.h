#pragma once

#include <array>

namespace sim {

// Faults a controller can be told to show on the line.
struct Faults {
    bool silent = false;
    int refuseCode = 0;       // writes and start/stop answered "15" with this code
    bool badSum = false;      // every answer with a wrong sum
    bool zeroTrailer = false; // "000" trailer instead of the sum
    bool garbage = false;     // bytes after the trailer
    bool split = false;       // answer written in two pieces with a pause between
    int delayMs = 0;          // extra time before answering
    int silentBlock = -1;     // internal menu block (version 2) left unanswered
    int refuseTray = 0;       // recipe writes of this tray (1..10) refused
    int silentTray = 0;       // recipe reads and writes of this tray left unanswered
    bool silentEnd = false;   // the closing "18" of a recipe write left unanswered
    int answerFrom = 0;       // answers other than identification and status carry this address
};

// One word of an equipment definition that sets a fault: a bare word for a flag, or
// word=VALUE for a number within low..high.
struct FaultKey {
    const char *name;
    const char *valueName; // nullptr: a bare word
    const char *help;
    bool Faults::*flag;
    int Faults::*number;
    int low;
    int high;
};

constexpr FaultKey flagFault(const char *name, const char *help, bool Faults::*flag) {
    return {name, nullptr, help, flag, nullptr, 0, 0};
}
constexpr FaultKey numberFault(const char *name, const char *valueName, const char *help,
                               int Faults::*number, int low, int high) {
    return {name, valueName, help, nullptr, number, low, high};
}

// Every fault a definition can name. The parser knows faults from this table only and
// --help lists it, so a fault cannot be accepted without being told.
inline constexpr std::array FaultKeys = {
    flagFault("silent", "never answers", &Faults::silent),
    numberFault("refuse", "CODE", "refuses every write and start/stop with CODE (1..9999)",
                &Faults::refuseCode, 1, 9999),
    flagFault("badsum", "answers with a wrong sum", &Faults::badSum),
    flagFault("trailer000", "answers with the \"000\" trailer instead of the sum",
              &Faults::zeroTrailer),
    flagFault("garbage", "sends bytes after each answer's trailer", &Faults::garbage),
    flagFault("split", "sends each answer in two pieces with a pause between", &Faults::split),
    numberFault("delay", "MS", "waits MS milliseconds (0..60000) more before answering",
                &Faults::delayMs, 0, 60000),
    numberFault("silentblock", "N",
                "leaves internal menu block N (0..5; 0 without blocks) unanswered",
                &Faults::silentBlock, 0, 5),
    numberFault("refusetray", "N", "refuses the recipe writes of tray N (1..10)",
                &Faults::refuseTray, 1, 10),
    numberFault("silenttray", "N",
                "leaves the recipe reads and writes of tray N (1..10) unanswered",
                &Faults::silentTray, 1, 10),
    flagFault("silentend", "leaves the closing \"18\" of a recipe write unanswered",
              &Faults::silentEnd),
    numberFault("answerfrom", "ADDR",
                "answers all but identification and status with address ADDR (1..32)",
                &Faults::answerFrom, 1, 32),
};

} // namespace sim
