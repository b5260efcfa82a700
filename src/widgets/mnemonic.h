#pragma once

#include <QString>

// "Iniciar" -> "&Iniciar": an Alt+letter shortcut for a caption that has none.
QString withMnemonic(const QString &caption);
