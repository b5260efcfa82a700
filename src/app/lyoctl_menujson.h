#pragma once

#include "programming/factorymenu.h"
#include "programming/internalmenu.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <optional>

// The internal and factory menus as the JSON objects that `get --json` prints and `set --file`
// takes. The readers add every problem they find to problems; nothing may be sent while
// there is one.

inline const QString ParamTableKey = QStringLiteral("ParamTable");

// The fields the equipment's internal menu has, with their values.
QJsonObject internalToJson(const wire::Layout &layout, const wire::Values &values, char family,
                           int version);
QJsonArray paramTableToJson(const ParamTableArray &table);
// The values of the object for the layout. The ParamTable key is known to version 2 only
// and read by paramTableFromJson.
wire::Values internalFromJson(const QJsonObject &o, const wire::Layout &layout, char family,
                              int version, QStringList *problems);
bool paramTableFromJson(const QJsonValue &value, ParamTableArray *table, QStringList *problems);

// The fields of the full-size menu in wire order, the option characters as the five boxes,
// then the alarms.
QJsonObject factoryToJson(const TFactoryValues &values, int version);
QJsonObject compactFactoryToJson(const CompactFactoryValues &values);
std::optional<TFactoryValues> factoryFromJson(const QJsonObject &o, int version,
                                              QStringList *problems);
std::optional<CompactFactoryValues> compactFactoryFromJson(const QJsonObject &o,
                                                           QStringList *problems);
