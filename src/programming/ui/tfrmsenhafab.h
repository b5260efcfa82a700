#pragma once

#include "programming/factoryaccess.h"

#include <QDialog>

class ConsoleSettings;
class MessageBoxes;
class QLabel;
class QLineEdit;
class QPushButton;

// The access-code prompt in front of the factory and technical menus. It closes accepted on
// either code, whatever its mode: the caller compares which code it was with the key
// combination pressed. What was typed is checked against the stored hashes and dropped at
// once; the prompt keeps only which code matched.
class TfrmSenhaFab : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxLength = 10;

    TfrmSenhaFab(const ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent = nullptr);

    // The heading: factory (the default) or technician.
    void setMode(AccessMode mode);
    AccessMode mode() const { return mode_; }
    // The code confirmed; None when the prompt was left any other way.
    AccessCode access() const { return access_; }

    void btnConfirmarClick();
    void btnCancelarClick();

    QLabel *lbCap = nullptr;
    QLabel *lbSenha = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

public Q_SLOTS:
    void reject() override;

private:
    // Empties the edit and its undo history, so nothing typed outlives the check.
    void forgetTyped();

    const ConsoleSettings &settings_;
    MessageBoxes &boxes_;
    AccessMode mode_ = AccessMode::Factory;
    AccessCode access_ = AccessCode::None;
    QString factoryHeading_;
    QString technicianHeading_;
    QString invalidText_;
};
