#pragma once

#include "link/devicelink.h"
#include "link/transfer.h"
#include "settings/ui/windowtexts.h"

#include <QDialog>

#include <functional>
#include <optional>

class LanguageChoice;
class MessageBoxes;
class QBoxLayout;
class QPushButton;
class QStatusBar;
class TFormProgress;
struct aparelho;

// What a programming window needs from the console: the line, the one progress window, the
// boxes, the selected equipment's address and the two places of the main window's status bar.
struct ProgrammingContext {
    DeviceLink *link = nullptr;
    TFormProgress *progress = nullptr;
    MessageBoxes *boxes = nullptr;
    int address = 1;
    // Panel 0 of the main window's status bar: how a transfer ended.
    std::function<void(const QString &)> setErrorStatus;
    // The main window's live display, refreshed at once (after a factory send).
    std::function<void()> refreshDisplay;
};

// What every menu window does around its transfers: the port check with its box, one
// transfer at a time (the Receive and Send buttons rest and the window cannot be closed while
// one runs), the progress window, the controls updated only after a receive that succeeded,
// and the outcome: a success line, or the failure line with its cause and the request it
// stopped at, and the cause in the status bar where the window reports it.
class ProgrammingWindow : public QDialog {
    Q_OBJECT
public:
    ProgrammingWindow(const ProgrammingContext &context, QWidget *parent = nullptr);

    bool isBusy() const { return busy_; }
    // "Enviar" works once the window holds the controller's values (a receive succeeded) or,
    // in a recipe window, a file's: a window never writes its empty defaults to a controller.
    // For windows whose "Enviar" writes no values of its own (the PC's clock), for a recipe
    // read from a file, and for an operator's own values in tests; a receive that succeeded
    // calls it itself.
    void allowSend();
    const aparelho &equipment() const;

    QPushButton *btnRecebe = nullptr;
    QPushButton *btnEnvia = nullptr;
    QPushButton *btnCancela = nullptr;
    // Only in the windows that add one with their foot.
    QStatusBar *stBar = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    struct TransferTexts {
        QString running; // the progress window's status
        QString failure; // the line left in its memo
        // The outcome in the main window's status bar: the success line, or the cause of a
        // failure ("Erro: " and the code, or that the controller did not answer).
        bool errorStatus = true;
    };

    // The window's language texts; call before building the button row.
    void loadTexts();
    const WindowTexts &texts() const { return texts_; }
    // Receive, Send and Back at the foot of the window, wired to the two handlers. "Enviar"
    // rests until allowSend().
    void addButtonRow(QBoxLayout *layout, bool receive = true);
    enum class Foot { Buttons, ButtonsAndStatusBar, SendAndBack };
    // The free space above the foot, the button row and, where the window has one, `stBar`.
    // SendAndBack: no Receive, for a menu nothing reads back; Send works at once.
    void addFoot(QBoxLayout *layout, Foot foot);
    // The captions of the three language radio buttons in the window's own section.
    struct LanguageKeys {
        LangKey portuguese;
        LangKey spanish;
        LangKey english;
    };
    // The controller's display language as three radio buttons under their flags, set
    // apart from the fields above it.
    LanguageChoice *addLanguageChoice(QBoxLayout *layout, const LanguageKeys &keys);
    // A transfer of the window's menu: the plan, its texts and what follows its success.
    struct MenuTransfer {
        TransferPlan plan;
        TransferTexts texts;
        std::function<void()> onSuccess = {};
        std::function<void(const TransferResult &)> onEnded = {};
    };
    // What Receive and Send run once the port is open; nullopt: nothing goes out (the window
    // said why, where there is something to say).
    virtual std::optional<MenuTransfer> receiveTransfer() { return std::nullopt; }
    virtual std::optional<MenuTransfer> sendTransfer() { return std::nullopt; }
    // The port check, then the window's transfer. Windows whose buttons do more override them.
    virtual void btnRecebeClick();
    virtual void btnEnviaClick();

    // False, after the port message box, when the port is not open; nothing else happens.
    bool portIsOpen();
    // Runs the plan; onSuccess runs only when every request was answered, onEnded after
    // every end (after onSuccess). False when the plan could not start: nothing was sent.
    bool runTransfer(const TransferPlan &plan, const TransferTexts &texts,
                     std::function<void()> onSuccess = {},
                     std::function<void(const TransferResult &)> onEnded = {});

    // After a factory write: the controller may be another model now, so the link identifies
    // it anew and the main window's display follows at once.
    void identifyAnew();

    const ProgrammingContext &context() const { return context_; }
    void closeEvent(QCloseEvent *event) override;

private:
    void setBusy(bool busy);
    void transferEnded(const TransferPlan &plan, const TransferResult &result,
                       const TransferTexts &texts, const std::function<void()> &onSuccess,
                       const std::function<void(const TransferResult &)> &onEnded);

    ProgrammingContext context_;
    WindowTexts texts_;
    bool busy_ = false;
    bool sendAllowed_ = true;
};
