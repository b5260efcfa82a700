#pragma once

#include "link/equipment.h"
#include "recording/seriestable.h"

// The 23 stored chart series of one equipment, as columns of one table: condenser,
// vacuum, freezer, temperature slots 1..10 (trays first, then product probes) and the
// powers of trays 1..10. Run data files read back into the same columns.
namespace chartcolumn {
inline constexpr int Condenser = 0;
inline constexpr int Vacuum = 1;
inline constexpr int Freezer = 2;
inline constexpr int Count = 23;
// n = 1..10
constexpr int Temp(int n) {
    return 2 + n;
}
constexpr int Power(int n) {
    return 12 + n;
}
} // namespace chartcolumn

class StoredSeries : public SeriesTable {
public:
    StoredSeries() : SeriesTable(chartcolumn::Count) {}

    // One recorder tick at x for this equipment. Nothing while it is not recorded; a gap
    // while it is recorded but its readings are not fresh (offline, or back without every
    // status page read again); otherwise the
    // points its family has: condenser and vacuum always; tray 1 for 'A' and 'B'; for 'F'
    // and 'X' the slots 1..T+P (at most 10), tray powers at level 3, and the freezer for
    // 'F' only. 'D' keeps no temperature slots and 'X' no freezer. Unknown families: none.
    void AddChartPoints(const aparelho &e, qint64 x);
};
