#pragma once

#include "settings/comsettings.h"

#include <QDialog>

#include <functional>

class ConsoleSettings;
class MessageBoxes;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The serial settings window: the port and its line settings, and the two options of the
// automatic port search. Confirmar opens the port with the new settings first; only when
// that worked are they written to COM.INI, every key in one step.
class TFormCom : public QDialog {
    Q_OBJECT
public:
    // Applies settings to the open line and reports a failure to the operator itself; true
    // when the port is open with them.
    using OpenPortFn = std::function<bool(const ComSettings &)>;
    // Looks for the controllers on every port; returns the port the operator took (empty
    // when none). Not given: no search button.
    using SearchFn = std::function<QString(QWidget *parent, const ComSettings &)>;

    TFormCom(ConsoleSettings &settings, MessageBoxes &boxes, OpenPortFn openPort,
             SearchFn search = {}, QWidget *parent = nullptr);

    void FormShow();
    void btConfirmaClick();
    void btCancelClick();
    void btnProcurarClick();

    // The settings as the controls show them.
    ComSettings chosenSettings() const;

    QLabel *lbCap = nullptr;
    QLabel *lbPorta = nullptr;
    QComboBox *cbPort = nullptr;
    QPushButton *btnProcurar = nullptr;
    QLabel *lbBaud = nullptr;
    QComboBox *cbBaud = nullptr;
    QLabel *lbCustomBaud = nullptr;
    QSpinBox *edtCustomBaud = nullptr;
    QLabel *lbDataBits = nullptr;
    QComboBox *cbDataBits = nullptr;
    QLabel *lbParity = nullptr;
    QComboBox *cbParity = nullptr;
    QLabel *lbStopBits = nullptr;
    QComboBox *cbStopBits = nullptr;
    QLabel *lbFlow = nullptr;
    QComboBox *cbFlow = nullptr;
    QCheckBox *CkBuscaporta = nullptr;
    QCheckBox *CkMsgSadec = nullptr;
    QPushButton *btConfirma = nullptr;
    QPushButton *btCancel = nullptr;

private:
    void buildControls();
    void applyTexts();
    void fillPortList(const QString &current);

    ConsoleSettings &settings_;
    MessageBoxes &boxes_;
    OpenPortFn openPort_;
    SearchFn search_;
    QString readOnlyText_;
    QString writeFailedText_;
};
