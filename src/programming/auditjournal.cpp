/*
 * Turns each write sent to a controller into one line of the audit journal. The closure built by
 * JournalRecorder stamps local time with its offset, the OS user and the program. It looks up the
 * equipment's name and model in the table and adds the body in printable form and the outcome
 * text. append() then writes the line through ChainedJournal, and the entry goes to the observer
 * whether or not the write succeeded.
 */
#include "programming/auditjournal.h"

#include "link/equipment.h"

#include <QDir>

QString AuditJournal::pathIn(const QString &workDir) {
    return QDir(workDir).filePath(QStringLiteral("journal.txt"));
}

bool AuditJournal::append(const JournalEntry &e) {
    // Fields go in the order the header lists; the time is also passed separately as a QDateTime.
    return ChainedJournal(path_).append({e.time.toString(Qt::ISODateWithMs), e.user, e.program,
                                         QString::number(e.address), e.equipmentName, e.model,
                                         e.action, PrintableBody(e.body), e.outcome},
                                        e.time);
}

QString PrintableBody(const QByteArray &body) {
    QString out;
    for (char c : body) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes 'A', '<', 0x0D become "A<3c><0d>". '<' is escaped so a literal one cannot be read
        // as the start of an escape.
        if (u >= 0x20 && u < 0x7F && u != '<')
            out += QChar(u);
        else
            out += QStringLiteral("<%1>").arg(u, 2, 16, QLatin1Char('0'));
    }
    return out;
}

QString OutcomeText(const WriteRecord &record) {
    switch (record.outcome) {
    case WriteRecord::Outcome::Acknowledged:
        return QStringLiteral("acknowledged");
    case WriteRecord::Outcome::Refused:
        // An errorCode of 12 gives "refused 12".
        return QStringLiteral("refused %1").arg(record.errorCode);
    case WriteRecord::Outcome::NoAnswer:
        // NoAnswer and any unlisted value give "no answer".
        break;
    }
    return QStringLiteral("no answer");
}

WriteRecorder JournalRecorder(std::shared_ptr<AuditJournal> journal, const Equipments &table,
                              const QString &program, JournalObserver observer) {
    // The table is captured by reference, which is why it must outlive the recorder.
    return [journal, &table, program, observer](const WriteRecord &record) {
        JournalEntry e;
        const QDateTime now = QDateTime::currentDateTime();
        // The wall time is kept and its offset fixed, so the ISO text carries the offset, for
        // example +01:00.
        e.time = now.toOffsetFromUtc(now.offsetFromUtc()); // written with its offset
        e.user = currentUserName();
        e.program = program;
        e.address = record.address;
        // An address outside the table leaves the name and model empty.
        if (Equipments::isValidAddress(record.address)) {
            e.equipmentName = table[record.address].Name;
            e.model = table[record.address].Model.trimmed();
        }
        e.action = record.action;
        e.body = record.body;
        e.outcome = OutcomeText(record);
        const bool written = journal->append(e);
        // The observer gets the entry even when the file refused it; the caller sees that failure
        // in the returned flag.
        if (observer)
            observer(e);
        return written;
    };
}
