/*
 * Holds an INI file as its raw lines, each with its own line ending, parsed into a kind, a name
 * and the byte offset of the value. Values are decoded only when asked for, using the encoding
 * detected at load. setValue rewrites the bytes of a single line or inserts new lines, so toBytes
 * returns every untouched line byte for byte, BOM included. Section and key names match without
 * regard to case, and a header that appears more than once is searched in each of its parts.
 */
#include "settings/inidocument.h"

namespace {

bool isBlank(QChar ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\v' || ch == u'\f';
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquote(QStringView value) {
    // Outer blanks are dropped first, then one pair of enclosing quotes.
    value = trimBlanks(value);
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.sliced(1, value.size() - 2);
    return value.toString();
}

QString quoteIfNeeded(const QString &value) {
    // Quoted only when unquote would change the value: leading or trailing blanks would be
    // trimmed, and "x" would lose its quotes. Stored as ""x"", it reads back as "x".
    const bool loosesBlanks = trimBlanks(value).size() != value.size();
    const bool looksQuoted = value.size() >= 2 && value.front() == u'"' && value.back() == u'"';
    if (loosesBlanks || looksQuoted)
        return u'"' + value + u'"';
    return value;
}

bool isAscii(QStringView text) {
    for (QChar ch : text) {
        if (ch.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

// Returns a view into `text`, so that string must outlive the result.
QStringView trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

IniDocument IniDocument::fromBytes(const QByteArray &bytes) {
    IniDocument doc;
    doc.encoding_ = detectEncoding(bytes);
    QByteArrayView rest(bytes);
    if (hasUtf8Bom(rest)) {
        doc.bom_ = bytes.left(3);
        rest = rest.sliced(3);
    }
    bool eolSeen = false;
    while (!rest.isEmpty()) {
        Line line;
        // A last line without '\n' keeps an empty ending. A file ending in a line break gives no
        // extra empty line, because the loop stops when nothing is left.
        const qsizetype nl = rest.indexOf('\n');
        QByteArrayView content = nl < 0 ? rest : rest.first(nl);
        if (nl >= 0) {
            if (content.endsWith('\r')) {
                content.chop(1);
                line.eol = "\r\n";
            } else {
                line.eol = "\n";
            }
            if (!eolSeen) {
                // The first ending seen is used for every line added later.
                doc.eol_ = line.eol;
                eolSeen = true;
            }
        }
        line.content = content.toByteArray();
        doc.parseLine(line);
        doc.lines_.append(line);
        rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
    }
    return doc;
}

QByteArray IniDocument::toBytes() const {
    QByteArray out = bom_;
    for (const Line &line : lines_)
        out += line.content + line.eol;
    return out;
}

QString IniDocument::decode(QByteArrayView bytes) const {
    return decodeAs(bytes, encoding_);
}

void IniDocument::parseLine(Line &line) const {
    line.kind = Kind::Other;
    line.name.clear();
    const QString text = decode(line.content);
    const QStringView trimmed = trimBlanks(text);
    // A header with no ']' takes the rest of the line as its name.
    if (trimmed.startsWith(u'[')) {
        QStringView name = trimmed.sliced(1);
        const qsizetype close = name.indexOf(u']');
        if (close >= 0)
            name = name.first(close);
        line.kind = Kind::Section;
        line.name = trimBlanks(name).toString();
        return;
    }
    // Only ';' starts a comment; any other line with '=' and a non-empty key is a key line, and
    // "=x" stays Other.
    if (trimmed.startsWith(u';'))
        return;
    // '=' is one byte in both encodings, so the byte offset splits the raw line safely.
    const qsizetype eq = line.content.indexOf('=');
    if (eq < 0)
        return;
    const QString key = trimBlanks(decode(QByteArrayView(line.content).first(eq))).toString();
    if (key.isEmpty())
        return;
    line.kind = Kind::Key;
    line.name = key;
    line.valueAt = eq + 1;
}

int IniDocument::findSection(QStringView section, int from) const {
    for (int i = from; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section && sameName(lines_[i].name, section))
            return i;
    }
    return -1;
}

// Returns the index of the next header, or lines_.size() at the end of the file. Lines before the
// first header belong to no section.
int IniDocument::sectionEnd(int headerIndex) const {
    int i = headerIndex + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section)
        ++i;
    return i;
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const {
    // The first matching key across all same-named sections wins. Absent gives nullopt, so an
    // empty value can be told apart from a missing key.
    for (int s = findSection(section, 0); s >= 0; s = findSection(section, sectionEnd(s))) {
        const int end = sectionEnd(s);
        for (int i = s + 1; i < end; ++i) {
            const Line &line = lines_[i];
            if (line.kind == Kind::Key && sameName(line.name, key))
                return unquote(decode(QByteArrayView(line.content).sliced(line.valueAt)));
        }
    }
    return std::nullopt;
}

QString IniDocument::value(QStringView section, QStringView key, const QString &def) const {
    return value(section, key).value_or(def);
}

QStringList IniDocument::sections() const {
    QStringList out;
    for (const Line &line : lines_) {
        if (line.kind == Kind::Section && !out.contains(line.name, Qt::CaseInsensitive))
            out.append(line.name);
    }
    return out;
}

QList<IniDocument::Entry> IniDocument::entries() const {
    QList<Entry> out;
    QString section;
    bool inSection = false;
    for (const Line &line : lines_) {
        if (line.kind == Kind::Section) {
            section = line.name;
            inSection = true;
        } else if (line.kind == Kind::Key && inSection) {
            out.append({section, line.name,
                        unquote(decode(QByteArrayView(line.content).sliced(line.valueAt)))});
        }
    }
    return out;
}

QStringList IniDocument::keys(QStringView section) const {
    QStringList out;
    for (int s = findSection(section, 0); s >= 0; s = findSection(section, sectionEnd(s))) {
        const int end = sectionEnd(s);
        for (int i = s + 1; i < end; ++i) {
            const Line &line = lines_[i];
            if (line.kind == Kind::Key && !out.contains(line.name, Qt::CaseInsensitive))
                out.append(line.name);
        }
    }
    return out;
}

QByteArray IniDocument::encodeValue(const QString &text) {
    // An ASCII file switches once it is given non-ASCII text: to Windows-1252 when that is
    // preferred and can hold the text, otherwise to UTF-8. The existing ASCII lines read the same
    // in either, and later calls keep the new encoding.
    if (encoding_ == TextEncoding::Ascii && !isAscii(text)) {
        const bool fits1252 = canEncodeWindows1252(text);
        encoding_ = preferred_ == TextEncoding::Windows1252 && fits1252 ? TextEncoding::Windows1252
                                                                        : TextEncoding::Utf8;
    }
    return encodeAs(text, encoding_);
}

void IniDocument::ensureLastLineEnds() {
    // Without an ending, the appended line would run onto the last line's content in toBytes.
    if (!lines_.isEmpty() && lines_.last().eol.isEmpty())
        lines_.last().eol = eol_;
}

void IniDocument::setValue(const QString &section, const QString &key, const QString &value) {
    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString stored = quoteIfNeeded(clean);

    for (int s = findSection(section, 0); s >= 0; s = findSection(section, sectionEnd(s))) {
        const int end = sectionEnd(s);
        for (int i = s + 1; i < end; ++i) {
            Line &line = lines_[i];
            if (line.kind != Kind::Key || !sameName(line.name, key))
                continue;
            // Keep the key as spelt and the blanks that followed '='.
            qsizetype valueBegin = line.valueAt;
            while (valueBegin < line.content.size() &&
                   (line.content[valueBegin] == ' ' || line.content[valueBegin] == '\t'))
                ++valueBegin;
            // The ending and the bytes before the value are unchanged, so valueAt stays valid
            // without parsing the line again.
            line.content = line.content.left(valueBegin) + encodeValue(stored);
            return;
        }
    }

    Line added;
    added.content = encodeValue(key) + '=' + encodeValue(stored);
    added.eol = eol_;
    parseLine(added);

    const int header = findSection(section, 0);
    if (header >= 0) {
        const int end = sectionEnd(header);
        // Goes after the section's last key, so blank or comment lines that close the section stay
        // after it; with no keys, it goes right after the header.
        int after = header;
        for (int i = header + 1; i < end; ++i) {
            if (lines_[i].kind == Kind::Key)
                after = i;
        }
        if (after == lines_.size() - 1)
            ensureLastLineEnds();
        lines_.insert(after + 1, added);
        return;
    }

    ensureLastLineEnds();
    // A blank line separates the new section from any non-blank text above it.
    if (!lines_.isEmpty() && !trimBlanks(decode(lines_.last().content)).isEmpty()) {
        Line blank;
        blank.eol = eol_;
        lines_.append(blank);
    }
    Line header2;
    header2.content = '[' + encodeValue(section) + ']';
    header2.eol = eol_;
    parseLine(header2);
    lines_.append(header2);
    lines_.append(added);
}
