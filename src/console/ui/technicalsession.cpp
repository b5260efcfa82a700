#include "console/ui/technicalsession.h"

#include "programming/ui/tformtechnical.h"

#include <QTimer>

TechnicalSession::TechnicalSession(QWidget *window) : QObject(window), window_(window) {}

void TechnicalSession::open(const ProgrammingContext &context, const QStringList &relayCaptions) {
    {
        TFormTechnical technical(context, relayCaptions, window_);
        technical_ = &technical;
        technical.exec();
    }
    if (closeAfter_) {
        // The console was asked to close while the outputs were forced; now that "07" went
        // out (or was given up), the close goes on.
        closeAfter_ = false;
        QTimer::singleShot(0, window_, [window = window_] { window->close(); });
    }
}

bool TechnicalSession::holdClose() {
    if (!technical_ || technical_->hasLeft())
        return false;
    closeAfter_ = true;
    technical_->leaveForExit();
    return true;
}
