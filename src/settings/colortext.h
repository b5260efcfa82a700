#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// Colours are stored as the colour dialog of the older console wrote them: the name of one of
// twenty standard colours, or "$" and eight hex digits of 00BBGGRR (red in the low byte).
// The core has no QColor (it links QtCore only), so a colour is that 00BBGGRR value.
using ColorRef = quint32;

constexpr ColorRef colorRefFromRgb(int red, int green, int blue) {
    return ColorRef(red & 0xFF) | (ColorRef(green & 0xFF) << 8) | (ColorRef(blue & 0xFF) << 16);
}
constexpr int colorRefRed(ColorRef c) {
    return int(c & 0xFF);
}
constexpr int colorRefGreen(ColorRef c) {
    return int((c >> 8) & 0xFF);
}
constexpr int colorRefBlue(ColorRef c) {
    return int((c >> 16) & 0xFF);
}

struct StandardColor {
    const char *name;
    ColorRef value;
};

inline constexpr std::array<StandardColor, 20> StandardColors = {{
    {"clBlack", 0x000000}, {"clMaroon", 0x000080},     {"clGreen", 0x008000},
    {"clOlive", 0x008080}, {"clNavy", 0x800000},       {"clPurple", 0x800080},
    {"clTeal", 0x808000},  {"clGray", 0x808080},       {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},   {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},  {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF}, {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
}};

// A standard name (any letter case), a decimal integer or "$" and hex digits; nullopt for
// anything else, including values beyond 00FFFFFF (system colours mean nothing here).
std::optional<ColorRef> colorFromText(const QString &text);
// The standard name when the colour is one exactly, else "$" and eight hex digits.
QString colorToText(ColorRef color);
