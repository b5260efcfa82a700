#pragma once

#include "link/equipment.h"
#include "recording/storedseries.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

// What the record button did.
enum class RecordSwitch {
    Ignored, // the equipment is offline
    On,
    Off,
};

// One equipment whose line could not be written in a tick.
struct RecordFailure {
    int address = 0;
    QString path;
    QString error;
    // The first failure since this equipment last wrote a line (or was switched on): the
    // console shows a message box for it; later ones of the streak go to the status bar.
    bool newStreak = false;
};

struct RecordTick {
    QList<int> written; // addresses that got their line, in address order
    QList<RecordFailure> failures;
};

// The recorder of the console (and of lyoctl poll --record): the record button, the
// 30-second tick that appends a line to each recorded equipment's run data file, and the
// stored chart series that the same tick feeds.
class RunRecorder {
public:
    explicit RunRecorder(Equipments &table);

    // Files go to the "Dados" folder of workFolder, whatever the case of its name; it is
    // created when missing.
    void setWorkFolder(const QString &workFolder);
    // Files go to exactly this folder, created when missing.
    void setDataFolder(const QString &dataFolder);
    // The folder files go to now ("Dados" looked up again, since it may be made meanwhile).
    QString dataFolder() const;

    // The "msgArq" text that opens header line 1.
    void setTitle(const QString &title) { title_ = title; }
    QString title() const { return title_; }

    // The record button on an address. Offline: nothing. Switching on: "/" becomes "-" in
    // the entry's Model, a new RunFileName from now (a name another address already uses
    // gets "_<address>" so two equipments never share a file), RecordStart = now,
    // ElapsedMinutes = 0. Either way the stored series are emptied and Recording flips.
    RecordSwitch SwitchRecording(int address, const QDateTime &now);

    // One line for every recorded equipment whose readings are fresh, in address order,
    // stamped with now. An equipment whose file fails does not keep the others from their
    // lines; one that is offline, or back but without every status page read again since,
    // gets no line (its held readings are not fresh).
    RecordTick AppendRunRecords(const QDateTime &now);

    // The chart side of the same tick, after AppendRunRecords: every recorded equipment's
    // stored series get their points at x (milliseconds, the caller's time base).
    void AddChartPoints(qint64 x);

    StoredSeries &storedSeries(int address) { return series_.at(std::size_t(address)); }
    const StoredSeries &storedSeries(int address) const { return series_.at(std::size_t(address)); }
    bool inFailureStreak(int address) const { return failing_.at(std::size_t(address)); }

private:
    Equipments &table_;
    QString workFolder_;
    QString dataFolder_;
    QString title_;
    std::array<bool, Equipments::LastAddress + 1> failing_{};
    std::array<StoredSeries, Equipments::LastAddress + 1> series_;
};
