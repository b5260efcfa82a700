#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// Menu bodies described once, as a table of fixed-width fields. The same table encodes the
// body the PC writes, decodes the controller's answer and gives the editors their limits, so
// a field's width is written in one place only.
namespace wire {

// The numeric formats of the PC's requests. A value never widens its field: it is clamped
// to what the field can hold.
enum class Format {
    Digit,   // "0"
    Digits2, // "00"
    Digits3, // "000"
    Digits4, // "0000"
    Digits5, // "00000"
    Signed3, // "+000;-000": sign and three digits
    Nibble,  // one character "0" + 0..15: "0".."9", then ":" to "?"
};

int width(Format format);
int lowest(Format format); // what the field can hold at most, either way
int highest(Format format);
QByteArray encode(Format format, int value);

// Which equipments a field exists for. Empty families: every family; version 0: every one.
struct Condition {
    Condition(QByteArray families = {}, int version = 0)
        : families(std::move(families)), version(version) {}
    // Versions below the given one only (an unknown version, 0, counts as below).
    static Condition below(int version) {
        Condition c;
        c.belowVersion = version;
        return c;
    }
    QByteArray families;
    int version = 0;
    int belowVersion = 0; // 0: no upper bound
    bool holds(char family, int version) const;
};

struct Field {
    Field(QString name, Format format, int min, int max, Condition when = {}, int repeat = 1)
        : name(std::move(name)), format(format), min(min), max(max), when(std::move(when)),
          repeat(repeat) {}
    QString name;
    Format format = Format::Digits3;
    int min = 0; // the editor's limits; within what the format holds
    int max = 0;
    Condition when;
    int repeat = 1; // a run of like values, kept under one name
};

// A body as a list of fields.
using Layout = QList<Field>;

// The values of a body by field name; a repeated field holds one value per repetition.
class Values {
public:
    int value(const QString &name, int index = 0) const;
    QList<int> list(const QString &name) const { return values_.value(name); }
    void set(const QString &name, int value, int index = 0);
    void setList(const QString &name, const QList<int> &values) { values_[name] = values; }
    bool contains(const QString &name) const { return values_.contains(name); }
    QStringList names() const { return values_.keys(); }
    bool operator==(const Values &other) const = default;

private:
    QMap<QString, QList<int>> values_;
};

// What to do with a field that is not a number.
enum class BadField {
    SkipByWidth, // it keeps its previous value; the next field is read at its own place
    Reject,      // the whole answer is refused and nothing is stored
};

struct Limits {
    int min = 0;
    int max = 0;
};

// The fields that exist for this family and version, in wire order.
Layout applying(const Layout &layout, char family, int version);

// The limits of one field's editor: its own, within what its format holds. A menu's fields
// are looked up by member in its MenuFieldTable; the look-ups by name below are for layouts
// without one, and a name the layout does not have stops the program.
Limits limitsOf(const Field &field);
// The limits of a field's editor for this family and version: a field whose limits differ by
// family or version gives the variant that exists for them. {0, 0} when none does.
Limits limitsOf(const Layout &layout, const QString &name, char family, int version);
// The limits of a field that has a single variant in the layout (the first one otherwise).
Limits limitsOf(const Layout &layout, const QString &name);

// The write body (direction character not included). A value missing from values is
// written as 0; every value is clamped to what its field holds.
QByteArray encodeBody(const Layout &layout, const Values &values, char family, int version);

struct DecodeResult {
    bool accepted = false; // false: the answer counts as not received
    QStringList badFields; // names of fields that were not numbers
    int length = 0;        // characters the fields take
};
// Reads the fields from the left of body into values. With SkipByWidth a field that is not a
// number leaves its value as it was; with Reject nothing is stored unless every field, and
// the body's length, fit.
DecodeResult decodeBody(const Layout &layout, const QByteArray &body, char family, int version,
                        BadField rule, Values *values);

// Every problem of values against the editors' limits: missing names and values outside
// them. Empty when the values can be sent as they are.
QStringList checkValues(const Layout &layout, const Values &values, char family, int version);

} // namespace wire
