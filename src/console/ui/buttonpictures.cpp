/*
 * Sets a state-dependent toolbar icon. It looks the picture up by name, ignoring case, in the
 * working folder and then in the shipped folder. A picture that cannot be loaded is reported
 * through an error box once per path, and the button keeps whatever icon it had.
 */
#include "console/ui/buttonpictures.h"

#include "settings/paths.h"
#include "widgets/messageboxes.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>

void ButtonPictures::set(QToolButton *button, const QString &file) {
    QString path = findFileNoCase(folder_, file);
    // The shipped folder is used only when the working folder has no such file. If neither has it,
    // the working-folder path is the one reported.
    if (!QFileInfo::exists(path) && !shippedFolder_.isEmpty()) {
        const QString shipped = findFileNoCase(shippedFolder_, file);
        if (QFileInfo::exists(shipped))
            path = shipped;
    }
    QPixmap picture;
    if (QFileInfo::exists(path) && picture.load(path)) {
        button->setIcon(QIcon(picture));
        return;
    }
    // Missing pictures are remembered by resolved path, so a second button that uses the same
    // missing file raises no second box.
    if (!reportedMissing_.contains(path)) {
        reportedMissing_.insert(path);
        boxes_.error(window_, QString(),
                     QStringLiteral("Não foi possível carregar a figura %1.")
                         .arg(QDir::toNativeSeparators(path)));
    }
}
