/*
 * Adds recipe files to a programming window. It owns the file dialogs, makes the two file buttons
 * and runs the open and save steps, leaving the reading, checking and writing of the recipe to the
 * subclass's hooks. Loading goes askOpen, takeRecipeFile, then status bar and notice; saving goes
 * readyToSave, askSave, then save.
 */
#include "programming/ui/recipewindow.h"

#include "programming/ui/recipefiledialogs.h"
#include "widgets/messageboxes.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QStatusBar>
#include <QToolButton>

// context.boxes is dereferenced here, so it must point to a message box service.
RecipeWindow::RecipeWindow(const ProgrammingContext &context, RecipeKind kind, QWidget *parent)
    : ProgrammingWindow(context, parent),
      files_(std::make_unique<RecipeFileDialogs>(this, kind, texts(), *context.boxes)) {}

// Defined here, where RecipeFileDialogs is complete, so the unique_ptr can delete it.
RecipeWindow::~RecipeWindow() = default;

QHBoxLayout *RecipeWindow::addFileButtons(const FileButtonKeys &captions) {
    btnCarregaReceita = recipeFileButton(this, false);
    btnSalvaReceita = recipeFileButton(this, true);
    auto *row = new QHBoxLayout;
    row->addWidget(btnCarregaReceita);
    row->addWidget(btnSalvaReceita);
    row->addStretch();
    texts().apply({
        {btnCarregaReceita, captions.open},
        {btnCarregaReceita, lang::ArquivoReceita_carregar, WindowTexts::Use::Hint},
        {btnSalvaReceita, captions.save},
        {btnSalvaReceita, lang::ArquivoReceita_salvar, WindowTexts::Use::Hint},
    });
    connect(btnCarregaReceita, &QToolButton::clicked, this, &RecipeWindow::btnCarregaReceitaClick);
    connect(btnSalvaReceita, &QToolButton::clicked, this, &RecipeWindow::btnSalvaReceitaClick);
    return row;
}

void RecipeWindow::btnCarregaReceitaClick() {
    const QString path = files_->askOpen();
    if (path.isEmpty())
        return;
    RecipeFileError error;
    QString notice;
    if (!takeRecipeFile(path, &error, &notice)) {
        files_->reportLoadError(error);
        return;
    }
    // The name shows only once the file was taken, and the notice waits until then.
    stBar->showMessage(QFileInfo(path).fileName());
    allowSend();
    if (!notice.isEmpty())
        context().boxes->warning(this, notice);
}

void RecipeWindow::btnSalvaReceitaClick() {
    // Checked before the dialog, so no name is asked for when the values cannot be saved.
    if (!readyToSave())
        return;
    const QString path = files_->askSave();
    if (path.isEmpty())
        return;
    if (files_->save(path, recipeFileBytes()))
        stBar->showMessage(QFileInfo(path).fileName());
}
