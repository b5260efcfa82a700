#pragma once

#include "settings/configfile.h"

#include <QDialog>

class ConsoleSettings;
class MessageBoxes;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabBar;

// The number of equipments and their names. A name typed here is the equipment's name at
// once (tabs, run files) until the dialog is left with Voltar, which puts the names back;
// the count takes effect at the next start, so Confirmar writes CONFIG.INI and asks the main
// window to close. The tabs follow the count once it is committed (Enter, the arrows,
// leaving the field), never at each key, so "30" can be typed.
class TQtdeID : public QDialog {
    Q_OBJECT
public:
    TQtdeID(ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent = nullptr);

    void FormShow();
    void SpinEdit1Change();
    void TabControl1Change();
    void Edit1Change();
    void btnConfirmarClick();
    void btnCancelarClick();

    bool exitRequested() const { return exitRequested_; }

    QLabel *lbCap = nullptr;
    QLabel *lbNumEquip = nullptr;
    QSpinBox *SpinEdit1 = nullptr;
    QTabBar *TabControl1 = nullptr;
    QLabel *lbNome = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

public Q_SLOTS:
    // Puts back the names typed since the dialog opened.
    void reject() override;

private:
    // The address of the selected tab (tab 0 is equipment 1).
    int selectedAddress() const;

    ConsoleSettings &settings_;
    MessageBoxes &boxes_;
    bool exitRequested_ = false;
    decltype(ConfigData::Names) namesBefore_{};
    QString restartText_;
    QString writeFailedText_;
};
