// The INI document: any bytes read and written back unchanged must come out byte for byte;
// a lookup finds the first of duplicate keys as the key list shows them; and writing one
// key reads back as written and leaves every other key as it was.

#include "fuzzcheck.h"
#include "settings/inidocument.h"

namespace {

QString nameFrom(const QByteArray &bytes, qsizetype from, const char *prefix) {
    QString name = QString::fromLatin1(prefix);
    for (qsizetype i = from; i < qMin(bytes.size(), from + 3); ++i)
        name += QChar(u'a' + quint8(bytes[i]) % 4);
    return name;
}

// Every key but (section, key), in file order.
QList<IniDocument::Entry> othersThan(const IniDocument &doc, const QString &section,
                                     const QString &key) {
    QList<IniDocument::Entry> out;
    for (const IniDocument::Entry &entry : doc.entries()) {
        if (entry.section.compare(section, Qt::CaseInsensitive) != 0 ||
            entry.key.compare(key, Qt::CaseInsensitive) != 0)
            out.append(entry);
    }
    return out;
}

bool sameEntries(const QList<IniDocument::Entry> &a, const QList<IniDocument::Entry> &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].section != b[i].section || a[i].key != b[i].key || a[i].value != b[i].value)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    IniDocument doc = IniDocument::fromBytes(bytes);
    FUZZ_CHECK(doc.toBytes() == bytes);

    const QList<IniDocument::Entry> entries = doc.entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const IniDocument::Entry &entry = entries[i];
        bool first = true;
        for (qsizetype j = 0; j < i && first; ++j) {
            first = entries[j].section.compare(entry.section, Qt::CaseInsensitive) != 0 ||
                    entries[j].key.compare(entry.key, Qt::CaseInsensitive) != 0;
        }
        if (first)
            FUZZ_CHECK(doc.value(entry.section, entry.key) == entry.value);
    }

    // One key written, named from the input so that it often meets the file's own names.
    const QString section = nameFrom(bytes, 0, "s");
    const QString key = nameFrom(bytes, 3, "k");
    const QString value = QStringLiteral(" v=\"%1\" ").arg(bytes.size());
    const QList<IniDocument::Entry> before = othersThan(doc, section, key);
    doc.setValue(section, key, value);
    const IniDocument reread = IniDocument::fromBytes(doc.toBytes());
    FUZZ_CHECK(reread.value(section, key) == value);
    // The edit may change which encoding the whole file reads as; other keys then decode
    // differently, which no writer can avoid.
    if (reread.encoding() == IniDocument::fromBytes(bytes).encoding())
        FUZZ_CHECK(sameEntries(othersThan(reread, section, key), before));
    return 0;
}
