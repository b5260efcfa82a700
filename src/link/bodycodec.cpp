/*
 * Describes a message body as a layout of named fields and converts between values and bytes. Each
 * field's Format sets its width in characters and its range, and its Condition sets the families
 * and version levels it applies to. applying filters a layout by that Condition before any encode,
 * decode or check. Values keeps a list of ints per name, one per repeat. decodeBody fills a copy
 * and commits it only when the body is accepted.
 */
#include "link/bodycodec.h"

#include "link/frame.h"

namespace wire {

namespace {
// A Nibble is one character from '0' to '?', giving 0 to 15. Any other format is read by the
// reader at the format's width.
std::optional<int> readField(FieldReader &reader, Format format) {
    if (format != Format::Nibble)
        return reader.number(width(format));
    const QByteArray c = reader.take(1);
    if (c.size() != 1 || c.at(0) < '0' || c.at(0) > '?')
        return std::nullopt;
    return c.at(0) - '0';
}

// The first field of that name. An editor without a range would take nothing but 0, so a
// misspelt name is a fault of the program, not of its input, and stops it.
const Field &fieldNamed(const Layout &layout, const QString &name) {
    for (const Field &f : layout)
        if (f.name == name)
            return f;
    // qFatal ends the program, so falling out of the loop never returns.
    qFatal("wire: the layout has no field named \"%s\"", qPrintable(name));
}
} // namespace

int width(Format format) {
    switch (format) {
    case Format::Digit:
    case Format::Nibble:
        return 1;
    case Format::Digits2:
        return 2;
    case Format::Digits3:
        return 3;
    case Format::Digits4:
    case Format::Signed3:
        return 4;
    case Format::Digits5:
        return 5;
    }
    // Only a value outside the listed formats gets width 0.
    return 0;
}

int lowest(Format format) {
    return format == Format::Signed3 ? -999 : 0;
}

// Digits3 gives 10*10*10-1 = 999 and Digits5 gives 99999. Signed3 takes four characters for -999
// to 999.
int highest(Format format) {
    if (format == Format::Signed3)
        return 999;
    if (format == Format::Nibble)
        return 15;
    int largest = 1;
    for (int i = 0; i < width(format); ++i)
        largest *= 10;
    return largest - 1;
}

QByteArray encode(Format format, int value) {
    // Nibble values are clamped to 0 to 15 before becoming one character.
    if (format == Format::Nibble)
        return QByteArray(1, char('0' + qBound(0, value, 15)));
    return format == Format::Signed3 ? FormatSigned3(value) : FormatUnsigned(value, width(format));
}

// An empty families list, or a belowVersion or version of 0, means no restriction on that point.
// For example, belowVersion 3 alone holds for any level below 3.
bool Condition::holds(char family, int level) const {
    if (!families.isEmpty() && !families.contains(family))
        return false;
    if (belowVersion != 0 && level >= belowVersion)
        return false;
    return version == 0 || version == level;
}

// A missing name or an index out of range reads as 0.
int Values::value(const QString &name, int index) const {
    const QList<int> list = values_.value(name);
    return index >= 0 && index < list.size() ? list.at(index) : 0;
}

void Values::set(const QString &name, int value, int index) {
    QList<int> &list = values_[name];
    // Growing the list fills skipped indexes with 0: setting index 2 of an empty list gives [0, 0,
    // value].
    if (list.size() <= index)
        list.resize(index + 1);
    list[index] = value;
}

Layout applying(const Layout &layout, char family, int version) {
    Layout out;
    for (const Field &f : layout)
        if (f.when.holds(family, version))
            out << f;
    return out;
}

// The field's own bounds are narrowed to what its format can hold: min -5 and max 120 on Digits2
// give 0 to 99.
Limits limitsOf(const Field &field) {
    return {qMax(field.min, lowest(field.format)), qMin(field.max, highest(field.format))};
}

Limits limitsOf(const Layout &layout, const QString &name, char family, int version) {
    // Called only for its check. A name absent from the whole layout stops the program, while a
    // name that does not apply to this family and version gives default Limits.
    fieldNamed(layout, name);
    for (const Field &f : applying(layout, family, version))
        if (f.name == name)
            return limitsOf(f);
    return {};
}

Limits limitsOf(const Layout &layout, const QString &name) {
    return limitsOf(fieldNamed(layout, name));
}

QByteArray encodeBody(const Layout &layout, const Values &values, char family, int version) {
    QByteArray body;
    for (const Field &f : applying(layout, family, version))
        for (int i = 0; i < f.repeat; ++i)
            body += encode(f.format, values.value(f.name, i));
    return body;
}

DecodeResult decodeBody(const Layout &layout, const QByteArray &body, char family, int version,
                        BadField rule, Values *values) {
    DecodeResult result;
    // Decoding into a copy leaves *values untouched when the body is rejected. A field that fails
    // to read keeps its earlier value in the copy, and its name is listed once however many
    // repeats fail.
    Values read = *values;
    FieldReader reader(body);
    for (const Field &f : applying(layout, family, version)) {
        for (int i = 0; i < f.repeat; ++i) {
            if (const auto v = readField(reader, f.format)) {
                read.set(f.name, *v, i);
            } else if (!result.badFields.contains(f.name)) {
                result.badFields << f.name;
            }
        }
    }
    // The length is the number of characters consumed, reported even when the body is rejected.
    result.length = int(reader.position());
    if (rule == BadField::Reject && !result.badFields.isEmpty())
        return result;
    result.accepted = true;
    *values = read;
    return result;
}

QStringList checkValues(const Layout &layout, const Values &values, char family, int version) {
    QStringList problems;
    for (const Field &f : applying(layout, family, version)) {
        const QList<int> list = values.list(f.name);
        // With too few values, the field is reported as missing if its name is absent, or as a
        // count otherwise, and its range is not checked. Only the first out-of-range value of each
        // field is reported.
        if (list.size() < f.repeat) {
            problems << (values.contains(f.name)
                             ? QStringLiteral("%1: %2 values expected").arg(f.name).arg(f.repeat)
                             : QStringLiteral("%1: missing").arg(f.name));
            continue;
        }
        const Limits limits = limitsOf(f);
        for (int v : list)
            if (v < limits.min || v > limits.max) {
                problems << QStringLiteral("%1: %2 is outside %3..%4")
                                .arg(f.name)
                                .arg(v)
                                .arg(limits.min)
                                .arg(limits.max);
                break;
            }
    }
    return problems;
}

} // namespace wire
