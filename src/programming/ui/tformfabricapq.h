#pragma once

#include "programming/factorymenu.h"
#include "programming/ui/menuform.h"
#include "programming/ui/programmingwindow.h"

class ConsoleSettings;
class QComboBox;
class ZoneLimitsBox;

// The factory menu of a compact controller (families 'A' to 'D'): model and type, the
// vacuum and tray alarms and the condenser offset in one "48" each way, plus the vacuum
// gauge's zone limits, which stay in this console.
class TFormFabricapq : public ProgrammingWindow {
    Q_OBJECT
public:
    TFormFabricapq(const ProgrammingContext &context, ConsoleSettings &settings,
                   QWidget *parent = nullptr);

    // The menu as the controls hold it; ModelIndex is -1 while the model or the type is
    // not chosen.
    CompactFactoryValues fromControls() const;
    const CompactFactoryValues &received() const { return rx_; }

    QLabel *lbCap = nullptr;
    QLabel *lbModelo = nullptr;
    QComboBox *edtmodelo = nullptr;
    QLabel *lbTipo = nullptr;
    QComboBox *edtTipo = nullptr;
    QLabel *lbAlmVacuo = nullptr;
    FormattedSpinBox *edtalmvacuo = nullptr;
    QLabel *lbAlmBand = nullptr;
    FormattedSpinBox *edtalmbandeja = nullptr;
    QLabel *lbOffsetCond = nullptr;
    FormattedSpinBox *edtOffsetCond = nullptr;
    ZoneLimitsBox *zones = nullptr;

protected:
    std::optional<MenuTransfer> receiveTransfer() override;
    std::optional<MenuTransfer> sendTransfer() override;

private:
    void showReceived();

    MenuForm<CompactFactoryValues> form_;
    CompactFactoryValues rx_;
};
