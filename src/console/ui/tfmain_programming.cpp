#include "console/ui/tfmain.h"
#include "programming/ui/tformprogress.h"
#include "programming/ui/tfrmprogramar.h"
#include "settings/consolesettings.h"

#include <QLabel>

ProgrammingContext TFMain::programmingContext() {
    ProgrammingContext context;
    context.link = link_;
    context.progress = progress_;
    context.boxes = boxes_;
    context.address = selectedAddress_;
    context.setErrorStatus = [this](const QString &text) { stBarPanel->setText(text); };
    context.refreshDisplay = [this] { GeralTimer(); };
    return context;
}

void TFMain::btnProgramarClick() {
    // The live refresh and polling go on under the hub; its windows take the line only for
    // their transfers.
    TfrmProgramar hub(programmingContext(), consoleSettings(), this);
    hub.exec();
}
