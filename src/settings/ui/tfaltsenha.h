#pragma once

#include <QDialog>

class ConsoleSettings;
class MessageBoxes;
class QLabel;
class QLineEdit;
class QPushButton;

// Changes the menu password. The new one is stored as a salted hash; the current one must
// be given whenever one is stored.
class TFAltSenha : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxLength = 6;

    TFAltSenha(ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent = nullptr);

    void edtSenhaExit();
    void edtConfNSenhaExit();
    void btnConfirmarClick();
    void btnCancelarClick();

    QLabel *lbCap = nullptr;
    QLabel *lbAtual = nullptr;
    QLineEdit *edtSenha = nullptr;
    QLabel *lbNova = nullptr;
    QLineEdit *edtNSenha = nullptr;
    QLabel *lbConfirma = nullptr;
    QLineEdit *edtConfNSenha = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the typed current password opens the menu, or when none is stored yet.
    bool currentAccepted() const;
    bool toldToWait();

    ConsoleSettings &settings_;
    MessageBoxes &boxes_;
    QString invalidText_;
    QString waitText_;
    QString newInvalidText_;
    QString missingFileText_;
    QString writeFailedText_;
};
