// Parse rate of the run data file reader on a month-long run: 30 days at 30 s, family F,
// level 3, ten trays and ten probes (86,400 records). "bench_runfile FILE" keeps the file.
#include "recording/runfile.h"
#include "recording/runfilereader.h"
#include "settings/textcodec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>

namespace {

constexpr int Records = 30 * 2880;

// A freeze-drying run in outline: freezing, a pump-down, primary and secondary drying.
void simulate(aparelho &e, int i) {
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

QByteArray generate() {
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

} // namespace

int main(int argc, char *argv[]) {
    QTextStream out(stdout);
    QElapsedTimer clock;
    clock.start();
    const QByteArray bytes = generate();
    out << QString::asprintf("generated %d records, %.1f MB in %lld ms\n", Records,
                             bytes.size() / 1e6, clock.elapsed());

    QTemporaryDir dir;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath("month.dat");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 1;
    file.close();

    // Each figure in its own scope, so one measurement never pays for freeing another's
    // month of records. The first load is what opening a file once costs, fresh memory
    // (page faults) included.
    RunFileReader reader;
    auto timed = [&](auto &&work) {
        clock.restart();
        work();
        return clock.nsecsElapsed() / 1e9;
    };
    qsizetype rows = 0;
    const double firstLoad = timed([&] { rows = reader.read(path).records.rowCount(); });
    double bestMemory = 1e9;
    double bestFile = 1e9;
    double bestRead = 1e9;
    for (int round = 0; round < 5; ++round) {
        bestMemory = std::min(bestMemory, timed([&] { reader.parse(bytes); }));
        bestFile = std::min(bestFile, timed([&] { reader.read(path); }));
        bestRead = std::min(bestRead, timed([&] {
                                QFile again(path);
                                if (again.open(QIODevice::ReadOnly))
                                    again.readAll();
                            }));
    }
    auto rate = [&](double seconds) { return bytes.size() / 1e6 / seconds; };
    out << QString::asprintf("records read back:          %lld\n", qlonglong(rows));
    out << QString::asprintf("first load (read + parse):  %6.1f ms  %5.0f MB/s\n", firstLoad * 1e3,
                             rate(firstLoad));
    out << QString::asprintf("parse from memory, best:    %6.1f ms  %5.0f MB/s\n", bestMemory * 1e3,
                             rate(bestMemory));
    out << QString::asprintf("read + parse, best:         %6.1f ms  %5.0f MB/s\n", bestFile * 1e3,
                             rate(bestFile));
    out << QString::asprintf("reading the file alone:     %6.1f ms\n", bestRead * 1e3);
    if (argc > 1)
        out << "kept " << path << "\n";
    return rows == Records ? 0 : 1;
}
