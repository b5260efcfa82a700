#include "console/ui/livecharts.h"
#include "console/ui/tfmain.h"

#include <QLabel>

void TFMain::showSelectedSeries() {
    const aparelho &e = link_->equipments()[selectedAddress_];
    charts_->ShowStoredSeries(&recording_->recorder().storedSeries(selectedAddress_),
                              e.VersionLevel == 3);
}

void TFMain::btnGravacaoClick() {
    if (!recording_->switchRecording(selectedAddress_))
        return;
    // The model line may have changed ("/" is written "-" from now on): rebuild the tab.
    lbModelo->setText(t(lang::MSG_msgModelo) + " " + link_->equipments()[selectedAddress_].Model);
    showSelectedSeries();
    GeralTimer();
}
