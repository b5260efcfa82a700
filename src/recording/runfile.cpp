#include "recording/runfile.h"

#include "settings/textcodec.h"

#include <QFile>

#include <cmath>

namespace {

// Blanks and control characters, as the files' older writer stripped them.
QString stripBlanks(const QString &s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    // Only the ends are trimmed, of every code up to 0x20; blanks inside the text stay.
    while (begin < end && s.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 0x20)
        --end;
    return s.mid(begin, end - begin);
}

bool safeInFileName(QChar c) {
    return c.isLetter() || c.isDigit() || c == u' ' || c == u'-' || c == u'_' || c == u'.';
}

QByteArray twoDigits(int v) {
    QByteArray out(2, '0');
    // Keeps the last two decimal digits: 7 gives "07", 123 gives "23".
    out[0] = char('0' + (v / 10) % 10);
    out[1] = char('0' + v % 10);
    return out;
}

// dd/mm/yy<sep>hh:nn:ss
QByteArray stamp(const QDateTime &moment, char separator) {
    const QDate d = moment.date();
    const QTime t = moment.time();
    QByteArray out;
    // 17 bytes: eight for the date, one separator, eight for the time.
    out.reserve(17);
    out += twoDigits(d.day()) + '/' + twoDigits(d.month()) + '/' + twoDigits(d.year() % 100);
    out += separator;
    out += twoDigits(t.hour()) + ':' + twoDigits(t.minute()) + ':' + twoDigits(t.second());
    return out;
}

// Header line 1 must stay one line that the reader takes apart at its first "*": the model
// comes from the line unchecked, and noise can bring control characters or a "*" into it.
QString headerModel(const QString &model) {
    QString text = stripBlanks(model);
    for (QChar &c : text) {
        if (c == u'*')
            c = u'-';
    }
    return text;
}

QString withoutControls(QString line) {
    for (QChar &c : line) {
        if (c.unicode() < 0x20)
            c = u' ';
    }
    return line;
}

QString familyText(const aparelho &e) {
    // A family byte of 0x20 or less writes no letter, so the header then ends in "*-V<level>".
    return quint8(e.Family) > 0x20 ? QString(QChar(quint8(e.Family))) : QString();
}

} // namespace

QString RunFileModelPart(const QString &model) {
    // The cut to 12 comes before trimming, so leading blanks use up part of the 12. For example "
    // ../x" trims to "../x", and "/" becomes "-" to give "..-x". Its leading "." then becomes "-",
    // giving "-.-x".
    QString part = stripBlanks(model.left(12));
    for (QChar &c : part) {
        if (!safeInFileName(c))
            c = u'-';
    }
    // Never "." or "..", and no hidden file.
    if (part == QLatin1String(".") || part == QLatin1String(".."))
        part.fill(u'-');
    else if (part.startsWith(u'.'))
        part[0] = u'-';
    return part;
}

QString RunFileNameFor(const QString &model, const QDateTime &switchedOn) {
    // ddMMyy_HHmm gives day, month, two-digit year, then the 24-hour hour and minute, so two
    // switch-ons in the same minute on one model give the same name.
    return RunFileModelPart(model) + u'-' + switchedOn.toString(QStringLiteral("ddMMyy_HHmm")) +
           QStringLiteral(".dat");
}

QString RunFileHeaderLine1(const QString &title, const aparelho &e, const QDateTime &created) {
    // The whole line is cleaned after joining, so control characters in the title are blanked too,
    // not only those in the model.
    return withoutControls(title + u' ' + headerModel(e.Model) + QStringLiteral(" - ") +
                           QString::fromLatin1(stamp(created, '_')) + QStringLiteral(" - *") +
                           familyText(e) + QStringLiteral("-V") + QString::number(e.VersionLevel));
}

QString RunFileHeaderLine2(const aparelho &e) {
    // Each count fills two characters: 3 trays and 10 products give " 3 10".
    return QString::asprintf("%2d %2d", int(e.TrayCount), int(e.ProductCount));
}

QByteArray FormatOneDecimal(double value) {
    if (!std::isfinite(value))
        value = 0; // the decoder never stores one; a file must still hold a number
    // std::round rounds halves away from zero. -1.26 gives -12.6 and then -13, written "-1.3".
    // -0.04 rounds to zero tenths and takes the "0.0" path, so no "-0.0" appears.
    const double tenths = std::round(value * 10.0);
    if (tenths == 0)
        return QByteArrayLiteral("0.0");
    // The magnitude is split into units and tenths and the sign written apart. That way -0.5
    // (tenths -5) gives "-", "0", ".5", which a plain integer division of -5 by 10 would lose.
    const long long t = static_cast<long long>(std::llabs(static_cast<long long>(tenths)));
    QByteArray out;
    if (tenths < 0)
        out += '-';
    out += QByteArray::number(t / 10);
    out += '.';
    out += char('0' + t % 10);
    return out;
}

QByteArray RunFileRecordLine(const aparelho &e, const QDateTime &moment) {
    QByteArray line = stamp(moment, ' ');
    // Room for 23 values (three readings, ten temperatures and ten powers) at about eight bytes
    // each after the 17-byte stamp.
    line.reserve(17 + 23 * 8);
    for (double v : {e.Vacuum, e.Condenser, e.Freezer})
        line += ' ' + FormatOneDecimal(v);
    // Tray temperatures fill the first slots and product temperatures the rest: with 4 trays,
    // slots 0-3 are trays 0-3 and slots 4-9 are products 0-5. More than 10 trays is capped at 10.
    const int trays = qMin(int(e.TrayCount), RecordSlots);
    for (int slot = 0; slot < RecordSlots; ++slot) {
        const double v = slot < trays ? e.Trays[std::size_t(slot)].Temperature
                                      : e.Products[std::size_t(slot - trays)].Temperature;
        line += ' ' + FormatOneDecimal(v);
    }
    if (e.VersionLevel == 3) {
        for (int slot = 0; slot < RecordSlots; ++slot) {
            // Level 3 always adds ten power values; product slots write 0.
            const int power = slot < trays ? e.Trays[std::size_t(slot)].PowerV3 : 0;
            line += ' ' + QByteArray::number(power);
        }
    }
    return line;
}

RunFileWrite AppendRunFileRecord(const QString &path, const QString &title, const aparelho &e,
                                 const QDateTime &moment) {
    RunFileWrite result;
    QFile file(path);
    // NewOnly decides "new file" and creates it in one step, so two writers never both
    // believe they own the header.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        result.created = true;
    } else if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        result.error = file.errorString();
        return result;
    }
    // The size before writing is what a failed write is cut back to; for a new file it is 0.
    const qint64 sizeBefore = file.size();
    QByteArray bytes;
    if (result.created) {
        // Only the header lines are text to encode; the record line is built from ASCII bytes
        // already.
        bytes += encodeWindows1252(RunFileHeaderLine1(title, e, moment)) + "\r\n";
        bytes += encodeWindows1252(RunFileHeaderLine2(e)) + "\r\n";
    }
    bytes += RunFileRecordLine(e, moment) + "\r\n";
    // A short write or a failed flush both count as failure.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written) {
        result.error = file.errorString();
        file.resize(sizeBefore);
        file.close();
        if (result.created)
            QFile::remove(path); // a header-less file would fool the next tick
        return result;
    }
    file.close();
    // Closing can report an error too, so it is checked after close and fails the call.
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}
