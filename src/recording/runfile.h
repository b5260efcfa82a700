#pragma once

#include "link/equipment.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Run data files: two header lines, then one record line per recorder tick. They are
// Windows-1252 with CR LF so they move between this console and the plant's older PCs,
// which read them with the same rules.

inline constexpr int RecordSlots = 10; // temperature slots, and power slots at level 3
inline const QString RunFileDefaultTitle = QStringLiteral("Histórico Liofilizador");
inline const QString RunDataFolderName = QStringLiteral("Dados");

// The model part of a file name: cut to 12 characters, blanks around it removed, and every
// character other than a letter, a digit, a blank, "-", "_" or "." replaced by "-" (the
// model comes from the line and must not reach outside the data folder). "." and ".." become
// "-" and "--", and any other leading "." a "-", so no run file is hidden.
QString RunFileModelPart(const QString &model);

// "<model part>-ddmmyy_hhnn.dat".
QString RunFileNameFor(const QString &model, const QDateTime &switchedOn);

// Header line 1 without its line end: "<title> <model> - dd/mm/yy_hh:nn:ss - *<F>-V<level>".
// Control characters become blanks and a "*" in the model a "-", so the line reads back whole
// and its family is the one written.
QString RunFileHeaderLine1(const QString &title, const aparelho &e, const QDateTime &created);
// Header line 2 without its line end: trays and products right-aligned in two characters.
QString RunFileHeaderLine2(const aparelho &e);
// One record line without its line end: time stamp, vacuum, condenser, freezer, ten
// temperature slots and, at level 3, ten power slots.
QByteArray RunFileRecordLine(const aparelho &e, const QDateTime &moment);

// A value with one decimal the way the files hold it: no plus sign, no leading blanks, a
// full stop; a value that rounds to zero is "0.0", never "-0.0".
QByteArray FormatOneDecimal(double value);

// What the first line of a run ever written to a file brings: the header when the file is
// new, then the record line; everything Windows-1252 with CR LF.
struct RunFileWrite {
    bool ok = false;
    bool created = false; // the file was new and got its header
    QString error;
};

// Appends one record line to path, creating the file with its two header lines when it
// does not exist. The file is open only for this call, so a reader can load it between
// ticks. A write that fails part-way is cut back, so a later line never follows a torn one.
RunFileWrite AppendRunFileRecord(const QString &path, const QString &title, const aparelho &e,
                                 const QDateTime &moment);
