#pragma once

#include "simcodec.h"

#include <QByteArray>

#include <array>
#include <optional>

namespace sim {

struct Equipment;
struct Answer;

struct SimSegment {
    int setpoint = 0; // °C
    int ramp = 0;     // °C/min, or minutes to get there (ramp type 1); version 2 only
    int minutes = 0;
    int power = 0; // %
};

// What a controller keeps of its external menu, so that a write is read back, and where
// each shelf stands in the drying program once a recipe was sent.
struct RecipeState {
    std::array<std::array<SimSegment, 10>, 10> trays{};
    std::array<bool, 10> enabled{};
    int controlMode = 0; // 0 PID, 1 power (version 2)
    int rampType = 0;    // 0 °C/min, 1 minutes
    int freezeEnabled = 1;
    int freezeHours = 4;
    int defrost = 20;
    QByteArray operatorName = QByteArray(20, ' ');
    bool ended = false; // "18" closed a write: the drying follows this recipe

    // Compact controllers.
    int traySetpoint = -10;
    int startSetpoint = -30;
    int power = 60;

    // The program as it runs: per shelf its segment and the time in it.
    std::array<int, 10> segment{};
    std::array<double, 10> segmentSeconds{};
    std::array<double, 10> setpointNow{};

    RecipeState();
};

// "16", "17" and "18" requests: nothing when the request is not one of them or the
// controller keeps quiet. Writes that do not fit the layout are refused with code 2.
std::optional<Answer> recipeAnswer(Equipment &e, const Request &r);

// Drying under a sent recipe: moves each shelf along its segments (ramps of version 2
// included). False once every shelf has run its last segment.
bool followRecipe(Equipment &e, double dt);
// Puts every shelf at its first segment; called when drying starts.
void startRecipe(Equipment &e, double fromSetpoint);

} // namespace sim
