/*
 * Runs `journal verify`, which checks the hash chain of a journal file and turns the result into a
 * message and an exit status. The file is the positional argument, or else the audit journal path
 * inside --work-dir, or inside the current folder when that option is absent. verifyJournal does
 * the checking. Each JournalCheck status maps to one output line: intact gives ExitOk, torn lines
 * give 6, and a broken chain, a file that is not regular or an unreadable file all give
 * ExitBadData.
 */
#include "lyoctl_common.h"

#include "programming/auditjournal.h"

#include <QDir>
#include <QTextStream>

namespace {
// The chain holds, but a crash left its marks: told apart from both intact and broken.
constexpr int ExitTornLines = 6;
} // namespace

int runJournal(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "lyoctl journal verify [FILE]: checks the chain of a journal file, the audit journal\n"
        "(default: journal.txt of the working folder) or the alarm journal (alarms.txt),\n"
        "and prints its head, the last line's hash.\n"
        "The chain shows a line edited, inserted or removed inside the file. It cannot show\n"
        "lines cut off the end, nor a chain computed afresh by someone who may write the\n"
        "file: compare the head with one kept outside this PC (plant link, batch report).\n"
        "Exit status 0 intact; 6 intact but with lines torn by a crash during an append\n"
        "(each closed by a #torn line, checked on after it); 1 broken, unreadable or no\n"
        "regular file."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("work-dir"),
                      QStringLiteral("Folder of the journal (default: the current folder)."),
                      QStringLiteral("DIR")});
    parser.addPositionalArgument(QStringLiteral("verify"), QStringLiteral("verify"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The journal."),
                                 QStringLiteral("[FILE]"));
    if (const std::optional<int> done = parseVerb(parser, arguments))
        return *done;
    const QStringList args = parser.positionalArguments();
    // The only form accepted is "verify" with at most one file; a bare "journal", another word or
    // two files are usage errors.
    if (args.isEmpty() || args.first() != "verify" || args.size() > 2)
        return usageError(QStringLiteral("journal takes verify [FILE]"));
    // An explicit FILE wins, and --work-dir is then ignored.
    const QString path =
        args.size() == 2 ? args.at(1)
                         : AuditJournal::pathIn(parser.isSet("work-dir") ? parser.value("work-dir")
                                                                         : QDir::currentPath());
    const JournalCheck check = verifyJournal(path);
    QTextStream out(stdout);
    switch (check.status) {
    case JournalCheck::Status::Intact:
        out << path << ": intact, " << check.lines << " lines, head " << check.head << "\n";
        return ExitOk;
    case JournalCheck::Status::TornLines: {
        QStringList lines;
        for (int n : check.tornLines)
            lines << QString::number(n);
        out << path << ": intact, " << check.lines << " lines, head " << check.head
            << "; torn by a crash during an append (not tampering): line "
            << lines.join(QStringLiteral(", ")) << "\n";
        return ExitTornLines;
    }
    case JournalCheck::Status::Broken:
        // The break is reported at the first line whose link fails; the change may sit on that
        // line or on the one before it.
        out << path << ": the chain breaks at line " << check.brokenLine
            << " (edited, inserted or removed there or just before it)\n";
        return ExitBadData;
    case JournalCheck::Status::NotRegular:
        QTextStream(stderr) << "lyoctl: " << path << " is no regular file\n";
        return ExitBadData;
    // Unreadable leaves the switch and shares the read-failure message below, as would any status
    // that no case names.
    case JournalCheck::Status::Unreadable:
        break;
    }
    QTextStream(stderr) << "lyoctl: cannot read " << path << "\n";
    return ExitBadData;
}
