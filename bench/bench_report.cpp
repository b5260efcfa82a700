// The batch report of a month-long run: 30 days at 30 s, family F, level 3, ten trays and ten
// probes (86,400 records), sealed as the recorder seals it. Time to build the report, to write
// its PDF, and the program's peak memory. "bench_report FILE.pdf" keeps the PDF.
#include "link/equipment.h"
#include "monthrun.h"
#include "programming/auditjournal.h"
#include "report/runreport.h"
#include "report/runseal.h"
#include "report/ui/reportpdf.h"
#include "settings/language.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {
// ru_maxrss is the high-water mark of resident memory. On Linux it is counted in kilobytes, so
// dividing by 1024 gives megabytes.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}
} // namespace

int main(int argc, char *argv[]) {
    // This has to be set before QApplication is built, so the report and its PDF can be made with
    // no display at all.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    // The run file goes in a Dados subfolder of the temporary directory. The audit journal and the
    // alarms file are named at the directory's top level.
    QDir(dir.path()).mkdir(QStringLiteral("Dados"));
    const QString run = dir.filePath(QStringLiteral("Dados/month.dat"));
    {
        // The inner scope closes the file when `file` goes out of scope, so every byte is on disk
        // before the sealer and the report read it.
        QFile file(run);
        const QByteArray bytes = monthrun::generate();
        // A short write counts as a failure too, so the benchmark never times a truncated month.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
        out << QString::asprintf("run file: %d records, %.1f MB\n", monthrun::Records,
                                 bytes.size() / 1e6);
    }
    aparelho e;
    e.Name = QStringLiteral("Liofilizador 1");
    // The same journal path is handed to the report below, so the report sees the seals written
    // here.
    RunSealer(AuditJournal::pathIn(dir.path()), QStringLiteral("console"))
        .stopped(run, 1, e, QDateTime::currentDateTime());
    // The peak is a high-water mark, so the final figure can never be lower than this one. It only
    // rises if building or writing the report needs more than generating and sealing the month
    // did.
    const double before = peakMegabytes();

    QElapsedTimer clock;
    clock.start();
    ReportRequest request;
    request.runFile = run;
    request.journal = AuditJournal::pathIn(dir.path());
    request.alarms = dir.filePath(QStringLiteral("alarms.txt"));
    // Only the build is inside this measurement; writing the PDF gets its own clock restart below.
    const ReportBuild build = buildRunReport(request);
    const double buildMs = double(clock.nsecsElapsed()) / 1e6;
    if (!build.ok) {
        out << "report failed: " << build.error << "\n";
        return 1;
    }
    // With no argument the PDF stays in the temporary directory and is deleted with it on exit.
    const QString pdf = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath("report.pdf");
    ReportColors colors;
    colors.fill(Qt::blue);
    QString error;
    clock.restart();
    if (!writeReportPdf(build.report, LanguageTexts(), colors, pdf, &error)) {
        out << error << "\n";
        return 1;
    }
    const double pdfMs = double(clock.nsecsElapsed()) / 1e6;
    out << QString::asprintf("build (read, statistics, gaps, seals): %7.1f ms\n", buildMs);
    out << QString::asprintf("PDF written:                           %7.1f ms  (%.0f kB)\n", pdfMs,
                             QFileInfo(pdf).size() / 1e3);
    out << QString::asprintf("total:                                 %7.1f ms\n", buildMs + pdfMs);
    out << QString::asprintf("peak memory: %.0f MB (%.0f MB before the report)\n", peakMegabytes(),
                             before);
    return 0;
}
