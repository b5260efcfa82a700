#include "referencereader.h"
#include "recording/runfilereader.h"

#include "recording/runfile.h"
#include "recording/wallclock.h"
#include "settings/textcodec.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

// A copy of the run data file reader before its fast paths, kept to compare with.
// The loader works on bytes: the records are ASCII and a month of them is 10 MB, so a
// QString per field would cost more than the rest of the read together.

namespace {

constexpr int StampLength = 17;
constexpr int FixedNumbers = 3 + RecordSlots;
constexpr std::array<double, 16> Pow10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Signed decimal with an optional fraction and exponent; nothing else (no "inf", "nan",
// hexadecimal or comma).
bool parseNumber(const char *s, const char *e, double *out) {
    const char *q = s;
    bool negative = false;
    if (q < e && (*q == '+' || *q == '-'))
        negative = *q++ == '-';
    const char *digitsStart = q;
    quint64 mantissa = 0;
    int digits = 0;
    int fraction = 0;
    for (; q < e && isDigit(*q); ++q, ++digits)
        mantissa = mantissa * 10 + quint64(*q - '0');
    if (q < e && *q == '.') {
        for (++q; q < e && isDigit(*q); ++q, ++digits, ++fraction)
            mantissa = mantissa * 10 + quint64(*q - '0');
    }
    if (digits == 0)
        return false;
    if (q == e && digits <= 15) {
        // Both operands are exact doubles, so the quotient is correctly rounded.
        const double v = double(mantissa) / Pow10[std::size_t(fraction)];
        *out = negative ? -v : v;
        return true;
    }
    if (q < e && *q != 'e' && *q != 'E')
        return false;
    for (const char *c = q; c < e; ++c) {
        if (!isDigit(*c) && *c != 'e' && *c != 'E' && *c != '+' && *c != '-')
            return false;
    }
    double v = 0;
    const auto r = std::from_chars(digitsStart, e, v);
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v))
        return false;
    *out = negative ? -v : v;
    return true;
}

// Whether more bytes could still make the token a number: what a file cut while the
// recorder wrote "-40.3" or "1.5e-3" ends in. "13x" can never become one.
bool couldBecomeNumber(QByteArrayView t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ++i;
    qsizetype digits = 0;
    for (; i < n && isDigit(t[i]); ++i)
        ++digits;
    if (i < n && t[i] == '.')
        for (++i; i < n && isDigit(t[i]); ++i)
            ++digits;
    if (i == n)
        return true;
    if (digits == 0 || (t[i] != 'e' && t[i] != 'E'))
        return false;
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ++i;
    while (i < n && isDigit(t[i]))
        ++i;
    return i == n;
}

bool parseWholeNumber(const char *s, const char *e, int *out) {
    const char *q = s;
    bool negative = false;
    if (q < e && (*q == '+' || *q == '-'))
        negative = *q++ == '-';
    if (q == e || e - q > 9)
        return false;
    int v = 0;
    for (; q < e; ++q) {
        if (!isDigit(*q))
            return false;
        v = v * 10 + (*q - '0');
    }
    *out = negative ? -v : v;
    return true;
}

int twoDigits(const char *p) {
    if (!isDigit(p[0]) || !isDigit(p[1]))
        return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// The first line end in [p, end), or null. An empty file has no bytes at all, and memchr
// may not be handed the null pointer such a file reads as.
const char *findLineEnd(const char *p, const char *end) {
    if (p >= end)
        return nullptr;
    return static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
}

// The first n characters of "dd/mm/yy hh:nn:ss" as far as they go.
bool stampPrefix(const char *p, qsizetype n) {
    static constexpr char Pattern[] = "00/00/00 00:00:00";
    for (qsizetype i = 0; i < n; ++i) {
        if (Pattern[i] == '0' ? !isDigit(p[i]) : p[i] != Pattern[i])
            return false;
    }
    return true;
}

// "dd/mm/yy hh:nn:ss"; the recorder writes years from 2000 on.
bool parseStamp(const char *p, qint64 *wallMs) {
    if (p[2] != '/' || p[5] != '/' || p[8] != ' ' || p[11] != ':' || p[14] != ':')
        return false;
    const int day = twoDigits(p), month = twoDigits(p + 3), year = twoDigits(p + 6);
    const int hour = twoDigits(p + 9), minute = twoDigits(p + 12), second = twoDigits(p + 15);
    if (day < 0 || month < 0 || year < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return false;
    const QDate date(2000 + year, month, day);
    if (!date.isValid())
        return false;
    *wallMs = WallClockMs(date, QTime(hour, minute, second));
    return true;
}

// The recorder ends header line 1 with " - *", the family letter, "-V" and the level. The
// model text earlier in the line comes from the line and may hold "-V" and digits or a
// "*" of its own, so that ending is read from the end first.
bool readHeaderEnding(const QString &line1, RunFileHeader *h) {
    QStringView s(line1);
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    qsizetype digits = 0;
    while (digits < 2 && digits < s.size() && s.at(s.size() - 1 - digits).isDigit() &&
           s.at(s.size() - 1 - digits).unicode() < 0x80)
        ++digits;
    if (digits == 0)
        return false;
    const QStringView level = s.right(digits);
    s.chop(digits);
    if (!s.endsWith(QLatin1String("-V")))
        return false;
    s.chop(2);
    // The letter may be missing (a controller never identified writes none).
    QChar family;
    if (!s.endsWith(QLatin1String(" - *"))) {
        if (s.isEmpty())
            return false;
        family = s.back();
        s.chop(1);
        if (!s.endsWith(QLatin1String(" - *")))
            return false;
    }
    h->family = family;
    h->versionLevel = level.toInt();
    return true;
}

void readHeaderLine1(QByteArrayView bytes, RunFileHeader *h) {
    h->line1 = decodeText(bytes);
    if (readHeaderEnding(h->line1, h))
        return;
    // Lines not written that way: the letter after the first "*" (the first character
    // without one), the level in the two digits after the first "-V".
    const qsizetype star = h->line1.indexOf(u'*');
    if (star >= 0)
        h->family = star + 1 < h->line1.size() ? h->line1.at(star + 1) : QChar();
    else
        h->family = h->line1.isEmpty() ? QChar() : h->line1.at(0);
    h->versionLevel = 1;
    const qsizetype v = h->line1.indexOf(QLatin1String("-V"));
    if (v >= 0) {
        const QString digits = h->line1.mid(v + 2, 2);
        bool allDigits = !digits.isEmpty();
        for (QChar c : digits)
            allDigits = allDigits && c >= u'0' && c <= u'9';
        if (allDigits)
            h->versionLevel = digits.toInt();
    }
}

class Parser {
public:
    Parser(QByteArrayView bytes, const RunFileReader::Progress &progress, qint64 step,
           const std::atomic_bool *cancel, RunFileData &out)
        : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size()),
          progress_(progress), step_(step), cancel_(cancel), out_(out) {}

    void run() {
        out_.bytes = end_ - begin_;
        if (hasUtf8Bom(QByteArrayView(p_, end_ - p_)))
            p_ += 3;
        out_.empty = std::all_of(p_, end_, [](char c) { return isBlank(c) || c == '\n'; });
        if (readHeader())
            readRecords();
        if (progress_)
            progress_(end_ - begin_, end_ - begin_);
    }

private:
    bool fail(RunFileStatus status, qint64 line, QByteArrayView text, const QString &why) {
        out_.status = status;
        out_.errorLine = line;
        out_.badText = text.toByteArray();
        out_.errorText = why;
        return false;
    }

    // Skips blanks and line ends up to limit; false when nothing but them is left.
    bool skipSpace(const char *limit) {
        while (p_ < limit) {
            if (*p_ == '\n')
                ++line_;
            else if (!isBlank(*p_))
                return true;
            ++p_;
        }
        return false;
    }

    QByteArrayView nextToken() {
        const char *start = p_;
        while (p_ < end_ && !isBlank(*p_) && *p_ != '\n')
            ++p_;
        return QByteArrayView(start, p_ - start);
    }

    void skipRestOfLine() {
        const char *nl = findLineEnd(p_, end_);
        p_ = nl ? nl + 1 : end_;
        ++line_;
    }

    bool readHeader() {
        RunFileHeader &h = out_.header;
        const char *nl = findLineEnd(p_, end_);
        const char *lineEnd = nl ? nl : end_;
        const char *textEnd = lineEnd > p_ && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        readHeaderLine1(QByteArrayView(p_, textEnd - p_), &h);
        if (!nl)
            return false; // no line 2: no trays, no products, no records
        p_ = lineEnd + 1;
        line_ = 2;
        for (int *target : {&h.trays, &h.products}) {
            if (!skipSpace(end_))
                return false;
            const QByteArrayView token = nextToken();
            if (!parseWholeNumber(token.begin(), token.end(), target))
                return fail(
                    RunFileStatus::BadValue, line_, token,
                    QStringLiteral("'%1' is not a whole number").arg(QString::fromLatin1(token)));
            // A controller has at most ten trays and probes: a count outside that would take
            // the columns of the records apart.
            if (*target < 0 || *target > RecordSlots)
                return fail(RunFileStatus::BadValue, line_, token,
                            QStringLiteral("'%1' is not a count from 0 to %2")
                                .arg(QString::fromLatin1(token))
                                .arg(RecordSlots));
        }
        skipRestOfLine();
        const bool powers = h.versionLevel == 3 && h.trays > 0;
        needed_ = FixedNumbers + (powers ? h.trays : 0);
        kept_ = FixedNumbers + (powers ? qMin(h.trays, RecordSlots) : 0);
        return true;
    }

    bool checkpoint() {
        if (p_ - begin_ < nextReport_)
            return true;
        nextReport_ = (p_ - begin_) + step_;
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) {
            out_.status = RunFileStatus::Cancelled;
            return false;
        }
        report();
        return true;
    }

    void report() {
        if (progress_)
            progress_(p_ - begin_, end_ - begin_);
    }

    void readRecords() {
        std::array<float, chartcolumn::Count> row;
        nextReport_ = (p_ - begin_) + step_;
        // As many rows as lines like the first fit in the file, and a tenth more.
        if (const char *firstEnd = findLineEnd(p_, end_)) {
            const qint64 lineLength = std::max<qint64>(firstEnd - p_ + 1, 40);
            out_.records.reserveRows((end_ - p_) / lineLength * 11 / 10 + 16);
        }
        while (checkpoint()) {
            if (!skipBlankLines())
                return;
            const qint64 recordLine = line_;
            const char *lineEnd = p_;
            while (lineEnd < end_ && *lineEnd != '\n' && *lineEnd != '\r' &&
                   lineEnd - p_ < StampLength)
                ++lineEnd;
            if (lineEnd == end_ && lineEnd - p_ < StampLength && stampPrefix(p_, lineEnd - p_)) {
                out_.incompleteLine = recordLine; // its time stamp is still being written
                return;
            }
            qint64 x = 0;
            if (lineEnd - p_ < StampLength || !parseStamp(p_, &x)) {
                fail(RunFileStatus::BadTimeStamp, recordLine, QByteArrayView(p_, lineEnd - p_),
                     QStringLiteral("'%1' is not a time stamp dd/mm/yy hh:nn:ss")
                         .arg(QString::fromLatin1(QByteArrayView(p_, lineEnd - p_))));
                return;
            }
            p_ += StampLength;
            row.fill(std::numeric_limits<float>::quiet_NaN());
            for (int k = 0; k < needed_; ++k) {
                if (!skipSpace(end_)) {
                    out_.incompleteLine = recordLine;
                    return;
                }
                const QByteArrayView token = nextToken();
                double v = 0;
                if (!parseNumber(token.begin(), token.end(), &v)) {
                    if (p_ == end_ && couldBecomeNumber(token)) {
                        // "-" or "1e" at the very end: a number the recorder is writing.
                        out_.incompleteLine = recordLine;
                        return;
                    }
                    fail(RunFileStatus::BadValue, line_, token,
                         QStringLiteral("'%1' is not a number").arg(QString::fromLatin1(token)));
                    return;
                }
                if (k < kept_)
                    row[std::size_t(columnOf(k))] = float(v);
            }
            // A record is whole once its line has ended: until then its last number may
            // still grow ("-4" of "-40.3"), and the seals count only whole lines.
            const char *nl = findLineEnd(p_, end_);
            if (!nl) {
                out_.incompleteLine = recordLine;
                return;
            }
            p_ = nl + 1;
            ++line_;
            out_.records.appendRow(x, row);
        }
    }

    // File order: vacuum, condenser, freezer, slots, powers.
    static int columnOf(int k) {
        switch (k) {
        case 0:
            return chartcolumn::Vacuum;
        case 1:
            return chartcolumn::Condenser;
        case 2:
            return chartcolumn::Freezer;
        default:
            return k < FixedNumbers ? chartcolumn::Temp(k - 2) : chartcolumn::Power(k - 12);
        }
    }

    // False at the end of the file.
    bool skipBlankLines() {
        while (p_ < end_) {
            const char *q = p_;
            while (q < end_ && isBlank(*q))
                ++q;
            if (q == end_)
                break;
            if (*q != '\n')
                return true;
            p_ = q + 1;
            ++line_;
        }
        p_ = end_;
        return false;
    }

    const char *begin_;
    const char *p_;
    const char *end_;
    const RunFileReader::Progress &progress_;
    qint64 step_;
    const std::atomic_bool *cancel_;
    RunFileData &out_;
    qint64 line_ = 1;
    qint64 nextReport_ = 0;
    int needed_ = FixedNumbers;
    int kept_ = FixedNumbers;
};

} // namespace

namespace reference {
// The reader as it was before its fast paths: what the new one must match, byte for byte.
RunFileData parse(QByteArrayView bytes) {
    RunFileData data;
    const RunFileReader::Progress none;
    Parser(bytes, none, qint64(1) << 40, nullptr, data).run();
    return data;
}
} // namespace reference
