/*
 * Base dialog for the menu windows. A subclass calls loadTexts, builds its fields, then adds a
 * foot, and supplies receiveTransfer and sendTransfer. A click runs portIsOpen, then the
 * subclass's plan, then runTransfer, which starts the engine job and shows the shared progress
 * window. The job's finished signal leads to transferEnded, which reports the outcome and runs the
 * callbacks. busy_ rests the buttons and blocks closing while a job runs. sendAllowed_ keeps
 * Enviar off until allowSend.
 */
#include "programming/ui/programmingwindow.h"

#include "link/devicelink.h"
#include "programming/ui/tformprogress.h"
#include "programming/ui/transferreport.h"
#include "widgets/languagechoice.h"
#include "widgets/messageboxes.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

ProgrammingWindow::ProgrammingWindow(const ProgrammingContext &context, QWidget *parent)
    : QDialog(parent), context_(context) {}

const aparelho &ProgrammingWindow::equipment() const {
    return context_.link->equipments()[context_.address];
}

void ProgrammingWindow::loadTexts() {
    // Must run before addButtonRow or addFoot, since both apply captions from texts_.
    texts_ = WindowTexts::load(this, *context_.boxes);
}

void ProgrammingWindow::addButtonRow(QBoxLayout *layout, bool receive) {
    if (receive) {
        // With receive false, btnRecebe stays null; the loop below and setBusy skip it.
        btnRecebe = new QPushButton(QStringLiteral("&Receber"), this);
        btnRecebe->setObjectName(QStringLiteral("btnRecebe"));
        texts_.apply(btnRecebe, lang::Botoes_btnReceber);
    }
    btnEnvia = new QPushButton(QStringLiteral("&Enviar"), this);
    btnEnvia->setObjectName(QStringLiteral("btnEnvia"));
    btnCancela = new QPushButton(QStringLiteral("&Voltar"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    texts_.apply({
        {btnEnvia, lang::Botoes_btnEnviar},
        {btnCancela, lang::Botoes_btnCancelar},
    });
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : {btnRecebe, btnEnvia, btnCancela}) {
        if (!b)
            continue;
        // In a dialog, push buttons take Enter by default; turning that off means Enter in a field
        // presses nothing.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    layout->addLayout(row);
    if (btnRecebe)
        connect(btnRecebe, &QPushButton::clicked, this, [this] { btnRecebeClick(); });
    connect(btnEnvia, &QPushButton::clicked, this, [this] { btnEnviaClick(); });
    connect(btnCancela, &QPushButton::clicked, this, &ProgrammingWindow::reject);
    // sendAllowed_ starts true, but a window with this row starts with Enviar resting until
    // allowSend.
    sendAllowed_ = false;
    btnEnvia->setEnabled(false);
}

void ProgrammingWindow::allowSend() {
    sendAllowed_ = true;
    if (btnEnvia)
        btnEnvia->setEnabled(!busy_);
}

void ProgrammingWindow::addFoot(QBoxLayout *layout, Foot foot) {
    layout->addStretch();
    // SendAndBack drops Receiver and allows sending at once.
    addButtonRow(layout, foot != Foot::SendAndBack);
    if (foot == Foot::SendAndBack)
        allowSend();
    if (foot != Foot::ButtonsAndStatusBar)
        return;
    stBar = new QStatusBar(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    stBar->setSizeGripEnabled(false);
    layout->addWidget(stBar);
}

LanguageChoice *ProgrammingWindow::addLanguageChoice(QBoxLayout *layout, const LanguageKeys &keys) {
    layout->addSpacing(12);
    auto *choice = new LanguageChoice(this);
    layout->addWidget(choice);
    texts_.apply({
        {choice->rdbport, keys.portuguese},
        {choice->rdbspan, keys.spanish},
        {choice->rdbeng, keys.english},
    });
    return choice;
}

bool ProgrammingWindow::portIsOpen() {
    if (context_.link->port().isOpen())
        return true;
    context_.boxes->error(this, QString(), texts_.text(lang::MSG_msgErro));
    return false;
}

void ProgrammingWindow::btnRecebeClick() {
    if (!portIsOpen())
        return;
    if (std::optional<MenuTransfer> t = receiveTransfer())
        runTransfer(t->plan, t->texts, std::move(t->onSuccess), std::move(t->onEnded));
}

void ProgrammingWindow::btnEnviaClick() {
    if (!portIsOpen())
        return;
    if (std::optional<MenuTransfer> t = sendTransfer())
        runTransfer(t->plan, t->texts, std::move(t->onSuccess), std::move(t->onEnded));
}

void ProgrammingWindow::identifyAnew() {
    context_.link->forgetIdentity(context_.address);
    if (context_.refreshDisplay)
        context_.refreshDisplay();
}

bool ProgrammingWindow::runTransfer(const TransferPlan &plan, const TransferTexts &texts,
                                    std::function<void()> onSuccess,
                                    std::function<void(const TransferResult &)> onEnded) {
    // A second click while a job runs starts nothing.
    if (busy_)
        return false;
    TransferEngine::StartOutcome outcome = TransferEngine::StartOutcome::Started;
    TransferJob *job = context_.link->engine().start(plan, &outcome);
    if (!job) {
        // The port went away since the check, or start/stop of the main window holds the
        // line: the same box as a closed port, or nothing while the other exchange runs.
        if (outcome == TransferEngine::StartOutcome::PortClosed)
            context_.boxes->error(this, QString(), texts_.text(lang::MSG_msgErro));
        return false;
    }
    TFormProgress *progress = context_.progress;
    // The progress window is shared by all windows, so its title, caption and bar are set afresh
    // for each run.
    progress->setWindowTitle(texts_.text(lang::Progresso_titulo));
    texts_.apply(progress->btnFechar, lang::Progresso_btnFechar);
    progress->SetStatus(texts.running);
    progress->SetMaximum(plan.progressMaximum);
    progress->SetPosition(0);
    progress->showForTransfer(this);
    setBusy(true);
    connect(job, &TransferJob::progress, progress, &TFormProgress::SetPosition);
    // Captures plan and texts by value, since the caller's references do not outlive the click
    // handler.
    connect(job, &TransferJob::finished, this,
            [this, plan, texts, onSuccess = std::move(onSuccess),
             onEnded = std::move(onEnded)](const TransferResult &result) {
                transferEnded(plan, result, texts, onSuccess, onEnded);
            });
    return true;
}

void ProgrammingWindow::transferEnded(const TransferPlan &plan, const TransferResult &result,
                                      const TransferTexts &texts,
                                      const std::function<void()> &onSuccess,
                                      const std::function<void(const TransferResult &)> &onEnded) {
    // Cleared first, so the buttons return and a callback may start a new transfer without being
    // refused.
    setBusy(false);
    TFormProgress *progress = context_.progress;
    if (result.ok) {
        progress->hide();
        const QString done = TransferReport::success(plan, texts_);
        if (stBar)
            stBar->showMessage(done);
        if (texts.errorStatus && context_.setErrorStatus)
            context_.setErrorStatus(done);
        // Only a receive that succeeded unlocks Enviar.
        if (!TransferReport::isSend(plan))
            allowSend();
        if (onSuccess)
            onSuccess();
    } else {
        // The bar shows what was done, never a full bar beside a failure.
        const int total = qMax(1, int(plan.exchanges.size()));
        // Multiplies before dividing: a maximum of 100 with 2 of 5 exchanges done gives 40. total
        // is at least 1, so an empty plan divides by 1.
        progress->SetPosition(progress->ProgressBar->maximum() * result.exchangesDone / total);
        progress->SetStatus(texts.failure);
        progress->AddMessage(texts.failure);
        for (const QString &line : TransferReport::failureDetails(plan, result, texts_))
            progress->AddMessage(line);
        progress->ShowDetails();
        const QString cause = TransferReport::cause(result, texts_);
        if (stBar)
            stBar->showMessage(cause);
        if (texts.errorStatus && context_.setErrorStatus)
            context_.setErrorStatus(cause);
    }
    // Runs after either outcome, and after onSuccess.
    if (onEnded)
        onEnded(result);
}

void ProgrammingWindow::setBusy(bool busy) {
    busy_ = busy;
    for (QPushButton *b : {btnRecebe, btnEnvia, btnCancela})
        if (b)
            b->setEnabled(!busy && (b != btnEnvia || sendAllowed_));
}

void ProgrammingWindow::reject() {
    // Escape also reaches here, so a running transfer cannot be left this way.
    if (busy_)
        return;
    QDialog::reject();
}

void ProgrammingWindow::closeEvent(QCloseEvent *event) {
    if (busy_) {
        // Closing from the title bar is refused while busy.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
