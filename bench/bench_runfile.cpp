// Parse rate of the run data file reader on a month-long run: 30 days at 30 s, family F,
// level 3, ten trays and ten probes (86,400 records). "bench_runfile FILE" keeps the file.
#include "monthrun.h"
#include "recording/runfilereader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using monthrun::Records;

int main(int argc, char *argv[]) {
    QTextStream out(stdout);
    QElapsedTimer clock;
    clock.start();
    const QByteArray bytes = monthrun::generate();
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
