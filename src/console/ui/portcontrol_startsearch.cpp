#include "console/ui/portcontrol.h"
#include "link/devicelink.h"
#include "link/portlist.h"
#include "link/portsearch.h"
#include "settings/consolesettings.h"
#include "settings/ui/windowtexts.h"

#include <QDir>
#include <QStatusBar>
#include <QTimer>

// The automatic port search at start (SADEC): when the port of COM.INI cannot be opened,
// or no controller on it answers within a few seconds, every port is asked and the first
// one with controllers is taken (and written to COM.INI), without a question: the option
// is for PCs whose adapter changes its name between starts, where nobody is at the screen.

void PortControl::armStartSearch(const QString &failure) {
    if (failure.isEmpty()) {
        // Open: the controllers get their time to answer first.
        QTimer::singleShot(options_.startSearchWaitMs, this, [this] {
            for (int a = 1; a <= consoleSettings().config().EquipmentCount; ++a) {
                if (link_.equipments()[a].Online)
                    return;
            }
            startSearch();
        });
        return;
    }
    QTimer::singleShot(0, this, [this] { startSearch(); });
}

void PortControl::startSearch() {
    if (search_ || link_.engine().isBusy())
        return;
    PortSearch::Options options;
    options.settings = consoleSettings().com();
    options.count = qMax(1, consoleSettings().config().EquipmentCount);
    options.ports = options_.searchPorts.isEmpty() ? SystemPortList(options.settings.Port)
                                                   : options_.searchPorts;
    options.timings = link_.timings();
    link_.poller().SuspendPolling();
    link_.ClosePort();
    search_ = new PortSearch(options, this);
    statusBar_->showMessage(t(lang::Procura_capitulo) + "...");
    connect(search_, &PortSearch::finished, this, [this] {
        QString found;
        for (const PortProbe &probe : search_->results()) {
            if (probe.outcome == PortProbe::Outcome::Answered) {
                found = probe.port;
                break;
            }
        }
        search_->deleteLater();
        search_ = nullptr;
        const QString old = consoleSettings().com().Port;
        link_.poller().ResumePolling();
        if (found.isEmpty()) {
            link_.OpenPort(consoleSettings().com());
            showPortStatus();
            statusBar_->showMessage(t(lang::MSG_msgSadecNada).arg(QDir::toNativeSeparators(old)));
            // The port of COM.INI may still come (an adapter plugged in late).
            if (!link_.isOpen())
                retry_.start();
            return;
        }
        ComSettings chosen = consoleSettings().com();
        chosen.Port = found;
        IniFile::WriteError error;
        // The settings object tells the window, which opens the line on the new port.
        const bool saved = consoleSettings().saveCom(chosen, &error);
        QString text = t(lang::MSG_msgSadec)
                           .arg(QDir::toNativeSeparators(old), QDir::toNativeSeparators(found));
        if (!saved)
            text += "  " + t(lang::Comunic_msgGravaFalha)
                               .arg(consoleSettings().comIniPath(), error.systemText);
        statusBar_->showMessage(text);
    });
    search_->start();
}
