#pragma once

#include <QWidget>

#include <array>

class FormattedSpinBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabBar;
class QToolButton;

// The recipe editor's tray table: one tab per tray, the tray's enable box and the copy and
// paste buttons above ten segment rows (setpoint, second column, duration). Only controls;
// the editor fills them from its recipe and stores what the operator types.
class RecipeSegmentTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int Rows = 10;

    explicit RecipeSegmentTable(QWidget *parent = nullptr);

    // A duration as the row shows it: two-digit hours, ":", two-digit minutes.
    static QString durationText(int minutes);

    QTabBar *TabControlBandeja = nullptr;
    QCheckBox *ckbEnableTray = nullptr;
    QToolButton *btCopy = nullptr;
    QToolButton *btpaste = nullptr;
    QLabel *lbSetP1 = nullptr;
    QLabel *lbPot1 = nullptr;
    QLabel *lbTempo1 = nullptr;
    std::array<QLabel *, Rows> lbsegm{};
    std::array<FormattedSpinBox *, Rows> edtSetp{};
    std::array<FormattedSpinBox *, Rows> edtPot{};
    std::array<QLineEdit *, Rows> EdtTmp{};
};
