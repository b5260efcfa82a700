#pragma once

#include "settings/colortext.h"
#include "settings/inidocument.h"

#include <QString>

#include <array>

// password.ini: despite its name it holds the language choice, the gauge zone limits, the
// thirteen plot colours, the menu password and the factory and technician access codes.
// Every function given a path opens the file for one operation; a missing file reads as all
// defaults. The readers also take the file loaded once, for a reader of many values.

inline constexpr int SeriesColorCount = 13; // 0 condenser, 1 vacuum, 2 freezer, 3..12 trays
inline constexpr int LabelColorCount = 3;   // Series0..2 also colour the reading labels

struct ZoneLimits {
    int low = 0;
    int high = 100;
};

struct SeriesColorSet {
    std::array<ColorRef, SeriesColorCount> colors{};
    // The colour texts of Series0..2 as applied: the file's text, or the fallback's text
    // when the file has none that is a colour.
    std::array<QString, LabelColorCount> labelTexts;
};

// Used for a [Color] key that is missing or holds no colour: thirteen distinct colours.
ColorRef defaultSeriesColor(int index);

ZoneLimits readZoneLimits(const QString &passwordIni);
ZoneLimits readZoneLimits(const IniDocument &passwordIni);
// Creates the file when missing.
bool writeZoneLimits(const QString &passwordIni, ZoneLimits limits);

SeriesColorSet readSeriesColors(const QString &passwordIni);
SeriesColorSet readSeriesColors(const IniDocument &passwordIni);
// Writes [Color] Series<index> as a colour text (created when missing); the text written is
// returned through `written`.
bool writeSeriesColor(const QString &passwordIni, int index, ColorRef color,
                      QString *written = nullptr);

// [Idiomas] Language, default 1. Any integer is returned: the language lookup reports
// numbers other than 1..3.
int readLanguageIndex(const QString &passwordIni);
int readLanguageIndex(const IniDocument &passwordIni);
// Refuses (false) when the file does not exist, as the language dialog requires.
bool writeLanguageIndex(const QString &passwordIni, int index);

// [Password] Senha as stored: a legacy clear text or a hash; empty when there is none. The
// default three digits are not built in: they come with the shipped password.ini.
QString readMenuPassword(const QString &passwordIni);
QString readMenuPassword(const IniDocument &passwordIni);
// Stores the hash of the password. Refuses when the file does not exist or the password is
// empty.
bool writeMenuPassword(const QString &passwordIni, const QString &password);
// True when a password is stored at all (the prompt asks to set one first otherwise).
bool hasMenuPassword(const QString &stored);
// An empty typed password never matches. A legacy clear text compares exactly.
bool verifyMenuPassword(const QString &stored, const QString &typed);
// The prompts' check: as verifyMenuPassword, behind the guess throttle (guessthrottle.h: it
// may wait, so call it off the UI thread), and a right password brings a hash of fewer
// iterations in passwordIni up to today's count.
bool checkMenuPassword(const QString &stored, const QString &typed, const QString &passwordIni);

enum class AccessCode { None, Factory, Technician };

// [Access] Factory and [Access] Technician hold salted hashes. A missing or malformed value
// means the built-in default, which is itself kept as a hash.
QString readAccessCodeHash(const QString &passwordIni, AccessCode kind);
// A right code brings a stored hash of fewer iterations up to today's count.
bool verifyAccessCode(const QString &passwordIni, AccessCode kind, const QString &typed);
// Which code the typed text is (the prompt accepts either), or None.
AccessCode matchAccessCode(const QString &passwordIni, const QString &typed);
// Stores the hash of a new code; refuses an empty code. Creates the file when missing.
bool writeAccessCode(const QString &passwordIni, AccessCode kind, const QString &code);
