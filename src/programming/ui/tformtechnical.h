#pragma once

#include "programming/technicalmenu.h"
#include "programming/ui/menuform.h"
#include "programming/ui/programmingwindow.h"

#include <QStringList>

#include <array>

class FormattedSpinBox;
class QLabel;
class QToolButton;

// The technical menu: a technician forces the relays and the tray powers of a full-size
// version-3 controller with "06". Forced outputs on a freeze dryer are dangerous, so "07",
// which hands the outputs back to the controller, goes out however the window is left:
// Voltar, the close box, Esc, or the console quitting. The window closes once "07" was
// acknowledged or given up after its three sends.
class TFormTechnical : public ProgrammingWindow {
    Q_OBJECT
public:
    static constexpr int Relays = TechnicalRelays;
    static constexpr int Trays = TechnicalTrays;

    // relayCaptions: the main window's relay captions, in relay order.
    TFormTechnical(const ProgrammingContext &context, const QStringList &relayCaptions,
                   QWidget *parent = nullptr);

    // Relay n (1..10) on or off, as its picture buttons do.
    void lbOff1Click(int n);
    void lbOn1Click(int n);
    void btnCancelaClick();
    TechnicalMenu fromControls() const;

    // The console is quitting: "07" goes out (after a "06" still under way) and the window
    // closes without waiting for anyone, even when the port is closed and nothing can be sent.
    void leaveForExit();
    // True once the window closed after its "07" (or gave it up).
    bool hasLeft() const { return left_; }

    // Bit n-1: relay n forced on.
    quint16 relayMask() const { return relays_.RelayMask; }

    QLabel *lbCap = nullptr;
    QLabel *lbRelay = nullptr;
    QLabel *lbPower = nullptr;
    std::array<QToolButton *, Relays> lbOn{};
    std::array<QToolButton *, Relays> lbOff{};
    std::array<QLabel *, Relays> LbRel{};
    std::array<QLabel *, Trays> lbBandeja{};
    std::array<FormattedSpinBox *, Trays> edtPower{};

Q_SIGNALS:
    // The window closed after its "07".
    void left();

public Q_SLOTS:
    // Esc and the close box come here: they leave the way Voltar does.
    void reject() override;

protected:
    std::optional<MenuTransfer> sendTransfer() override;

private:
    void switchRelay(int n, bool on);
    void leave();
    void closeAfterLeaving();

    TechnicalMenu relays_; // the relays as their pictures show them; the powers are in the editors
    MenuArrayForm<TechnicalMenu, Trays> powers_;
    int trayCount_;
    bool exiting_ = false;
    bool leaving_ = false;
    bool leaveWaiting_ = false; // asked while a "06" was under way
    bool left_ = false;
};
