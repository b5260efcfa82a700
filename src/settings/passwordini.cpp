/*
 * Reads and writes the values in the password settings file: zone limits, series colors, the
 * language number, the menu password and two access codes. Anything missing or malformed falls
 * back to a built-in default. Every write goes through secretFile, so the file is left readable
 * and writable by its owner only. Once a typed password or code proves right, a stored hash of
 * fewer iterations is rewritten at today's count.
 */
#include "settings/passwordini.h"

#include "settings/guessthrottle.h"
#include "settings/inifile.h"
#include "settings/passwordhash.h"

namespace {

const QString kPassword = QStringLiteral("Password");
const QString kSenha = QStringLiteral("Senha");
const QString kIdiomas = QStringLiteral("Idiomas");
const QString kLanguage = QStringLiteral("Language");
const QString kLowZone = QStringLiteral("LowZone");
const QString kHighZone = QStringLiteral("HighZone");
const QString kColor = QStringLiteral("Color");
const QString kAccess = QStringLiteral("Access");

// Blue, green and aqua for condenser, vacuum and freezer as the history chart draws them,
// then ten trays that stay apart on a white chart.
constexpr std::array<ColorRef, SeriesColorCount> kDefaultColors = {
    0xFF0000, // clBlue, condenser
    0x008000, // clGreen, vacuum
    0xFFFF00, // clAqua, freezer
    0x0000FF, // clRed
    0xFF00FF, // clFuchsia
    0x008080, // clOlive
    0x800000, // clNavy
    0x800080, // clPurple
    0x808000, // clTeal
    0x000080, // clMaroon
    0x0080FF, // orange
    0x808080, // clGray
    0x1E69D2, // chocolate
};

// The access codes' defaults, hashed so that the program carries no clear code.
const QString kDefaultFactoryHash = QStringLiteral(
    "pbkdf2-sha256$1200000$gp2ki0Ggn73HU/vAWzsJHA==$1zi4usT5Ldnfsw/rkvIWX1MqJvl95KQtUVTG6TUpxU0=");
const QString kDefaultTechnicianHash = QStringLiteral(
    "pbkdf2-sha256$1200000$XF/3N21F/sVjc7znr+CnvA==$BOvntOG3wurjRy2Seo7Y9COVX6PI4D74QBc+rfj3SM4=");

// The file holds the secrets' hashes: whoever writes it leaves it to its owner alone.
IniFile secretFile(const QString &passwordIni) {
    IniFile ini(passwordIni);
    ini.setOwnerOnly(true);
    return ini;
}

// Example: index 3 gives the key "Series3" in section [Color].
QString seriesKey(int index) {
    return QStringLiteral("Series") + QString::number(index);
}

QString accessKey(AccessCode kind) {
    return kind == AccessCode::Technician ? QStringLiteral("Technician")
                                          : QStringLiteral("Factory");
}

// Compares the UTF-16 units of a plain-text menu password without stopping at the first
// difference; a length difference returns at once.
bool equalInConstantTime(const QString &a, const QString &b) {
    if (a.size() != b.size())
        return false;
    char16_t diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= char16_t(a[i].unicode() ^ b[i].unicode());
    return diff == 0;
}

} // namespace

ColorRef defaultSeriesColor(int index) {
    // An index out of range gives 0 and never reads past the table.
    if (index < 0 || index >= SeriesColorCount)
        return 0;
    return kDefaultColors[size_t(index)];
}

ZoneLimits readZoneLimits(const QString &passwordIni) {
    return readZoneLimits(IniFile(passwordIni).load());
}

ZoneLimits readZoneLimits(const IniDocument &doc) {
    ZoneLimits limits;
    // Each limit lives under a section and key of the same name; missing or non-numeric text gives
    // 0 for low and 100 for high.
    limits.low = parseDecimalInt(doc.value(kLowZone, kLowZone, QString())).value_or(0);
    limits.high = parseDecimalInt(doc.value(kHighZone, kHighZone, QString())).value_or(100);
    return limits;
}

bool writeZoneLimits(const QString &passwordIni, ZoneLimits limits) {
    IniFile ini = secretFile(passwordIni);
    // Both writes run before their results are combined, so a failed low write does not stop the
    // high one; each is its own read-modify-write of the file.
    const bool low = ini.writeInteger(kLowZone, kLowZone, limits.low);
    const bool high = ini.writeInteger(kHighZone, kHighZone, limits.high);
    return low && high;
}

SeriesColorSet readSeriesColors(const QString &passwordIni) {
    return readSeriesColors(IniFile(passwordIni).load());
}

SeriesColorSet readSeriesColors(const IniDocument &doc) {
    SeriesColorSet set;
    for (int i = 0; i < SeriesColorCount; ++i) {
        const QString text = doc.value(kColor, seriesKey(i), QString());
        const std::optional<ColorRef> color = colorFromText(text);
        set.colors[size_t(i)] = color.value_or(defaultSeriesColor(i));
        // For the first LabelColorCount series only, the label keeps the file's own text when it
        // parsed, else the default color's text.
        if (i < LabelColorCount)
            set.labelTexts[size_t(i)] = color ? text : colorToText(defaultSeriesColor(i));
    }
    return set;
}

bool writeSeriesColor(const QString &passwordIni, int index, ColorRef color, QString *written) {
    if (index < 0 || index >= SeriesColorCount)
        return false;
    const QString text = colorToText(color);
    // The text is handed back before the write, so the caller gets it even when the write fails.
    if (written)
        *written = text;
    return secretFile(passwordIni).writeString(kColor, seriesKey(index), text);
}

int readLanguageIndex(const QString &passwordIni) {
    return readLanguageIndex(IniFile(passwordIni).load());
}

int readLanguageIndex(const IniDocument &doc) {
    const std::optional<QString> text = doc.value(kIdiomas, kLanguage);
    // Missing or non-numeric text gives language 1.
    return text ? parseDecimalInt(*text).value_or(1) : 1;
}

bool writeLanguageIndex(const QString &passwordIni, int index) {
    IniFile ini = secretFile(passwordIni);
    // Nothing is created: without an existing file the language is not stored.
    if (!ini.exists())
        return false;
    return ini.writeInteger(kIdiomas, kLanguage, index);
}

QString readMenuPassword(const QString &passwordIni) {
    return readMenuPassword(IniFile(passwordIni).load());
}

QString readMenuPassword(const IniDocument &doc) {
    return doc.value(kPassword, kSenha, QString());
}

bool writeMenuPassword(const QString &passwordIni, const QString &password) {
    IniFile ini = secretFile(passwordIni);
    if (!ini.exists() || password.isEmpty())
        return false;
    return ini.writeString(kPassword, kSenha, hashPassword(password));
}

bool checkMenuPassword(const QString &stored, const QString &typed, const QString &passwordIni) {
    if (typed.isEmpty() || stored.isEmpty())
        return false; // nothing is checked, so nothing is counted
    // The throttle named "menu" is told before the check, then of its outcome.
    GuessThrottle throttle(QStringLiteral("menu"));
    throttle.beginCheck();
    if (!verifyMenuPassword(stored, typed)) {
        throttle.failed();
        return false;
    }
    throttle.succeeded();
    // Only the hash the file still holds is replaced: another console may have set a new one.
    if (isWeakerPasswordHash(stored) && readMenuPassword(passwordIni) == stored)
        writeMenuPassword(passwordIni, typed);
    return true;
}

bool hasMenuPassword(const QString &stored) {
    return !stored.isEmpty();
}

bool verifyMenuPassword(const QString &stored, const QString &typed) {
    if (typed.isEmpty() || stored.isEmpty())
        return false;
    // A stored text without the hash prefix is compared as plain text; such a text is no weaker
    // hash, so checkMenuPassword leaves it as it is.
    if (stored.startsWith(QStringLiteral("pbkdf2-sha256$")))
        return verifyPasswordHash(stored, typed);
    return equalInConstantTime(stored, typed);
}

QString readAccessCodeHash(const QString &passwordIni, AccessCode kind) {
    if (kind == AccessCode::None)
        return {};
    const QString stored = IniFile(passwordIni).readString(kAccess, accessKey(kind), QString());
    // A missing, empty or malformed entry falls back to that code's built-in hash, so the default
    // code keeps working until a well-formed hash is stored.
    if (isPasswordHash(stored))
        return stored;
    return kind == AccessCode::Technician ? kDefaultTechnicianHash : kDefaultFactoryHash;
}

bool verifyAccessCode(const QString &passwordIni, AccessCode kind, const QString &typed) {
    if (kind == AccessCode::None)
        return false;
    const QString stored = readAccessCodeHash(passwordIni, kind);
    if (!verifyPasswordHash(stored, typed))
        return false;
    // The right code is known only now: the moment to bring an older hash up to today's cost.
    if (isWeakerPasswordHash(stored))
        writeAccessCode(passwordIni, kind, typed);
    return true;
}

AccessCode matchAccessCode(const QString &passwordIni, const QString &typed) {
    // Factory is tried first, so a code that matches both gives Factory; a miss costs up to two
    // key derivations.
    if (verifyAccessCode(passwordIni, AccessCode::Factory, typed))
        return AccessCode::Factory;
    if (verifyAccessCode(passwordIni, AccessCode::Technician, typed))
        return AccessCode::Technician;
    return AccessCode::None;
}

bool writeAccessCode(const QString &passwordIni, AccessCode kind, const QString &code) {
    if (kind == AccessCode::None || code.isEmpty())
        return false;
    return secretFile(passwordIni).writeString(kAccess, accessKey(kind), hashPassword(code));
}
