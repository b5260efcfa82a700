#pragma once

// A month-long run data file for the benchmarks: 30 days at 30 s, family F, level 3, ten
// trays and ten probes (86,400 records), Windows-1252 with CR LF as the recorder writes it.
#include "recording/runfile.h"
#include "settings/textcodec.h"

#include <QByteArray>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace monthrun {

constexpr int Records = 30 * 2880;

// A freeze-drying run in outline: freezing, a pump-down, primary and secondary drying.
inline void simulate(aparelho &e, int i) {
    const double hours = i / 120.0;
    const double shelf = hours < 6 ? 20 - 11 * hours : std::min(-46 + 2.5 * (hours - 6), 30.0);
    e.Condenser = hours < 5 ? 20 - 15 * hours : -72 + std::sin(i * 0.01);
    e.Freezer = -20.4 + std::sin(i * 0.003);
    e.Vacuum = hours < 6 ? 9999 : std::max(35.0, 9999 * std::exp(-(hours - 6))) + i % 7;
    for (int n = 0; n < MaxTrays; ++n) {
        e.Trays[std::size_t(n)].Temperature = shelf + 0.3 * n + std::sin(i * 0.05 + n) * 0.4;
        e.Trays[std::size_t(n)].PowerV3 = (i * 7 + n * 13) % 101;
        e.Products[std::size_t(n)].Temperature = shelf - 3 - 0.2 * n;
    }
}

inline QByteArray generate() {
    aparelho e;
    e.Family = 'F';
    e.Model = QStringLiteral("KV2101 LIOTOP");
    e.VersionLevel = 3;
    e.TrayCount = MaxTrays;
    e.ProductCount = MaxProducts;
    const QDateTime start(QDate(2024, 3, 1), QTime(8, 0, 0));
    QByteArray out = encodeWindows1252(RunFileHeaderLine1(RunFileDefaultTitle, e, start)) + "\r\n" +
                     encodeWindows1252(RunFileHeaderLine2(e)) + "\r\n";
    out.reserve(Records * 130);
    for (int i = 0; i < Records; ++i) {
        simulate(e, i);
        out += RunFileRecordLine(e, start.addSecs(30 * qint64(i))) + "\r\n";
    }
    return out;
}

} // namespace monthrun
