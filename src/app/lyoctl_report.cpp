/*
 * Implements the report verb, which makes a batch report of one run data file. It parses options,
 * picks the settings folder and language, finds the seal and alarm journals for the run, and then
 * refuses any output path that would overwrite the run file, a journal or a non-PDF file. It then
 * builds the report and either prints it as JSON or writes a PDF, coloured from password.ini. A
 * run that cannot be read exits with 3, and a refused or failed PDF exits with ExitBadData.
 */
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
// This matches the exit status that the help text gives for an unreadable or damaged run file.
constexpr int ExitUnreadable = 3;

// When both paths exist, canonical paths resolve links and ".." so two names for one file compare
// equal. Otherwise only absolute paths are compared, and links are not resolved.
bool samePath(const QString &a, const QString &b) {
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// Why the report may not be written to `out`, or nothing. A report never takes the place of
// the records it is about: the run file, a journal, or any file that is not a PDF; an older
// PDF only when asked to.
QString refusedOut(const QString &out, const QString &run, const QStringList &journals,
                   bool force) {
    if (samePath(out, run))
        return QStringLiteral("%1 is the run file").arg(out);
    // A journal's ".lock" companion is protected as well as the journal itself.
    for (const QString &journal : journals)
        if (samePath(out, journal) || samePath(out, journal + QStringLiteral(".lock")))
            return QStringLiteral("%1 is a journal").arg(out);
    const QFileInfo info(out);
    // A missing path may be written. A dangling symlink does not count as missing and falls
    // through to the isFile check, which refuses it.
    if (!info.exists() && !info.isSymLink())
        return {};
    if (!info.isFile())
        return QStringLiteral("%1 is not a regular file").arg(out);
    QFile existing(out);
    // Only the first five bytes are checked, and a file that cannot be opened for reading is
    // treated as not a PDF.
    if (!existing.open(QIODevice::ReadOnly) || existing.read(5) != "%PDF-")
        return QStringLiteral("%1 exists and is not a PDF").arg(out);
    if (!force)
        return QStringLiteral("%1 exists (--force writes over a PDF)").arg(out);
    return {};
}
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
        "The report never writes over the run file, a journal or a file that is not a PDF;\n"
        "over an existing PDF only with --force.\n"
        "Exit status 0 written; 1 the PDF cannot or may not be written; 3 the run file cannot\n"
        "be read or is damaged (no report is made)."));
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("The PDF to write."), QStringLiteral("REPORT.pdf")});
    parser.addOption({QStringLiteral("json"), QStringLiteral("Print the report as JSON.")});
    parser.addOption({QStringLiteral("force"),
                      QStringLiteral("Write over an existing PDF (never over the run file, a "
                                     "journal or a file that is not a PDF).")});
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
    // Exactly one of --json and --out must be given; equal flags mean both or neither.
    if (json == parser.isSet("out"))
        return usageError(QStringLiteral("report takes either --out REPORT.pdf or --json"));
    const QString settingsDir =
        parser.isSet("settings-dir") ? parser.value("settings-dir") : defaultSettingsDir();
    const QString workDir = workDirFrom(parser);
    const QString passwordIni = findFileNoCase(settingsDir, QStringLiteral("password.ini"));
    LanguageTexts texts;
    QString error;
    // The language is checked even with --json, so a bad --language is a usage error before any
    // file is read.
    if (!languageFromOptions(parser, settingsDir, &texts, &error))
        return usageError(error);

    const QString run = parser.positionalArguments().first();
    ReportRequest request;
    request.runFile = run;
    request.journal = sealJournalFor(run, workDir);
    // The alarm journal is looked up in the same folder as the chosen seal journal.
    request.alarms = AlarmJournal::pathIn(QFileInfo(request.journal).absolutePath());
    if (!json) {
        // The refusal list covers every candidate seal journal, the alarm journal beside each one,
        // and the two chosen files.
        QStringList journals = sealJournalsFor(run, workDir);
        // The loop walks a copy, so the alarm paths appended inside it are not walked again.
        for (const QString &journal : QStringList(journals))
            journals << AlarmJournal::pathIn(QFileInfo(journal).absolutePath());
        journals << request.journal << request.alarms;
        const QString refused =
            refusedOut(parser.value("out"), run, journals, parser.isSet("force"));
        if (!refused.isEmpty()) {
            QTextStream(stderr) << "lyoctl: " << refused << "; no report written\n";
            return ExitBadData;
        }
    }
    request.lot = parser.value("lot");
    request.product = parser.value("product");
    request.operatorName = parser.value("operator");
    // The output path is checked before the report is built, so a refused path never leads to
    // reading the run.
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
    // Each report colour slot n takes series colour n from the settings.
    for (std::size_t n = 0; n < colors.size(); ++n)
        colors[n] = toQColor(set.colors.at(n));
    if (!writeReportPdf(build.report, texts, colors, parser.value("out"), &error)) {
        QTextStream(stderr) << "lyoctl: " << error << "\n";
        return ExitBadData;
    }
    // On success, stdout gets the PDF path, the record count and the seal result.
    QTextStream(stdout) << parser.value("out") << ": " << build.report.records << " records, seal "
                        << build.report.sealResult << "\n";
    return ExitOk;
}
