#pragma once

#include "link/equipment.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

struct JournalEntry;

// The JSON the plant link publishes: UTF-8, times in ISO 8601 UTC with milliseconds.

QString plantTime(const QDateTime &time);

QByteArray statusOnlinePayload(const QString &program, const QString &version);
QByteArray statusOfflinePayload();

// What an equipment is; published again when any of it changes.
struct PlantIdentity {
    QString name;
    QString model;
    QString family;
    QString version;
    int versionLevel = 0;
    int trays = 0;
    int products = 0;
    bool operator==(const PlantIdentity &) const = default;
};
PlantIdentity plantIdentityOf(const aparelho &e);
QJsonObject identityJson(int address, const PlantIdentity &identity);

// What an equipment is doing; published on every change.
struct PlantState {
    bool online = false;
    bool running = false;
    int processState = 0;
    QString stateText;
    bool recording = false;
    int elapsedMinutes = 0;
    bool operator==(const PlantState &) const = default;
};
PlantState plantStateOf(const aparelho &e);
QJsonObject stateJson(int address, const PlantState &state, const QDateTime &time);

// The state line in English, for the plant's systems (the operator's language is the
// console's business): empty for a code without a text.
QString englishStateText(const aparelho &e);

// The readings of an equipment whose readings are fresh.
QJsonObject readingsJson(int address, const aparelho &e, const QDateTime &time);

QJsonObject journalEntryJson(const JournalEntry &entry);

QByteArray compactJson(const QJsonObject &object);
