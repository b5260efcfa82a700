#pragma once

#include <QDialog>

class ConsoleSettings;
class MessageBoxes;
class QLabel;
class QPushButton;

// Help: who to call, which program this is, where its files are and the keys it answers to.
class TFormSobre : public QDialog {
    Q_OBJECT
public:
    // title: the main window's caption, shown as the title line.
    TFormSobre(const ConsoleSettings &settings, MessageBoxes &boxes, const QString &title,
               QWidget *parent = nullptr);

    void ActionCloseExecute();

    QLabel *imgBanner = nullptr;
    QLabel *lbTitulo = nullptr;
    QLabel *lbContato = nullptr;
    QLabel *lbFone = nullptr;
    QLabel *lbVersao = nullptr;
    QLabel *lbPastaConfig = nullptr;
    QLabel *lbPastaTrabalho = nullptr;
    QLabel *lbAtalhos = nullptr;
    QLabel *lbListaAtalhos = nullptr;
    QPushButton *btnCancelar = nullptr;
};

// A folder as a link the operator can click to open it in the file manager.
QString folderLink(const QString &path);
