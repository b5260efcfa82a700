#pragma once

#include <QDialog>

class ConsoleSettings;
class MessageBoxes;
class QLabel;
class QLineEdit;
class QPushButton;

// The menu password prompt in front of the internal menu. It closes accepted only on a
// password that matches the stored one (and only then does the menu open); an empty password never
// matches, and without a stored password it says where one is set and cannot be confirmed.
class TfrmSenha : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxLength = 6;

    TfrmSenha(const ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent = nullptr);

    void btnConfirmarClick();
    void btnCancelarClick();

    QLabel *lbCap = nullptr;
    QLabel *lbSenha = nullptr;
    QLineEdit *edtSenha = nullptr;
    QLabel *lbSemSenha = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

public Q_SLOTS:
    void reject() override;

private:
    const ConsoleSettings &settings_;
    MessageBoxes &boxes_;
    QString invalidText_;
};
