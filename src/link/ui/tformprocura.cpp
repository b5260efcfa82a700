/*
 * Shows a PortSearch as it runs: a bar and a label for progress, then one table row for each port
 * probed. The constructor creates the search as a child of the window and wires its progress,
 * portDone and finished signals to the slots here. The search starts the first time the window is
 * shown. If the operator picks a port or closes the window while the search runs, the search is
 * cancelled first, and after_ records whether onFinished should then accept or reject.
 */
#include "link/ui/tformprocura.h"
#include "link/portaccess.h"

#include "settings/consolesettings.h"
#include "settings/ui/windowtexts.h"
#include "widgets/dialogparts.h"
#include "widgets/messageboxes.h"
#include "widgets/mnemonic.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormProcura::TFormProcura(const ConsoleSettings &settings, MessageBoxes &boxes,
                           const PortSearch::Options &options, QWidget *parent)
    : QDialog(parent), search_(new PortSearch(options, this)) {
    setObjectName(QStringLiteral("TFormProcura"));
    setWindowTitle(QStringLiteral("Procurar porta serial"));

    lbCap = dialogHeading(this, "Procura automática de porta serial (SADEC)");
    lbProgresso = new QLabel(this);
    lbProgresso->setObjectName(QStringLiteral("lbProgresso"));
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    // qMax keeps the range from being 0..0 when there are no steps; a bar with that range would
    // show a busy indicator instead.
    pbProgresso->setRange(0, qMax(1, search_->stepCount()));
    pbProgresso->setValue(0);
    // Column 0 holds the port name, which btnUsarClick reads; column 1 holds the result text.
    tbPortas = new QTableWidget(0, 2, this);
    tbPortas->setObjectName(QStringLiteral("tbPortas"));
    tbPortas->setSelectionBehavior(QAbstractItemView::SelectRows);
    tbPortas->setSelectionMode(QAbstractItemView::SingleSelection);
    tbPortas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbPortas->verticalHeader()->hide();
    tbPortas->horizontalHeader()->setStretchLastSection(true);
    tbPortas->setColumnWidth(0, 200);
    tbPortas->setMinimumSize(560, 200);
    DialogButtons buttons(this, DialogButtons::Enter::NoButton);
    btnUsar = buttons.add("btnUsar", "&Usar esta porta", this, &TFormProcura::btnUsarClick);
    btnCancelar = buttons.add("btnCancelar", "&Parar", this, &TFormProcura::btnCancelarClick);

    auto *v = new QVBoxLayout(this);
    v->addWidget(lbCap);
    v->addWidget(lbProgresso);
    v->addWidget(pbProgresso);
    v->addWidget(tbPortas, 1);
    v->addLayout(buttons.row());

    const WindowTexts texts = WindowTexts::load(settings, this, boxes);
    using Use = WindowTexts::Use;
    texts.apply({
        {this, lang::Procura_titulo, Use::Title},
        {lbCap, lang::Procura_capitulo},
        {btnUsar, lang::Procura_btnUsar},
    });
    tbPortas->setHorizontalHeaderLabels(
        {texts.text(lang::Procura_colPorta), texts.text(lang::Procura_colEquipamentos)});
    askingText_ = texts.text(lang::Procura_perguntando);
    noAnswerText_ = texts.text(lang::Procura_semResposta);
    inUseText_ = texts.text(lang::Procura_emUso);
    failedText_ = texts.text(lang::Procura_falha);
    permissionText_ = texts.text(lang::Comunic_msgPortaPermissao);
    addressText_ = texts.text(lang::Procura_endereco);
    doneText_ = texts.text(lang::Procura_concluido);
    noneText_ = texts.text(lang::Procura_nenhum);
    // The cancel button reads "stop" while the search runs, and onFinished changes it to "back".
    stopText_ = withMnemonic(texts.text(lang::Procura_btnParar));
    backText_ = withMnemonic(texts.text(lang::Botoes_btnCancelar));
    btnCancelar->setText(stopText_);

    connect(search_, &PortSearch::progress, this, &TFormProcura::onProgress);
    connect(search_, &PortSearch::portDone, this, &TFormProcura::onPortDone);
    connect(search_, &PortSearch::finished, this, &TFormProcura::onFinished);
    connect(tbPortas, &QTableWidget::itemSelectionChanged, this, &TFormProcura::updateButtons);
    // A double click goes through the same path as the button. Rows that cannot be selected leave
    // nothing selected, so it does nothing for them.
    connect(tbPortas, &QTableWidget::cellDoubleClicked, this, &TFormProcura::btnUsarClick);
    updateButtons();
}

// Every show calls startSearch; the started_ flag makes the search run only once.
void TFormProcura::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    startSearch();
}

void TFormProcura::startSearch() {
    if (started_)
        return;
    started_ = true;
    search_->start();
}

void TFormProcura::onProgress(int done, const QString &port, int address) {
    pbProgresso->setValue(done);
    // %1 is the port and %2 the controller address being asked.
    lbProgresso->setText(askingText_.arg(port).arg(address));
}

void TFormProcura::onPortDone(const PortProbe &probe) {
    QString result;
    switch (probe.outcome) {
    case PortProbe::Outcome::Answered: {
        QStringList found;
        for (const PortProbe::Found &f : probe.found)
            found << addressText_.arg(f.address).arg(f.model);
        result = found.join(QStringLiteral("; "));
        break;
    }
    case PortProbe::Outcome::Silent:
        result = noAnswerText_;
        break;
    case PortProbe::Outcome::InUse:
        result = inUseText_;
        break;
    case PortProbe::Outcome::OpenFailed:
        // A denied open names the port, the current user and the serial device group. Any other
        // open failure shows the system's text.
        result = probe.accessDenied ? permissionText_.arg(probe.port, CurrentUserName(),
                                                          QLatin1String(SerialDeviceGroup))
                                    : failedText_.arg(probe.systemText);
        break;
    }
    const int row = tbPortas->rowCount();
    tbPortas->insertRow(row);
    auto *port = new QTableWidgetItem(probe.port);
    auto *text = new QTableWidgetItem(result);
    const bool usable = probe.outcome == PortProbe::Outcome::Answered;
    // Only a port where controllers answered can be taken.
    for (QTableWidgetItem *item : {port, text}) {
        if (!usable)
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        item->setToolTip(result);
    }
    tbPortas->setItem(row, 0, port);
    tbPortas->setItem(row, 1, text);
    // The first usable row is selected automatically only while nothing is selected, so a row the
    // operator picked is not replaced.
    if (usable && tbPortas->selectedItems().isEmpty())
        tbPortas->selectRow(row);
}

void TFormProcura::onFinished() {
    // The bar is set to full even when the search was stopped early.
    pbProgresso->setValue(pbProgresso->maximum());
    int answered = 0;
    for (const PortProbe &p : search_->results())
        answered += p.outcome == PortProbe::Outcome::Answered ? 1 : 0;
    lbProgresso->setText(answered > 0 ? doneText_.arg(answered) : noneText_);
    btnCancelar->setText(backText_);
    updateButtons();
    // The base reject is called directly, which skips the running check in reject().
    if (after_ == After::Accept)
        accept();
    else if (after_ == After::Reject)
        QDialog::reject();
}

void TFormProcura::updateButtons() {
    const QList<QTableWidgetItem *> selected = tbPortas->selectedItems();
    btnUsar->setEnabled(!selected.isEmpty());
}

void TFormProcura::btnUsarClick() {
    const QList<QTableWidgetItem *> selected = tbPortas->selectedItems();
    if (selected.isEmpty())
        return;
    // Reads column 0 of the selected row, whichever cell was clicked.
    chosen_ = tbPortas->item(selected.first()->row(), 0)->text();
    if (search_->isRunning()) {
        // The port is taken once the port under test is closed again.
        after_ = After::Accept;
        search_->cancel();
        return;
    }
    accept();
}

void TFormProcura::btnCancelarClick() {
    reject();
}

// Also reached through Esc and the window's close. The choice is cleared so chosenPort is empty
// after a stop.
void TFormProcura::reject() {
    if (search_->isRunning()) {
        // Stop first; the window closes when the port under test is free again.
        chosen_.clear();
        after_ = After::Reject;
        search_->cancel();
        return;
    }
    QDialog::reject();
}
