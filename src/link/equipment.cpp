/*
 * Turns a model text into a family letter, replaces one character by a text, and copies configured
 * names into the address table. SelectFamily tries both code lists and then the mark after the
 * slash, and each later match overrides the earlier one.
 */
#include "link/equipment.h"

#include <QStringList>

QString ReplaceChar(const QString &s, QChar ch, const QString &by) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == ch)
            out += by;
        else
            out += c;
    }
    return out;
}

char SelectFamily(const QString &model, int *variant) {
    static const QStringList withoutFreezer = {"KV2100", "KV2200", "KV2300",
                                               "KR3100", "KR3200", "KT4100"};
    static const QStringList withFreezer = {"KV2101", "KV2201", "KV2301", "KR3101", "KR3201"};
    char family = 0;
    // Later rules override earlier ones: a compact mark after "/" wins over a model code.
    for (const QString &code : withoutFreezer) {
        if (model.contains(code))
            family = 'X';
    }
    for (const QString &code : withFreezer) {
        if (model.contains(code))
            family = 'F';
    }
    // Only a character that actually follows the slash counts: "KV2101/B" gives 'F' from its code,
    // then 'B' with variant 1, while "KV2101/" stays 'F'.
    const qsizetype slash = model.indexOf(u'/');
    if (slash >= 0 && slash + 1 < model.size()) {
        const QChar letter = model.at(slash + 1);
        // A character outside 1..255 cannot be held in a char and leaves the family as the codes
        // set it.
        if (letter.unicode() > 0 && letter.unicode() < 256) {
            family = char(letter.unicode());
            if (family >= 'A' && family <= 'D' && variant)
                *variant = family - 'A';
        }
    }
    return family;
}

void Equipments::setNames(std::span<const QString> names) {
    // Stops at the shorter of the list and the table: a list of 40 names fills addresses 1..32
    // only.
    for (std::size_t i = 0; i < names.size() && isValidAddress(int(i) + FirstAddress); ++i)
        (*this)[int(i) + FirstAddress].Name = names[i];
}
