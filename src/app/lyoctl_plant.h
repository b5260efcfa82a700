#pragma once

#include <QCommandLineParser>
#include <QString>

#include <memory>

class DeviceLink;
class PlantLink;

// poll --mqtt URL [--mqtt-prefix P] [--mqtt-interval S]
void addPlantOptions(QCommandLineParser &parser);

// The plant link the options ask for, publishing what `link` polls of addresses 1..count; no
// link when --mqtt is not given. The user, password, CA file and client id come from MQTT.INI
// of the settings folder, the password also from LYOCTL_MQTT_PASSWORD: never from an option,
// where every user of the machine could read it. Losing and regaining the broker is said on
// stderr. `exitStatus` is set (and no link made) when the options or MQTT.INI cannot be used.
std::unique_ptr<PlantLink> startPlantFromOptions(const QCommandLineParser &parser, DeviceLink &link,
                                                 int count, const QString &settingsDir,
                                                 int *exitStatus);
