#pragma once

#include "programming/ui/programmingwindow.h"

#include <QDialog>

#include <functional>

class ConsoleSettings;
class QToolButton;
class QPushButton;

// The programming hub: the internal menu (behind the menu password), the external menu and
// the controller's clock, each in the variant of the selected equipment's family.
class TfrmProgramar : public QDialog {
    Q_OBJECT
public:
    TfrmProgramar(const ProgrammingContext &context, const ConsoleSettings &settings,
                  QWidget *parent = nullptr);

    // How a menu window or the password prompt is shown; modal unless a test says otherwise.
    std::function<int(QDialog &)> runDialog = [](QDialog &d) { return d.exec(); };

    // One handler for both menu buttons, told apart by their tag (1 internal, 2 external).
    void btnMenuClick(int tag);
    void btnDataHoraClick();

    QToolButton *btnMenuExterno = nullptr;
    QToolButton *btnMenuInterno = nullptr;
    QToolButton *btnDataHora = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    ProgrammingContext context_;
    const ConsoleSettings &settings_;
};
