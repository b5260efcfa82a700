#pragma once

#include "plant/plantsettings.h"
#include "settings/ui/windowtexts.h"

#include <QDialog>

#include <memory>

class BrokerLink;
class ConsoleSettings;
class MessageBoxes;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The plant link's settings (MQTT.INI): broker, credentials, topic prefix, readings interval,
// and a connection test that tries the broker as filled in, without saving. The stored
// password is never put back into the window: left empty, it is kept.
class TFormPlanta : public QDialog {
    Q_OBJECT
public:
    TFormPlanta(ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent = nullptr);
    ~TFormPlanta() override;

    // The settings as filled in (the stored password when the field was left empty).
    PlantSettings formSettings() const;
    void btnTestarClick();
    void btnConfirmarClick();

    QLineEdit *edUrl = nullptr;
    QLineEdit *edUsuario = nullptr;
    QLineEdit *edSenha = nullptr;
    QLineEdit *edCaFile = nullptr;
    QLineEdit *edClientId = nullptr;
    QLineEdit *edPrefixo = nullptr;
    QSpinBox *spIntervalo = nullptr;
    QPushButton *btnTestar = nullptr;
    QLabel *lbResultado = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

Q_SIGNALS:
    // MQTT.INI was written: the console takes the new settings.
    void saved();

private:
    void endTest(const QString &text);

    ConsoleSettings &settings_;
    MessageBoxes &boxes_;
    WindowTexts texts_;
    QString storedPassword_;
    std::unique_ptr<BrokerLink> test_;
    QString testingText_;
    QString connectedText_;
    QString failedText_;
    QString notSavedText_;
};
