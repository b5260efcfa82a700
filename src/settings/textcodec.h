#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Files that travel between this console and the plant's older PCs are Windows-1252; files
// written here may be UTF-8. A reader cannot be told which, so a file is taken as UTF-8 when
// it is valid UTF-8 and as Windows-1252 otherwise.

enum class TextEncoding {
    Ascii, // nothing above 0x7F: any writer's choice reads back the same
    Utf8,
    Windows1252,
};

bool hasUtf8Bom(QByteArrayView bytes);

// Detection ignores a leading UTF-8 byte order mark.
TextEncoding detectEncoding(QByteArrayView bytes);

// Windows-1252 is total: the five bytes Windows leaves undefined map to the control
// characters of the same value, so decoding and encoding round-trip any byte sequence.
QString decodeWindows1252(QByteArrayView bytes);
bool canEncodeWindows1252(QStringView text);
// Characters outside Windows-1252 become '?'.
QByteArray encodeWindows1252(QStringView text);

QString decodeAs(QByteArrayView bytes, TextEncoding encoding);
QByteArray encodeAs(QStringView text, TextEncoding encoding);

// A BOM is skipped; valid UTF-8 decodes as UTF-8, anything else as Windows-1252.
QString decodeText(QByteArrayView bytes, TextEncoding *detected = nullptr);

// For files that are Windows-1252 by their format (recipe files): no guessing, since
// Windows-1252 text may well be valid UTF-8 by chance ("É’" is C9 92, which UTF-8 reads as
// "ɒ"). Only a byte order mark (UTF-8, UTF-16 LE or BE) says otherwise; it is skipped.
QString decodeWindows1252UnlessBom(QByteArrayView bytes);
