#pragma once

#include "settings/inidocument.h"

#include <QList>
#include <QString>

#include <utility>

// One INI file on disk with the Windows profile rules (see IniDocument). Every call reads
// the file afresh: the files are tiny, and another window or program may have changed them.
// A write edits the one key and swaps the whole file in one step (see filewrite.h), so a failed
// write leaves the old file whole.
class IniFile {
public:
    explicit IniFile(const QString &path);

    QString readString(const QString &section, const QString &key, const QString &def) const;
    // A value that is not a decimal integer (or does not fit) yields the default.
    int readInteger(const QString &section, const QString &key, int def) const;
    // Creates the file, the section and the key as needed; false when the file could not
    // be read or written (a missing folder is not created).
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    // Several keys of one section in one step: the file on disk holds either all of them or
    // none. A file marked read-only is refused even where the user could override the mark
    // (an administrator): it was protected on purpose. `error` says why a write failed.
    using KeyValue = std::pair<QString, QString>;
    struct WriteError {
        enum class Kind { None, ReadOnly, Unreadable, System };
        Kind kind = Kind::None;
        QString systemText; // the platform's words, for Kind::System
    };
    bool writeValues(const QString &section, const QList<KeyValue> &values,
                     WriteError *error = nullptr);
    bool exists() const;

    QString path() const { return path_; }
    // The whole file, for readers of many keys. Empty when missing or unreadable, and when it
    // is no regular file or larger than any settings file (see smallfile.h).
    IniDocument load() const;
    // Same; nullopt when the file could not be read as a settings file.
    std::optional<IniDocument> tryLoad() const;
    // Encoding of a new or plain-ASCII file when a value needs more than ASCII.
    void setPreferredEncoding(TextEncoding encoding) { preferred_ = encoding; }
    // Every write leaves the file readable and writable by its owner only (for secrets).
    void setOwnerOnly(bool ownerOnly) { ownerOnly_ = ownerOnly; }

private:
    QString path_;
    TextEncoding preferred_ = TextEncoding::Windows1252;
    bool ownerOnly_ = false;
};

// A trimmed decimal integer with an optional sign; nullopt for anything else.
std::optional<int> parseDecimalInt(QStringView text);
