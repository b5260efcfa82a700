#pragma once

#include <QColor>
#include <QDialog>

#include <array>
#include <functional>

class ConsoleSettings;
class MessageBoxes;
class QLabel;
class QPushButton;

// The thirteen plot colours (condenser, vacuum, freezer, trays 1..10). A colour picked is
// written at once; the live charts and readings take it from the settings object.
class TformCores : public QDialog {
    Q_OBJECT
public:
    static constexpr int PanelCount = 13;

    TformCores(ConsoleSettings &settings, MessageBoxes &boxes, QWidget *parent = nullptr);

    // The colour chooser; an invalid colour means cancelled. The platform's by default.
    std::function<QColor(const QColor &initial, QWidget *parent)> chooseColor;

    void FormShow();
    // One handler for every panel, told apart by the panel's index.
    void pnColor0Click(int index);
    void btnCancelaClick();

    // The colour text last written for a panel in this window's life (empty before).
    QString writtenText(int index) const { return written_[std::size_t(index)]; }

    QLabel *lbCap = nullptr;
    std::array<QPushButton *, PanelCount> pnColor{};
    std::array<QLabel *, PanelCount> lbColor{};
    QPushButton *btnCancela = nullptr;

private:
    void showColor(int index, const QColor &color);

    ConsoleSettings &settings_;
    MessageBoxes &boxes_;
    std::array<QString, PanelCount> written_;
    QString writeFailedText_;
};
