#pragma once

#include "link/portsearch.h"

#include <QDialog>

class ConsoleSettings;
class MessageBoxes;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

// The automatic port search as the operator sees it: the progress over ports and
// addresses, then each port with the controllers that answered on it. "Usar esta porta"
// closes the window with that port chosen.
class TFormProcura : public QDialog {
    Q_OBJECT
public:
    TFormProcura(const ConsoleSettings &settings, MessageBoxes &boxes,
                 const PortSearch::Options &options, QWidget *parent = nullptr);

    // Starts the search (also done when the window is shown).
    void startSearch();
    // The port taken, empty when none.
    QString chosenPort() const { return chosen_; }
    PortSearch &search() { return *search_; }

    void btnUsarClick();
    void btnCancelarClick();

    QLabel *lbCap = nullptr;
    QLabel *lbProgresso = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QTableWidget *tbPortas = nullptr;
    QPushButton *btnUsar = nullptr;
    QPushButton *btnCancelar = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onProgress(int done, const QString &port, int address);
    void onPortDone(const PortProbe &probe);
    void onFinished();
    void updateButtons();

    PortSearch *search_;
    QString chosen_;
    bool started_ = false;
    // What the window does once a search it stopped has let go of its port.
    enum class After { Stay, Accept, Reject } after_ = After::Stay;
    QString askingText_, noAnswerText_, inUseText_, failedText_, permissionText_, addressText_,
        doneText_, noneText_, stopText_, backText_;
};
