#include "console/ui/overviewwindow.h"
#include "console/ui/portcontrol.h"
#include "console/ui/technicalsession.h"
#include "console/ui/tfmain.h"
#include "link/startstop.h"
#include "plant/plantlink.h"
#include "station/station.h"
#include "widgets/messageboxes.h"

#include <QCloseEvent>
#include <QToolButton>

void TFMain::btnStartClick() {
    if (link_->engine().isBusy())
        return;
    const aparelho &e = link_->equipments()[selectedAddress_];
    const bool start = !e.Running;
    if (!boxes_->confirm(this, t(start ? lang::MSG_msgProc1 : lang::MSG_msgProc0)))
        return;
    TransferJob *job = link_->engine().start(StartStopPlan(selectedAddress_, start));
    if (job) {
        setTransferBusy(true);
        connect(job, &TransferJob::finished, this,
                [this, start](const TransferResult &r) { onStartStopFinished(start, r); });
        return;
    }
    // Nothing could be sent: the same report as a controller that never answered.
    onStartStopFinished(start, TransferResult{});
}

void TFMain::setTransferBusy(bool busy) {
    btnStart->setEnabled(!busy && link_->equipments()[selectedAddress_].Online);
}

void TFMain::onStartStopFinished(bool start, const TransferResult &result) {
    setTransferBusy(false);
    // A controller that refused is reported as refusing, with its code, whether or not it
    // acknowledged a later send: "did not answer" would send the operator looking for a
    // cable fault.
    const StartStopOutcome outcome = ClassifyStartStop(result);
    if (outcome == StartStopOutcome::Refused) {
        const QString code =
            QStringLiteral("%1  %2").arg(t(lang::MSG_msgNumErro)).arg(result.lastErrorCode);
        if (start) {
            boxes_->warning(this, t(lang::MSG_msgErroSS1) + "\n" + code);
        } else {
            // The refusal text reads as two lines: up to its first full stop, then the rest.
            const QString text = t(lang::MSG_msgErroSS0);
            const qsizetype dot = text.indexOf(u'.');
            const QString first = dot < 0 ? text : text.left(dot + 1);
            const QString rest = dot < 0 ? QString() : text.mid(dot + 1).trimmed();
            boxes_->warning(this, first + "\n" + rest + "\n" + code);
        }
    } else if (outcome == StartStopOutcome::NoAnswer) {
        boxes_->warning(this, t(start ? lang::MSG_msgFlagOK_start : lang::MSG_msgFlagOK_stop));
    }
    if (closing_) {
        closing_ = false;
        close();
    }
}

bool TFMain::FormCloseQuery() {
    bool anyRunning = false;
    for (int a = Equipments::FirstAddress; a <= Equipments::LastAddress; ++a)
        anyRunning = anyRunning || link_->equipments()[a].Running;
    if (anyRunning) {
        if (!boxes_->confirm(this, t(lang::MSG_msgProc2)))
            return false;
        if (link_->isOpen()) {
            link_->poller().SuspendPolling();
            link_->ClosePort();
        }
        return true;
    }
    return boxes_->confirm(this, t(lang::MSG_msgAlerta3));
}

void TFMain::closeWithoutAsking() {
    skipCloseQuestions_ = true;
    close();
}

void TFMain::closeEvent(QCloseEvent *event) {
    // Forced outputs must not outlive the console: the technical window leaves first, and
    // the close comes again once it has.
    if (technical_->holdClose()) {
        event->ignore();
        return;
    }
    if (!skipCloseQuestions_) {
        // A start or stop under way finishes first; the window closes right after.
        if (link_->engine().isBusy()) {
            closing_ = true;
            event->ignore();
            return;
        }
        if (!FormCloseQuery()) {
            event->ignore();
            return;
        }
    }
    Geral.stop();
    port_->stopTrying();
    link_->poller().SuspendPolling();
    // The plant hears of a clean end (no will after it).
    station_->stopPlant();
    link_->ClosePort();
    // Nothing of the console stays on screen once it is gone.
    if (overview_)
        overview_->close();
    event->accept();
}
