#pragma once

#include "link/bodycodec.h"
#include "link/linktimings.h"
#include "link/transfer.h"
#include "programming/menufieldtable.h"

#include <array>

// The internal menu (message type "32"): the controller's process limits and the language
// of its own display. Compact controllers (families 'A'..'D') have one layout, full-size ones
// ('F', 'X') another that depends on the version.

inline constexpr int InternalMenuType = 32;

// A version 1 or 2 controller keeps its internal menu closed while it runs a process.
inline bool internalMenuOpensWhileRunning(int version) {
    return version == 3;
}

// Language of the controller's display, as it travels.
enum ControllerLanguage { LanguagePortuguese = 0, LanguageSpanish = 1, LanguageEnglish = 2 };

// Families 'A'..'D'. Field names are those of the layout and of lyoctl's JSON.
struct CompactInternalMenu {
    int Language = 0;
    int CondenserSetpoint = 0; // °C
    int VacuumMinRamp = 0;     // uHg
    int VacuumMax = 0;         // uHg
    int VacuumHysteresis = 0;  // uHg

    static const MenuFieldTable<CompactInternalMenu> &fields();
    static const wire::Layout &layout() { return fields().layout(); }
    wire::Values toValues() const;
    static CompactInternalMenu fromValues(const wire::Values &values);
    bool operator==(const CompactInternalMenu &) const = default;
};

inline constexpr int ParamRows = 10;
inline constexpr int ParamColumns = 5;
using ParamTableArray = std::array<std::array<int, ParamColumns>, ParamRows>;

// Families 'F' and 'X'. Version 3 adds the vacuum values; version 2 carries the 10 x 5
// ParamTable in five more blocks.
struct FullInternalMenu {
    int Language = 0;
    int StartTemperature = 0;     // °C, tray temperature that starts the process
    int VacuumMinRamp = 0;        // version 3
    int VacuumMax = 0;            // version 3
    int VacuumHysteresis = 0;     // version 3
    ParamTableArray ParamTable{}; // version 2: rows 1..10 by columns 1..5, each 0..999

    // Block 0; the vacuum fields only exist for version 3.
    static const MenuFieldTable<FullInternalMenu> &fields();
    static const wire::Layout &layout() { return fields().layout(); }
    // Blocks 1..5: one column of ParamTable, rows 1 to 10, under the name "Column".
    static const wire::Layout &columnLayout();
    // Whether the version splits the menu into blocks and carries ParamTable in them.
    static bool carriesParamTable(int version) { return version == 2; }
    wire::Values toValues() const;
    void takeValues(const wire::Values &values); // block 0 fields only
    bool operator==(const FullInternalMenu &) const = default;
};

// Version 2 splits the menu into this many blocks: block 0 and one per column.
inline constexpr int InternalBlocks = 1 + ParamColumns;

// The answer handlers, as pure functions of the answer body (after the type). They return
// whether the answer counts; rx is the receive buffer.

// Every answer of type "32" counts; a field that is not a number keeps its value (its width
// is skipped).
bool OnCompactInternalAnswer(const QByteArray &body, CompactInternalMenu *rx);
// Block 0 (version 2: after its block digit "0"): every field must be a number. Blocks 1..5:
// the block digit asked for, then ten numbers, all of which must parse.
bool OnInternalAnswer(const QByteArray &body, int version, int block, FullInternalMenu *rx);

// The write bodies after the direction character.
QByteArray CompactInternalBody(const CompactInternalMenu &menu);
QByteArray FullInternalBody(const FullInternalMenu &menu, char family, int version, int block);

// The transfers. A receive fills *rx, which must outlive the job; the caller copies it into
// what it shows only when the job succeeded, so a failed block leaves ParamTable as it was.
TransferPlan CompactInternalReceivePlan(int address, const LinkTimings &timings,
                                        CompactInternalMenu *rx);
TransferPlan CompactInternalSendPlan(int address, const CompactInternalMenu &menu);
TransferPlan FullInternalReceivePlan(int address, char family, int version,
                                     const LinkTimings &timings, FullInternalMenu *rx);
TransferPlan FullInternalSendPlan(int address, char family, int version,
                                  const FullInternalMenu &menu);
