/*
 * Reads and writes CONFIG.INI as a fixed run of lines, where a line's number alone says which
 * value it holds. LoadConfigFile splits the decoded file into lines and fills ConfigData in file
 * order, stopping at the first bad line. SaveConfigFile builds the same run of lines and hands it
 * to writeWholeFile as one block.
 */
#include "settings/configfile.h"

#include "settings/filewrite.h"
#include "settings/inifile.h"
#include "settings/smallfile.h"
#include "settings/textcodec.h"

#include <QStringList>

#include <optional>

namespace {

// Like the Pascal reader this file was made for: blanks around the number, and whatever
// follows it after a blank, are allowed.
std::optional<int> readNumber(const QString &line) {
    // Leading blanks are trimmed and the number ends at the next blank or tab, so "  12  old"
    // gives 12.
    const QStringView trimmed = trimBlanks(line);
    qsizetype end = 0;
    while (end < trimmed.size() && trimmed[end] != u' ' && trimmed[end] != u'\t')
        ++end;
    return parseDecimalInt(trimmed.first(end));
}

// Each value must fill exactly one line; a line break inside a name would shift every later line,
// and the scale limits would then be read from the wrong lines.
QString flattened(QString text) {
    return text.replace(u'\r', u' ').replace(u'\n', u' ');
}

} // namespace

int LoadConfigFile(const QString &path, ConfigData &data) {
    data = ConfigData{};
    // Only the scale limits are reset here; flags, count and names read before the failing line
    // stay.
    const auto fail = [&data](int line) {
        data.TempScaleMin = 0;
        data.TempScaleMax = 200;
        data.VacuumScaleMin = 0;
        data.VacuumScaleMax = 2200;
        return line;
    };

    const SmallFileRead file = readSmallFile(path);
    if (!file.ok())
        return fail(1);
    QStringList lines = decodeText(file.bytes).split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // The final line ending does not open another line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Takes a 1-based line number and gives null past the last line, so a short file fails at its
    // first missing line.
    const auto lineAt = [&lines](int number) -> const QString * {
        return number <= lines.size() ? &lines[number - 1] : nullptr;
    };

    const QString *flags = lineAt(1);
    if (!flags)
        return fail(1);
    data.SadecOnStart = !flags->isEmpty() && flags->at(0) == u'1';
    data.SadecNoMessage = flags->size() >= 2 && flags->at(1) == u'1';

    const QString *countLine = lineAt(2);
    const std::optional<int> count = countLine ? readNumber(*countLine) : std::nullopt;
    if (!count || *count < 0)
        return fail(2);
    // A count of 45 becomes 30, yet all 32 name lines are still read.
    data.EquipmentCount = qMin(*count, MaxConfiguredEquipments);

    for (int i = 0; i < ConfigNameCount; ++i) {
        const QString *name = lineAt(3 + i);
        if (!name)
            return fail(3 + i);
        data.Names[size_t(i)] = *name;
    }

    int *limits[] = {&data.TempScaleMin, &data.TempScaleMax, &data.VacuumScaleMin,
                     &data.VacuumScaleMax};
    // The four limits are collected here and copied into data only once all four lines parse.
    std::array<int, 4> read{};
    for (int i = 0; i < 4; ++i) {
        const QString *line = lineAt(35 + i);
        const std::optional<int> value = line ? readNumber(*line) : std::nullopt;
        if (!value)
            return fail(35 + i);
        read[size_t(i)] = *value;
    }
    for (int i = 0; i < 4; ++i)
        *limits[i] = read[size_t(i)];
    return 0;
}

bool SaveConfigFile(const QString &path, const ConfigData &data) {
    QStringList lines;
    lines << QString(QChar(data.SadecOnStart ? u'1' : u'0')) +
                 QChar(data.SadecNoMessage ? u'1' : u'0');
    // Bounded to 0..30, so an out-of-range count never reaches the file.
    lines << QString::number(qBound(0, data.EquipmentCount, MaxConfiguredEquipments));
    for (const QString &name : data.Names)
        lines << flattened(name);
    lines << QString::number(data.TempScaleMin) << QString::number(data.TempScaleMax)
          << QString::number(data.VacuumScaleMin) << QString::number(data.VacuumScaleMax);

    QByteArray bytes;
    for (const QString &line : lines)
        bytes += encodeWindows1252(line) + "\r\n";

    // Default options: a file marked read-only for everyone is refused, and on any failure the old
    // file stays whole.
    return writeWholeFile(path, bytes).ok();
}
