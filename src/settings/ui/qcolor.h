#pragma once

#include "settings/colortext.h"

#include <QColor>

// The settings keep colours as Windows colour values; the widgets paint with QColor.
inline QColor toQColor(ColorRef c) {
    return QColor(colorRefRed(c), colorRefGreen(c), colorRefBlue(c));
}
