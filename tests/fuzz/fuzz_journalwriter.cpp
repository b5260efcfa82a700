// The audit journal's writer on any entries, as the console and lyoctl write it: the input is
// cut into entries at 0x1E and each entry into its texts at 0x1F (user, program, equipment,
// model, action, body, outcome), with any bytes in them; the first byte of an entry also
// picks its time zone and address. Whatever they hold, every entry becomes one line of ten
// tab-separated fields starting with its time, the verifier finds the journal whole, and any
// one line altered or taken out is found (journalcheck.h).

#include "journalcheck.h"
#include "tempfile.h"

namespace {

constexpr int MaxEntries = 12;

JournalEntry entryFrom(const QByteArray &bytes, int index) {
    const QList<QByteArray> texts = bytes.split('\x1f');
    const auto text = [&texts](int i) { return i < texts.size() ? texts.at(i) : QByteArray(); };
    const int seed = bytes.isEmpty() ? 0 : quint8(bytes.at(0));
    JournalEntry e;
    // Offsets from UTC-14 to UTC+14 in half hours, as a PC in any zone writes them.
    e.time = QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59, 999), Qt::UTC)
                 .addSecs(index)
                 .toOffsetFromUtc((seed % 57 - 28) * 1800);
    e.user = QString::fromUtf8(text(0));
    e.program = QString::fromLatin1(text(1));
    e.address = seed % 40 - 4; // also outside 1..32
    // Raw UTF-16, lone surrogates and all.
    const QByteArray name = text(2);
    e.equipmentName = QString(reinterpret_cast<const QChar *>(name.constData()), name.size() / 2);
    e.model = QString::fromUtf8(text(3));
    e.action = QString::fromUtf8(text(4));
    e.body = text(5);
    e.outcome = QString::fromUtf8(text(6));
    return e;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> entries = input.split('\x1e').mid(0, MaxEntries);
    const QString path = writeInput("journal.txt", data, 0);
    AuditJournal journal(path);
    for (int i = 0; i < entries.size(); ++i)
        FUZZ_CHECK(journal.append(entryFrom(entries.at(i), i)));

    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    FUZZ_CHECK(written.endsWith('\n'));
    const QList<QByteArray> lines = written.chopped(1).split('\n');
    FUZZ_CHECK(lines.size() == entries.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        FUZZ_CHECK(fields.size() == 10);
        const JournalEntry e = entryFrom(entries.at(i), i);
        const QDateTime time =
            QDateTime::fromString(QString::fromLatin1(fields.at(0)), Qt::ISODateWithMs);
        FUZZ_CHECK(time == e.time && time.offsetFromUtc() == e.time.offsetFromUtc());
        FUZZ_CHECK(fields.at(3) == QByteArray::number(e.address));
    }

    const JournalCheck check = verifyJournal(path);
    FUZZ_CHECK(check.status == JournalCheck::Status::Intact);
    FUZZ_CHECK(check.lines == int(entries.size()));
    journalcheck::checkTampering(path, written, check.lines);
    return 0;
}
