#include "console/ui/livecharts.h"
#include "console/ui/tfmain.h"
#include "widgets/messageboxes.h"

#include <QLabel>

void TFMain::showSelectedSeries() {
    const aparelho &e = link_->equipments()[selectedAddress_];
    charts_->ShowStoredSeries(&recording_->recorder().storedSeries(selectedAddress_),
                              e.VersionLevel == 3);
}

void TFMain::btnGravacaoClick() {
    // Stopping ends the run's file for good, and the button sits beside the process's own
    // stop: asked as that one is, naming the equipment.
    const aparelho &e = link_->equipments()[selectedAddress_];
    if (e.Recording &&
        !boxes_->confirm(this,
                         t(lang::MSG_msgPararGravacao).arg(e.Name.isEmpty() ? e.Model : e.Name)))
        return;
    if (!recording_->switchRecording(selectedAddress_))
        return;
    // The model line may have changed ("/" is written "-" from now on): rebuild the tab.
    lbModelo->setText(t(lang::MSG_msgModelo) + " " + link_->equipments()[selectedAddress_].Model);
    showSelectedSeries();
    GeralTimer();
}
