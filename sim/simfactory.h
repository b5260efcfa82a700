#pragma once

#include "simcodec.h"

#include <QtGlobal>

#include <array>
#include <optional>

namespace sim {

struct Equipment;
struct Answer;

// What a controller keeps of its factory menus, and what a technician forces by hand.
struct FactoryState {
    bool initialised = false; // counts and type come from the equipment's line at first use
    // Full-size ('F', 'X'), "48" and "49".
    int modelIndex = 6;
    int numTrays = 0;
    int numProducts = 0;
    int optionsHigh = 0; // option characters as stored, "0" + 0..15 each
    int optionsLow = 1;
    int secondPumpTime = 30;
    int vacuumStartTemp = -30;
    int rampStartVacuum = 500; // versions below 3
    int vacuumHysteresis = 50; // versions below 3
    int maxVacuum = 800;       // versions below 3
    int condenserDelay = 10;
    int alarmMinVacuum = 1000;
    int alarmCondenserTemp = -20;
    std::array<int, 10> trayMaxTemp{};
    // Compact ('A'..'D'), "48".
    int compactModelIndex = 0;
    int vacuumAlarm = 1500;
    int trayAlarm = 40;
    int condenserOffset = 0;
    // Technical menu: "06" forces, "07" releases.
    bool technical = false;
    quint16 forcedRelays = 0;
    std::array<int, 10> forcedPower{};
};

// Factory ("48", "49") and technical ("06", "07") requests: nothing when the request is not
// one of them or the controller keeps quiet. Writes that do not fit the layout are refused
// with code 2; refuse=CODE refuses every write.
std::optional<Answer> factoryAnswer(Equipment &e, const Request &r);

// The output bits and tray power the status pages show: forced ones while a technician
// holds the technical menu.
quint32 shownOutputs(const Equipment &e);
int shownTrayPower(const Equipment &e, int tray);

} // namespace sim
