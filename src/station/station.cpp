/*
 * Builds one station from its options and wires its parts together. The poller's decoded frames
 * reach onFrame, which switches on pending or every-equipment recordings. The record timer drives
 * recordTick, which appends run records and seals each written file in the audit journal. The
 * alarm timer drives scanAlarms. Controller writes and recorded alarms are forwarded to the plant
 * link only while plant_ is set, so each lambda checks it when it runs. Nothing polls or ticks
 * until start() is called, and the destructor suspends polling and gives each equipment still
 * recording its stop seal.
 */
#include "station/station.h"

#include "alarms/alarmjournal.h"
#include "alarms/alarmrecorder.h"
#include "plant/plantlink.h"
#include "programming/auditjournal.h"

#include <QDir>

namespace {
// Frame type compared in onFrame; only frames of this type can start an every-equipment recording.
constexpr int StatusType = 2;
} // namespace

// link_ is declared before recorder_ and sealer_, so the equipments handed to the recorder already
// exist when it is built.
Station::Station(const StationOptions &options, QObject *parent)
    : QObject(parent), options_(options), link_(options.timings), recorder_(link_.equipments()),
      sealer_(AuditJournal::pathIn(options.workDir), options.program) {
    link_.poller().setEquipmentCount(options_.equipmentCount);
    // An empty dataFolder leaves the recorder on its work folder under workDir; a given folder is
    // used as it stands.
    if (options_.dataFolder.isEmpty())
        recorder_.setWorkFolder(options_.workDir);
    else
        recorder_.setDataFolder(options_.dataFolder);
    recorder_.setTitle(options_.texts.text(lang::MSG_msgArq));
    if (options_.record) {
        // Addresses asked for wait in pending_ until each answers; onFrame, connected only when
        // recording is on, is what drains them.
        pending_ = options_.recordAddresses;
        recordTimer_.setInterval(options_.recordIntervalMs);
        // Records are stamped to the second: a coarse timer's 5 % slack could put two in one
        // second or skip one at short intervals.
        recordTimer_.setTimerType(Qt::PreciseTimer);
        connect(&recordTimer_, &QTimer::timeout, this, &Station::recordTick);
        connect(&link_.poller(), &Poller::frameDecoded, this, &Station::onFrame);
    }

    // Every write to a controller, from any window or verb on this line, goes into the
    // working folder's audit journal, and from there to the plant link when one runs.
    link_.engine().setWriteRecorder(
        JournalRecorder(std::make_shared<AuditJournal>(auditJournalPath()), link_.equipments(),
                        options_.program, [this](const JournalEntry &entry) {
                            // plant_ is read when each write is journalled, not when the recorder
                            // is built, since startPlant and stopPlant can replace it at any time.
                            if (plant_)
                                plant_->publisher().publishJournal(entry);
                        }));
    connect(&link_.engine(), &TransferEngine::finished, this, [this](const TransferResult &r) {
        // One signal per finished transfer whose journal write failed, naming the audit journal.
        if (r.journalFailed)
            Q_EMIT journalFailed(auditJournalPath());
    });

    // Without an alarm journal there is no AlarmRecorder, the alarm timer is never started and
    // scanAlarms returns at once.
    if (!options_.alarmJournal.isEmpty()) {
        alarms_ = std::make_unique<AlarmRecorder>(link_.equipments(), options_.alarmJournal);
        alarms_->setTexts(options_.texts);
        connect(alarms_.get(), &AlarmRecorder::recorded, this, [this](const AlarmRecord &r) {
            if (plant_)
                plant_->publisher().publishAlarm(r);
        });
        alarmTimer_.setInterval(options_.alarmScanMs);
        connect(&alarmTimer_, &QTimer::timeout, this, &Station::scanAlarms);
    }
}

Station::~Station() {
    // Polling is suspended first; then every address from FirstAddress to LastAddress still
    // Recording gets a stop seal, all stamped with one time.
    link_.poller().SuspendPolling();
    const QDateTime now = QDateTime::currentDateTime();
    for (int a = Equipments::FirstAddress; a <= Equipments::LastAddress; ++a)
        if (link_.equipments()[a].Recording)
            seal(a, now, true);
}

void Station::start() {
    if (alarms_) {
        // The line is known once the port is: what the journal left of it is taken up again.
        alarms_->setLine(lineName(link_.portName()));
        // A journal that cannot be read is reported, yet the scan timer still starts, with the
        // alarms starting from nothing.
        if (!alarms_->restore())
            Q_EMIT alarmJournalUnreadable();
        alarmTimer_.start();
    }
    if (options_.record)
        recordTimer_.start();
    link_.poller().ResumePolling();
}

// The new count also bounds onFrame's every-equipment recording and the later alarm scans, which
// read options_.equipmentCount.
void Station::setEquipmentCount(int count) {
    options_.equipmentCount = count;
    link_.poller().setEquipmentCount(count);
    if (plant_)
        plant_->publisher().setEquipmentCount(count);
}

void Station::setTexts(const LanguageTexts &texts) {
    options_.texts = texts;
    recorder_.setTitle(texts.text(lang::MSG_msgArq));
    if (alarms_)
        alarms_->setTexts(texts);
}

// sealWritable_ starts true and the signal fires only on a change: a run of failing seals emits
// false once, and the first seal that succeeds again emits true.
void Station::seal(int address, const QDateTime &now, bool stop) {
    const aparelho &e = link_.equipments()[address];
    const QString path = QDir(recorder_.dataFolder()).filePath(e.RunFileName);
    const bool sealed =
        stop ? sealer_.stopped(path, address, e, now) : sealer_.written(path, address, e, now);
    if (sealed != sealWritable_) {
        sealWritable_ = sealed;
        Q_EMIT sealJournalWritable(sealed);
    }
}

RecordSwitch Station::switchRecording(int address) {
    const QDateTime now = QDateTime::currentDateTime();
    // Dropped from pending first, so a later frame cannot switch the address back on after the
    // operator's choice.
    pending_.removeAll(address);
    const RecordSwitch done = recorder_.SwitchRecording(address, now);
    // Only a recording that ends gets its stop seal here; one switched on is sealed by the next
    // tick that writes a record for it.
    if (done == RecordSwitch::Off)
        seal(address, now, true);
    return done;
}

void Station::switchPending() {
    const QDateTime now = QDateTime::currentDateTime();
    // Equipments offline or of unknown family stay pending for a later frame; any other address
    // leaves the list, whether it was switched on, refused or already recording.
    for (auto it = pending_.begin(); it != pending_.end();) {
        const aparelho &e = link_.equipments()[*it];
        if (!e.Online || !e.hasKnownFamily()) {
            ++it;
            continue;
        }
        // The Recording test keeps an address that is already recording from being switched a
        // second time.
        if (!e.Recording && recorder_.SwitchRecording(*it, now) == RecordSwitch::On)
            Q_EMIT recordingStarted(*it, QDir(recorder_.dataFolder()).filePath(e.RunFileName));
        it = pending_.erase(it);
    }
}

void Station::onFrame(int address, int type) {
    if (!pending_.isEmpty())
        switchPending();
    // Only a StatusType frame for an address within the polled count can start an every-equipment
    // recording, and only when recordEveryEquipment is set.
    if (!options_.recordEveryEquipment || type != StatusType || address > options_.equipmentCount)
        return;
    // The first line holds real readings: both status pages are in.
    const aparelho &e = link_.equipments()[address];
    if (e.Recording || !e.readingsFresh() || !e.hasKnownFamily())
        return;
    if (recorder_.SwitchRecording(address, QDateTime::currentDateTime()) == RecordSwitch::On)
        Q_EMIT recordingStarted(address, QDir(recorder_.dataFolder()).filePath(e.RunFileName));
}

void Station::recordTick() {
    // One time serves the records, their seals and the chart points, which take it in milliseconds
    // since the epoch.
    const QDateTime now = QDateTime::currentDateTime();
    const RecordTick done = recorder_.AppendRunRecords(now);
    for (int address : done.written)
        seal(address, now, false);
    for (const RecordFailure &failure : done.failures)
        Q_EMIT recordFailed(failure);
    recorder_.AddChartPoints(now.toMSecsSinceEpoch());
    Q_EMIT pointsAdded();
}

void Station::scanAlarms() {
    if (!alarms_)
        return;
    // With no port wanted the line counts as open, so only a wanted port that is closed is
    // reported to the alarm recorder as closed.
    alarms_->setPortOpen(!link_.portWanted() || link_.isOpen());
    alarms_->scan(options_.equipmentCount, QDateTime::currentDateTime());
}

bool Station::startPlant(const PlantSettings &settings, QString *error) {
    // The old link is finished and dropped first, so a failed create leaves plant_ null;
    // plantChanged fires either way, and an empty plantProgram falls back to program.
    stopPlant();
    plant_ = PlantLink::create(
        settings, options_.plantProgram.isEmpty() ? options_.program : options_.plantProgram,
        link_.equipments(), link_.poller(), options_.equipmentCount, error);
    Q_EMIT plantChanged();
    return plant_ != nullptr;
}

void Station::stopPlant() {
    if (!plant_)
        return;
    plant_->finish();
    plant_.reset();
    Q_EMIT plantChanged();
}

void Station::finishPlant() {
    if (!plant_)
        return;
    // Unlike stopPlant, the link object stays in plant_ and no plantChanged is emitted.
    plant_->publisher().scan();
    plant_->finish();
}
