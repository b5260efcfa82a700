/*
 * Connects MQTT plant publishing to the command line. It adds the --mqtt options and builds
 * PlantSettings from MQTT.INI in the settings folder, then lays the options and the environment
 * password over them. It also attaches stderr reports to a PlantLink's broker signals.
 * plantSettingsFromOptions returns nullopt both when --mqtt is absent and when something fails, so
 * the caller tells the two apart by *exitStatus: ExitOk in the first case, an error status in the
 * second.
 */
#include "lyoctl_plant.h"

#include "lyoctl_common.h"

#include "plant/plantlink.h"

#include <QTextStream>

void addPlantOptions(QCommandLineParser &parser) {
    parser.addOption({QStringLiteral("mqtt"),
                      QStringLiteral("Publish the equipments' identity, state, readings and alarm "
                                     "events to the MQTT broker at URL (mqtt://host:port or "
                                     "mqtts://host:port). Nothing is ever taken from the broker. "
                                     "User, password, CA file and client id come from MQTT.INI "
                                     "of the settings folder; the password also from "
                                     "LYOCTL_MQTT_PASSWORD."),
                      QStringLiteral("URL")});
    parser.addOption({QStringLiteral("mqtt-prefix"),
                      QStringLiteral("The topic prefix (default: MQTT.INI's, else "
                                     "lyoconsole/<host name>)."),
                      QStringLiteral("P")});
    parser.addOption({QStringLiteral("mqtt-interval"),
                      QStringLiteral("Publish each equipment's readings at most every S seconds "
                                     "(default: MQTT.INI's, else 5)."),
                      QStringLiteral("S")});
}

std::optional<PlantSettings> plantSettingsFromOptions(const QCommandLineParser &parser,
                                                      const QString &settingsDir, int *exitStatus) {
    *exitStatus = ExitOk;
    // Without --mqtt, no plant link is wanted and the exit status stays ExitOk.
    if (!parser.isSet("mqtt"))
        return std::nullopt;
    QTextStream err(stderr);
    const PlantSettingsRead read = loadPlantSettings(settingsDir);
    // A settings file that others may read or change is refused whole, and the run stops with
    // ExitBadData.
    if (read.status == PlantSettingsRead::Status::Exposed) {
        err << "lyoctl: " << read.path
            << " may be read or changed by other users and holds the broker password; it is not "
               "used. "
               "Make it private (chmod 600) first."
            << Qt::endl;
        *exitStatus = ExitBadData;
        return std::nullopt;
    }
    if (read.status == PlantSettingsRead::Status::Unreadable) {
        err << "lyoctl: cannot read " << read.path << Qt::endl;
        *exitStatus = ExitBadData;
        return std::nullopt;
    }
    // The file's settings are the base. The URL always comes from --mqtt, while the prefix and
    // interval replace the file's values only when given.
    PlantSettings settings = read.settings;
    settings.url = parser.value("mqtt");
    if (parser.isSet("mqtt-prefix"))
        settings.prefix = parser.value("mqtt-prefix");
    if (parser.isSet("mqtt-interval")) {
        bool ok = false;
        const int seconds = parser.value("mqtt-interval").toInt(&ok);
        // "abc", or a number outside MinReadingsInterval..MaxReadingsInterval, is a usage error,
        // and its status is handed back through *exitStatus.
        if (!ok || seconds < MinReadingsInterval || seconds > MaxReadingsInterval) {
            *exitStatus = usageError(QStringLiteral("--mqtt-interval takes %1..%2")
                                         .arg(MinReadingsInterval)
                                         .arg(MaxReadingsInterval));
            return std::nullopt;
        }
        settings.intervalSeconds = seconds;
    }
    // The environment password replaces MQTT.INI's only when it is non-empty; an empty variable
    // leaves the file's password in place.
    if (const QByteArray password = qgetenv("LYOCTL_MQTT_PASSWORD"); !password.isEmpty())
        settings.password = QString::fromUtf8(password);

    return settings;
}

// Both handlers share two flags through shared_ptr, which keeps the flags alive for as long as the
// connections. Only the first disconnect of an outage is printed, and a connect clears saidAway so
// that the next outage is printed again. For example, three failed tries give one "cannot be
// reached" line, a later connect gives "is connected again", and a drop after that gives "was
// lost".
void reportPlant(PlantLink &link) {
    PlantLink *plant = &link;
    const QString url = plant->url();
    const QString prefix = plant->prefix();
    // Said once per change, not at every failed attempt of a broker that stays away.
    auto wasConnected = std::make_shared<bool>(false);
    auto saidAway = std::make_shared<bool>(false);
    // The broker is the context object, so Qt removes these connections when the broker is
    // destroyed and the captured broker pointer is never used after that.
    QObject::connect(&plant->broker(), &BrokerLink::connected, &plant->broker(),
                     [url, prefix, wasConnected, saidAway](int dropped) {
                         QTextStream err(stderr);
                         err << "lyoctl: the broker " << url << " is connected"
                             << (*saidAway ? " again" : "") << "; publishing under " << prefix
                             << Qt::endl;
                         // The dropped-events line appears only when the count is positive.
                         if (dropped > 0)
                             err << "lyoctl: " << dropped
                                 << " events were dropped while the broker was away (the "
                                    "queue was full)"
                                 << Qt::endl;
                         *wasConnected = true;
                         *saidAway = false;
                     });
    BrokerLink *broker = &plant->broker();
    QObject::connect(broker, &BrokerLink::disconnected, broker,
                     [url, broker, wasConnected, saidAway](const QString &reason) {
                         if (*saidAway)
                             return;
                         // A refused password is no broker out of reach: it is mended here.
                         const bool refused =
                             broker->lastFailure().kind == BrokerFailure::Kind::CredentialsRefused;
                         // The retry delay is shown in seconds: retryMs 2500 prints "2.5 s".
                         QTextStream(stderr)
                             << "lyoctl: the broker " << url
                             << (refused
                                     ? QStringLiteral(" refused the user or password (MQTT.INI "
                                                      "or LYOCTL_MQTT_PASSWORD)")
                                     : (*wasConnected ? QStringLiteral(" was lost (")
                                                      : QStringLiteral(" cannot be reached (")) +
                                           reason + ')')
                             << "; polling goes on, trying again from "
                             << broker->retryMs() / 1000.0 << " s on" << Qt::endl;
                         *saidAway = true;
                         *wasConnected = false;
                     });
}
