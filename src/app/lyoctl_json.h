#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// What the verbs that take a JSON file share.

// A whole number of the int range; nullopt for anything else (2.5, "3", true).
std::optional<int> jsonInteger(const QJsonValue &value);

// The one JSON object of a file ("-": standard input); nullopt with the reason in *error,
// naming the file and the line of a syntax error.
std::optional<QJsonObject> readJsonObject(const QString &file, QString *error);
