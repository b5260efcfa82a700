#include "console/ui/portcontrol.h"

#include "link/devicelink.h"
#include "link/portaccess.h"
#include "link/portlist.h"
#include "link/ui/tformprocura.h"
#include "settings/consolesettings.h"
#include "settings/ui/windowtexts.h"
#include "widgets/messageboxes.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

PortControl::PortControl(DeviceLink &link, const WindowTexts &texts, MessageBoxes &boxes,
                         QWidget *window, QLabel *portLabel, QStatusBar *statusBar,
                         const Options &options)
    : QObject(window), link_(link), texts_(texts), boxes_(boxes), window_(window),
      portLabel_(portLabel), statusBar_(statusBar), options_(options) {
    connect(&link_, &DeviceLink::lineLost, this, &PortControl::onLineLost);
    connect(&link_, &DeviceLink::lineReopened, this, &PortControl::onLineReopened);
    retry_.setInterval(link_.timings().reopenMs);
    connect(&retry_, &QTimer::timeout, this, &PortControl::tryAgain);
}

QString PortControl::t(const LangKey &key) const {
    return texts_.text(key);
}

void PortControl::openAtStart() {
    startingUp_ = true;
    OpenPort();
    startingUp_ = false;
}

void PortControl::OpenPort() {
    const ComSettings &com = consoleSettings().com();
    const auto result = link_.OpenPort(com);
    const QString name = com.Port;
    using Outcome = DeviceLink::OpenResult::Outcome;
    switch (result.outcome) {
    case Outcome::Opened:
        retry_.stop();
        portLabel_->setText(t(lang::MSG_msgStatusPorta) + " " + name);
        statusBar_->clearMessage();
        if (startingUp_ && consoleSettings().config().SadecOnStart)
            armStartSearch(QString());
        break;
    case Outcome::AlreadyOpen:
        break;
    case Outcome::NotFound:
        reportPortFailure(t(lang::MSG_msgPortaErro) + "\n" +
                          t(lang::Comunic_msgPortaNaoEncontrada).arg(name));
        break;
    case Outcome::OpenFailed:
        reportPortFailure(t(lang::MSG_msgPortaErro) + "\n" + failureText(result, name));
        break;
    }
}

QString PortControl::failureText(const DeviceLink::OpenResult &result, const QString &port) const {
    // Denied access is the one failure the operator can have mended: say how.
    if (result.accessDenied)
        return t(lang::Comunic_msgPortaPermissao)
            .arg(port, CurrentUserName(), QLatin1String(SerialDeviceGroup));
    if (result.inUse)
        return t(lang::Comunic_msgPortaEmUso).arg(port);
    return t(lang::Comunic_msgPortaFalha).arg(port);
}

void PortControl::keepTrying() {
    if (link_.isOpen())
        return;
    portLabel_->setText(QStringLiteral("---"));
    statusBar_->showMessage(t(lang::MSG_msgPortaTentando).arg(consoleSettings().com().Port));
    retry_.start();
}

void PortControl::tryAgain() {
    if (link_.isOpen()) {
        retry_.stop();
        return;
    }
    // A search has the ports now; it opens the line itself when it ends.
    if (search_ || searchWindowOpen_)
        return;
    const ComSettings &com = consoleSettings().com();
    if (!link_.OpenPort(com).isOpen())
        return; // still missing or held by another program: again at the next tick
    retry_.stop();
    portLabel_->setText(t(lang::MSG_msgStatusPorta) + " " + com.Port);
    statusBar_->clearMessage();
}

void PortControl::onLineLost() {
    portLabel_->setText(QStringLiteral("---"));
    statusBar_->showMessage(t(lang::MSG_msgLinhaPerdida).arg(consoleSettings().com().Port));
    Q_EMIT lineLost();
}

void PortControl::onLineReopened() {
    portLabel_->setText(t(lang::MSG_msgStatusPorta) + " " + consoleSettings().com().Port);
    statusBar_->clearMessage();
}

bool PortControl::applyPortSettings(const ComSettings &settings) {
    const bool wasOpen = link_.isOpen();
    const auto result = link_.OpenPort(settings);
    using Outcome = DeviceLink::OpenResult::Outcome;
    if (result.outcome == Outcome::AlreadyOpen) {
        portLabel_->setText(t(lang::Comunic_statusSerial) + " " + settings.Port);
        return true;
    }
    if (result.outcome == Outcome::Opened) {
        portLabel_->setText(
            (wasOpen ? t(lang::Comunic_statusSerial) : t(lang::MSG_msgStatusPorta)) + " " +
            settings.Port);
        statusBar_->clearMessage();
        return true;
    }
    QString text = t(lang::MSG_msgPortaErro) + "\n" +
                   (result.outcome == Outcome::NotFound
                        ? t(lang::Comunic_msgPortaNaoEncontrada).arg(settings.Port)
                        : failureText(result, settings.Port));
    if (!result.systemText.isEmpty())
        text += "\n" + result.systemText;
    boxes_.error(window_, QStringLiteral("Comport Error "), text);
    // Polling goes on where it was rather than on no line at all.
    const ComSettings &inUse = consoleSettings().com();
    if (wasOpen && link_.OpenPort(inUse).isOpen())
        portLabel_->setText(t(lang::MSG_msgStatusPorta) + " " + inUse.Port);
    else
        portLabel_->setText(QStringLiteral("---"));
    return false;
}

void PortControl::showPortStatus() {
    if (link_.isOpen())
        portLabel_->setText(t(lang::MSG_msgStatusPorta) + " " + link_.portName());
}

QString PortControl::searchPorts(QWidget *parent, const ComSettings &settings) {
    // A transfer under way keeps the line; the search waits for another moment.
    if (link_.engine().isBusy())
        return {};
    PortSearch::Options options;
    options.settings = settings;
    options.count = qMax(1, consoleSettings().config().EquipmentCount);
    options.ports = SystemPortList(settings.Port);
    options.timings = link_.timings();
    // Our own line would count as a port in use: it is let go for the search.
    const bool wasOpen = link_.isOpen();
    link_.poller().SuspendPolling();
    link_.ClosePort();
    TFormProcura search(consoleSettings(), boxes_, options, parent);
    searchWindowOpen_ = true;
    search.exec();
    searchWindowOpen_ = false;
    if (wasOpen)
        link_.OpenPort(consoleSettings().com());
    link_.poller().ResumePolling();
    return search.chosenPort();
}

void PortControl::reportPortFailure(const QString &text) {
    const ConfigData &config = consoleSettings().config();
    if (startingUp_ && config.SadecOnStart) {
        statusBar_->showMessage(text.section(u'\n', -1));
        armStartSearch(text);
        return;
    }
    // "Do not show the message": without the start search the failure is only said in the
    // status bar.
    if (startingUp_ && config.SadecNoMessage) {
        keepTrying();
        return;
    }
    if (startingUp_ && options_.offerPortSearch) {
        // Asked once the window is up, so the search shows over it.
        QTimer::singleShot(0, this, [this, text] { offerPortSearch(text); });
        return;
    }
    boxes_.error(window_, QStringLiteral("Comport Error "), text);
    // Told once; from then on the console waits for the port as for a lost line.
    keepTrying();
}

void PortControl::offerPortSearch(const QString &failure) {
    if (!boxes_.confirm(window_, failure + "\n\n" + t(lang::Procura_oferta))) {
        keepTrying();
        return;
    }
    ComSettings chosen = consoleSettings().com();
    const QString port = searchPorts(window_, chosen);
    if (port.isEmpty()) {
        keepTrying();
        return;
    }
    chosen.Port = port;
    IniFile::WriteError error;
    // Written, then the line opens on it (the settings object tells the window).
    if (!consoleSettings().saveCom(chosen, &error))
        boxes_.warning(window_,
                       error.kind == IniFile::WriteError::Kind::ReadOnly
                           ? t(lang::Comunic_msgSomenteLeitura).arg(consoleSettings().comIniPath())
                           : t(lang::Comunic_msgGravaFalha)
                                 .arg(consoleSettings().comIniPath(), error.systemText));
}
