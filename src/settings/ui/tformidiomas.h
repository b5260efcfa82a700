#pragma once

#include <QDialog>

class ConsoleSettings;
class LanguageChoice;
class MessageBoxes;
class QLabel;
class QPushButton;
class QRadioButton;

// The console's language. Confirmar stores the choice in password.ini; the settings object
// then tells every open window, which takes the new texts at once.
class TFormIdiomas : public QDialog {
    Q_OBJECT
public:
    TFormIdiomas(ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent = nullptr);

    void btnConfirmarClick();
    void btnCancelarClick();

    // 1 Portuguese, 2 Spanish, 3 English; 0 when nothing is chosen.
    int chosenIndex() const;

    QLabel *lbCap = nullptr;
    LanguageChoice *choice = nullptr;
    QRadioButton *rdbport = nullptr;
    QRadioButton *rdbspan = nullptr;
    QRadioButton *rdbeng = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    ConsoleSettings &settings_;
    MessageBoxes &boxes_;
    QString missingFileText_;
    QString writeFailedText_;
};
