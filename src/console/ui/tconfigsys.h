#pragma once

#include "link/ui/tformcom.h"

#include <QDialog>

#include <functional>

class ConsoleSettings;
class MessageBoxes;
class QPushButton;
class TFormEscala;

// The settings hub: one button per settings dialog. The dialogs work on the console's
// settings object, so the main window follows every change without being asked.
class TConfigSys : public QDialog {
    Q_OBJECT
public:
    struct Context {
        ConsoleSettings *settings = nullptr;
        MessageBoxes *boxes = nullptr;
        TFormCom::OpenPortFn openPort;
        TFormCom::SearchFn search;
        // The one chart-scale window of the program; no button without it.
        TFormEscala *escala = nullptr;
        // MQTT.INI was saved: the plant link starts again with it.
        std::function<void()> plantSaved;
    };

    explicit TConfigSys(const Context &context, QWidget *parent = nullptr);

    // How a sub-dialog is shown; modal unless a test says otherwise.
    std::function<int(QDialog &)> runDialog = [](QDialog &d) { return d.exec(); };

    void btnPortaClick();
    void btnQtdeIDClick();
    void btnSenhaClick();
    void btnIdiomasClick();
    void btnCoresClick();
    void BitBtn1Click();
    void btnPlantaClick();
    void btnCancelarClick();

    // The count dialog changed what the program is built around: the main window closes
    // through its exit path once the hub is gone.
    bool exitRequested() const { return exitRequested_; }

    QPushButton *btnPorta = nullptr;
    QPushButton *btnQtdeID = nullptr;
    QPushButton *btnSenha = nullptr;
    QPushButton *btnIdiomas = nullptr;
    QPushButton *btnCores = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnPlanta = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    void applyTexts();

    Context context_;
    bool exitRequested_ = false;
};
