#include "simcodec.h"

#include <cmath>

namespace sim {

namespace {
constexpr char kSoh = 0x01;

quint16 sum16(const char *p, qsizetype n) {
    quint32 s = 0;
    for (qsizetype i = 0; i < n; ++i)
        s += static_cast<unsigned char>(p[i]);
    return static_cast<quint16>(s);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

QByteArray encodeFrame(int address, int type, const QByteArray &body, Trailer trailer) {
    QByteArray f;
    f.append(kSoh).append(digits(address, 2)).append(digits(type, 2)).append(body);
    if (trailer == Trailer::Sum) {
        const quint16 s = sum16(f.constData(), f.size());
        f.append('1').append(char(s >> 8)).append(char(s & 0xFF));
    } else {
        f.append("000");
    }
    f.append("\r\r\r");
    return f;
}

QList<Request> takeRequests(QByteArray &buffer) {
    QList<Request> out;
    for (;;) {
        const qsizetype start = buffer.indexOf(kSoh);
        if (start < 0) {
            buffer.clear();
            return out;
        }
        buffer.remove(0, start);
        // Smallest request: SOH, address, type, trailer of six.
        bool found = false;
        for (qsizetype end = 11; end <= buffer.size(); ++end) {
            const char *p = buffer.constData();
            if (p[end - 1] != '\r' || p[end - 2] != '\r' || p[end - 3] != '\r')
                continue;
            bool intact = false;
            if (p[end - 6] == '1') {
                const quint16 s = sum16(p, end - 6);
                intact = static_cast<unsigned char>(p[end - 5]) == (s >> 8) &&
                         static_cast<unsigned char>(p[end - 4]) == (s & 0xFF);
            } else {
                intact = p[end - 6] == '0' && p[end - 5] == '0' && p[end - 4] == '0';
            }
            if (!intact)
                continue;
            if (isDigit(p[1]) && isDigit(p[2]) && isDigit(p[3]) && isDigit(p[4])) {
                Request r;
                r.address = (p[1] - '0') * 10 + (p[2] - '0');
                r.type = (p[3] - '0') * 10 + (p[4] - '0');
                r.body = buffer.mid(5, end - 11);
                out.append(r);
            }
            buffer.remove(0, end);
            found = true;
            break;
        }
        if (!found) {
            // A request never grows this long: what we hold is noise.
            if (buffer.size() > 4096)
                buffer.remove(0, 1);
            return out;
        }
    }
}

QByteArray digits(int value, int width) {
    return QByteArray::number(value < 0 ? 0 : value).rightJustified(width, '0', true);
}

QByteArray signedField(int value, int width) {
    QByteArray magnitude = QByteArray::number(value < 0 ? -value : value);
    return (value < 0 ? QByteArray("-") : QByteArray("+")) +
           magnitude.rightJustified(width - 1, '0', true);
}

QByteArray tenthsField(double value, int width) {
    return signedField(int(std::lround(value * 10.0)), width);
}

QByteArray bitsField(quint32 bits, int groups) {
    QByteArray out;
    for (int g = groups - 1; g >= 0; --g)
        out.append(char(0x30 + ((bits >> (4 * g)) & 0xF)));
    return out;
}

} // namespace sim
