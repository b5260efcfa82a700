/*
 * Turns key presses in the main window into access requests and opens the window that the granted
 * access allows. eventFilter takes each key press aimed at a widget of this window and hands it to
 * FormKeyDown. FormKeyDown asks AccessModeForKey for a mode, using the selected equipment's
 * online, running and version state. openAccess runs a modal password prompt, then AccessWindowFor
 * picks a factory, compact factory or technical window from the mode, the granted code, the family
 * and the version.
 */
#include "console/ui/technicalsession.h"
#include "console/ui/tfmain.h"
#include "programming/ui/tformfabrica.h"
#include "programming/ui/tformfabricapq.h"
#include "programming/ui/tfrmsenhafab.h"
#include "settings/consolesettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

bool TFMain::eventFilter(QObject *watched, QEvent *event) {
    // Widgets inside a dialog have that dialog as their window, so only keys meant for the main
    // window are looked at here.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key that opened access is consumed; any other goes on to normal handling.
        if (FormKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TFMain::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const aparelho &e = link_->equipments()[selectedAddress_];
    const std::optional<AccessMode> mode =
        AccessModeForKey(key, modifiers, e.Online, e.Running, e.VersionLevel);
    // Keys with no access mode are left to the focused widget.
    if (!mode)
        return false;
    openAccess(*mode);
    return true;
}

void TFMain::openAccess(AccessMode mode) {
    AccessCode code = AccessCode::None;
    {
        // The prompt lives only in this block and is gone before any access window opens.
        TfrmSenhaFab prompt(consoleSettings(), *boxes_, this);
        prompt.setMode(mode);
        prompt.exec();
        code = prompt.access();
    }
    // The equipment as it is now: the prompt may have been open for a while.
    const aparelho &e = link_->equipments()[selectedAddress_];
    switch (AccessWindowFor(mode, code, e.Family, e.VersionLevel)) {
    case AccessWindow::None:
        break;
    case AccessWindow::Factory: {
        Tformfabrica window(programmingContext(), consoleSettings(), this);
        window.exec();
        break;
    }
    case AccessWindow::CompactFactory: {
        TFormFabricapq window(programmingContext(), consoleSettings(), this);
        window.exec();
        break;
    }
    case AccessWindow::Technical:
        openTechnical();
        break;
    }
}

void TFMain::openTechnical() {
    QStringList relayCaptions;
    // Captions go in LbRel order, so the technical session finds each relay's caption at its own
    // index.
    for (const QLabel *caption : LbRel)
        relayCaptions << caption->text();
    technical_->open(programmingContext(), relayCaptions);
}
