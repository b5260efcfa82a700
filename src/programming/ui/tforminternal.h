#pragma once

#include "programming/internalmenu.h"
#include "programming/ui/menuform.h"
#include "programming/ui/programmingwindow.h"

class LanguageChoice;
class QGroupBox;

// The internal menu of a full-size controller (families 'F' and 'X'): the tray temperature
// that starts the process, the language of the controller's display and, for version 3, the
// vacuum limits. Version 2 keeps a 10 x 5 table in the menu that the window does not show:
// a receive takes it and a send writes it back as it is.
class TFormInternal : public ProgrammingWindow {
    Q_OBJECT
public:
    TFormInternal(const ProgrammingContext &context, QWidget *parent = nullptr);

    // The menu as the controls (and the carried table) hold it.
    FullInternalMenu fromControls() const;
    const FullInternalMenu &received() const { return rx_; }

    // All zero until a receive succeeds.
    ParamTableArray ParamTable{};

    QLabel *lbCap = nullptr;
    QGroupBox *lbTemperatura = nullptr;
    QLabel *lbTemperaBand = nullptr;
    FormattedSpinBox *edttemp = nullptr;
    QGroupBox *lbVacuo = nullptr;
    QLabel *lbVacMinimo = nullptr;
    FormattedSpinBox *edtVacMinimo = nullptr;
    QLabel *lbVacMaximo = nullptr;
    FormattedSpinBox *edtVacMaximo = nullptr;
    QLabel *lbVacHisterese = nullptr;
    FormattedSpinBox *edtVacHisterese = nullptr;
    LanguageChoice *language = nullptr;

protected:
    std::optional<MenuTransfer> receiveTransfer() override;
    std::optional<MenuTransfer> sendTransfer() override;

private:
    void showReceived();
    bool carriesVacuum() const;

    MenuForm<FullInternalMenu> form_;
    char family_;
    int version_;
    FullInternalMenu rx_;
};
