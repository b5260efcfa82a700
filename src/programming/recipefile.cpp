/*
 * Reads and writes the external menu's recipe files and finds the folder they are kept in. A full
 * recipe file has an optional version tag, a version-2 control line or a version-3 operator line,
 * the tray lines and a three-line tail. ParseRecipeFile checks the line count against the version
 * before a LineReader walks the lines in order, recording the first fault in the caller's
 * RecipeFileError. RecipeFileBytes writes the same layout with CRLF line ends, and ApplyRecipeFile
 * copies a parsed file into the working recipe for as many trays as both hold. Compact files are
 * three plain numbers, one per line, in layout order.
 */
#include "programming/recipefile.h"

#include "programming/recipeshape.h"
#include "settings/filewrite.h"
#include "settings/paths.h"
#include "settings/smallfile.h"
#include "settings/textcodec.h"

#include <QDir>
#include <QRegularExpression>

namespace {
// These are the tag lines of file versions 1 to 3, indexed by version - 1. A file whose first line
// matches none of them is read as version 1.
const QByteArray tags[] = {"Ver.1.x", "Ver.2.x", "Ver.3.x"};

// The numbers of the file formats: "+000;-000" and "000"-style, widened rather than cut.
QByteArray signed3(int v) {
    // The sign is always shown with at least three digits: 5 becomes "+005" and -12 becomes
    // "-012", while 1234 stays "+1234" rather than being cut.
    return QString::asprintf("%+04d", v).toLatin1();
}
QByteArray digits(int v, int width) {
    return QString::asprintf("%0*d", width, v).toLatin1();
}
// One number of a segment line: a setpoint as "+000", the others zero-padded to their width.
QByteArray columnNumber(RecipeBlock block, int v) {
    // The widths are indexed by block, and the setpoint entry goes unused because setpoints take
    // the signed form. For example, a time of 90 is written "00090" and a power of 7 is written
    // "007".
    static const int widths[RecipeBlockCount] = {0, 4, 5, 3};
    return block == BlockSetpoint ? signed3(v) : digits(v, widths[block]);
}

QByteArray joinLines(const QList<QByteArray> &lines) {
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

// Reads the lines of one file and reports the first fault with its line number.
class LineReader {
public:
    // The reader keeps a reference to lines, so the list must outlive it. first is 1 when a tag
    // line is to be skipped.
    LineReader(const QStringList &lines, int first, RecipeFileError *error)
        : lines_(lines), next_(first), error_(error) {}

    // This is the 1-based number of the line text() will read next.
    int lineNumber() const { return next_ + 1; }

    // Returns the next line and advances. Past the end it gives an empty string, which numbers()
    // then reports as "0 found".
    QString text() { return lines_.value(next_++); }

    // Exactly count decimal integers on the next line.
    std::optional<QList<int>> numbers(int count) {
        const int number = lineNumber();
        // Splitting on runs of blanks and tabs accepts any spacing between the numbers.
        const QStringList tokens = text().split(QRegularExpression("[ \\t]+"), Qt::SkipEmptyParts);
        QList<int> out;
        for (const QString &t : tokens) {
            bool ok = false;
            const int v = integer(t, &ok);
            if (!ok) {
                fail(number, QStringLiteral("'%1' is not a number").arg(t));
                return std::nullopt;
            }
            out << v;
        }
        // A wrong count is reported only after every token has parsed. For example, "1 2" where
        // three numbers are wanted gives "3 numbers expected, 2 found".
        if (out.size() != count) {
            fail(number, QStringLiteral("%1 number%2 expected, %3 found")
                             .arg(count)
                             .arg(count == 1 ? "" : "s")
                             .arg(out.size()));
            return std::nullopt;
        }
        return out;
    }

    // A value against an editor's limit, reported on the line just read.
    bool within(const wire::Field &field, int value) {
        const wire::Limits l = wire::limitsOf(field);
        if (value >= l.min && value <= l.max)
            return true;
        // next_ has already moved past the line just read, so it equals that line's 1-based
        // number.
        fail(next_, QStringLiteral("%1 %2 is outside %3..%4")
                        .arg(field.name)
                        .arg(value)
                        .arg(l.min)
                        .arg(l.max));
        return false;
    }

    void fail(int line, const QString &what) {
        // Each failure overwrites the record, and callers stop at the first false, so the record
        // holds the first fault.
        error_->kind = RecipeFileError::Malformed;
        error_->line = line;
        error_->message = QStringLiteral("line %1: %2").arg(line).arg(what);
    }

private:
    static int integer(const QString &t, bool *ok) {
        // The pattern allows one to nine digits with an optional sign, so toInt cannot overflow.
        // Inputs such as "1.0" or "12a" fail.
        static const QRegularExpression form("^[+-]?[0-9]{1,9}$");
        *ok = form.match(t).hasMatch();
        return *ok ? t.toInt() : 0;
    }

    const QStringList &lines_;
    int next_;
    RecipeFileError *error_;
};

QStringList splitLines(const QByteArray &bytes) {
    // Splitting on LF and chopping any trailing CR accepts both LF and CRLF files.
    QStringList lines = decodeWindows1252UnlessBom(bytes).split('\n');
    for (QString &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    // Blank lines after the last record are no part of any layout.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// A line of numbers, each in its place of the recipe and within its editor's limits.
struct Place {
    int *value;
    int RecipeSegment::*field;
};
// All values are stored before any is checked, so after a range failure the recipe holds the whole
// line. Each value's limit comes from the segment field of its member.
bool readLine(LineReader &in, const QList<Place> &places) {
    const auto n = in.numbers(int(places.size()));
    if (!n)
        return false;
    for (qsizetype i = 0; i < places.size(); ++i)
        *places[i].value = n->at(i);
    for (const Place &p : places)
        if (!in.within(Recipe::segmentFields().field(p.field), *p.value))
            return false;
    return true;
}

// The segment is cleared first, so columns the version does not list stay 0.
bool readSegment(LineReader &in, int version, RecipeSegment *s) {
    *s = {};
    QList<Place> places;
    for (const RecipeColumn &c : RecipeColumnsOf(version))
        places << Place{&(s->*c.field), c.field};
    return readLine(in, places);
}

bool readTray(LineReader &in, int version, RecipeFile *file, int t) {
    RecipeTray &tray = file->recipe.Trays[t];
    if (version == 1) {
        // In version 1 one line fills segments 1 and 2 through Version1TrayCells, and both are
        // cleared before they are read.
        tray[0] = tray[1] = {};
        QList<Place> places;
        for (const RecipeCell &c : Version1TrayCells()) {
            const RecipeColumn &column = RecipeColumnOf(c.block);
            places << Place{&(tray[c.segment].*column.field), column.field};
        }
        return readLine(in, places);
    }
    if (version == 3) {
        // A version 3 tray starts with an enable line. Only 1 enables the tray, and any other
        // number disables it.
        const auto enable = in.numbers(1);
        if (!enable)
            return false;
        file->recipe.TrayEnabled[t] = enable->at(0) == 1;
    }
    for (RecipeSegment &s : tray)
        if (!readSegment(in, version, &s))
            return false;
    return true;
}

bool readTail(LineReader &in, Recipe *r) {
    const MenuFieldTable<Recipe> &settings = Recipe::settingsFields();
    const auto flag = in.numbers(1);
    if (!flag)
        return false;
    // Any flag other than 1 reads as off.
    r->FreezeEnabled = flag->at(0) == 1 ? 1 : 0;
    const auto hours = in.numbers(1);
    if (!hours)
        return false;
    // Files keep 0 for "no time given"; the controller's least is one hour.
    r->FreezeHours = hours->at(0) == 0 ? 1 : hours->at(0);
    if (!in.within(settings.field(&Recipe::FreezeHours), r->FreezeHours))
        return false;
    const auto defrost = in.numbers(1);
    if (!defrost)
        return false;
    r->DefrostTemp = defrost->at(0);
    return in.within(settings.field(&Recipe::DefrostTemp), r->DefrostTemp);
}

int linesPerTray(int version) {
    // Version 1 keeps a tray on one line and version 2 on ten segment lines. Version 3 adds the
    // enable line, making eleven.
    return version == 1 ? 1 : version == 2 ? 10 : 11;
}

// Lines besides the trays': tag, control or operator line, tail.
int fixedLines(int version, bool tagged) {
    // For example, a tagged version 3 file has 1 + 1 + 3 = 5 lines besides the trays, and an
    // untagged version 1 file has 3.
    return (tagged ? 1 : 0) + (version == 1 ? 0 : 1) + 3;
}
} // namespace

std::optional<RecipeFile> ParseRecipeFile(const QByteArray &bytes, int equipmentVersion,
                                          RecipeFileError *error) {
    // A null error is pointed at a local, so the rest of the function can report faults without
    // checking for null.
    RecipeFileError ignored;
    if (!error)
        error = &ignored;
    *error = {};
    const QStringList lines = splitLines(bytes);
    const QByteArray first = lines.isEmpty() ? QByteArray() : lines.first().trimmed().toLatin1();
    int tagVersion = 0;
    // The trimmed first line is compared with each tag. An untagged file is version 1, and its
    // first line is then read as data.
    for (int v = 1; v <= 3; ++v)
        if (first == tags[v - 1])
            tagVersion = v;
    RecipeFile file;
    file.tagged = tagVersion != 0;
    file.version = tagVersion != 0 ? tagVersion : 1;
    // With equipmentVersion 0 any file version is accepted. Otherwise the file's version must
    // equal the controller's layout.
    if (equipmentVersion != 0 && file.version != RecipeLayoutOf(equipmentVersion)) {
        error->kind = RecipeFileError::VersionMismatch;
        error->message = QStringLiteral("a version %1 recipe file does not fit a version %2 "
                                        "controller")
                             .arg(file.version)
                             .arg(RecipeLayoutOf(equipmentVersion));
        return std::nullopt;
    }
    const int per = linesPerTray(file.version);
    const int body = int(lines.size()) - fixedLines(file.version, file.tagged);
    // For example, a tagged version 2 file of 95 lines has 95 - 5 = 90 tray lines, nine trays of
    // ten. With 96 lines, 91 would remain, which is not a multiple of 10, so the file fails here,
    // as does one with more than ten trays.
    if (body < 0 || body % per != 0 || body / per > RecipeTrays) {
        error->kind = RecipeFileError::Malformed;
        // The last line is reported because the fault lies in the count of lines.
        error->line = int(lines.size());
        error->message = QStringLiteral("line %1: the file ends here, and %1 lines make no "
                                        "version %2 recipe file (%3 per tray, plus %4)")
                             .arg(lines.size())
                             .arg(file.version)
                             .arg(per)
                             .arg(fixedLines(file.version, file.tagged));
        return std::nullopt;
    }
    file.trays = body / per;
    LineReader in(lines, file.tagged ? 1 : 0, error);
    Recipe &r = file.recipe;
    if (file.version == 2) {
        const auto control = in.numbers(2);
        if (!control)
            return std::nullopt;
        // The file says 1 for PID, the wire 0.
        r.ControlMode = control->at(0) == 1 ? ControlPid : ControlPower;
        r.RampType = control->at(1);
        // Only RampType is checked against its limit, because ControlMode has already been folded
        // to one of its two values.
        if (!in.within(Recipe::settingsFields().field(&Recipe::RampType), r.RampType))
            return std::nullopt;
    }
    if (file.version == 3) {
        // The operator line is taken as text, cut to 20 characters and stripped of trailing
        // blanks, with no further check.
        QString name = in.text().left(OperatorNameLength);
        while (name.endsWith(' '))
            name.chop(1);
        r.OperatorName = name;
    }
    for (int t = 0; t < file.trays; ++t)
        if (!readTray(in, file.version, &file, t))
            return std::nullopt;
    // After the count check above, the tail is exactly the last three lines.
    if (!readTail(in, &r))
        return std::nullopt;
    return file;
}

std::optional<RecipeFile> LoadRecipeFile(const QString &path, int equipmentVersion,
                                         RecipeFileError *error) {
    // An unreadable file reports no line number, while parse faults come from ParseRecipeFile.
    const SmallFileRead read = readSmallFile(path);
    if (!read.ok()) {
        if (error) {
            *error = {};
            error->kind = RecipeFileError::Unreadable;
            error->message = QStringLiteral("cannot read %1").arg(path);
        }
        return std::nullopt;
    }
    return ParseRecipeFile(read.bytes, equipmentVersion, error);
}

QByteArray RecipeFileBytes(const Recipe &recipe, int version, int trays) {
    version = RecipeLayoutOf(version);
    // Tray counts outside 0..10 are clamped, so at most ten trays are written.
    trays = qBound(0, trays, RecipeTrays);
    QList<QByteArray> lines{tags[version - 1]};
    // ControlPid is written as 1, which ParseRecipeFile maps back to ControlPid, so the control
    // line survives a save and reload.
    if (version == 2)
        lines << QByteArray(recipe.ControlMode == ControlPid ? "1" : "0") + " " +
                     QByteArray::number(recipe.RampType);
    if (version == 3)
        lines << OperatorNameField(recipe.OperatorName);
    for (int t = 0; t < trays; ++t) {
        const RecipeTray &tray = recipe.Trays[t];
        if (version == 1) {
            QList<QByteArray> numbers;
            for (const RecipeCell &c : Version1TrayCells())
                numbers << columnNumber(c.block, tray[c.segment].*RecipeColumnOf(c.block).field);
            lines << numbers.join(' ');
            continue;
        }
        if (version == 3)
            lines << (recipe.TrayEnabled[t] ? "1" : "0");
        for (const RecipeSegment &s : tray) {
            QList<QByteArray> numbers;
            for (const RecipeColumn &c : RecipeColumnsOf(version))
                numbers << columnNumber(c.block, s.*c.field);
            lines << numbers.join(' ');
        }
    }
    // FreezeHours is written as it stands, so a 0 here is read back as 1.
    lines << (recipe.FreezeEnabled == 1 ? "1" : "0") << digits(recipe.FreezeHours, 3)
          << signed3(recipe.DefrostTemp);
    return joinLines(lines);
}

void ApplyRecipeFile(const RecipeFile &file, int equipmentTrays, Recipe *working) {
    // Only trays that both the file and the equipment have are copied. A 10-tray file on 6-tray
    // equipment sets trays 1 to 6, and the other trays of working keep what they had.
    const int both = qMin(file.trays, qBound(0, equipmentTrays, RecipeTrays));
    for (int t = 0; t < both; ++t) {
        working->Trays[t] = file.recipe.Trays[t];
        working->TrayEnabled[t] = file.recipe.TrayEnabled[t];
    }
    working->FreezeEnabled = file.recipe.FreezeEnabled;
    working->FreezeHours = file.recipe.FreezeHours;
    working->DefrostTemp = file.recipe.DefrostTemp;
    // Version-specific settings are taken only from files that carry them, so a version 1 file
    // leaves the mode, the ramp type and the name alone.
    if (file.version == 2) {
        working->ControlMode = file.recipe.ControlMode;
        working->RampType = file.recipe.RampType;
    }
    if (file.version == 3)
        working->OperatorName = file.recipe.OperatorName;
}

std::optional<CompactRecipe> ParseCompactRecipeFile(const QByteArray &bytes,
                                                    RecipeFileError *error) {
    RecipeFileError ignored;
    if (!error)
        error = &ignored;
    *error = {};
    const QStringList lines = splitLines(bytes);
    const wire::Layout &layout = CompactRecipe::layout();
    // After trailing blank lines are dropped, the file must have exactly one line per field of the
    // compact layout, read in layout order.
    if (lines.size() != layout.size()) {
        error->kind = RecipeFileError::Malformed;
        error->line = int(lines.size());
        error->message = QStringLiteral("%1 lines: a compact recipe file has %2")
                             .arg(lines.size())
                             .arg(layout.size());
        return std::nullopt;
    }
    // Older PCs wrote these with the regional decimal separator; whole numbers are expected.
    static const QRegularExpression number("^\\s*([+-]?[0-9]{1,9})([.,]0*)?\\s*$");
    wire::Values values;
    for (int i = 0; i < layout.size(); ++i) {
        const auto m = number.match(lines.at(i));
        const wire::Field &f = layout.at(i);
        // A decimal part of zeros alone is accepted and dropped: "12,00" reads as 12, while "12,5"
        // fails.
        const int v = m.hasMatch() ? m.captured(1).toInt() : 0;
        const wire::Limits l = wire::limitsOf(f);
        // The first bad line stops the parse and is reported with its 1-based number, as either
        // not a number or out of range.
        if (!m.hasMatch() || v < l.min || v > l.max) {
            error->kind = RecipeFileError::Malformed;
            error->line = i + 1;
            error->message = m.hasMatch() ? QStringLiteral("line %1: %2 %3 is outside %4..%5")
                                                .arg(i + 1)
                                                .arg(f.name)
                                                .arg(v)
                                                .arg(l.min)
                                                .arg(l.max)
                                          : QStringLiteral("line %1: '%2' is not a whole number")
                                                .arg(i + 1)
                                                .arg(lines.at(i).trimmed());
            return std::nullopt;
        }
        values.set(f.name, v);
    }
    // Every field was set above, so fromValues fills every member of the result.
    return CompactRecipe::fromValues(values);
}

std::optional<CompactRecipe> LoadCompactRecipeFile(const QString &path, RecipeFileError *error) {
    const SmallFileRead read = readSmallFile(path);
    if (!read.ok()) {
        if (error) {
            *error = {};
            error->kind = RecipeFileError::Unreadable;
            error->message = QStringLiteral("cannot read %1").arg(path);
        }
        return std::nullopt;
    }
    return ParseCompactRecipeFile(read.bytes, error);
}

QByteArray CompactRecipeFileBytes(const CompactRecipe &recipe) {
    // The numbers are written unpadded in TraySetpoint, StartSetpoint, Power order, the layout
    // order that ParseCompactRecipeFile reads.
    return joinLines({QByteArray::number(recipe.TraySetpoint),
                      QByteArray::number(recipe.StartSetpoint), QByteArray::number(recipe.Power)});
}

RecipeSaveResult SaveRecipeFile(const QString &path, const QByteArray &bytes) {
    FileWriteOptions options;
    // A recipe file is the operator's document, not a setting: saved where the user may save.
    options.refuseReadOnly = false;
    options.inPlaceFallback = false;
    // ReadOnly, NotRegular and CannotCreate all come out as CannotCreate.
    switch (writeWholeFile(path, bytes, options).status) {
    case FileWriteResult::Written:
        return RecipeSaveResult::Saved;
    case FileWriteResult::WriteFailed:
        return RecipeSaveResult::WriteFailed;
    case FileWriteResult::ReadOnly:
    case FileWriteResult::NotRegular:
    case FileWriteResult::CannotCreate:
        break;
    }
    return RecipeSaveResult::CannotCreate;
}

QString RecipeFolder(const QString &workDir, RecipeKind kind, bool create) {
    // Each level is looked up ignoring case under the one above, and the kind picks the subfolder.
    // With create set, the whole path is made if it is missing.
    const QString recipes = findFileNoCase(workDir, QStringLiteral("Receitas"));
    const QString folder = findFileNoCase(
        recipes, kind == RecipeKind::Full ? QStringLiteral("KV") : QStringLiteral("ORBE"));
    if (create)
        QDir().mkpath(folder);
    return folder;
}
