#pragma once

#include <QCommandLineParser>
#include <QString>

#include <optional>

class PlantLink;
struct PlantSettings;

// poll --mqtt URL [--mqtt-prefix P] [--mqtt-interval S]
void addPlantOptions(QCommandLineParser &parser);

// The plant settings the options ask for: MQTT.INI of the settings folder with --mqtt URL,
// --mqtt-prefix and --mqtt-interval on top; none when --mqtt is not given. The user,
// password, CA file and client id come from MQTT.INI, the password also from
// LYOCTL_MQTT_PASSWORD: never from an option, where every user of the machine could read it.
// `exitStatus` is set (and nothing returned) when the options or MQTT.INI cannot be used.
std::optional<PlantSettings> plantSettingsFromOptions(const QCommandLineParser &parser,
                                                      const QString &settingsDir, int *exitStatus);
// Losing and regaining the broker, said on stderr.
void reportPlant(PlantLink &plant);
