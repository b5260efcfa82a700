#pragma once

#include "link/equipment.h"

#include <QJsonObject>
#include <QString>

// The JSON object of one address, every field the poller fills.
QJsonObject EquipmentJson(int address, const aparelho &e);

// A few lines a person can read at a glance.
QString EquipmentText(int address, const aparelho &e);
