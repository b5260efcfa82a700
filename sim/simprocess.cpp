#include "simprocess.h"

#include "simequipment.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr double Ambient = 22.0;
constexpr double Atmosphere = 2000.0; // what the gauge shows with the chamber open (uHg)

// The default recipe: freezing shelf setpoint, then drying steps (setpoint, minutes).
constexpr double FreezeSetpoint = -40;
struct Step {
    int setpoint;
    double minutes;
};
constexpr Step DryingSteps[] = {{-25, 120}, {-5, 180}, {15, 120}, {30, 90}};
constexpr int StepCount = int(sizeof DryingSteps / sizeof DryingSteps[0]);

// First-order approach of value to target with time constant tau (seconds).
void approach(double &value, double target, double tau, double dt) {
    value += (target - value) * (1.0 - std::exp(-dt / tau));
}

bool isCompact(const Equipment &e) {
    const char f = e.family();
    return f >= 'A' && f <= 'D';
}

// The state code each family shows for a phase of the model.
int stateCode(const Equipment &e) {
    if (isCompact(e)) {
        // STANDBY, AGUARDA CONDENSADOR, AGUARDA PRODUTO, AGUARDA VÁCUO E TEMP. BANDEJA,
        // CONTROLE DE PATAMAR, PROCESSO FINALIZADO
        static constexpr int compact[] = {0, 2, 1, 3, 4, 5};
        return compact[e.phase];
    }
    // STANDBY, CONGELAMENTO, TEMP. CONDENSADOR, TEMP. BANDEJA E VÁCUO, CONTROLE DE PATAMAR,
    // PROCESSO FINALIZADO
    static constexpr int full[] = {0, 1, 2, 3, 4, 5};
    return full[e.phase];
}

double shelfSetpoint(const Equipment &e) {
    if (e.phase == 4 || e.phase == 5)
        return DryingSteps[std::clamp(e.dryingStep, 1, StepCount) - 1].setpoint;
    if (e.phase >= 1)
        return FreezeSetpoint;
    return Ambient;
}

// A full-size controller that was sent a recipe dries by it, shelf by shelf.
bool followsRecipe(const Equipment &e) {
    return !isCompact(e) && e.recipe.ended;
}

void nextPhase(Equipment &e) {
    ++e.phase;
    e.phaseSeconds = 0;
    if (e.phase == 4) {
        e.dryingStep = 1;
        startRecipe(e, FreezeSetpoint);
    }
}

void updateBits(Equipment &e) {
    const bool compact = isCompact(e);
    const bool pumping = e.phase >= 3;
    const bool condenserOn = e.phase >= 1;
    bool heating = false;
    const int trays = compact ? 1 : e.trays;
    for (int n = 0; n < trays; ++n)
        heating = heating || e.trayPower[n] > 0;

    if (!e.fixedAlarms) {
        e.alarm.fill(false);
        const bool dryingUnderVacuum = e.phase == 4 && e.phaseSeconds > 600;
        const bool vacuumAlarm = dryingUnderVacuum && e.vacuum > 500;
        const bool condenserAlarm =
            e.phase >= 3 && e.phase <= 4 && e.phaseSeconds > 1800 && e.condenser > -20;
        bool trayAlarm = false;
        for (int n = 0; n < trays; ++n) {
            const bool hot = e.trayTemp[n] > 45;
            trayAlarm = trayAlarm || hot;
            if (!compact && n < 10)
                e.alarm[n] = hot;
        }
        if (compact) {
            e.alarm[0] = vacuumAlarm;
            e.alarm[1] = trayAlarm;
        } else {
            e.alarm[10] = vacuumAlarm;
            e.alarm[11] = condenserAlarm;
        }
        quint32 elements = 0;
        for (int n = 0; n < 16; ++n)
            elements |= quint32(e.alarm[n]) << n;
        e.alarmBits = e.wireAlarmBits(elements);
    }

    quint32 out = 0;
    auto set = [&out](int n, bool on) { out |= quint32(on) << n; };
    if (compact) {
        set(0, condenserOn);
        set(1, pumping); // Bomba Vácuo
        set(2, pumping); // Fechamento
        set(3, heating); // Resistência
    } else {
        set(0, condenserOn);                                // Condensador
        set(1, e.phase == 1 && e.family() == 'F');          // Freezer
        set(2, pumping);                                    // Bomba Vac. 1
        set(3, pumping && e.vacuum > 300);                  // Bomba Vac. 2 helps the pump-down
        set(4, pumping);                                    // Fechamento
        set(5, e.phase == 0 && e.vacuum < Atmosphere - 50); // Entrada de Ar
        set(7, pumping);                                    // Isolamento
        set(9, e.alarmBits != 0);                           // Alarme
    }
    e.outputBits = out;
}

} // namespace

void startProcess(Equipment &e) {
    if (e.fixedState) {
        e.processState = 1;
        return;
    }
    e.modelStarted = true;
    e.phase = 1;
    e.phaseSeconds = 0;
    e.runSeconds = 0;
    e.dryingStep = 0;
    e.elapsedMinutes = 0;
    e.processState = stateCode(e);
}

void stopProcess(Equipment &e) {
    if (e.fixedState) {
        e.processState = 0;
        return;
    }
    e.phase = 0;
    e.phaseSeconds = 0;
    e.dryingStep = 0;
    e.processState = 0;
}

void advanceProcess(Equipment &e, double dt) {
    if (e.fixedState || !e.modelStarted || dt <= 0)
        return;
    const bool compact = isCompact(e);
    const int trays = compact ? 1 : e.trays;
    if (e.phase > 0 && e.phase < 5) {
        e.phaseSeconds += dt;
        e.runSeconds += dt;
        e.elapsedMinutes = int(e.runSeconds / 60);
    }

    // Phase changes, on what the controller would watch.
    switch (e.phase) {
    case 1: // freezing until the products are frozen through
        if (e.productTemp[0] < -35 || e.phaseSeconds > 4 * 3600)
            nextPhase(e);
        break;
    case 2: // condenser pulled down before the chamber is opened to it
        if (e.condenser < -50 || e.phaseSeconds > 3600)
            nextPhase(e);
        break;
    case 3: // vacuum pumped down
        if (e.vacuum < 150 || e.phaseSeconds > 3600)
            nextPhase(e);
        break;
    case 4: // drying steps, each held for its time
        if (followsRecipe(e)) {
            if (!followRecipe(e, dt))
                nextPhase(e);
        } else if (e.phaseSeconds > DryingSteps[e.dryingStep - 1].minutes * 60) {
            e.phaseSeconds = 0;
            if (e.dryingStep < StepCount)
                ++e.dryingStep;
            else
                nextPhase(e);
        }
        break;
    default:
        break;
    }
    e.processState = stateCode(e);

    const double setpoint = shelfSetpoint(e);
    const bool primaryDrying = e.phase == 4 && e.dryingStep <= 2;
    for (int n = 0; n < 10; ++n) {
        const double before = e.trayTemp[n];
        // Lower shelves lag a little: each one its own time constant.
        const bool byRecipe = followsRecipe(e) && e.phase >= 4;
        const double shelf = byRecipe ? e.recipe.setpointNow[n] : setpoint;
        approach(e.trayTemp[n], shelf, 600 + 60 * n, dt);
        e.traySetpoint[n] = int(std::lround(shelf));
        if (byRecipe)
            e.trayStep[n] = std::min(e.recipe.segment[n] + 1, 10);
        else
            e.trayStep[n] = e.phase == 4 || e.phase == 5 ? e.dryingStep : 0;
        const double rising = (e.trayTemp[n] - before) / std::max(dt, 1.0) * 3600;
        e.trayPower[n] = n < trays && shelf > e.trayTemp[n] && e.phase >= 4
                             ? std::clamp(int(rising * 2 + (shelf - e.trayTemp[n]) * 3), 0, 100)
                             : 0;
    }
    for (int k = 0; k < 10; ++k) {
        const int tray = std::min(k, std::max(trays - 1, 0));
        // Ice subliming keeps the product colder than its shelf while drying primary.
        const double target = e.trayTemp[tray] - (primaryDrying ? 12.0 : 0.0);
        approach(e.productTemp[k], target, 1500 + 120 * k, dt);
    }
    approach(e.condenser, e.phase >= 2 || (e.phase == 1 && !compact) ? -58 : Ambient,
             e.phase >= 1 ? 700 : 1800, dt);
    if (e.family() == 'F')
        approach(e.freezer, e.phase >= 1 ? -32 : Ambient, 900, dt);
    if (e.phase >= 3)
        approach(e.vacuum, primaryDrying ? 90 : 40, 300, dt);
    else
        approach(e.vacuum, Atmosphere, 120, dt);
    e.vacuum = std::clamp(e.vacuum, 0.0, 9999.0);
    e.voltage = 220 + 3 * std::sin(e.runSeconds / 97.0);
    updateBits(e);
}

} // namespace sim
