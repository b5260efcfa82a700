#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The one progress window of the programming transfers: a status line and a bar while a
// transfer runs, and a memo with the failure lines after one failed. It stays on top of the
// programming window underneath, which stays usable. Its texts come from the windows.
// It belongs, for the window system, to the window that started the transfer: the windows
// that start transfers are modal, and a modal window blocks every window that is not its own,
// so "Fechar" would not take a click if it belonged to the main window.
class TFormProgress : public QWidget {
    Q_OBJECT
public:
    static constexpr int WindowWidth = 428;
    static constexpr int CompactHeight = 60;
    static constexpr int DetailsHeight = 170;

    explicit TFormProgress(QWidget *parent = nullptr);

    void SetStatus(const QString &text);
    void SetMaximum(int n);
    // Values above the maximum show as full.
    void SetPosition(int n);
    void AddMessage(const QString &text);
    // The memo appears and the window grows to show it.
    void ShowDetails();
    // Shows the window for a transfer started by `owner`'s window. Only a window that was
    // hidden starts afresh (memo cleared and hidden, compact height): one left open by a
    // failure keeps its lines. When the owner's window closes, the window below it owns it.
    void showForTransfer(QWidget *owner = nullptr);

    QLabel *lbStatus = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPlainTextEdit *Memo = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setOwner(QWidget *owner);
    void anchor();
    void setDetailsShown(bool shown);
    void centreOnScreen();

    QPointer<QWidget> owner_;
};
