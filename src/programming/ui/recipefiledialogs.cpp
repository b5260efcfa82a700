/*
 * Runs the recipe open and save dialogs from a base folder fixed when the object is made, and
 * turns save and load failures into message boxes. The dialogs go through the replaceable
 * chooseOpen and chooseSave functions, which the constructor fills with Qt file dialogs. askOpen
 * and askSave add the folder, caption and filter, and askSave also completes the extension.
 * recipeFileButton builds the plain buttons that RecipeWindow wires to these calls.
 */
#include "programming/ui/recipefiledialogs.h"

#include "settings/consolesettings.h"
#include "widgets/messageboxes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStyle>
#include <QToolButton>

// The base folder is read from the console settings once, here: an empty working folder falls back
// to the process's current folder, and a later change of the setting does not reach an existing
// object.
RecipeFileDialogs::RecipeFileDialogs(QWidget *window, RecipeKind kind, const WindowTexts &texts,
                                     MessageBoxes &boxes)
    : window_(window), kind_(kind), texts_(texts), boxes_(boxes),
      baseDir_(consoleSettings().workDir().isEmpty() ? QDir::currentPath()
                                                     : consoleSettings().workDir()) {
    chooseOpen = [](QWidget *parent, const QString &caption, const QString &folder,
                    const QString &filter) {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    };
    chooseSave = [](QWidget *parent, const QString &caption, const QString &folder,
                    const QString &filter) {
        QFileDialog dialog(parent, caption, folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // With no extension typed, the Qt dialog adds REC itself; askSave covers choosers that
        // return a bare name.
        dialog.setDefaultSuffix(QStringLiteral("REC"));
        // A cancelled dialog, or one closed with no file chosen, yields an empty string, which
        // callers read as cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
}

QString RecipeFileDialogs::filter() const {
    // Files written on the plant's older PCs are "*.REC"; a Linux file system tells case.
    return texts_.text(lang::ArquivoReceita_filtro) + QStringLiteral(" (*.REC *.rec)");
}

QString RecipeFileDialogs::askOpen() {
    QString folder = RecipeFolder(baseDir_, kind_, false);
    // When the kind's recipe folder is not a directory, the dialog starts in the base folder
    // instead.
    if (!QFileInfo(folder).isDir())
        folder = baseDir_;
    return chooseOpen(window_, texts_.text(lang::ArquivoReceita_carregar), folder, filter());
}

QString RecipeFileDialogs::askSave() {
    const QString folder = RecipeFolder(baseDir_, kind_, true);
    QString path = chooseSave(window_, texts_.text(lang::ArquivoReceita_salvar), folder, filter());
    // For example, a chooser returning "/work/lote" gives "/work/lote.REC", while "lote.rec" is
    // kept as typed.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".REC");
    return path;
}

bool RecipeFileDialogs::save(const QString &path, const QByteArray &bytes) {
    switch (SaveRecipeFile(path, bytes)) {
    case RecipeSaveResult::Saved:
        return true;
    // A failed write shows two boxes in turn: this one, then the general save error below.
    // CannotCreate shows only the general one.
    case RecipeSaveResult::WriteFailed:
        boxes_.warning(window_, texts_.text(lang::ArquivoReceita_corrompido));
        break;
    case RecipeSaveResult::CannotCreate:
        break;
    }
    boxes_.warning(window_, texts_.text(lang::ArquivoReceita_erroSalvar));
    return false;
}

void RecipeFileDialogs::reportLoadError(const RecipeFileError &error) {
    switch (error.kind) {
    case RecipeFileError::None:
        return;
    case RecipeFileError::VersionMismatch:
        boxes_.warning(window_, texts_.text(lang::MSG_msgRecVer));
        return;
    case RecipeFileError::Unreadable:
        boxes_.error(window_, QString(),
                     texts_.text(lang::ArquivoReceita_erroAbrir) + QStringLiteral("\n") +
                         error.message);
        return;
    case RecipeFileError::Malformed:
        boxes_.warning(window_, texts_.text(lang::ArquivoReceita_invalido).arg(error.line));
        return;
    }
}

// Caption, tooltip and icon are built-in defaults; RecipeWindow::addFileButtons replaces the
// caption and hint from the window's texts.
QToolButton *recipeFileButton(QWidget *parent, bool save) {
    auto *b = new QToolButton(parent);
    b->setObjectName(save ? QStringLiteral("btnSalvaReceita")
                          : QStringLiteral("btnCarregaReceita"));
    b->setText(save ? QStringLiteral("Salvar") : QStringLiteral("Abrir"));
    b->setToolTip(QString::fromUtf8(save ? lang::ArquivoReceita_salvar.def
                                         : lang::ArquivoReceita_carregar.def));
    b->setIcon(parent->style()->standardIcon(save ? QStyle::SP_DialogSaveButton
                                                  : QStyle::SP_DialogOpenButton));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}
