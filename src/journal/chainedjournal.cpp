#include "journal/chainedjournal.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
const QByteArray chainStart(64, '0');
constexpr int LockWaitMs = 2000;

QString escapedText(const QString &text) {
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

const QByteArray tornMark = "#torn";

// The hash the last complete line before `end` ends with; the chain start when there is none.
QByteArray lastHash(QFile &file, qint64 end) {
    qint64 from = end;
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

// Where the line ending at `end` (its line break, or the end of the file) begins.
qint64 lineStartBefore(QFile &file, qint64 end) {
    qint64 from = end;
    while (from > 0) {
        const qint64 step = qMin<qint64>(from, 4096);
        from -= step;
        file.seek(from);
        const QByteArray piece = file.read(step);
        const qsizetype nl = piece.lastIndexOf('\n');
        if (nl >= 0)
            return from + nl + 1;
    }
    return 0;
}

// Where the torn last line begins (the file does not end with a line break), or -1.
qint64 tornTailStart(QFile &file) {
    const qint64 size = file.size();
    if (size == 0)
        return -1;
    file.seek(size - 1);
    if (file.read(1) == "\n")
        return -1;
    return lineStartBefore(file, size);
}

QByteArray sha256Hex(const QByteArray &bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The line that closes a torn one: "<time>\t#torn\t<length>\t<sha-256 of the torn bytes>".
QByteArray tornRecordText(const QDateTime &time, const QByteArray &fragment) {
    return time.toString(Qt::ISODateWithMs).toUtf8() + '\t' + tornMark + '\t' +
           QByteArray::number(fragment.size()) + '\t' + sha256Hex(fragment);
}

// The fields of a torn-line record (without its hash), or false.
bool isTornRecordFor(QByteArrayView text, QByteArrayView fragment) {
    if (!text.contains("\t#torn\t"))
        return false; // every ordinary line: no need to take it apart
    const QList<QByteArray> f = text.toByteArray().split('\t');
    return f.size() == 4 && f[1] == tornMark && f[2] == QByteArray::number(fragment.size()) &&
           f[3] == sha256Hex(fragment.toByteArray());
}

#ifdef Q_OS_UNIX
// Opened without blocking and checked on the open descriptor: a pipe or a device in the
// journal's place must neither hang the program nor pass for a journal.
bool openRegular(QFile &file, const QString &path, bool forAppend, bool *notRegular) {
    const int flags = (forAppend ? O_RDWR | O_CREAT : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(QFile::encodeName(path).constData(), flags, 0666);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *notRegular = true;
        ::close(fd);
        return false;
    }
    const QIODevice::OpenMode mode = forAppend ? QIODevice::ReadWrite : QIODevice::ReadOnly;
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
#else
bool openRegular(QFile &file, const QString &path, bool forAppend, bool *notRegular) {
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile()) {
        *notRegular = true;
        return false;
    }
    file.setFileName(path);
    return file.open(forAppend ? QIODevice::ReadWrite : QIODevice::ReadOnly);
}
#endif
} // namespace

bool ChainedJournal::append(const QStringList &fieldTexts, const QDateTime &time) {
    return append(QList<QStringList>{fieldTexts}, time);
}

bool ChainedJournal::append(const QList<QStringList> &lines, const QDateTime &time) {
    if (lines.isEmpty())
        return true;
    QLockFile lock(path_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(LockWaitMs))
        return false;
    QFile file;
    bool notRegular = false;
    if (!openRegular(file, path_, true, &notRegular))
        return false;
    QByteArray out;
    QByteArray previous;
    // A line cut short by a crash is closed by a line of its own that records its length and
    // hash, and the chain goes on from the last whole line: one crash stays one mark, and
    // everything after it can still be checked.
    if (const qint64 torn = tornTailStart(file); torn >= 0) {
        file.seek(torn);
        const QByteArray fragment = file.readAll();
        previous = lastHash(file, torn);
        const qsizetype tab = fragment.lastIndexOf('\t');
        const QByteArray text = tab < 0 ? QByteArray() : fragment.left(tab);
        const QByteArray hash = tab < 0 ? QByteArray() : fragment.mid(tab + 1);
        // The line that closed a torn one, cut by a crash of its own just before its line
        // break: it chains to the last whole line before the torn one.
        QByteArray beforeTorn;
        if (tab >= 0 && torn > 0) {
            const qint64 tornStart = lineStartBefore(file, torn - 1);
            file.seek(tornStart);
            const QByteArray tornLine = file.read(torn - 1 - tornStart);
            if (isTornRecordFor(text, tornLine))
                beforeTorn = lastHash(file, tornStart);
        }
        if (tab >= 0 && hash == chainHash(previous, text)) {
            // Whole but for its line break: it only needs that.
            out = "\n";
            previous = hash;
        } else if (!beforeTorn.isEmpty() && hash == chainHash(beforeTorn, text)) {
            out = "\n";
            previous = hash;
        } else {
            const QByteArray closing = tornRecordText(time, fragment);
            const QByteArray closingHash = chainHash(previous, closing);
            out = '\n' + closing + '\t' + closingHash + '\n';
            previous = closingHash;
        }
    } else {
        previous = lastHash(file, file.size());
    }
    for (const QStringList &fieldTexts : lines) {
        QStringList fields;
        for (const QString &field : fieldTexts)
            fields << escapedText(field);
        const QByteArray text = fields.join(u'\t').toUtf8();
        previous = chainHash(previous, text);
        out += text + '\t' + previous + '\n';
    }
    file.seek(file.size());
    const bool written = file.write(out) == out.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

JournalCheck verifyJournal(const QString &path) {
    JournalCheck check;
    QFile file;
    bool notRegular = false;
    if (!openRegular(file, path, false, &notRegular)) {
        check.status =
            notRegular ? JournalCheck::Status::NotRegular : JournalCheck::Status::Unreadable;
        return check;
    }
    // Never more than a line may hold: 2 GB without a line break is read no further than that.
    bool overlong = false;
    const auto readLine = [&file, &overlong](bool *ended) {
        QByteArray line = file.readLine(MaxJournalLineBytes + 2);
        *ended = line.endsWith('\n');
        if (*ended)
            line.chop(1);
        overlong = overlong || line.size() > MaxJournalLineBytes;
        return line;
    };
    const auto damaged = [&check] {
        check.status = JournalCheck::Status::Broken;
        check.brokenLine = check.lines;
        return check;
    };
    QByteArray previous = chainStart;
    bool ended = false;
    while (!file.atEnd()) {
        const QByteArray line = readLine(&ended);
        ++check.lines;
        if (overlong)
            return damaged(); // no append writes that much: damage, not a crash
        qsizetype tab = line.lastIndexOf('\t');
        QByteArray hash = tab < 0 ? QByteArray() : line.mid(tab + 1);
        if (tab >= 0 && hash == chainHash(previous, line.left(tab))) {
            previous = hash;
            continue;
        }
        // Not a line of the chain: a line torn by a crash, if the next line says so.
        if (!ended && file.atEnd()) {
            check.tornLines << check.lines; // the last append was cut and nothing came since
            break;
        }
        bool closingEnded = false;
        const QByteArray closing = file.atEnd() ? QByteArray() : readLine(&closingEnded);
        if (overlong) {
            ++check.lines;
            return damaged();
        }
        tab = closing.lastIndexOf('\t');
        hash = tab < 0 ? QByteArray() : closing.mid(tab + 1);
        if (tab < 0 || !isTornRecordFor(closing.left(tab), line) ||
            hash != chainHash(previous, closing.left(tab))) {
            check.status = JournalCheck::Status::Broken;
            check.brokenLine = check.lines;
            return check;
        }
        check.tornLines << check.lines;
        ++check.lines;
        previous = hash;
    }
    check.head = previous;
    if (!check.tornLines.isEmpty())
        check.status = JournalCheck::Status::TornLines;
    return check;
}

bool forEachJournalLine(const QString &path,
                        const std::function<void(const QList<QByteArrayView> &)> &visit) {
    return forEachNumberedJournalLine(
        path, [&visit](const QList<QByteArrayView> &fields, int) { visit(fields); });
}

bool forEachNumberedJournalLine(
    const QString &path,
    const std::function<void(const QList<QByteArrayView> &fields, int line)> &visit) {
    QFile file;
    bool notRegular = false;
    if (!openRegular(file, path, false, &notRegular))
        return false;
    const QByteArray all = file.readAll();
    const QByteArrayView bytes(all);
    // Whole lines without their break; after the last break: nothing, or a line torn by a crash.
    QList<QByteArrayView> lines;
    for (qsizetype from = 0, nl = bytes.indexOf('\n'); nl >= 0;
         from = nl + 1, nl = bytes.indexOf('\n', from))
        lines.append(bytes.sliced(from, nl - from));
    QList<QByteArrayView> fields;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArrayView line = lines.at(n);
        const qsizetype tab = line.lastIndexOf('\t');
        if (tab < 0)
            continue;
        // A torn line is followed by the line that closes it; neither is an entry.
        if (n + 1 < lines.size()) {
            const QByteArrayView next = lines.at(n + 1);
            const qsizetype nextTab = next.lastIndexOf('\t');
            if (nextTab >= 0 && isTornRecordFor(next.first(nextTab), line)) {
                ++n;
                continue;
            }
        }
        fields.clear();
        const QByteArrayView text = line.first(tab);
        qsizetype from = 0;
        for (qsizetype t = text.indexOf('\t'); t >= 0; t = text.indexOf('\t', from)) {
            fields.append(text.sliced(from, t - from));
            from = t + 1;
        }
        fields.append(text.sliced(from));
        visit(fields, int(n + 1));
    }
    return true;
}

JournalLines readJournalLines(const QString &path) {
    JournalLines result;
    result.readable = forEachNumberedJournalLine(
        path, [&result](const QList<QByteArrayView> &fields, int fileLine) {
            QStringList texts;
            texts.reserve(fields.size());
            for (QByteArrayView field : fields)
                texts << journalUnescaped(QString::fromUtf8(field));
            result.lines << texts;
            result.fileLines << fileLine;
        });
    return result;
}

QString journalEscaped(const QString &text) {
    return escapedText(text);
}

QString journalUnescaped(const QString &field) {
    if (!field.contains(u'\\'))
        return field;
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c != u'\\' || i + 1 >= field.size()) {
            out += c;
            continue;
        }
        const QChar next = field.at(++i);
        if (next == u't')
            out += u'\t';
        else if (next == u'n')
            out += u'\n';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'x' && i + 2 < field.size()) {
            bool ok = false;
            const ushort code = field.mid(i + 1, 2).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
            } else {
                out += QStringLiteral("\\x");
            }
        } else
            out += next; // "\\" and anything unknown
    }
    return out;
}

QString currentUserName() {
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
