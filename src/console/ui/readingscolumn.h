#pragma once

#include <QString>

#include <array>

class QFrame;
class QLabel;
class QScrollArea;
class QWidget;
class TAnalogMeter;

// The column of live readings on the right of the main window: run times, recording and
// port status, process state, condenser, mains, vacuum, freezer, the gauge and the tray and
// product tables. Every control carries its own name as objectName.
struct ReadingsColumn {
    QScrollArea *V = nullptr;
    QFrame *pnInfo = nullptr;
    QLabel *lbbInicio = nullptr;
    QLabel *lbInicio = nullptr;
    QLabel *lbbDecorrido = nullptr;
    QLabel *lbDecorrido = nullptr;
    QLabel *lbstatusgrava = nullptr;
    QLabel *lbStatusPorta = nullptr;
    QLabel *lbStatusProc = nullptr;
    QLabel *lbbCondensador = nullptr;
    QLabel *lbCond = nullptr;
    QLabel *lbbRede = nullptr;
    QLabel *lbRede = nullptr;
    QLabel *lbbVacuo = nullptr;
    QLabel *lbVacuo = nullptr;
    QLabel *lbbFrezer = nullptr;
    QLabel *lbFreezer = nullptr;
    QFrame *PnCond = nullptr;
    QFrame *PnRede = nullptr;
    QFrame *PnVacuo = nullptr;
    QFrame *pnFreezer = nullptr;
    TAnalogMeter *VacuoMeter = nullptr;
    QLabel *pnBand0 = nullptr;
    QWidget *pnBand1 = nullptr;
    QLabel *pnProd = nullptr;

    struct TrayRow {
        QWidget *pnBan = nullptr;
        QLabel *lbTBand = nullptr;
        QLabel *LbTempat = nullptr;
        QLabel *lbSetp = nullptr;
        QLabel *lbPot = nullptr;
    };
    struct ProductRow {
        QWidget *pnProd = nullptr;
        QLabel *lbTProd = nullptr;
    };
    std::array<TrayRow, 10> trays;
    std::array<ProductRow, 10> products;

    // Builds the column inside parent.
    void build(QWidget *parent);
    // The tray table header: the language text's columns (split at runs of blanks).
    void setTrayHeader(const QString &text);
};
