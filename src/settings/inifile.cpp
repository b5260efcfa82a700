/*
 * Reads and writes one INI settings file by loading the whole file into an IniDocument on each
 * call. A write edits that document and hands the full new bytes to writeWholeFile. A missing or
 * unreadable file reads as an empty document, so each lookup falls back to its default. A write
 * refuses a file with no write permission bit, and an existing file it cannot read.
 */
#include "settings/inifile.h"

#include "settings/filewrite.h"
#include "settings/smallfile.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

// Accumulates in 64 bits and stops once the magnitude passes INT_MAX + 1, the largest magnitude
// INT_MIN needs. Example: "-2147483648" reaches 2147483648, is allowed, and negates to INT_MIN;
// "2147483648" passes the loop but fails the range check below.
std::optional<int> parseDecimalInt(QStringView text) {
    text = trimBlanks(text);
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        value = value * 10 + (ch - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(value);
}

IniFile::IniFile(const QString &path) : path_(path) {}

bool IniFile::exists() const {
    return QFileInfo(path_).isFile();
}

// Gives nullopt only when readSmallFile reports failure; a readable empty file gives an empty
// document.
std::optional<IniDocument> IniFile::tryLoad() const {
    const SmallFileRead read = readSmallFile(path_);
    if (!read.ok())
        return std::nullopt;
    return IniDocument::fromBytes(read.bytes);
}

IniDocument IniFile::load() const {
    return tryLoad().value_or(IniDocument());
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const {
    return load().value(section, key, def);
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const {
    const std::optional<QString> text = load().value(section, key);
    if (!text)
        return def;
    return parseDecimalInt(*text).value_or(def);
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value) {
    return writeValues(section, {{key, value}});
}

bool IniFile::writeValues(const QString &section, const QList<KeyValue> &values,
                          WriteError *error) {
    using Kind = WriteError::Kind;
    auto fail = [error](Kind kind, const QString &why = {}) {
        if (error)
            *error = {kind, why};
        return false;
    };
    const QFileInfo info(path_);
    QByteArray original;
    if (info.exists()) {
        if (!(info.permissions() &
              (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
            return fail(Kind::ReadOnly);
        // Never replace a file we could not read: that would lose every other key.
        SmallFileRead read = readSmallFile(path_);
        if (!read.ok())
            return fail(Kind::Unreadable);
        original = std::move(read.bytes);
    }
    IniDocument doc = IniDocument::fromBytes(original);
    doc.setPreferredEncoding(preferred_);
    for (const KeyValue &kv : values)
        doc.setValue(section, kv.first, kv.second);
    const QByteArray updated = doc.toBytes();
    // An edit that changes nothing leaves an existing file untouched; a missing file is still
    // written even then.
    if (updated == original && info.exists())
        return true;

    FileWriteOptions options;
    options.ownerOnly = ownerOnly_;
    const FileWriteResult written = writeWholeFile(path_, updated, options);
    // A target that is no regular file is reported as Unreadable; a create or write failure
    // carries the platform's text as System.
    switch (written.status) {
    case FileWriteResult::Written:
        return true;
    case FileWriteResult::ReadOnly:
        return fail(Kind::ReadOnly);
    case FileWriteResult::NotRegular:
        return fail(Kind::Unreadable);
    case FileWriteResult::CannotCreate:
    case FileWriteResult::WriteFailed:
        break;
    }
    return fail(Kind::System, written.systemText);
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value) {
    return writeString(section, key, QString::number(value));
}
