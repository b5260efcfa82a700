/*
 * Turns one recorder tick into one table row: a gap when readings are stale, otherwise condenser,
 * vacuum and the family's temperature, power and freezer columns.
 */
#include "recording/storedseries.h"

#include <array>
#include <limits>

void StoredSeries::AddChartPoints(const aparelho &e, qint64 x) {
    if (!e.Recording)
        return;
    if (!e.readingsFresh()) {
        appendGap(x);
        return;
    }
    std::array<float, chartcolumn::Count> v;
    // Columns this family does not fill stay NaN in the row.
    v.fill(std::numeric_limits<float>::quiet_NaN());
    v[chartcolumn::Condenser] = float(e.Condenser);
    v[chartcolumn::Vacuum] = float(e.Vacuum);
    switch (e.Family) {
    case 'A':
    case 'B':
        v[chartcolumn::Temp(1)] = float(e.Trays[0].Temperature);
        break;
    case 'C':
    case 'D':
        break;
    case 'F':
    case 'X': {
        if (e.Family == 'F')
            v[chartcolumn::Freezer] = float(e.Freezer);
        const int trays = e.TrayCount;
        // Trays take the first slots and product probes follow: 4 trays and 3 products use slots
        // 1..7, slot 5 reading Products[0]; a larger total is cut to MaxTrays.
        const int used = qMin(trays + int(e.ProductCount), MaxTrays);
        for (int n = 1; n <= used; ++n) {
            if (n <= trays) {
                v[chartcolumn::Temp(n)] = float(e.Trays[std::size_t(n - 1)].Temperature);
                if (e.VersionLevel == 3)
                    v[chartcolumn::Power(n)] = float(e.Trays[std::size_t(n - 1)].PowerV3);
            } else {
                v[chartcolumn::Temp(n)] = float(e.Products[std::size_t(n - trays - 1)].Temperature);
            }
        }
        break;
    }
    default:
        // An unknown family appends nothing, not even a gap.
        return;
    }
    appendRow(x, v);
    if (e.Family == 'D') {
        for (int n = 1; n <= MaxTrays; ++n)
            clearColumn(chartcolumn::Temp(n));
    }
    if (e.Family == 'X')
        clearColumn(chartcolumn::Freezer);
}
