#pragma once

#include "plant/brokerlink.h"
#include "plant/plantpublisher.h"
#include "plant/plantsettings.h"

#include <QObject>

#include <memory>

class Equipments;
class Poller;

// The plant link of one program: the broker connection and the publisher over one equipment
// table, set up from the settings. The console and lyoctl poll each make one when configured.
class PlantLink : public QObject {
    Q_OBJECT
public:
    // Nullptr with the reason when the settings cannot be used (no broker address, a bad
    // prefix or CA file). `program` names this program in the status topic.
    static std::unique_ptr<PlantLink> create(const PlantSettings &settings, const QString &program,
                                             const Equipments &table, Poller &poller, int count,
                                             QString *error);

    BrokerLink &broker() { return *broker_; }
    PlantPublisher &publisher() { return *publisher_; }
    QString prefix() const { return prefix_; }
    QString url() const { return url_; }
    // The offline status published and the connection closed, so no will follows.
    void finish() { broker_->finish(); }

private:
    PlantLink() = default;

    std::unique_ptr<BrokerLink> broker_;
    std::unique_ptr<PlantPublisher> publisher_;
    QString prefix_;
    QString url_;
};

// The broker options of the settings, for the link and for a connection test.
std::optional<BrokerLink::Options> brokerOptions(const PlantSettings &settings,
                                                 const QString &program, QString *error,
                                                 PlantSetupFault *fault = nullptr);
QString effectivePrefix(const PlantSettings &settings);
