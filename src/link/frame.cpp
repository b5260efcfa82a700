/*
 * Builds request frames and takes received frames apart. BuildRequest joins SOH, two-digit address
 * and type, and body, then adds the summed trailer. A received frame can be trimmed by
 * DropBeforeSoh, checked by CheckTrailer and split by SplitFrame, whose body FieldReader reads
 * with ParseNumber. The wire formatters clamp values so that a field keeps its width.
 */
#include "link/frame.h"

namespace {
// Address and type are exactly two digits: a blank or a sign there is line noise, not a
// smaller number.
std::optional<int> twoDigits(const QByteArray &frame, qsizetype at) {
    const char high = frame.at(at);
    const char low = frame.at(at + 1);
    if (high < '0' || high > '9' || low < '0' || low > '9')
        return std::nullopt;
    return (high - '0') * 10 + (low - '0');
}

quint16 byteSum(const char *data, qsizetype length) {
    quint32 sum = 0;
    for (qsizetype i = 0; i < length; ++i)
        sum += quint8(data[i]);
    // The total wraps at 16 bits: only its low two bytes are kept.
    return quint16(sum & 0xFFFF);
}
} // namespace

void AppendTrailer(bool withSum, QByteArray &frame) {
    if (withSum) {
        // The sum covers SOH through the body and is taken before the marker '1' is added, so
        // CheckTrailer sums all but the last six bytes.
        const quint16 sum = byteSum(frame.constData(), frame.size());
        frame += '1';
        frame += char(sum >> 8);
        frame += char(sum & 0xFF);
    } else {
        frame += "000";
    }
    frame += "\r\r\r";
}

bool CheckTrailer(const QByteArray &frame) {
    const qsizetype length = frame.size();
    if (length < TrailerLength)
        return false;
    // The trailer is found by its place from the end: sum bytes may be any value.
    if (frame.at(length - 6) != '1')
        return frame.endsWith("000\r\r\r");
    const quint16 sum = byteSum(frame.constData(), length - 6);
    // A frame whose bytes before the trailer sum to 0x01A3 must carry 0x01 then 0xA3 right after
    // the '1'.
    return quint8(frame.at(length - 5)) == (sum >> 8) &&
           quint8(frame.at(length - 4)) == (sum & 0xFF);
}

QByteArray BuildRequest(int address, int type, const QByteArray &body) {
    QByteArray frame;
    frame.reserve(5 + body.size() + TrailerLength);
    frame += SOH;
    frame += wire::FormatUnsigned(address, 2);
    frame += wire::FormatUnsigned(type, 2);
    frame += body;
    AppendTrailer(true, frame);
    return frame;
}

QByteArray DropBeforeSoh(const QByteArray &received) {
    const qsizetype soh = received.indexOf(SOH);
    // A frame already starting with SOH (index 0) is returned as it is.
    return soh > 0 ? received.mid(soh) : received;
}

std::optional<FrameView> SplitFrame(const QByteArray &frame) {
    // Five header bytes and six trailer bytes are the least a frame can have, so an empty body
    // gives exactly 11 bytes.
    if (frame.size() < 5 + TrailerLength || frame.at(0) != SOH)
        return std::nullopt;
    const auto address = twoDigits(frame, 1);
    const auto type = twoDigits(frame, 3);
    if (!address || !type)
        return std::nullopt;
    FrameView view;
    view.address = *address;
    view.type = *type;
    view.typeText = frame.mid(3, 2);
    view.body = frame.mid(5, frame.size() - 5 - TrailerLength);
    return view;
}

std::optional<int> ParseNumber(const QByteArray &field) {
    if (field.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    while (i < field.size() && field.at(i) == ' ')
        ++i; // a blank-padded field still reads as its number
    bool negative = false;
    if (i < field.size() && (field.at(i) == '+' || field.at(i) == '-')) {
        negative = field.at(i) == '-';
        ++i;
    }
    // Blanks or a sign with no digit after them are not a number: "  +" gives nullopt, while "
    // -12" gives -12.
    if (i >= field.size())
        return std::nullopt;
    int value = 0;
    for (; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Refusing beyond eight digits keeps value * 10 within int range.
        if (value > 99999999)
            return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<int> RefusalCode(const QByteArray &frame) {
    // What comes before the code is unused; the trailer follows it.
    if (frame.size() < 15 + TrailerLength)
        return std::nullopt;
    int code = 0;
    // Positions 12 to 15 are indices 11 to 14: "0042" there gives 42.
    for (qsizetype i = 11; i < 15; ++i) {
        const char c = frame.at(i);
        if (c < '0' || c > '9')
            return std::nullopt;
        code = code * 10 + (c - '0');
    }
    return code;
}

QByteArray FieldReader::take(int width) {
    const QByteArray field = text_.mid(pos_, width);
    pos_ += width;
    return field;
}

std::optional<int> FieldReader::number(int width) {
    const QByteArray field = take(width);
    // A field cut short by the end of the text is refused, though the position has still moved by
    // the full width.
    if (field.size() != width)
        return std::nullopt;
    return ParseNumber(field);
}

std::optional<double> FieldReader::tenths(int width) {
    const auto value = number(width);
    if (!value)
        return std::nullopt;
    return *value / 10.0;
}

std::optional<quint32> FieldReader::bits(int width) {
    const QByteArray field = take(width);
    if (field.size() != width)
        return std::nullopt;
    quint32 value = 0;
    // Each character gives only its low four bits, so "1:" reads as 0x1A.
    for (char c : field)
        value = (value << 4) | (quint8(c) & 0x0F);
    return value;
}

namespace wire {

QByteArray FormatSigned3(int value) {
    // 1234 is written "+999" and -5 is written "-005".
    const int clamped = qBound(-999, value, 999);
    QByteArray out = clamped < 0 ? "-" : "+";
    out += QByteArray::number(qAbs(clamped)).rightJustified(3, '0');
    return out;
}

QByteArray FormatUnsigned(int value, int width) {
    // A value never widens its field: it would shift every later field of the frame.
    int largest = 1;
    // largest becomes 10 to the power width: for width 3, 1500 is written "999" and -4 is written
    // "000".
    for (int i = 0; i < width; ++i)
        largest *= 10;
    return QByteArray::number(qBound(0, value, largest - 1)).rightJustified(width, '0');
}

} // namespace wire
