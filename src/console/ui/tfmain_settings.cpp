#include "console/ui/livecharts.h"
#include "console/ui/tconfigsys.h"
#include "console/ui/tfmain.h"
#include "link/portlist.h"
#include "link/ui/tformprocura.h"
#include "settings/consolesettings.h"
#include "settings/ui/tformescala.h"
#include "settings/ui/tformsobre.h"
#include "widgets/messageboxes.h"
#include "widgets/mnemonic.h"
#include "widgets/qttranslations.h"

#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>

void TFMain::btnConfigClick() {
    TConfigSys::Context context;
    context.settings = &consoleSettings();
    context.boxes = boxes_;
    context.openPort = [this](const ComSettings &s) { return applyPortSettings(s); };
    context.search = [this](QWidget *parent, const ComSettings &s) {
        return searchPorts(parent, s);
    };
    context.escala = escala_;
    TConfigSys hub(context, this);
    hub.exec();
    // The count changed: the program closes through its usual exit questions.
    if (hub.exitRequested())
        close();
}

void TFMain::Ajuda1Click() {
    TFormSobre help(consoleSettings(), *boxes_, windowTitle(), this);
    help.exec();
}

bool TFMain::applyPortSettings(const ComSettings &settings) {
    const bool wasOpen = link_->isOpen();
    const auto result = link_->OpenPort(settings);
    using Outcome = DeviceLink::OpenResult::Outcome;
    if (result.outcome == Outcome::AlreadyOpen) {
        col_.lbStatusPorta->setText(t(lang::Comunic_statusSerial) + " " + settings.Port);
        return true;
    }
    if (result.outcome == Outcome::Opened) {
        col_.lbStatusPorta->setText(
            (wasOpen ? t(lang::Comunic_statusSerial) : t(lang::MSG_msgStatusPorta)) + " " +
            settings.Port);
        statusBar()->clearMessage();
        return true;
    }
    QString text = t(lang::MSG_msgPortaErro) + "\n" +
                   (result.outcome == Outcome::NotFound ? t(lang::Comunic_msgPortaNaoEncontrada)
                                                        : t(lang::Comunic_msgPortaFalha))
                       .arg(settings.Port);
    if (!result.systemText.isEmpty())
        text += "\n" + result.systemText;
    boxes_->error(this, QStringLiteral("Comport Error "), text);
    // Polling goes on where it was rather than on no line at all.
    const ComSettings &inUse = consoleSettings().com();
    if (wasOpen && link_->OpenPort(inUse).isOpen())
        col_.lbStatusPorta->setText(t(lang::MSG_msgStatusPorta) + " " + inUse.Port);
    else
        col_.lbStatusPorta->setText(QStringLiteral("---"));
    return false;
}

void TFMain::onEquipmentNameChanged(int address) {
    const QString &name = consoleSettings().config().Names[std::size_t(address - 1)];
    link_->equipments()[address].Name = name;
    if (address <= TabControl1->count())
        TabControl1->setTabText(address - 1, name);
}

void TFMain::showPortStatus() {
    if (link_->isOpen())
        col_.lbStatusPorta->setText(t(lang::MSG_msgStatusPorta) + " " + link_->portName());
}

void TFMain::retranslate() {
    installQtTranslations(consoleSettings().languageIndex());
    loadLanguageTexts();
    recorder_.setTitle(t(lang::MSG_msgArq));
    showPortStatus();
    // Captions chosen by state are shown again in the new language.
    startButtonShows_ = -1;
    recordButtonShows_ = -1;
    TabControl1Change();
    GeralTimer();
    assignMnemonics(this);
}

QString TFMain::searchPorts(QWidget *parent, const ComSettings &settings) {
    // A transfer under way keeps the line; the search waits for another moment.
    if (link_->engine().isBusy())
        return {};
    PortSearch::Options options;
    options.settings = settings;
    options.count = qMax(1, config().EquipmentCount);
    options.ports = SystemPortList(settings.Port);
    options.timings = link_->timings();
    // Our own line would count as a port in use: it is let go for the search.
    const bool wasOpen = link_->isOpen();
    link_->poller().SuspendPolling();
    link_->ClosePort();
    TFormProcura search(consoleSettings(), *boxes_, options, parent);
    search.exec();
    if (wasOpen)
        link_->OpenPort(consoleSettings().com());
    link_->poller().ResumePolling();
    return search.chosenPort();
}

void TFMain::reportPortFailure(const QString &text) {
    if (startingUp_ && config().SadecOnStart) {
        statusBar()->showMessage(text.section(u'\n', -1));
        armStartSearch(text);
        return;
    }
    // "Do not show the message": without the start search the failure is only said in the
    // status bar.
    if (startingUp_ && config().SadecNoMessage) {
        statusBar()->showMessage(text.section(u'\n', -1));
        return;
    }
    if (startingUp_ && options_.offerPortSearch) {
        // Asked once the window is up, so the search shows over it.
        QTimer::singleShot(0, this, [this, text] { offerPortSearch(text); });
        return;
    }
    boxes_->error(this, QStringLiteral("Comport Error "), text);
}

void TFMain::offerPortSearch(const QString &failure) {
    if (!boxes_->confirm(this, failure + "\n\n" + t(lang::Procura_oferta)))
        return;
    ComSettings chosen = consoleSettings().com();
    const QString port = searchPorts(this, chosen);
    if (port.isEmpty())
        return;
    chosen.Port = port;
    IniFile::WriteError error;
    // Written, then the line opens on it (the settings object tells this window).
    if (!consoleSettings().saveCom(chosen, &error))
        boxes_->warning(this,
                        error.kind == IniFile::WriteError::Kind::ReadOnly
                            ? t(lang::Comunic_msgSomenteLeitura).arg(consoleSettings().comIniPath())
                            : t(lang::Comunic_msgGravaFalha)
                                  .arg(consoleSettings().comIniPath(), error.systemText));
}
