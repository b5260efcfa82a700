#include "lyoctl_common.h"

#include "alarms/alarmjournal.h"
#include "report/runreport.h"
#include "report/ui/reportpdf.h"
#include "settings/language.h"
#include "settings/passwordini.h"
#include "settings/paths.h"
#include "settings/ui/qcolor.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>

namespace {
constexpr int ExitUnreadable = 3;
} // namespace

int runReport(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "lyoctl report RUN.dat --out REPORT.pdf [--lot L] [--product P] [--operator O]\n"
        "[--language 1|2|3] [--json]: the batch report of a run data file: header, the\n"
        "statistics of each channel, the gaps where nothing was recorded, the alarms and\n"
        "the writes to that controller during the run, charts, the file's integrity\n"
        "against its seals, and a signature block. --json prints the same as JSON.\n"
        "The journals are those of the working folder, else of the folder the file was\n"
        "recorded from (its folder's parent), as for lyoctl verify.\n"
        "Exit status 0 written; 1 the PDF cannot be written; 3 the run file cannot be read\n"
        "or is damaged (no report is made)."));
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("The PDF to write."), QStringLiteral("REPORT.pdf")});
    parser.addOption({QStringLiteral("json"), QStringLiteral("Print the report as JSON.")});
    parser.addOption(
        {QStringLiteral("lot"), QStringLiteral("The batch's lot."), QStringLiteral("L")});
    parser.addOption(
        {QStringLiteral("product"), QStringLiteral("The product."), QStringLiteral("P")});
    parser.addOption(
        {QStringLiteral("operator"), QStringLiteral("Who ran the batch."), QStringLiteral("O")});
    parser.addOption(
        {QStringLiteral("language"),
         QStringLiteral("1 Portuguese, 2 Spanish, 3 English (default: the console's)."),
         QStringLiteral("N")});
    parser.addOption({QStringLiteral("settings-dir"),
                      QStringLiteral("Folder of password.ini and the language files (colours, "
                                     "language; default: the program's folder, else the "
                                     "user's configuration folder)."),
                      QStringLiteral("DIR")});
    addRunFileArguments(parser);
    if (const std::optional<int> done = parseVerb(parser, arguments))
        return *done;
    if (parser.positionalArguments().size() != 1)
        return usageError(QStringLiteral("report takes one run data file"));
    const bool json = parser.isSet("json");
    if (json == parser.isSet("out"))
        return usageError(QStringLiteral("report takes either --out REPORT.pdf or --json"));
    const QString settingsDir =
        parser.isSet("settings-dir") ? parser.value("settings-dir") : defaultSettingsDir();
    const QString workDir = workDirFrom(parser);
    const QString passwordIni = findFileNoCase(settingsDir, QStringLiteral("password.ini"));
    LanguageTexts texts;
    QString error;
    if (!languageFromOptions(parser, settingsDir, &texts, &error))
        return usageError(error);

    const QString run = parser.positionalArguments().first();
    ReportRequest request;
    request.runFile = run;
    request.journal = sealJournalFor(run, workDir);
    request.alarms = AlarmJournal::pathIn(QFileInfo(request.journal).absolutePath());
    request.lot = parser.value("lot");
    request.product = parser.value("product");
    request.operatorName = parser.value("operator");
    const ReportBuild build = buildRunReport(request);
    if (!build.ok) {
        QTextStream(stderr) << "lyoctl: " << build.error << "; no report made\n";
        return ExitUnreadable;
    }
    if (json) {
        QTextStream(stdout) << QJsonDocument(runReportJson(build.report)).toJson();
        return ExitOk;
    }
    const SeriesColorSet set = readSeriesColors(passwordIni);
    ReportColors colors;
    for (std::size_t n = 0; n < colors.size(); ++n)
        colors[n] = toQColor(set.colors.at(n));
    if (!writeReportPdf(build.report, texts, colors, parser.value("out"), &error)) {
        QTextStream(stderr) << "lyoctl: " << error << "\n";
        return ExitBadData;
    }
    QTextStream(stdout) << parser.value("out") << ": " << build.report.records << " records, seal "
                        << build.report.sealResult << "\n";
    return ExitOk;
}
