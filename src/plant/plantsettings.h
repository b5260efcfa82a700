#pragma once

#include <QString>

#include <optional>

// Where the plant's broker is and how this program appears on it. Kept in MQTT.INI of the
// settings folder, which holds a password: the file must be readable by its owner only.
struct PlantSettings {
    QString url; // mqtt://host[:port] or mqtts://host[:port]; empty: the plant link is off
    QString user;
    QString password; // never logged, never shown
    QString caFile;   // the certificate authority of an mqtts:// broker
    QString clientId; // empty: one made from the program, host and process
    QString prefix;   // empty: lyoconsole/<host name>
    int intervalSeconds = 5;

    bool enabled() const { return !url.trimmed().isEmpty(); }
};

inline constexpr int MinReadingsInterval = 1;
inline constexpr int MaxReadingsInterval = 3600;

struct BrokerAddress {
    bool tls = false;
    QString host;
    int port = 1883;
};

// What keeps the plant link from being set up. The reason comes in English words too (for
// lyoctl); the console words the kind in the operator's language.
enum class PlantSetupFault {
    NotAnAddress,
    WrongScheme,
    CredentialsInAddress,
    PathInAddress,
    PortOutOfRange,
    BadPrefix,
    NoCaFile,
    BadCaFile,
    BadStatusTopic,
    ClientNotCreated,
};

// mqtt://host[:port] (1883) or mqtts://host[:port] (8883); nullopt with the reason otherwise.
std::optional<BrokerAddress> parseBrokerUrl(const QString &url, QString *error = nullptr,
                                            PlantSetupFault *fault = nullptr);
// A topic prefix must be a topic a client may publish under: no wildcard, no empty level at
// either end, not empty, not among the broker's own topics ($SYS/).
bool isValidTopicPrefix(const QString &prefix);
QString defaultTopicPrefix();
QString defaultClientId(const QString &program);

struct PlantSettingsRead {
    enum class Status { Missing, Loaded, Exposed, Unreadable };
    Status status = Status::Missing;
    PlantSettings settings; // the defaults unless Loaded
    QString path;
};

// MQTT.INI of the settings folder (found without regard to case).
QString plantSettingsPath(const QString &settingsDir);
// A file that group or others may read or write is not used (Exposed): its password is no
// secret any more, or may be sent to whatever broker another user writes into it; using it
// would make that look acceptable.
PlantSettingsRead loadPlantSettings(const QString &settingsDir);
// Writes every key; the file is left readable and writable by its owner only.
bool savePlantSettings(const QString &settingsDir, const PlantSettings &settings);
