#pragma once

#include "alarms/alarmjournal.h"
#include "recording/runfilereader.h"
#include "report/runseal.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// The batch report of one run data file: what the file says (header, the statistics of each
// channel, where nothing was recorded), what happened to that controller meanwhile (alarms,
// writes) and whether the file is what the recorder wrote. The PDF and lyoctl report --json
// are two views of it.

struct ChannelStats {
    QString name;      // "vacuum", "condenser", "freezer", "tray1".., "product1".., "power1"..
    int column = 0;    // of the run file's records
    int count = 0;     // records with a finite value
    int notFinite = 0; // records whose value is too large for a reading (kept as gaps)
    double min = 0;
    double max = 0;
    double mean = 0;
    QDateTime minTime; // the first record with the minimum
    QDateTime maxTime;
};

// A pause longer than twice the recording interval between two records, or a record dated
// before the one ahead of it (the clock was set back: seconds < 0).
struct DataGap {
    QDateTime start; // the record before it
    QDateTime end;   // the record after it
    qint64 seconds = 0;
};

// A write to the controller from the audit journal.
struct ControllerWrite {
    QDateTime time;
    QString user;
    QString program;
    QString action;
    QString outcome;
};

struct ReportRequest {
    QString runFile;
    QString journal; // the audit journal (seals, writes); may be missing
    QString alarms;  // the alarm journal; may be missing
    QString lot;
    QString product;
    QString operatorName;
};

struct RunReport {
    // Header
    QString program;
    QString version;
    QString fileName;
    QString model;
    QString equipmentName; // from the seals, when the file has any
    int address = 0;       // likewise; 0 unknown
    QChar family;
    int versionLevel = 1;
    int trays = 0;
    int products = 0;
    QString lot;
    QString product;
    QString operatorName;
    QDateTime first; // the earliest record (a clock set back may put it after others)
    QDateTime last;  // the latest
    qint64 records = 0;
    int intervalSecs = 0; // the usual step between records
    // The file has bytes after its last seal and no seal of a stop: recording goes on.
    bool stillRecording = false;
    qint64 unsealedRecords = 0; // records after the last seal's line (or all, without seals)
    qint64 incompleteLine = 0;  // a last line without its end, left out (0: none)

    QList<ChannelStats> channels;
    QList<DataGap> gaps;
    QList<AlarmRecord> alarms;
    QList<ControllerWrite> writes;

    // Integrity
    QByteArray sha256;
    SealCheck seal;
    QString sealResult; // "intact", "altered", "unsealed"
    QByteArray journalHead;

    RunFileData data; // the records, for the charts
};

struct ReportBuild {
    bool ok = false;
    QString error; // why there is no report (the file cannot be read or is damaged)
    RunReport report;
};
ReportBuild buildRunReport(const ReportRequest &request);

QJsonObject runReportJson(const RunReport &report);
