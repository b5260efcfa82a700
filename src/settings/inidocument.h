#pragma once

#include "settings/textcodec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An INI text with the Windows profile rules: section and key names match without regard
// to case, blanks around a value are dropped and one pair of surrounding double quotes is
// removed, the first of duplicate keys wins. Editing one key rewrites that line only; every
// other byte, the byte order mark, the line endings and the encoding stay as they were.
class IniDocument {
public:
    IniDocument() = default;
    static IniDocument fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

    bool isEmpty() const { return lines_.isEmpty() && bom_.isEmpty(); }
    TextEncoding encoding() const { return encoding_; }
    // What a document of plain ASCII becomes when a value needs more: Windows-1252 when the
    // value fits it (what the plant's older PCs read), else UTF-8.
    void setPreferredEncoding(TextEncoding encoding) { preferred_ = encoding; }

    std::optional<QString> value(QStringView section, QStringView key) const;
    QString value(QStringView section, QStringView key, const QString &def) const;
    // Section names in file order, each once, spelt as first seen.
    QStringList sections() const;
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    // Every key line in file order, duplicates included (a reader takes the first).
    QList<Entry> entries() const;
    // Key names of a section (of every section of that name), each once, spelt as first seen.
    QStringList keys(QStringView section) const;

    // Changes the first matching key, or adds the key to the first matching section, or adds
    // the section at the end. Line breaks in the value become blanks: they would split the
    // line. A value that would lose blanks or quotes when read back is written quoted.
    void setValue(const QString &section, const QString &key, const QString &value);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QByteArray content; // without the line ending
        QByteArray eol;     // "\r\n", "\n" or empty for a last line without one
        Kind kind = Kind::Other;
        QString name;          // section or key name, trimmed
        qsizetype valueAt = 0; // keys: byte offset of the first byte after '='
    };

    void parseLine(Line &line) const;
    QString decode(QByteArrayView bytes) const;
    QByteArray encodeValue(const QString &text);
    int findSection(QStringView section, int from) const;
    int sectionEnd(int headerIndex) const;
    void ensureLastLineEnds();

    QByteArray bom_;
    QList<Line> lines_;
    TextEncoding encoding_ = TextEncoding::Ascii;
    TextEncoding preferred_ = TextEncoding::Windows1252;
    QByteArray eol_ = "\r\n";
};

// Trims blanks and tabs only: other white space (a non-breaking space) is part of a text.
QStringView trimBlanks(QStringView text);
