/*
 * Starts the link to the plant broker from the saved plant settings and keeps the status note
 * plantNote_ describing it. startPlantLink first stops any running link and clears plantProblem_.
 * It then either records a problem text (a file others can reach, unreadable settings, or a start
 * the station refuses) or, when the link is enabled, starts it. On a good start, broker connects
 * and disconnects are tied to showPlantLink, and settings changes to the equipment count the
 * publisher reports. showPlantLink reports the broker state when a link exists, else the recorded
 * problem, and hides the note when there is neither.
 */
#include "console/ui/tfmain.h"
#include "plant/plantlink.h"
#include "plant/ui/brokerfailuretext.h"
#include "settings/consolesettings.h"
#include "station/station.h"

#include <QLabel>
#include <QStatusBar>
#include <QTextStream>

void TFMain::startPlantLink() {
    // Stopping first lets settings saves call this again without leaving an earlier link running.
    station_->stopPlant();
    plantProblem_ = nullptr;
    const PlantSettingsRead read = loadPlantSettings(consoleSettings().settingsDir());
    // An exposed file is turned down even though it was read, because it holds the broker
    // password.
    if (read.status == PlantSettingsRead::Status::Exposed) {
        plantProblem_ = &lang::MSG_msgPlantaExposta;
        QTextStream(stderr)
            << "lyoconsole: " << read.path
            << " may be read or changed by other users and holds the broker password; the "
               "plant link stays off until it is private (chmod 600)"
            << Qt::endl;
    } else if (read.status == PlantSettingsRead::Status::Unreadable) {
        plantProblem_ = &lang::MSG_msgPlantaInvalida;
    } else if (read.settings.enabled()) {
        QString error;
        if (!station_->startPlant(read.settings, &error)) {
            plantProblem_ = &lang::MSG_msgPlantaInvalida;
            QTextStream(stderr) << "lyoconsole: the plant link is off: " << error << Qt::endl;
        } else {
            PlantLink *plant = station_->plant();
            // The note and the publisher are the contexts, so these connections end when those
            // objects are destroyed.
            connect(&plant->broker(), &BrokerLink::connected, plantNote_,
                    [this] { showPlantLink(); });
            connect(&plant->broker(), &BrokerLink::disconnected, plantNote_,
                    [this] { showPlantLink(); });
            connect(&consoleSettings(), &ConsoleSettings::configChanged, &plant->publisher(),
                    [this, plant] { plant->publisher().setEquipmentCount(EquipmentCount()); });
        }
    }
    // This runs on every path, a disabled link included, so the note always shows the outcome.
    showPlantLink();
}

void TFMain::showPlantLink() {
    // Signals and retranslate may call this before the note exists.
    if (!plantNote_)
        return;
    if (PlantLink *plant = station_->plant()) {
        const BrokerLink &broker = plant->broker();
        const bool up = broker.isConnected();
        // Waiting counts as away, and the tooltip then adds the text of the last failure.
        const bool away = broker.state() == BrokerLink::State::Waiting;
        // A refused password is mended at the console, not at the broker: said apart.
        const bool refused =
            away && broker.lastFailure().kind == BrokerFailure::Kind::CredentialsRefused;
        plantNote_->setText(t(up        ? lang::MSG_msgPlantaConectada
                              : refused ? lang::MSG_msgPlantaSenha
                                        : lang::MSG_msgPlantaAusente));
        QString tip = plant->url() + QStringLiteral("  ") + plant->prefix();
        if (away)
            tip += '\n' + brokerFailureText(broker.lastFailure(), texts_);
        plantNote_->setToolTip(tip);
        plantNote_->setStyleSheet(up ? QString() : QStringLiteral("color: #a05000"));
    } else if (plantProblem_) {
        plantNote_->setText(t(*plantProblem_));
        plantNote_->setToolTip(QString());
        plantNote_->setStyleSheet(QStringLiteral("color: #b00000"));
    }
    // With the link disabled and no problem, the note is hidden.
    plantNote_->setVisible(station_->plant() || plantProblem_);
}
