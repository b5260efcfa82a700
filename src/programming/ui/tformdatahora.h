#pragma once

#include "programming/clockmenu.h"
#include "programming/ui/programmingwindow.h"

#include <functional>

class QLabel;
class QLineEdit;

// The controller's clock: Receive shows it, Send sets it to the PC's clock. There is nothing
// to edit.
class TFormDataHora : public ProgrammingWindow {
    Q_OBJECT
public:
    TFormDataHora(const ProgrammingContext &context, QWidget *parent = nullptr);

    // Where Send takes the time from; the PC's local clock unless a test sets another.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    const ClockReading &received() const { return rx_; }

    QLabel *lbCap = nullptr;
    QLabel *lbData = nullptr;
    QLineEdit *edtData = nullptr;
    QLabel *lbHora = nullptr;
    QLineEdit *edtHora = nullptr;
    QLabel *lbObs = nullptr;

protected:
    std::optional<MenuTransfer> receiveTransfer() override;
    std::optional<MenuTransfer> sendTransfer() override;

private:
    void showReceived();

    ClockReading rx_;
};
