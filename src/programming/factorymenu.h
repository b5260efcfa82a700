#pragma once

#include "link/bodycodec.h"
#include "link/linktimings.h"
#include "link/transfer.h"
#include "programming/menufieldtable.h"

#include <QStringList>

#include <array>

// The factory menus (message types "48" and "49"): what a controller is built as. Full-size
// controllers ('F', 'X') carry the model, counts, options and limits in "48" and the alarm
// limits in "49"; compact ones ('A'..'D') carry a short "48" only.

inline constexpr int FactoryMenuType = 48;
inline constexpr int FactoryAlarmType = 49;
inline constexpr int FactoryTrays = 10;
// The answers of both factory menus are taken from this many characters on.
inline constexpr int FactoryAnswerMinLength = 18;

// The option bits as the check boxes add them up: the four low ones travel in the second
// option character, the two pumps in the first.
enum FactoryOption : int {
    OptionFreezing = 1,
    OptionIsolationValve = 2,
    OptionVialClosing = 4,
    OptionDoorClosing = 8,
    OptionTwoVacuumPumps = 16,
};

// The last factory values received from a full-size controller. Field names are those of
// the layouts and of lyoctl's JSON.
struct TFactoryValues {
    int ModelIndex = 0; // into FactoryModelNames()
    int NumTrays = 0;   // also the number of tray fields in the "49" answer
    int NumProducts = 0;
    quint8 Options = 0; // as received: first option character high, second low
    bool FreezingEnabled = false;
    bool IsolationValve = false;
    bool VialClosing = false;
    bool DoorClosing = false;
    bool TwoVacuumPumps = false;
    int SecondPumpTime = 0;
    int VacuumStartTemp = 0;    // °C
    int RampStartVacuum = 0;    // uHg, versions below 3
    int VacuumHysteresis = 0;   // uHg, versions below 3
    int MaxVacuum = 0;          // uHg, versions below 3
    int CondenserDelay = 0;     // min
    int AlarmMinVacuum = 0;     // uHg
    int AlarmCondenserTemp = 0; // °C
    // °C. Whole degrees both ways on the wire, so kept as integers.
    std::array<int, FactoryTrays> TrayMaxTemp{};

    // Body "48"; the three vacuum fields only below version 3. Its option characters are the
    // fields "OptionsHigh" and "OptionsLow", composed from the option flags the table declares
    // with their bits (FactoryOption).
    static const MenuFieldTable<TFactoryValues> &fields();
    static const wire::Layout &layout() { return fields().layout(); }
    // Body "49" before its tray fields.
    static const MenuFieldTable<TFactoryValues> &alarmFields();
    // Body "49" with this many tray fields: ten in a write, NumTrays in an answer.
    static wire::Layout alarmLayout(int trays = FactoryTrays);

    // The option bits of the check boxes (FactoryOption), as Send adds them up.
    int optionBits() const;
    void setOptionBits(int bits);

    // Every field by name; the options as the check boxes give them.
    wire::Values toValues() const;
    // Takes every field the values hold; the options from "OptionsHigh" and "OptionsLow".
    void takeValues(const wire::Values &values);
    bool operator==(const TFactoryValues &) const = default;
};

// The model list of the full-size window, index = ModelIndex; the last entry is empty.
const QStringList &FactoryModelNames();

// The compact controllers' factory values.
struct CompactFactoryValues {
    int ModelIndex = 0;      // model list index x 4 + type list index
    int VacuumAlarm = 0;     // uHg
    int TrayAlarm = 0;       // °C
    int CondenserOffset = 0; // °C

    static const MenuFieldTable<CompactFactoryValues> &fields();
    static const wire::Layout &layout() { return fields().layout(); }
    wire::Values toValues() const;
    static CompactFactoryValues fromValues(const wire::Values &values);
    bool operator==(const CompactFactoryValues &) const = default;
};

// The compact window's two lists; ModelIndex = model x CompactTypeCount + type.
const QStringList &CompactModelNames();
const QStringList &CompactTypeNames();
inline constexpr int CompactTypeCount = 4;

// The answer handlers, as pure functions of the answer body (after the type). Every answer
// counts; a field that is not a number keeps its value and the next is read at its place.
bool OnFactoryAnswer(const QByteArray &body, int version, TFactoryValues *rx);
// Takes rx->NumTrays tray fields (0..10), so "48" must have been decoded first.
bool OnFactoryAlarmAnswer(const QByteArray &body, TFactoryValues *rx);
bool OnCompactFactoryAnswer(const QByteArray &body, CompactFactoryValues *rx);

// The write bodies after the direction character.
QByteArray FactoryBody(const TFactoryValues &values, int version);
QByteArray FactoryAlarmBody(const TFactoryValues &values);
QByteArray CompactFactoryBody(const CompactFactoryValues &values);

// The transfers: "48" then "49" for a full-size controller, one "48" for a compact one. A
// receive fills *rx, which must outlive the job; copy it into what is shown only when the
// job succeeded. Every write is journalled with the factory mode in its action.
TransferPlan FactoryReceivePlan(int address, int version, const LinkTimings &timings,
                                TFactoryValues *rx);
TransferPlan FactorySendPlan(int address, int version, const TFactoryValues &values);
TransferPlan CompactFactoryReceivePlan(int address, const LinkTimings &timings,
                                       CompactFactoryValues *rx);
TransferPlan CompactFactorySendPlan(int address, const CompactFactoryValues &values);
