#include "lyoctl_common.h"

#include "programming/auditjournal.h"

#include <QDir>
#include <QTextStream>

int runJournal(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "lyoctl journal verify [FILE]: checks the chain of the audit journal (default: the\n"
        "journal of the working folder). Exit status 0 intact, 1 broken or unreadable."));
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
    if (args.isEmpty() || args.first() != "verify" || args.size() > 2)
        return usageError(QStringLiteral("journal takes verify [FILE]"));
    const QString path =
        args.size() == 2 ? args.at(1)
                         : AuditJournal::pathIn(parser.isSet("work-dir") ? parser.value("work-dir")
                                                                         : QDir::currentPath());
    const JournalCheck check = VerifyJournal(path);
    switch (check.status) {
    case JournalCheck::Status::Intact:
        QTextStream(stdout) << path << ": intact, " << check.lines << " lines\n";
        return ExitOk;
    case JournalCheck::Status::Broken:
        QTextStream(stdout) << path << ": the chain breaks at line " << check.brokenLine
                            << " (edited, inserted or removed there or just before it)\n";
        return ExitBadData;
    case JournalCheck::Status::Unreadable:
        break;
    }
    QTextStream(stderr) << "lyoctl: cannot read " << path << "\n";
    return ExitBadData;
}
