#pragma once

#include "programming/recipefile.h"
#include "programming/ui/programmingwindow.h"

#include <memory>

class QHBoxLayout;
class QToolButton;
class RecipeFileDialogs;

// A menu window whose values are kept as recipe files too: the open and save buttons, the
// file dialogs in the recipe folder of its kind, and the file's name in the status bar once
// the file was read or written.
class RecipeWindow : public ProgrammingWindow {
    Q_OBJECT
public:
    ~RecipeWindow() override;

    void btnCarregaReceitaClick();
    void btnSalvaReceitaClick();
    RecipeFileDialogs &files() { return *files_; }

    QToolButton *btnCarregaReceita = nullptr;
    QToolButton *btnSalvaReceita = nullptr;

protected:
    RecipeWindow(const ProgrammingContext &context, RecipeKind kind, QWidget *parent);

    // The captions of the two buttons in the window's own section.
    struct FileButtonKeys {
        LangKey open;
        LangKey save;
    };
    // The two buttons in a row of their own, with their texts; call after loadTexts().
    QHBoxLayout *addFileButtons(const FileButtonKeys &captions);

    // Takes the file at path into the window. False, with error set, when the file was
    // refused and the window left as it was. notice: a warning for the operator once the
    // file's name is shown; left empty for none.
    virtual bool takeRecipeFile(const QString &path, RecipeFileError *error, QString *notice) = 0;
    // False when what the controls hold cannot be saved yet; the window has told why.
    virtual bool readyToSave() { return true; }
    virtual QByteArray recipeFileBytes() const = 0;

private:
    std::unique_ptr<RecipeFileDialogs> files_;
};
