#pragma once

#include "programming/factorymenu.h"
#include "programming/ui/menuform.h"
#include "programming/ui/programmingwindow.h"

#include <array>

class ConsoleSettings;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class ZoneLimitsBox;

// The factory menu of a full-size controller (families 'F' and 'X'): what the controller is
// built as ("48": model, counts, options and vacuum settings) and its alarm limits ("49"),
// plus the vacuum gauge's zone limits, which stay in this console.
class Tformfabrica : public ProgrammingWindow {
    Q_OBJECT
public:
    static constexpr int Trays = FactoryTrays;

    Tformfabrica(const ProgrammingContext &context, ConsoleSettings &settings,
                 QWidget *parent = nullptr);

    // The menu as the controls hold it; ModelIndex is -1 while no model is chosen.
    TFactoryValues fromControls() const;
    // The last values received (all of them, shown or not).
    const TFactoryValues &received() const { return rx_; }

    QLabel *lbCap = nullptr;
    QLabel *lbModelo = nullptr;
    QComboBox *edtmodelo = nullptr;
    QLabel *lbNumBand = nullptr;
    QSpinBox *edtnumband = nullptr;
    QLabel *lbNumProd = nullptr;
    QSpinBox *edtnumprod = nullptr;
    QCheckBox *chkhabcongela = nullptr;
    QCheckBox *chkValvIsolam = nullptr;
    QCheckBox *chkFechaFrascos = nullptr;
    QCheckBox *chkFechaPorta = nullptr;
    QCheckBox *chk2BombaVacuo = nullptr;
    QLabel *lbTempoFunciona = nullptr;
    FormattedSpinBox *edttempobomba = nullptr;
    QLabel *lbTemperaAcionaVacuo = nullptr;
    FormattedSpinBox *edttempmin = nullptr;
    QLabel *lbVacuoMinRampa = nullptr;
    FormattedSpinBox *edtvacmin = nullptr;
    QLabel *lbHistereseVacuo = nullptr;
    FormattedSpinBox *edthistvacuo = nullptr;
    QLabel *lbVacuoMax = nullptr;
    FormattedSpinBox *edtvacmax = nullptr;
    QLabel *lbTempoAcionaCond = nullptr;
    FormattedSpinBox *edttempocond = nullptr;
    QGroupBox *lbAlarmes = nullptr;
    QLabel *lbVacuoMinOperacao = nullptr;
    FormattedSpinBox *edtalmvac = nullptr;
    QLabel *lbTemperaMaxCond = nullptr;
    FormattedSpinBox *edtalmcond = nullptr;
    QLabel *lbTemperaMaxBand = nullptr;
    std::array<QLabel *, Trays> lbBand{};
    std::array<FormattedSpinBox *, Trays> edtband{};
    ZoneLimitsBox *zones = nullptr;

protected:
    std::optional<MenuTransfer> receiveTransfer() override;
    std::optional<MenuTransfer> sendTransfer() override;

private:
    void buildMachine(QGridLayout *grid);
    void buildAlarms(QGroupBox *box);
    // The editors of the fields the version does not carry are hidden. Asked again at every
    // transfer: the controller may have been identified anew meanwhile.
    void followVersion();
    void fitToContents();
    void showReceived();

    MenuForm<TFactoryValues> form_;
    MenuArrayForm<TFactoryValues, Trays> trays_;
    int version_ = 0;
    bool sizeFitted_ = false;
    TFactoryValues rx_;
};
