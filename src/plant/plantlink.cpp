/*
 * Turns the plant settings into what a broker connection needs. brokerOptions() parses the broker
 * URL, checks the effective topic prefix and fills BrokerLink::Options, including the status topic
 * and its online and offline payloads. PlantLink::create() reuses those options to build a
 * BrokerLink and a PlantPublisher over it, and only then starts the broker. It returns nullptr on
 * any failure.
 */
#include "plant/plantlink.h"

#include "plant/plantpayloads.h"

#include <QCoreApplication>

QString effectivePrefix(const PlantSettings &settings) {
    // A blank or whitespace-only prefix falls back to defaultTopicPrefix(); any other is used
    // trimmed, so " lab " becomes "lab".
    const QString prefix = settings.prefix.trimmed();
    return prefix.isEmpty() ? defaultTopicPrefix() : prefix;
}

std::optional<BrokerLink::Options> brokerOptions(const PlantSettings &settings,
                                                 const QString &program, QString *error,
                                                 PlantSetupFault *fault) {
    const std::optional<BrokerAddress> address = parseBrokerUrl(settings.url, error, fault);
    if (!address)
        return std::nullopt;
    const QString prefix = effectivePrefix(settings);
    // The check runs on the effective prefix, so a default prefix is checked too.
    if (!isValidTopicPrefix(prefix)) {
        if (fault)
            *fault = PlantSetupFault::BadPrefix;
        if (error)
            *error = QStringLiteral("the topic prefix may not be empty, hold + or #, start or "
                                    "end with /, or lie under $SYS/");
        return std::nullopt;
    }
    BrokerLink::Options o;
    o.address = *address;
    o.user = settings.user;
    o.password = settings.password;
    o.caFile = settings.caFile;
    // A client id of only spaces counts as none and gets the program's default.
    o.clientId = settings.clientId.trimmed().isEmpty() ? defaultClientId(program)
                                                       : settings.clientId.trimmed();
    // For example, the prefix "lab" gives the status topic "lab/status".
    o.statusTopic = prefix + QStringLiteral("/status");
    o.onlinePayload = statusOnlinePayload(program, QCoreApplication::applicationVersion());
    o.offlinePayload = statusOfflinePayload();
    return o;
}

std::unique_ptr<PlantLink> PlantLink::create(const PlantSettings &settings, const QString &program,
                                             const Equipments &table, Poller &poller, int count,
                                             QString *error) {
    const std::optional<BrokerLink::Options> options = brokerOptions(settings, program, error);
    if (!options)
        return nullptr;
    std::unique_ptr<PlantLink> link(new PlantLink);
    link->prefix_ = effectivePrefix(settings);
    link->url_ = settings.url.trimmed();
    link->broker_ = std::make_unique<BrokerLink>(*options);
    PlantPublisher::Options publishing;
    publishing.prefix = link->prefix_;
    // The interval is clamped in seconds and then turned into milliseconds, so an out-of-range
    // setting ends up at the nearest limit.
    publishing.intervalMs =
        std::clamp(settings.intervalSeconds, MinReadingsInterval, MaxReadingsInterval) * 1000;
    publishing.equipmentCount = count;
    // The publisher holds a reference to broker_. broker_ is declared before publisher_, so the
    // publisher is destroyed first.
    link->publisher_ = std::make_unique<PlantPublisher>(table, poller, *link->broker_, publishing);
    // The fault kind from start() is not asked for here. On failure the whole link, publisher
    // included, is dropped.
    if (!link->broker_->start(error))
        return nullptr;
    return link;
}
