/*
 * Converts between bytes and text in UTF-8 or Windows-1252 by hand. detectEncoding chooses between
 * them by looking for bytes above 0x7F and then validating UTF-8. decodeText and decodeAs apply
 * that choice, and encodeAs turns text back into bytes in the same encoding. kHighControls is the
 * one mapping table: decoding indexes it by byte, and encoding searches it back.
 * decodeWindows1252UnlessBom skips detection for formats fixed to Windows-1252.
 */
#include "settings/textcodec.h"

#include <QStringDecoder>

#include <array>

namespace {

// Bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Returns the byte for ch, or -1 when there is none. Characters below 0x80 and in 0xA0..0xFF keep
// their value; any other is searched in the table, where position i stands for byte 0x80 + i.
int windows1252Byte(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < int(kHighControls.size()); ++i) {
        if (kHighControls[i] == ch)
            return 0x80 + i;
    }
    return -1;
}

// The stateless decoder keeps no state for a later call, so a sequence cut off at the end counts
// as an error.
bool isValidUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

bool hasUtf8Bom(QByteArrayView bytes) {
    return bytes.size() >= 3 && quint8(bytes[0]) == 0xEF && quint8(bytes[1]) == 0xBB &&
           quint8(bytes[2]) == 0xBF;
}

TextEncoding detectEncoding(QByteArrayView bytes) {
    const bool hadBom = hasUtf8Bom(bytes);
    if (hadBom)
        bytes = bytes.sliced(3);
    bool ascii = true;
    for (char c : bytes) {
        if (quint8(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    // A BOM forces the UTF-8 test even on plain ASCII: "EF BB BF 41" gives Utf8, while "41" gives
    // Ascii.
    if (ascii && !hadBom)
        return TextEncoding::Ascii;
    // High bytes that are not valid UTF-8 mean Windows-1252, which decodes any byte.
    return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QString decodeWindows1252(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const quint8 b = quint8(c);
        // Only 0x80..0x9F go through the table; every other byte is its own code point, so 0xE9
        // becomes U+00E9.
        if (b >= 0x80 && b < 0xA0)
            out.append(QChar(kHighControls[b - 0x80]));
        else
            out.append(QChar(b));
    }
    return out;
}

bool canEncodeWindows1252(QStringView text) {
    for (QChar ch : text) {
        if (windows1252Byte(ch.unicode()) < 0)
            return false;
    }
    return true;
}

QByteArray encodeWindows1252(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const int b = windows1252Byte(ch.unicode());
        // One byte per UTF-16 unit, so a character outside the BMP becomes two '?'.
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QString decodeAs(QByteArrayView bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252)
        return decodeWindows1252(bytes);
    // Ascii also goes here: UTF-8 reads ASCII unchanged.
    return QString::fromUtf8(bytes);
}

QByteArray encodeAs(QStringView text, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252)
        return encodeWindows1252(text);
    return text.toUtf8();
}

QString decodeWindows1252UnlessBom(QByteArrayView bytes) {
    if (hasUtf8Bom(bytes))
        return QString::fromUtf8(bytes.sliced(3));
    // FF FE marks little-endian and FE FF big-endian. Each byte pair becomes one UTF-16 unit, so
    // surrogate pairs pass through as two units.
    if (bytes.size() >= 2 && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))) {
        const bool little = bytes[0] == '\xFF';
        QString out;
        out.reserve((bytes.size() - 2) / 2);
        // An odd last byte is no character: dropped, as a UTF-16 reader would.
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
            const auto lo = quint8(bytes[little ? i : i + 1]);
            const auto hi = quint8(bytes[little ? i + 1 : i]);
            out.append(QChar(char16_t(hi << 8 | lo)));
        }
        return out;
    }
    return decodeWindows1252(bytes);
}

QString decodeText(QByteArrayView bytes, TextEncoding *detected) {
    const TextEncoding encoding = detectEncoding(bytes);
    if (detected)
        *detected = encoding;
    // detectEncoding dropped the BOM only from its own copy, so it is stripped again before
    // decoding.
    if (hasUtf8Bom(bytes))
        bytes = bytes.sliced(3);
    return decodeAs(bytes, encoding);
}
