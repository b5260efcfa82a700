/*
 * Turns the entries of languagekeys.def into named LangKey constants, a list of all of them in
 * file order, and fixed arrays for rows of like controls addressed by number.
 */
#pragma once

#include <array>

// One language text a window looks up: section, key and the built-in Portuguese default,
// all UTF-8.
struct LangKey {
    // Each points at a literal from the .def file; LanguageTexts::text converts all three with
    // QString::fromUtf8 on every lookup.
    const char *section;
    const char *key;
    const char *def;
};

namespace lang {

// The .def file is included twice under different meanings of LYO_LANG; here each entry becomes a
// constant named by its id.
#define LYO_LANG(id, section, key, def) inline constexpr LangKey id{section, key, def};
#include "settings/languagekeys.def"
#undef LYO_LANG

inline constexpr LangKey All[] = {
#define LYO_LANG(id, section, key, def) id,
#include "settings/languagekeys.def"
#undef LYO_LANG
};

// Rows of like controls, addressed by number.
inline constexpr std::array<LangKey, 7> msgOrbe = {MSG_msgOrbe0, MSG_msgOrbe1, MSG_msgOrbe2,
                                                   MSG_msgOrbe3, MSG_msgOrbe4, MSG_msgOrbe5,
                                                   MSG_msgOrbe6};
inline constexpr std::array<LangKey, 8> msgKV = {MSG_msgKV0, MSG_msgKV1, MSG_msgKV2, MSG_msgKV3,
                                                 MSG_msgKV4, MSG_msgKV5, MSG_msgKV6, MSG_msgKV7};
// Series4..Series13: trays 1..10.
inline constexpr std::array<LangKey, 10> HistGrafTraySeries = {
    HistGraf_series4, HistGraf_series5,  HistGraf_series6,  HistGraf_series7,  HistGraf_series8,
    HistGraf_series9, HistGraf_series10, HistGraf_series11, HistGraf_series12, HistGraf_series13};
// Element i holds band i + 1, so tray 4 is CoresTrays[3].
inline constexpr std::array<LangKey, 10> CoresTrays = {
    Cores_lbBand1, Cores_lbBand2, Cores_lbBand3, Cores_lbBand4, Cores_lbBand5,
    Cores_lbBand6, Cores_lbBand7, Cores_lbBand8, Cores_lbBand9, Cores_lbBand10};
inline constexpr std::array<LangKey, 10> FabricaTrays = {
    Fabrica_band1, Fabrica_band2, Fabrica_band3, Fabrica_band4, Fabrica_band5,
    Fabrica_band6, Fabrica_band7, Fabrica_band8, Fabrica_band9, Fabrica_band10};

} // namespace lang
