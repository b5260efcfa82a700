#pragma once

#include "link/bodycodec.h"
#include "link/transfer.h"

#include <array>
#include <optional>

// The technical menu: a technician forces the controller's relays and tray powers by hand
// with "06", and "07" hands the outputs back to the controller. Nothing is read back.

inline constexpr int TechnicalMenuType = 6;
inline constexpr int TechnicalLeaveType = 7;
inline constexpr int TechnicalRelays = 10;
inline constexpr int TechnicalTrays = 10;
// The power fields travel for this version only.
inline constexpr int TechnicalPowerVersion = 3;

struct TechnicalMenu {
    quint16 RelayMask = 0;                   // bit n-1: relay n (1..10) forced on
    std::array<int, TechnicalTrays> Power{}; // trays 1..10

    bool relay(int n) const;
    void setRelay(int n, bool on); // n outside 1..10 is ignored

    // The relay field ("Relay": four characters, most significant nibble first) and, for
    // version 3, one "Power" field per tray up to trayCount (at most ten). The powers'
    // editors take what their three-digit field holds, not more.
    static wire::Layout layout(int trayCount = TechnicalTrays);
    wire::Values toValues() const;
    bool operator==(const TechnicalMenu &) const = default;
};

// The "06" body after the direction character, or nullopt when a power does not fit its
// field (it would shift every later field).
std::optional<QByteArray> TechnicalBody(const TechnicalMenu &menu, char family, int version,
                                        int trayCount);

// "06" with the relays and powers; nullopt when TechnicalBody refuses.
std::optional<TransferPlan> TechnicalSendPlan(int address, char family, int version, int trayCount,
                                              const TechnicalMenu &menu);
// "07": the controller takes its outputs back. Up to three sends, like every write; the
// caller runs it however the technical window is left.
TransferPlan TechnicalLeavePlan(int address);
