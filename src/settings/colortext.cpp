/*
 * Converts colours between their stored text and 00BBGGRR values. Parsing accepts a standard name
 * in any case, "$" and hex, or a decimal number, and keeps only values up to 00FFFFFF. Writing
 * prefers the standard name.
 */
#include "settings/colortext.h"

#include "settings/inifile.h"

std::optional<ColorRef> colorFromText(const QString &text) {
    const QStringView trimmed = trimBlanks(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const StandardColor &c : StandardColors) {
        if (trimmed.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    }
    qint64 value = -1;
    // "$" must be followed by 1 to 8 hex digits, checked one by one before conversion; e.g.
    // "$000000FF" is 0xFF, pure red.
    if (trimmed.front() == u'$') {
        const QStringView hex = trimmed.sliced(1);
        if (hex.isEmpty() || hex.size() > 8)
            return std::nullopt;
        for (QChar ch : hex) {
            if (!ch.isDigit() && !(ch.toLower() >= u'a' && ch.toLower() <= u'f'))
                return std::nullopt;
        }
        bool ok = false;
        value = hex.toLongLong(&ok, 16);
        if (!ok)
            return std::nullopt;
    } else {
        const std::optional<int> decimal = parseDecimalInt(trimmed);
        if (!decimal)
            return std::nullopt;
        value = *decimal;
    }
    // Rejects negative values and anything above 00FFFFFF, e.g. "$01000000".
    if (value < 0 || value > 0xFFFFFF)
        return std::nullopt;
    return ColorRef(value);
}

QString colorToText(ColorRef color) {
    for (const StandardColor &c : StandardColors) {
        if (c.value == color)
            return QLatin1String(c.name);
    }
    // A value that is not a standard colour prints with eight uppercase hex digits, e.g. 0x123456
    // gives "$00123456".
    return u'$' + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}
