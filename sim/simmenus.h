#pragma once

#include "simcodec.h"

#include <QByteArray>

#include <array>
#include <optional>

namespace sim {

struct Equipment;
struct Answer;

// What a controller keeps in its internal menu and clock, so that a write is read back.
struct MenuState {
    qint64 clockOffsetSeconds = 0; // the controller's clock against the PC's
    int language = 0;              // 0 Portuguese, 1 Spanish, 2 English
    int condenserSetpoint = -45;   // compact
    int startTemperature = -35;    // full-size
    int vacuumMinRamp = 200;       // compact; full-size version 3
    int vacuumMax = 800;
    int vacuumHysteresis = 50;
    std::array<std::array<int, 5>, 10> table{}; // version 2: rows 1..10, columns 1..5
    MenuState();
};

// Clock ("03") and internal menu ("32") requests: nothing when the request is not one of
// them or the controller keeps quiet. Writes that do not fit the layout are refused with
// code 2; a weekday that does not match the date with code 3.
std::optional<Answer> menuAnswer(Equipment &e, const Request &r);

} // namespace sim
