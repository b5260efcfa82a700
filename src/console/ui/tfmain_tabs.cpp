/*
 * Keeps the main window in step with the selected equipment tab. selectTab moves the tab bar.
 * TabControl1Change maps the tab index to an equipment address and passes it to the overview
 * window. It then arranges the charts, buttons, tray and product panels, lamps and model label for
 * that equipment. An offline equipment gets only its stored curves, or none, followed by the
 * general refresh.
 */
#include "console/ui/lamp.h"
#include "console/ui/livecharts.h"
#include "console/ui/overviewwindow.h"
#include "console/ui/tfmain.h"
#include "widgets/analogmeter.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

void TFMain::selectTab(int index) {
    if (index >= 0 && index < TabControl1->count())
        TabControl1->setCurrentIndex(index);
}

void TFMain::TabControl1Change() {
    // Tab index 0 is address 1; an index of -1 (no tab) also yields address 1 through qMax.
    selectedAddress_ = qMax(0, TabControl1->currentIndex()) + 1;
    if (overview_)
        overview_->setSelected(selectedAddress_);
    const aparelho &e = link_->equipments()[selectedAddress_];
    if (!e.Online) {
        // Not a second of the previous tab's curves under this tab's name; an equipment
        // known before it stopped answering keeps its own.
        if (e.hasKnownFamily()) {
            charts_->arrangeFor(e);
            showSelectedSeries();
        } else {
            charts_->ShowStoredSeries(nullptr, false);
        }
        GeralTimer();
        return;
    }

    showStartButton(e.Running);
    recording_->showButton(e.Recording);
    charts_->arrangeFor(e);

    // An equipment of unknown family shows no tray or product panel at all.
    const int trays = e.hasKnownFamily() ? e.TrayCount : 0;
    const int probes = e.hasKnownFamily() ? e.ProductCount : 0;
    // Ten panels of each kind: a TrayCount of 4 shows panels 0 to 3 and hides 4 to 9.
    for (int n = 0; n < 10; ++n) {
        col_.trays[std::size_t(n)].pnBan->setVisible(n < trays);
        col_.products[std::size_t(n)].pnProd->setVisible(n < probes);
    }
    for (Lamp *lamp : Rele)
        lamp->setColor(Qt::white);

    const QString model = t(lang::MSG_msgModelo) + " " + e.Model;
    // The power view stays usable only on full-size equipment at version level 3. Compact and
    // other full-size models close it if open and disable its button. Any other model gets the
    // label without a model name.
    if (e.isCompact()) {
        if (charts_->powerVisible())
            charts_->btnViewPowerClick();
        charts_->setPowerButtonEnabled(false);
        lbModelo->setText(model);
    } else if (e.isFullSize()) {
        if (e.VersionLevel == 3) {
            charts_->setPowerButtonEnabled(true);
        } else {
            if (charts_->powerVisible())
                charts_->btnViewPowerClick();
            charts_->setPowerButtonEnabled(false);
        }
        lbModelo->setText(model);
    } else {
        lbModelo->setText(t(lang::MSG_msgModelo));
    }
    showLamps(e);
    showSelectedSeries();
}
