#include "programming/auditjournal.h"

#include "link/equipment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {
const QByteArray chainStart(64, '0');
constexpr int LockWaitMs = 2000;

QString escaped(const QString &text) {
    QString out;
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QByteArray chainHash(const QByteArray &previousHash, const QByteArray &text) {
    return QCryptographicHash::hash(previousHash + '\t' + text, QCryptographicHash::Sha256).toHex();
}

// The hash the last complete line of the file ends with; the chain start for an empty file.
QByteArray lastHash(QFile &file) {
    const qint64 size = file.size();
    qint64 from = size;
    QByteArray tail;
    // Read backwards until the start of the last line is inside what was read.
    while (from > 0) {
        const qint64 step = qMin<qint64>(from, 4096);
        from -= step;
        file.seek(from);
        tail.prepend(file.read(step));
        const QByteArray trimmed = tail.endsWith('\n') ? tail.chopped(1) : tail;
        if (trimmed.contains('\n') || from == 0) {
            const QByteArray line = trimmed.mid(trimmed.lastIndexOf('\n') + 1);
            const qsizetype tab = line.lastIndexOf('\t');
            return tab < 0 ? chainStart : line.mid(tab + 1);
        }
    }
    return chainStart;
}
} // namespace

QString AuditJournal::pathIn(const QString &workDir) {
    return QDir(workDir).filePath(QStringLiteral("journal.txt"));
}

bool AuditJournal::append(const JournalEntry &e) {
    // The console and lyoctl may write the same journal; each line is chained to the one
    // before it, so the two must not interleave.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(LockWaitMs))
        return false;
    QFile file(path_);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray previous = lastHash(file);
    QStringList fields = {e.time.toString(Qt::ISODateWithMs),
                          escaped(e.user),
                          escaped(e.program),
                          QString::number(e.address),
                          escaped(e.equipmentName),
                          escaped(e.model),
                          escaped(e.action),
                          escaped(PrintableBody(e.body)),
                          escaped(e.outcome)};
    const QByteArray text = fields.join(u'\t').toUtf8();
    QByteArray line = text + '\t' + chainHash(previous, text) + '\n';
    // A line cut short by a crash would glue itself to this one.
    if (file.size() > 0) {
        file.seek(file.size() - 1);
        if (file.read(1) != "\n")
            line.prepend('\n');
    }
    file.seek(file.size());
    const bool written = file.write(line) == line.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

JournalCheck VerifyJournal(const QString &path) {
    JournalCheck check;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        check.status = JournalCheck::Status::Unreadable;
        return check;
    }
    QByteArray previous = chainStart;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        ++check.lines;
        const qsizetype tab = line.lastIndexOf('\t');
        const QByteArray hash = tab < 0 ? QByteArray() : line.mid(tab + 1);
        if (tab < 0 || hash != chainHash(previous, line.left(tab))) {
            check.status = JournalCheck::Status::Broken;
            check.brokenLine = check.lines;
            return check;
        }
        previous = hash;
    }
    return check;
}

QString CurrentUserName() {
    for (const char *name : {"USER", "LOGNAME", "USERNAME"}) {
        const QString user = qEnvironmentVariable(name);
        if (!user.isEmpty())
            return user;
    }
#ifdef Q_OS_UNIX
    // Services and containers often run without a login environment.
    if (const passwd *pw = getpwuid(getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
#endif
    return QStringLiteral("?");
}

QString PrintableBody(const QByteArray &body) {
    QString out;
    for (char c : body) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && u != '<')
            out += QChar(u);
        else
            out += QStringLiteral("<%1>").arg(u, 2, 16, QLatin1Char('0'));
    }
    return out;
}

QString OutcomeText(const WriteRecord &record) {
    switch (record.outcome) {
    case WriteRecord::Outcome::Acknowledged:
        return QStringLiteral("acknowledged");
    case WriteRecord::Outcome::Refused:
        return QStringLiteral("refused %1").arg(record.errorCode);
    case WriteRecord::Outcome::NoAnswer:
        break;
    }
    return QStringLiteral("no answer");
}

WriteRecorder JournalRecorder(std::shared_ptr<AuditJournal> journal, const Equipments &table,
                              const QString &program) {
    return [journal, &table, program](const WriteRecord &record) {
        JournalEntry e;
        const QDateTime now = QDateTime::currentDateTime();
        e.time = now.toOffsetFromUtc(now.offsetFromUtc()); // written with its offset
        e.user = CurrentUserName();
        e.program = program;
        e.address = record.address;
        if (Equipments::isValidAddress(record.address)) {
            e.equipmentName = table[record.address].Name;
            e.model = table[record.address].Model.trimmed();
        }
        e.action = record.action;
        e.body = record.body;
        e.outcome = OutcomeText(record);
        return journal->append(e);
    };
}
