/*
 * Handles the settings, about and naming entries of the main window and the change of language.
 * btnConfigClick gives the config hub callbacks into the port control and startPlantLink, so saved
 * port or plant settings take effect at once. If the hub asks to exit, it closes the window
 * through the usual questions. onEquipmentNameChanged copies a configured name into the equipment
 * and its tab. retranslate reloads the texts, passes them to each part, and resets the cached
 * caption states so they are drawn again.
 */
#include "alarms/alarmrecorder.h"
#include "alarms/ui/alarmwindow.h"
#include "console/ui/livecharts.h"
#include "console/ui/overviewwindow.h"
#include "console/ui/portcontrol.h"
#include "console/ui/tconfigsys.h"
#include "console/ui/tfmain.h"
#include "settings/consolesettings.h"
#include "settings/ui/tformescala.h"
#include "settings/ui/tformsobre.h"
#include "station/station.h"
#include "widgets/messageboxes.h"
#include "widgets/mnemonic.h"
#include "widgets/qttranslations.h"

#include <QTabBar>

void TFMain::btnConfigClick() {
    TConfigSys::Context context;
    context.settings = &consoleSettings();
    context.boxes = boxes_;
    context.openPort = [this](const ComSettings &s) { return port_->applyPortSettings(s); };
    context.search = [this](QWidget *parent, const ComSettings &s) {
        return port_->searchPorts(parent, s);
    };
    context.escala = escala_;
    context.plantSaved = [this] { startPlantLink(); };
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

void TFMain::onEquipmentNameChanged(int address) {
    // Names is zero-based while addresses start at 1: address 1 reads Names[0] and names tab 0.
    const QString &name = consoleSettings().config().Names[std::size_t(address - 1)];
    link_->equipments()[address].Name = name;
    // An equipment with no tab still gets its name.
    if (address <= TabControl1->count())
        TabControl1->setTabText(address - 1, name);
}

void TFMain::retranslate() {
    installQtTranslations(consoleSettings().languageIndex());
    loadLanguageTexts();
    station_->setTexts(texts_.texts());
    recording_->retranslate();
    if (overview_)
        overview_->retranslate();
    port_->showPortStatus();
    showPlantLink();
    // Captions chosen by state are shown again in the new language.
    startButtonShows_ = -1;
    alarmCountShown_ = -1;
    showAlarmCount();
    if (alarmWindow_)
        alarmWindow_->retranslate(texts_);
    TabControl1Change();
    GeralTimer();
    assignMnemonics(this);
}
