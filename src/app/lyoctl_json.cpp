/*
 * Gives the verbs that take a JSON file one way to read it and to word their problems.
 * readJsonObject opens a file, or standard input for "-", and passes the bytes to parseJsonObject.
 * That function runs Qt's parser, requires one object, and then rescans the raw text with
 * DuplicateKeyScan, because the parsed object keeps only one value per key. Errors name the file
 * and a 1-based line through place. quotedKey and onePerValue shape the problem lists that the
 * readers build.
 */
#include "lyoctl_json.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cmath>
#include <cstdio>

namespace {

// Walks JSON text the parser has already accepted, to find what the parser hides: a key
// given twice in one object.
class DuplicateKeyScan {
public:
    // Only a reference to the text is kept, so the text must outlive the scan, as
    // parseJsonObject's argument does.
    explicit DuplicateKeyScan(const QByteArray &text) : t_(text) {}

    // The first duplicate key and where it stands, if any.
    std::optional<std::pair<QString, qsizetype>> find() {
        // A UTF-8 byte order mark is skipped, so the scan starts at index 3.
        if (t_.startsWith("\xEF\xBB\xBF"))
            i_ = 3;
        // One top-level value is walked; every loop stops as soon as found_ is set, so only the
        // first duplicate is reported.
        value();
        return found_;
    }

private:
    void blanks() {
        while (i_ < t_.size() &&
               (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r'))
            ++i_;
    }

    // The string token starting at i_ (on its quote), as written.
    QByteArray stringToken() {
        // A backslash jumps over the character it escapes, so an escaped quote does not end the
        // token; the result keeps both quotes, so "a\"b" is returned as all 6 bytes.
        const qsizetype begin = i_++;
        while (i_ < t_.size() && t_[i_] != '"')
            i_ += t_[i_] == '\\' ? 2 : 1;
        ++i_;
        return t_.mid(begin, i_ - begin);
    }

    // The scan relies on the parser having accepted the text already: it validates nothing, and
    // numbers, true, false and null are skipped up to the next delimiter.
    void value() {
        blanks();
        if (found_ || i_ >= t_.size())
            return;
        const char c = t_[i_];
        if (c == '{') {
            object();
        } else if (c == '[') {
            ++i_;
            for (;;) {
                blanks();
                if (found_ || i_ >= t_.size() || t_[i_] == ']')
                    break;
                value();
                blanks();
                if (i_ < t_.size() && t_[i_] == ',')
                    ++i_;
            }
            // Steps over the closing bracket.
            ++i_;
        } else if (c == '"') {
            stringToken();
        } else {
            while (i_ < t_.size() && !QByteArrayView(",]} \t\r\n").contains(t_[i_]))
                ++i_;
        }
    }

    void object() {
        ++i_;
        QSet<QString> keys;
        for (;;) {
            blanks();
            if (found_ || i_ >= t_.size() || t_[i_] == '}')
                break;
            // The offset of the key's opening quote, which place turns into a line number.
            const qsizetype at = i_;
            // Decoded, so "\u0041" and "A" are the same key, as they are to the parser.
            const QByteArray token = stringToken();
            // The quoted token is wrapped in brackets so that Qt's parser decodes its escapes.
            const QString key = QJsonDocument::fromJson("[" + token + "]").array().at(0).toString();
            if (keys.contains(key)) {
                found_ = std::make_pair(key, at);
                return;
            }
            keys.insert(key);
            blanks();
            // After blanks the next byte must be the colon, because the text was accepted.
            ++i_; // the colon
            value();
            blanks();
            if (i_ < t_.size() && t_[i_] == ',')
                ++i_;
        }
        ++i_;
    }

    const QByteArray &t_;
    qsizetype i_ = 0;
    std::optional<std::pair<QString, qsizetype>> found_;
};

// "file:7" or, without a name, "line 7".
QString place(const QString &name, const QByteArray &text, qsizetype offset) {
    const int line = int(text.left(offset).count('\n')) + 1;
    return name.isEmpty() ? QStringLiteral("line %1").arg(line)
                          : QStringLiteral("%1:%2").arg(name).arg(line);
}

} // namespace

std::optional<int> jsonInteger(const QJsonValue &value) {
    const double d = value.toDouble();
    // Strings, booleans and null fail the isDouble test, fractions fail the floor test, and
    // magnitudes above 1e9 are refused, so the int cast cannot overflow: 2.0 gives 2, while 2.5
    // and 3e9 give nullopt.
    if (!value.isDouble() || d != std::floor(d) || std::abs(d) > 1e9)
        return std::nullopt;
    return int(d);
}

std::optional<QJsonObject> parseJsonObject(const QByteArray &text, const QString &name,
                                           QString *error) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error =
            place(name, text, parseError.offset) + QStringLiteral(": ") + parseError.errorString();
        return std::nullopt;
    }
    if (!doc.isObject()) {
        *error = name.isEmpty() ? QStringLiteral("one JSON object expected")
                                : QStringLiteral("%1: one JSON object expected").arg(name);
        return std::nullopt;
    }
    // The duplicate scan runs only after a clean parse, because the scanner assumes well-formed
    // text.
    if (const auto duplicate = DuplicateKeyScan(text).find()) {
        *error = place(name, text, duplicate->second) +
                 QStringLiteral(": key %1 given twice").arg(quotedKey(duplicate->first));
        return std::nullopt;
    }
    return doc.object();
}

std::optional<QJsonObject> readJsonObject(const QString &file, QString *error) {
    QFile f;
    // The comma expression sets the file name and then opens it; "-" reads standard input instead.
    const bool opened = file == "-" ? f.open(stdin, QIODevice::ReadOnly)
                                    : (f.setFileName(file), f.open(QIODevice::ReadOnly));
    if (!opened) {
        *error = QStringLiteral("cannot read %1").arg(file);
        return std::nullopt;
    }
    return parseJsonObject(f.readAll(), file, error);
}

QString quotedKey(const QString &key) {
    QString out = QStringLiteral("\"");
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += u'\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F || !c.isPrint() || c.category() == QChar::Separator_Line ||
                   c.category() == QChar::Separator_Paragraph) {
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out + u'"';
}

// Only the first message is kept for each "Name:" prefix, so "Temp: not an integer" followed by
// "Temp: out of range" keeps just the first. A message that starts with a quote, or has no colon
// after its first character, is only checked for exact repeats.
QStringList onePerValue(const QStringList &problems) {
    QStringList kept;
    QSet<QString> names;
    for (const QString &p : problems) {
        const qsizetype colon = p.indexOf(u':');
        // A quoted key is the user's own (unknown) key: each is named once already.
        if (colon > 0 && !p.startsWith(u'"')) {
            const QString name = p.left(colon);
            if (names.contains(name))
                continue;
            names.insert(name);
        }
        if (!kept.contains(p))
            kept << p;
    }
    return kept;
}
