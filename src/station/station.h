#pragma once

#include "link/devicelink.h"
#include "recording/recorder.h"
#include "report/runseal.h"
#include "settings/language.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class AlarmRecorder;
class PlantLink;
struct PlantSettings;

// What a station is asked to do; a plain value, read once.
struct StationOptions {
    QString program;      // who the journals name: "console", "lyoctl"
    QString plantProgram; // who the plant link's status names: "lyoconsole", "lyoctl"
    QString workDir;      // journal.txt, and "Dados" unless dataFolder is given
    int equipmentCount = 0;
    LinkTimings timings;

    // Recording: off unless asked. The console records the addresses it is told as soon as
    // they answer (and any the operator switches on); lyoctl poll --record every equipment
    // once both its status pages are in.
    bool record = false;
    QString dataFolder; // exactly this folder; empty: "Dados" of workDir
    int recordIntervalMs = 30000;
    QList<int> recordAddresses;
    bool recordEveryEquipment = false;

    QString alarmJournal; // empty: alarms are not kept
    int alarmScanMs = 1000;

    LanguageTexts texts; // the texts written into files (run titles, alarm texts)
};

// One running station: the serial line and its poller, the run recorder with its seals, the
// alarm board and its journal, the audit journal of writes to the controllers, and the plant
// link, wired to each other once. The console's window and lyoctl poll each run one and only
// show what it does; nothing of it needs a widget or a display.
//
// Every tick runs on the station's own timers: records every recording interval, alarm scans
// every second, whatever any window does meanwhile.
class Station : public QObject {
    Q_OBJECT
public:
    explicit Station(const StationOptions &options, QObject *parent = nullptr);
    // Every recording ends with the station: each file gets its last seal.
    ~Station() override;

    const StationOptions &options() const { return options_; }
    DeviceLink &link() { return link_; }
    const DeviceLink &link() const { return link_; }
    Equipments &equipments() { return link_.equipments(); }
    RunRecorder &recorder() { return recorder_; }
    // Null when no alarm journal was asked for.
    AlarmRecorder *alarms() { return alarms_.get(); }
    // Null while no plant link runs.
    PlantLink *plant() { return plant_.get(); }
    // journal.txt of the working folder: the seals and every write to a controller.
    QString auditJournalPath() const { return sealer_.journalPath(); }

    // The polled addresses 1..count (the recorder, the alarm scan and the plant link follow).
    void setEquipmentCount(int count);
    int equipmentCount() const { return options_.equipmentCount; }
    // The language of what is written from now on.
    void setTexts(const LanguageTexts &texts);

    // Starts polling and the station's clocks.
    void start();

    // The record button: switches the recording of an address (its last seal when it stops).
    RecordSwitch switchRecording(int address);
    // One recording tick now (the timer calls it too).
    void recordTick();
    // One alarm scan now (the timer calls it too).
    void scanAlarms();

    // Replaces the plant link (null: none). False with the reason when the settings cannot be
    // used; the old link is finished either way.
    bool startPlant(const PlantSettings &settings, QString *error);
    void stopPlant();
    // The last publication and the offline status, then the connection closed.
    void finishPlant();

Q_SIGNALS:
    // A tick gave every recorded equipment its chart points.
    void pointsAdded();
    // A recording was switched on without the record button (lyoctl, or a pending address).
    void recordingStarted(int address, const QString &runFile);
    void recordFailed(const RecordFailure &failure);
    // A seal was due and could not be written (false), or could be again (true).
    void sealJournalWritable(bool writable);
    // A write to a controller could not be journalled.
    void journalFailed(const QString &journalPath);
    // The alarm journal exists but cannot be read: the alarms start from nothing.
    void alarmJournalUnreadable();
    void plantChanged();

private:
    void seal(int address, const QDateTime &now, bool stop);
    // Switches on the equipments waiting to be recorded that answer now.
    void switchPending();
    void onFrame(int address, int type);

    StationOptions options_;
    DeviceLink link_;
    RunRecorder recorder_;
    RunSealer sealer_;
    QTimer recordTimer_;
    QTimer alarmTimer_;
    std::unique_ptr<AlarmRecorder> alarms_;
    std::unique_ptr<PlantLink> plant_;
    QList<int> pending_;
    bool sealWritable_ = true;
};
