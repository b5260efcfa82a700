#include "lyoctl_common.h"

#include "link/devicelink.h"
#include "programming/auditjournal.h"
#include "recording/recorder.h"
#include "report/runseal.h"
#include "settings/language.h"
#include "settings/passwordini.h"
#include "settings/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include <array>
#include <cmath>

namespace {

constexpr int StatusType = 2;

// Records every equipment of the poll once it has been identified and has sent both
// status pages, so its first line holds real readings. Files and lines are the
// console's; the interval may be shorter for tests and demonstrations.
const QString recorderName = QStringLiteral("lyoctl-recorder");

class HeadlessRecorder : public QObject {
public:
    HeadlessRecorder(DeviceLink &link, int count, const QString &folder, int intervalMs,
                     const QString &title, const QString &journal)
        : QObject(&link), link_(link), count_(count), recorder_(link.equipments()),
          sealer_(journal, QStringLiteral("lyoctl")) {
        setObjectName(recorderName);
        recorder_.setDataFolder(folder);
        recorder_.setTitle(title);
        connect(&link.poller(), &Poller::frameDecoded, this, &HeadlessRecorder::onFrame);
        connect(&timer_, &QTimer::timeout, this, &HeadlessRecorder::onTick);
        timer_.start(intervalMs);
    }

    // lyoctl ends, and with it every recording: each file gets its last seal.
    ~HeadlessRecorder() override {
        const QDateTime now = QDateTime::currentDateTime();
        for (int a = Equipments::FirstAddress; a <= count_; ++a)
            if (link_.equipments()[a].Recording)
                seal(a, now, true);
    }

private:
    void seal(int address, const QDateTime &now, bool stop) {
        const aparelho &e = link_.equipments()[address];
        const QString path = QDir(recorder_.dataFolder()).filePath(e.RunFileName);
        const bool sealed =
            stop ? sealer_.stopped(path, address, e, now) : sealer_.written(path, address, e, now);
        if (!sealed && !journalFailing_)
            QTextStream(stderr) << "lyoctl: cannot seal " << path << " in " << sealer_.journalPath()
                                << Qt::endl;
        journalFailing_ = !sealed;
    }

    void onFrame(int address, int type) {
        if (type != StatusType || address > count_)
            return;
        aparelho &e = link_.equipments()[address];
        pagesSeen_.at(std::size_t(address)) |= 1u << e.LastPage;
        if (e.Recording || pagesSeen_.at(std::size_t(address)) != 3u || !e.hasKnownFamily())
            return;
        if (recorder_.SwitchRecording(address, QDateTime::currentDateTime()) == RecordSwitch::On)
            QTextStream(stderr) << "lyoctl: recording address " << address << " into "
                                << QDir(recorder_.dataFolder()).filePath(e.RunFileName) << Qt::endl;
    }

    void onTick() {
        const QDateTime now = QDateTime::currentDateTime();
        const RecordTick tick = recorder_.AppendRunRecords(now);
        for (int address : tick.written)
            seal(address, now, false);
        for (const RecordFailure &f : tick.failures) {
            if (f.newStreak) // once per streak, not every interval
                QTextStream(stderr)
                    << "lyoctl: cannot write " << f.path << ": " << f.error << Qt::endl;
        }
    }

    DeviceLink &link_;
    int count_;
    RunRecorder recorder_;
    RunSealer sealer_;
    bool journalFailing_ = false;
    QTimer timer_;
    std::array<unsigned, Equipments::LastAddress + 1> pagesSeen_{};
};

} // namespace

void addRecordOptions(QCommandLineParser &parser) {
    parser.addOption({QStringLiteral("record"),
                      QStringLiteral("Record every equipment that answers into run data files "
                                     "in DIR (created when missing), as the console does."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("record-interval"),
                      QStringLiteral("Seconds between record lines (default 30)."),
                      QStringLiteral("SECONDS")});
}

void addLanguageOption(QCommandLineParser &parser) {
    parser.addOption({QStringLiteral("language"),
                      QStringLiteral("Language of the texts written into files: 1 Portuguese, "
                                     "2 Spanish, 3 English (default: the console's)."),
                      QStringLiteral("N")});
}

bool languageFromOptions(const QCommandLineParser &parser, const QString &settingsDir,
                         LanguageTexts *out, QString *error) {
    // Without a language file (or with a language number of no file) the built-in
    // Portuguese texts are used, as the console does.
    int index = readLanguageIndex(findFileNoCase(settingsDir, QStringLiteral("password.ini")));
    if (parser.isSet("language")) {
        bool ok = false;
        index = parser.value("language").toInt(&ok);
        if (!ok || index < 1 || index > 3) {
            *error = QStringLiteral("--language takes 1, 2 or 3");
            return false;
        }
    }
    *out = LanguageTexts::fromFile(LanguageFilePath(settingsDir, index));
    return true;
}

int startRecordingFromOptions(const QCommandLineParser &parser, DeviceLink &link, int count,
                              const LineOptions &line, const LanguageTexts &texts) {
    if (!parser.isSet("record")) {
        if (parser.isSet("record-interval"))
            return usageError(QStringLiteral("--record-interval needs --record"));
        return ExitOk;
    }
    double seconds = 30;
    if (parser.isSet("record-interval")) {
        bool ok = false;
        seconds = parser.value("record-interval").toDouble(&ok);
        // The time stamps count whole seconds: a shorter interval would repeat them.
        if (!ok || seconds < 1 || seconds > 86400)
            return usageError(QStringLiteral("--record-interval takes 1..86400 seconds"));
    }
    const QString folder = parser.value("record");
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        QTextStream(stderr) << "lyoctl: cannot create the folder " << folder << Qt::endl;
        return ExitBadData;
    }
    // The files open with the same words as the console's.
    new HeadlessRecorder(link, count, folder, int(std::lround(seconds * 1000)),
                         texts.text(lang::MSG_msgArq), AuditJournal::pathIn(line.workDir));
    return ExitOk;
}

void stopRecording(DeviceLink &link) {
    // Before the link goes: the last seals read its equipment table.
    delete link.findChild<QObject *>(recorderName, Qt::FindDirectChildrenOnly);
}
