#pragma once

#include "programming/internalmenu.h"
#include "programming/ui/menuform.h"
#include "programming/ui/programmingwindow.h"

class LanguageChoice;

// The internal menu of a compact controller (families 'A'..'D'): condenser setpoint, the
// three vacuum limits and the language of the controller's display.
class TFormInternoPq : public ProgrammingWindow {
    Q_OBJECT
public:
    TFormInternoPq(const ProgrammingContext &context, QWidget *parent = nullptr);

    // The menu as the controls show it.
    CompactInternalMenu fromControls() const;
    // The last values received, also those of a receive that failed.
    const CompactInternalMenu &received() const { return rx_; }

    QLabel *lbCap = nullptr;
    QLabel *lbSetpCond = nullptr;
    FormattedSpinBox *edtsetpcond = nullptr;
    QLabel *lbVacuoMinRampa = nullptr;
    FormattedSpinBox *edtvacminrampa = nullptr;
    QLabel *lbVacuoMax = nullptr;
    FormattedSpinBox *edtvacuomax = nullptr;
    QLabel *lbHistVacuo = nullptr;
    FormattedSpinBox *edthistvacuo = nullptr;
    LanguageChoice *language = nullptr;

protected:
    std::optional<MenuTransfer> receiveTransfer() override;
    std::optional<MenuTransfer> sendTransfer() override;

private:
    MenuForm<CompactInternalMenu> form_;
    CompactInternalMenu rx_;
};
