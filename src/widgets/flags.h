#pragma once

#include <QPixmap>

// The three flags above the language choices, drawn so that no picture file is needed.
enum class Flag { Brazil, Spain, UnitedStates };

QPixmap flagPixmap(Flag flag, QSize size, qreal devicePixelRatio = 1.0);
