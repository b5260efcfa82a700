/*
 * Implements the verify command, which checks a run data file against the seals held in audit
 * journals. sealJournalsFor builds the default list of journals to try: the working folder's
 * journal, then the journal of the run file's folder's parent. runVerify parses the arguments and
 * picks the journals from --journal or from that list. It calls verifyRunFile on each journal
 * until one decides, then turns the resulting SealCheck status into a message and an exit code.
 * sealJournalFor uses the same list to pick a single journal, and addRunFileArguments and
 * workDirFrom give other verbs the same run and working-folder options.
 */
#include "lyoctl_common.h"

#include "programming/auditjournal.h"
#include "report/runseal.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace {
// Exit codes: both a mismatched seal and a broken journal chain return 1, and both a missing
// journal and a journal with no seal for the file return 2.
constexpr int ExitIntact = 0;
constexpr int ExitAltered = 1;
constexpr int ExitUnsealed = 2;
constexpr int ExitUnreadable = 3;

QString when(const QDateTime &time) {
    return time.toString(Qt::ISODate);
}
} // namespace

// Returns one or two journal paths. For run file /w/runs/A.dat with working folder /w, both
// candidates name /w's journal, so the list holds only one. The absolute paths are compared so the
// same journal is never checked twice.
QStringList sealJournalsFor(const QString &runFile, const QString &workDir) {
    QStringList journals{AuditJournal::pathIn(workDir)};
    const QString recordedIn =
        QFileInfo(QFileInfo(runFile).absolutePath() + "/..").absoluteFilePath();
    const QString beside = AuditJournal::pathIn(recordedIn);
    if (QFileInfo(beside).absoluteFilePath() != QFileInfo(journals.first()).absoluteFilePath())
        journals << beside;
    return journals;
}

void addRunFileArguments(QCommandLineParser &parser) {
    parser.addOption({QStringLiteral("work-dir"),
                      QStringLiteral("Working folder whose journals are looked at first "
                                     "(default: the current folder)."),
                      QStringLiteral("DIR")});
    parser.addPositionalArgument(QStringLiteral("run"), QStringLiteral("The run data file."),
                                 QStringLiteral("RUN.dat"));
}

QString workDirFrom(const QCommandLineParser &parser) {
    return parser.isSet("work-dir") ? parser.value("work-dir") : QDir::currentPath();
}

// Matches seals by the run file's name only. It prefers the first journal that holds a seal for
// that name, then the first journal that exists, and otherwise returns the working folder's
// journal path even though no such file exists.
QString sealJournalFor(const QString &runFile, const QString &workDir) {
    const QStringList journals = sealJournalsFor(runFile, workDir);
    const QString name = QFileInfo(runFile).fileName();
    for (const QString &journal : journals)
        if (QFileInfo::exists(journal) && !runSealsIn(journal, name).isEmpty())
            return journal;
    for (const QString &journal : journals)
        if (QFileInfo::exists(journal))
            return journal;
    return journals.first();
}

int runVerify(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "lyoctl verify RUN.dat [--journal FILE]: checks a run data file against the seals the\n"
        "recorder wrote into the audit journal (when it created the file, every hour, and\n"
        "when recording stopped). The journal's own chain is checked on the way.\n"
        "Journal by default: journal.txt of the working folder, then that of the run file's\n"
        "folder's parent (the working folder that recorded it).\n"
        "Exit status 0 intact (lines written after the last seal are counted, not checked);\n"
        "1 altered (the first seal that no longer matches and its lines) or the journal's\n"
        "chain is broken; 2 no journal, or none holds a seal for the file; 3 a file cannot be\n"
        "read (the run file is looked at first)."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("journal"),
                      QStringLiteral("The audit journal holding the seals."),
                      QStringLiteral("FILE")});
    addRunFileArguments(parser);
    // A set value ends the command with that code before any file is looked at.
    if (const std::optional<int> done = parseVerb(parser, arguments))
        return *done;
    if (parser.positionalArguments().size() != 1)
        return usageError(QStringLiteral("verify takes one run data file"));
    const QString run = parser.positionalArguments().first();

    // An explicit --journal replaces the default list entirely, so no other journal is tried.
    const QStringList journals = parser.isSet("journal")
                                     ? QStringList{parser.value("journal")}
                                     : sealJournalsFor(run, workDirFrom(parser));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The first journal that holds a seal for the file decides; one without any is kept in
    // case no other does.
    SealCheck check;
    std::optional<SealCheck> unsealed;
    // Missing journals are skipped, and an Unsealed result is kept while the search goes on. Any
    // other status stops the search. For [unsealed, missing], the loop ends on NoJournal, which
    // the next step replaces with the kept Unsealed result.
    for (const QString &journal : journals) {
        check = verifyRunFile(run, journal);
        if (check.status == SealCheck::Status::Unsealed)
            unsealed = check;
        else if (check.status != SealCheck::Status::NoJournal)
            break;
    }
    // Without this, a later missing journal would hide an earlier journal that exists but holds no
    // seal for the file.
    if (check.status == SealCheck::Status::NoJournal && unsealed)
        check = *unsealed;
    switch (check.status) {
    case SealCheck::Status::Intact:
        out << run << ": intact, " << check.fileLines << " lines; last seal "
            << when(check.last.time) << " over " << check.last.lines << " lines (" << check.seals
            << " seals in " << check.journalPath << "); " << check.linesAfter
            << " lines written after it, not yet sealed";
        // Bytes after the last line break do not form a whole line, so no seal covers them yet.
        if (check.tornBytes > 0)
            out << ", and " << check.tornBytes
                << " bytes after the last line break (a line without its end), not sealed";
        out << "\nsha256 " << check.fileSha256 << "\n";
        return ExitIntact;
    case SealCheck::Status::Altered:
        out << run << ": altered: the seal of " << when(check.failed.time) << " (journal line "
            << check.failed.journalLine << ") over lines " << check.failedFrom << ".."
            << check.failed.lines << " no longer matches: "
            << (check.cutShort ? QStringLiteral("the file ends before line %1 (cut short, or "
                                                "lines removed)")
                                     .arg(check.failed.lines)
                               : QStringLiteral("lines changed, removed or inserted there"))
            << "\n";
        return ExitAltered;
    case SealCheck::Status::JournalBroken:
        out << check.journalPath << ": the journal's chain breaks at line "
            << check.journalBrokenLine
            << " (edited, inserted or removed there or just before it): its seals prove nothing\n";
        return ExitAltered;
    case SealCheck::Status::NoJournal:
        err << "lyoctl: no journal found: " << journals.join(QStringLiteral(", "))
            << "; nothing proves " << run << " intact\n";
        return ExitUnsealed;
    // Unsealed leaves the switch and reaches the report below it.
    case SealCheck::Status::Unsealed:
        break;
    case SealCheck::Status::RunUnreadable:
        err << "lyoctl: cannot read " << run << ": " << check.runError << "\n";
        return ExitUnreadable;
    case SealCheck::Status::JournalUnreadable:
        err << "lyoctl: cannot read the journal " << check.journalPath << "\n";
        return ExitUnreadable;
    }
    // Names every candidate journal, because each one that was read lacked a seal for this file
    // name.
    out << run << ": not sealed: " << journals.join(QStringLiteral(", ")) << " hold no seal for "
        << QFileInfo(run).fileName() << "\n";
    return ExitUnsealed;
}
