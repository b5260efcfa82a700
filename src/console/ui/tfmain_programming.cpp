#include "console/ui/tfmain.h"
#include "link/poller.h"
#include "programming/ui/tformprogress.h"
#include "programming/ui/tfrmprogramar.h"
#include "settings/consolesettings.h"

#include <QLabel>

#include <memory>

ProgrammingContext TFMain::programmingContext() {
    ProgrammingContext context;
    context.link = link_;
    context.progress = progress_;
    context.boxes = boxes_;
    context.address = selectedAddress_;
    context.setErrorStatus = [this, address = selectedAddress_](const QString &text) {
        stBarPanel->setText(text);
        // "It did not answer" is wrong news once it answers again.
        if (text != t(lang::Progresso_semResposta))
            return;
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(&link_->poller(), &Poller::frameDecoded, stBarPanel,
                        [this, once, address, text](int from) {
                            if (from != address)
                                return;
                            if (stBarPanel->text() == text)
                                stBarPanel->clear();
                            QObject::disconnect(*once);
                        });
    };
    context.refreshDisplay = [this] { GeralTimer(); };
    return context;
}

void TFMain::btnProgramarClick() {
    // The live refresh and polling go on under the hub; its windows take the line only for
    // their transfers.
    TfrmProgramar hub(programmingContext(), consoleSettings(), this);
    hub.exec();
}
