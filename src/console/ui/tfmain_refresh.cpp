#include "alarms/alarmrecorder.h"
#include "console/readingstext.h"
#include "console/ui/lamp.h"
#include "console/ui/livecharts.h"
#include "console/ui/overviewwindow.h"
#include "console/ui/statetext.h"
#include "console/ui/tfmain.h"
#include "settings/consolesettings.h"
#include "settings/ui/qcolor.h"
#include "station/station.h"
#include "widgets/analogmeter.h"
#include "widgets/mnemonic.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {
const QColor Grey(128, 128, 128);
// A value with no present reading: never a zero, which would read as a measurement.
const QString Unknown = QStringLiteral("---");

void setTextColor(QLabel *label, const QColor &color) {
    QPalette pal = label->palette();
    if (pal.color(QPalette::WindowText) == color)
        return;
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

void setText(QLabel *label, const QString &text) {
    if (label->text() != text)
        label->setText(text);
}
} // namespace

void TFMain::showStartButton(bool running) {
    const int shows = running ? 1 : 0;
    if (startButtonShows_ == shows)
        return;
    startButtonShows_ = shows;
    btnStart->setText(withMnemonic(t(running ? lang::MSG_msgBtnIni1 : lang::MSG_msgBtnIni0)));
    pictures_.set(btnStart, running ? QStringLiteral("stop.bmp") : QStringLiteral("start.bmp"));
    assignMnemonics(this);
}

void TFMain::showLampCaptions(bool compact) {
    setText(LbRel[1], t(compact ? lang::MSG_msgRele20 : lang::MSG_msgRele21));
    setText(LbRel[2], t(compact ? lang::MSG_msgRele30 : lang::MSG_msgRele31));
    setText(LbRel[3], t(compact ? lang::MSG_msgRele40 : lang::MSG_msgRele41));
    for (int k = 4; k < 10; ++k) {
        LbRel[std::size_t(k)]->setVisible(!compact);
        Rele[std::size_t(k)]->setVisible(!compact);
    }
}

void TFMain::showLamps(const aparelho &e) {
    // Outputs held from before a silence are not lit as if they were switched on now.
    const bool fresh = e.readingsFresh();
    if (e.isCompact()) {
        showLampCaptions(true);
        for (int k = 0; k < 4; ++k)
            Rele[std::size_t(k)]->setColor(fresh && e.CompactOutputs[std::size_t(k)] ? Qt::red
                                                                                     : Qt::white);
    } else if (e.isFullSize()) {
        showLampCaptions(false);
        for (int k = 0; k < 10; ++k)
            Rele[std::size_t(k)]->setColor(fresh && e.Outputs[std::size_t(k)] ? Qt::red
                                                                              : Qt::white);
    } else {
        // An unknown family keeps its lamps as they are; only the captions change.
        setText(LbRel[1], t(lang::MSG_msgRele21));
        setText(LbRel[2], t(lang::MSG_msgRele31));
        setText(LbRel[3], t(lang::MSG_msgRele41));
    }
}

void TFMain::showReadingsUnknown() {
    for (QLabel *value : {col_.lbCond, col_.lbRede, col_.lbFreezer, col_.lbVacuo}) {
        setText(value, Unknown);
        setTextColor(value, Grey);
    }
    setText(col_.lbDecorrido, Unknown);
    for (const ReadingsColumn::TrayRow &row : col_.trays)
        for (QLabel *cell : {row.lbTBand, row.lbPot, row.lbSetp, row.LbTempat})
            setText(cell, Unknown);
    for (const ReadingsColumn::ProductRow &row : col_.products)
        setText(row.lbTProd, Unknown);
    col_.VacuoMeter->setNeedleVisible(false);
}

void TFMain::showNotAnswering() {
    setText(LabAlm, t(lang::MSG_msgSemResposta));
    LabAlm->setStyleSheet(QStringLiteral("QLabel#LabAlm { background: #e8a33d; color: black; }"));
}

void TFMain::offlineReset(const aparelho &e) {
    selectedShownOffline_ = true;
    setText(col_.lbStatusProc, QString());
    showReadingsUnknown();
    // Never read (no line at start) the caption is still the built-in one: in the language.
    setText(col_.lbbDecorrido, t(e.isFullSize() ? lang::MSG_msgDecorG : lang::MSG_msgDecorP));
    setText(LabAlm, QString());
    LabAlm->setStyleSheet(QString());
    btnStart->setEnabled(false);
    showStartButton(false);
    btnGravacao->setEnabled(false);
    for (int n = 0; n < 10; ++n) {
        col_.trays[std::size_t(n)].pnBan->hide();
        col_.products[std::size_t(n)].pnProd->hide();
    }
    for (Lamp *lamp : Rele)
        lamp->setColor(Qt::white);
    if (!e.hasKnownFamily()) {
        setText(lbModelo, t(lang::MSG_msgModelo));
        setText(col_.lbstatusgrava, t(lang::MSG_msgGrava0));
        setTextColor(col_.lbstatusgrava, Grey);
        showLampCaptions(true);
        // The charts show nothing of another equipment; the stored points stay for when
        // this one is identified again.
        charts_->ShowStoredSeries(nullptr, false);
        return;
    }
    // An equipment that was identified and stopped answering is still that equipment: its
    // model, lamp layout and recording stay on screen, the banner says it is not answering,
    // and its curves stay with the outage drawn as a gap.
    setText(lbModelo, t(lang::MSG_msgModelo) + " " + e.Model);
    showNotAnswering();
    setText(col_.lbstatusgrava, t(e.Recording ? lang::MSG_msgGrava1 : lang::MSG_msgGrava0));
    setTextColor(col_.lbstatusgrava, e.Recording ? Qt::red : Grey);
    showLampCaptions(e.isCompact());
    recording_->showButton(e.Recording);
}

void TFMain::scanAlarms() {
    station_->scanAlarms();
}

void TFMain::GeralTimer() {
    if (overview_)
        overview_->refresh();
    const aparelho &e = link_->equipments()[selectedAddress_];
    if (recording_->switchPending(selectedAddress_)) {
        lbModelo->setText(t(lang::MSG_msgModelo) + " " + e.Model);
        showSelectedSeries();
    }
    // This equipment's own start or none: never the one of the tab shown before.
    setText(col_.lbInicio, e.Recording
                               ? e.RecordStart.toString(QStringLiteral("dd/MM/yyyy - hh:mm:ss"))
                               : Unknown);
    if (!e.Online) {
        offlineReset(e);
        return;
    }
    if (selectedShownOffline_) {
        selectedShownOffline_ = false;
        TabControl1Change(); // the trays, probes and power chart come back
    }
    btnStart->setEnabled(!link_->engine().isBusy());
    btnGravacao->setEnabled(true);

    if (e.Recording) {
        setText(col_.lbstatusgrava, t(lang::MSG_msgGrava1));
        setTextColor(col_.lbstatusgrava, Qt::red);
    } else {
        setText(col_.lbstatusgrava, t(lang::MSG_msgGrava0));
        setTextColor(col_.lbstatusgrava, Grey);
    }
    showStartButton(e.Running);

    if (lbModelo->text() != t(lang::MSG_msgModelo) + " " + e.Model) {
        lbModelo->setText(t(lang::MSG_msgModelo) + " " + e.Model);
        TabControl1Change();
    }

    if (e.isCompact()) {
        setText(col_.lbbDecorrido, t(lang::MSG_msgDecorP));
        // The time of this equipment's run, or none: never the run of the tab shown before.
        setText(col_.lbDecorrido,
                e.Recording ? ElapsedText(e.ElapsedMinutes, t(lang::MSG_msgDias)) : Unknown);
        col_.pnFreezer->hide();
        showLamps(e);
    } else if (e.isFullSize()) {
        setText(col_.lbbDecorrido, t(lang::MSG_msgDecorG));
        setText(col_.lbDecorrido, Unknown);
        col_.pnFreezer->setVisible(e.Family == 'F');
        showLamps(e);
    } else {
        setText(lbModelo, t(lang::MSG_msgModelo));
        showLamps(e);
    }
    // What the entry holds was read before a silence, or not all of it since the equipment
    // (re)appeared: none of it is shown as the present.
    if (!e.readingsFresh()) {
        if (e.hasKnownFamily() && !e.answering()) {
            setText(col_.lbStatusProc, t(lang::MSG_msgNaoResponde));
            showNotAnswering();
        } else {
            setText(col_.lbStatusProc, e.hasKnownFamily() ? Unknown : QString());
            setText(LabAlm, QString());
            LabAlm->setStyleSheet(QString());
        }
        applySeriesColors();
        showReadingsUnknown();
        return;
    }
    if (e.hasKnownFamily()) {
        setText(col_.lbStatusProc, ProcessStateText(e, texts_));
        const AlarmBanner banner = AlarmBannerFor(e);
        QString alarm;
        switch (banner.kind) {
        case AlarmBanner::Vacuum:
            alarm = t(lang::MSG_msgAlm0);
            break;
        case AlarmBanner::Condenser:
            alarm = t(lang::MSG_msgAlm2);
            break;
        case AlarmBanner::Tray:
            alarm = t(lang::MSG_msgAlm1);
            if (banner.trayNumber > 0)
                alarm += QStringLiteral(":  %1").arg(banner.trayNumber);
            break;
        case AlarmBanner::None:
            break;
        }
        setText(LabAlm, alarm);
        LabAlm->setStyleSheet(
            alarm.isEmpty() ? QString()
                            : QStringLiteral("QLabel#LabAlm { background: red; color: white; }"));
    }

    for (int n = 0; n < e.TrayCount && n < MaxTrays; ++n) {
        const TTray &tray = e.Trays[std::size_t(n)];
        const ReadingsColumn::TrayRow &row = col_.trays[std::size_t(n)];
        setText(row.lbTBand, readingsformat::FormatTenths(tray.Temperature));
        setText(row.lbPot, readingsformat::FormatZeroPadded(tray.Power, 3));
        setText(row.lbSetp, readingsformat::FormatSigned3(tray.Setpoint));
        setText(row.LbTempat, StepColumnText(tray));
    }
    for (int n = 0; n < e.ProductCount && n < MaxProducts; ++n)
        setText(col_.products[std::size_t(n)].lbTProd,
                readingsformat::FormatTenths(e.Products[std::size_t(n)].Temperature));

    applySeriesColors();
    setTextColor(col_.lbRede, Qt::yellow);

    setText(col_.lbCond, readingsformat::FormatTenths(e.Condenser));
    setText(col_.lbRede, readingsformat::FormatZeroPadded(e.LineVoltage, 3));
    setText(col_.lbFreezer, readingsformat::FormatTenths(e.Freezer));
    setText(col_.lbVacuo, readingsformat::FormatZeroPadded(e.Vacuum, 4));

    const ZoneLimits &zones = consoleSettings().zones();
    col_.VacuoMeter->setLowZone(zones.low);
    col_.VacuoMeter->setHighZone(zones.high);
    col_.VacuoMeter->setValue(float(e.Vacuum));
    col_.VacuoMeter->setNeedleVisible(true);
}

void TFMain::applySeriesColors() {
    const SeriesColorSet &colors = consoleSettings().seriesColors();
    std::array<QColor, 13> slotColors;
    for (int i = 0; i < 13; ++i)
        slotColors[std::size_t(i)] = toQColor(colors.colors[std::size_t(i)]);
    charts_->applyColors(slotColors);
    // Readings that are not the present stay grey.
    if (!link_->equipments()[selectedAddress_].readingsFresh())
        return;
    setTextColor(col_.lbCond, slotColors[0]);
    setTextColor(col_.lbVacuo, slotColors[1]);
    setTextColor(col_.lbFreezer, slotColors[2]);
}
