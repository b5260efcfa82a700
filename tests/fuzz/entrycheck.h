#pragma once

#include "fuzzcheck.h"
#include "link/equipment.h"

#include <cmath>

// What every decoded entry must hold, whatever the line sent: counts within the arrays the
// windows index with them, readings that are numbers, a step text that fits its label.
inline void checkEntry(const aparelho &e) {
    FUZZ_CHECK(e.TrayCount <= MaxTrays);
    FUZZ_CHECK(e.ProductCount <= MaxProducts);
    FUZZ_CHECK(e.LastPage <= 1);
    FUZZ_CHECK(e.VersionLevel >= 0 && e.VersionLevel <= 9);
    FUZZ_CHECK(e.LinkCounter >= 0 && e.LinkCounter <= LinkCounterFull);
    for (double v : {e.LineVoltage, e.Vacuum, e.Condenser, e.Freezer})
        FUZZ_CHECK(std::isfinite(v));
    for (const TTray &t : e.Trays) {
        FUZZ_CHECK(std::isfinite(t.Temperature) && std::isfinite(t.Setpoint));
        FUZZ_CHECK(std::isfinite(t.Power));
        FUZZ_CHECK(t.StepText.size() <= 4);
    }
    for (const TProduct &p : e.Products)
        FUZZ_CHECK(std::isfinite(p.Temperature));
}
