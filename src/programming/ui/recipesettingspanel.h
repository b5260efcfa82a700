#pragma once

#include <QWidget>

class FormattedSpinBox;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The settings of the whole process beside the recipe editor's tray table: control mode and
// ramp type (version 2), operator name (version 3), the freezing phase and the defrost
// temperature. Only controls; the editor decides what is shown and enabled.
class RecipeSettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit RecipeSettingsPanel(QWidget *parent = nullptr);

    // As on the wire: 0 PID, 1 power.
    int controlMode() const;
    void setControlMode(int mode);
    // 0 speed (°C/min), 1 time (min).
    int rampType() const;
    void setRampType(int type);

    QRadioButton *RadioButtonPID = nullptr;
    QRadioButton *RadioButtonPotencia = nullptr;
    QGroupBox *RadioGroupRampa = nullptr;
    QRadioButton *rdbRampaVelocidade = nullptr;
    QRadioButton *rdbRampaTempo = nullptr;
    QLabel *lbOperador = nullptr;
    QLineEdit *edtOperador = nullptr;
    QCheckBox *ckbEnCongela = nullptr;
    QLabel *lbTempoCongelam = nullptr;
    FormattedSpinBox *edtcongela = nullptr;
    QLabel *lbTempDescongelam = nullptr;
    FormattedSpinBox *edtDescongela = nullptr;

Q_SIGNALS:
    // The operator picked another control mode or ramp type.
    void controlChanged();

private:
    QButtonGroup *control_ = nullptr;
    QButtonGroup *ramp_ = nullptr;
};
