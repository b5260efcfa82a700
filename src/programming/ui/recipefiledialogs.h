#pragma once

#include "programming/recipefile.h"
#include "settings/ui/windowtexts.h"

#include <QString>

#include <functional>

class MessageBoxes;
class QToolButton;
class QWidget;

// The open and save dialogs of the recipe windows, in the recipe folder of the working folder
// the window was created in, and the boxes that report a file that cannot be written or read.
class RecipeFileDialogs {
public:
    // How the operator is asked for a file; tests answer in place of the dialogs.
    using Chooser = std::function<QString(QWidget *parent, const QString &caption,
                                          const QString &folder, const QString &filter)>;

    RecipeFileDialogs(QWidget *window, RecipeKind kind, const WindowTexts &texts,
                      MessageBoxes &boxes);

    // Empty when cancelled.
    QString askOpen();
    // Empty when cancelled. The recipe folders are made when missing, so the operator does
    // not have to make them by hand before the first save; a name without extension gets
    // ".REC".
    QString askSave();

    // Writes bytes to path and tells the operator when that failed; true when saved.
    bool save(const QString &path, const QByteArray &bytes);
    // The box for a file that was refused; nothing else happens.
    void reportLoadError(const RecipeFileError &error);

    Chooser chooseOpen;
    Chooser chooseSave;

private:
    QString filter() const;

    QWidget *window_;
    RecipeKind kind_;
    const WindowTexts &texts_;
    MessageBoxes &boxes_;
    QString baseDir_;
};

// The open and save buttons of a recipe window ("btnCarregaReceita", "btnSalvaReceita").
QToolButton *recipeFileButton(QWidget *parent, bool save);
