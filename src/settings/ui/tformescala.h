#pragma once

#include <QDialog>

class ConsoleSettings;
class MessageBoxes;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The live chart's temperature and vacuum scales. One window serves the whole run; it takes
// its texts each time it is shown, so it follows a language change like a new window.
class TFormEscala : public QDialog {
    Q_OBJECT
public:
    TFormEscala(ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent = nullptr);

    void FormShow();
    void btnConfirmarClick();
    void btnCancelarClick();

    QLabel *lbCap = nullptr;
    QGroupBox *gbTemp = nullptr;
    QLabel *lbTempIni = nullptr;
    QSpinBox *edit_temp_ini = nullptr;
    QLabel *lbTempFim = nullptr;
    QSpinBox *edit_temp_fim = nullptr;
    QGroupBox *gbVacuo = nullptr;
    QLabel *lbVacuoIni = nullptr;
    QSpinBox *edit_vacuo_ini = nullptr;
    QLabel *lbVacuoFim = nullptr;
    QSpinBox *edit_vacuo_fim = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyTexts();

    ConsoleSettings &settings_;
    MessageBoxes &boxes_;
    QString tempOrderText_;
    QString vacuumOrderText_;
    QString writeFailedText_;
};
