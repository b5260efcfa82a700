#pragma once

#include <QString>

struct aparelho;
class WindowTexts;

// The process state line of an equipment in the language of the texts: what the main window
// and the overview both show for a family and state code (empty when the code has no text).
QString ProcessStateText(const aparelho &e, const WindowTexts &texts);
