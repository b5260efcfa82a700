/*
 * Keeps one recorder per address over the shared equipment table. SwitchRecording starts or stops
 * a run and names its file. AppendRunRecords writes one line per recorded, fresh equipment through
 * AppendRunFileRecord. AddChartPoints feeds each address's stored series, after AppendRunRecords
 * in the same tick. failing_ holds, per address, whether the last attempt failed; a good write or
 * a switch clears it.
 */
#include "recording/recorder.h"

#include "recording/runfile.h"
#include "settings/paths.h"

#include <QDir>
#include <QFileInfo>

RunRecorder::RunRecorder(Equipments &table) : table_(table), title_(RunFileDefaultTitle) {}

void RunRecorder::setWorkFolder(const QString &workFolder) {
    workFolder_ = workFolder;
    dataFolder_.clear();
}

// Setting either folder clears the other, so dataFolder() never has to choose between two set
// values.
void RunRecorder::setDataFolder(const QString &dataFolder) {
    dataFolder_ = dataFolder;
    workFolder_.clear();
}

QString RunRecorder::dataFolder() const {
    if (!dataFolder_.isEmpty())
        return dataFolder_;
    // Without an explicit folder the data folder name is looked up on each call, under the work
    // folder or else the current directory, so a folder made after startup is still found.
    return findFileNoCase(workFolder_.isEmpty() ? QDir::currentPath() : workFolder_,
                          RunDataFolderName);
}

RecordSwitch RunRecorder::SwitchRecording(int address, const QDateTime &now) {
    aparelho &e = table_[address];
    if (!e.Online)
        return RecordSwitch::Ignored;
    if (!e.Recording) {
        e.Model = ReplaceChar(e.Model, u'/', QStringLiteral("-"));
        QString name = RunFileNameFor(e.Model, now);
        for (int a = Equipments::FirstAddress; a <= Equipments::LastAddress; ++a) {
            if (a != address && table_[a].RunFileName == name) {
                // The suffix goes in front of the last four characters, the ".dat". For example
                // "X-ddMMyy_HHmm.dat" on address 5 becomes "X-ddMMyy_HHmm_5.dat". Only the first
                // clash is looked for.
                name.insert(name.size() - 4, u'_' + QString::number(address));
                break;
            }
        }
        e.RunFileName = name;
        e.RecordStart = now;
        e.ElapsedMinutes = 0;
    }
    // Both switching on and off reset the failure streak and empty the stored series, so a new
    // run's chart holds none of the previous points.
    failing_.at(std::size_t(address)) = false;
    series_.at(std::size_t(address)).clear();
    e.Recording = !e.Recording;
    return e.Recording ? RecordSwitch::On : RecordSwitch::Off;
}

RecordTick RunRecorder::AppendRunRecords(const QDateTime &now) {
    RecordTick tick;
    const QString folder = dataFolder();
    QString folderError;
    bool folderChecked = false;
    for (int a = Equipments::FirstAddress; a <= Equipments::LastAddress; ++a) {
        const aparelho &e = table_[a];
        if (!e.Recording || !e.readingsFresh() || e.RunFileName.isEmpty())
            continue;
        // The folder is checked and created only at the first equipment that needs a line, so a
        // tick with nothing to write creates nothing. A folder error then applies to every
        // equipment of that tick.
        if (!folderChecked) {
            folderChecked = true;
            if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
                folderError = QStringLiteral("cannot create the folder %1").arg(folder);
        }
        const QString path = QDir(folder).filePath(e.RunFileName);
        QString error = folderError;
        if (error.isEmpty()) {
            const RunFileWrite w = AppendRunFileRecord(path, title_, e, now);
            if (w.ok) {
                failing_.at(std::size_t(a)) = false;
                tick.written.append(a);
                continue;
            }
            error = w.error;
        }
        bool &failing = failing_.at(std::size_t(a));
        // newStreak is true only when the address was not already failing: three failing ticks in
        // a row give true, false, false.
        tick.failures.append({a, path, error, !failing});
        failing = true;
    }
    return tick;
}

void RunRecorder::AddChartPoints(qint64 x) {
    for (int a = Equipments::FirstAddress; a <= Equipments::LastAddress; ++a)
        series_.at(std::size_t(a)).AddChartPoints(table_[a], x);
}
