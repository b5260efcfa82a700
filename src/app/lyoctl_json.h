#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// What the verbs that take a JSON file share.

// A whole number of the int range; nullopt for anything else (2.5, "3", true).
std::optional<int> jsonInteger(const QJsonValue &value);

// The one JSON object of a file ("-": standard input); nullopt with the reason in *error,
// naming the file and the line of a syntax error.
std::optional<QJsonObject> readJsonObject(const QString &file, QString *error);

// The same for text already read; `name` goes in front of the reason ("line 3: ..." when
// empty). A key given twice in
// one object (at any depth) is refused and named: the parser would silently keep the last
// one, and the value sent would not be the one the user read first.
std::optional<QJsonObject> parseJsonObject(const QByteArray &text, const QString &name,
                                           QString *error);

// A key of the user's file as it may be shown on a terminal: quoted, with control
// characters, quotes, backslashes and anything not printable escaped as in JSON.
QString quotedKey(const QString &key);

// One message per value: of the messages that begin with the same "Name:", the first.
QStringList onePerValue(const QStringList &problems);
