/*
 * Puts the report button on the history viewer's toolbar and runs the report from it. The button
 * is enabled only after a load that succeeded and has records. A click asks for the lot, product
 * and operator, then for a PDF path through the context's choosePdf. It then builds the report
 * from the loaded run file and the journals in workDir, writes the PDF and hands it to openPdf.
 * Cancelling either question ends the click without a message; a build or write error is shown in
 * one error box.
 */
#include "report/ui/reportbutton.h"

#include "alarms/alarmjournal.h"
#include "programming/auditjournal.h"
#include "recording/ui/tformcharthist.h"
#include "report/runreport.h"
#include "report/ui/reportpdf.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

// What a title bar takes besides the title: the window's icon and three buttons.
constexpr int TitleBarButtonsWidth = 160;

// Lot, product and operator of the report.
struct ReportAnswers {
    QString lot;
    QString product;
    QString operatorName;
};

std::optional<ReportAnswers> askReportAnswers(QWidget *parent, const LanguageTexts &t) {
    QDialog prompt(parent);
    prompt.setObjectName(QStringLiteral("ReportPrompt"));
    prompt.setWindowTitle(t.text(lang::Relatorio_pedido));
    // The title is the question: wide enough for a title bar to show it whole beside its
    // buttons, not "Lot, product and ... ator of the report".
    QFont title = prompt.font();
    title.setBold(true);
    prompt.setMinimumWidth(QFontMetrics(title).horizontalAdvance(prompt.windowTitle()) +
                           TitleBarButtonsWidth);
    auto *form = new QFormLayout(&prompt);
    // Each caption gets '&', which makes its first letter the keyboard shortcut that focuses the
    // field the form pairs with it.
    const auto edit = [&](const char *name, const LangKey &caption) {
        auto *e = new QLineEdit(&prompt);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(260);
        form->addRow(QLatin1Char('&') + t.text(caption), e);
        return e;
    };
    QLineEdit *lot = edit("edLote", lang::Relatorio_lote);
    QLineEdit *product = edit("edProduto", lang::Relatorio_produto);
    QLineEdit *who = edit("edOperador", lang::Relatorio_operador);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &prompt);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &prompt, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &prompt, &QDialog::reject);
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;
    // The answers are trimmed, and empty answers are accepted as they are.
    return ReportAnswers{lot->text().trimmed(), product->text().trimmed(), who->text().trimmed()};
}

void makeReport(TFormChartHist &viewer, const ReportContext &c) {
    // A context without boxes falls back to the standard message boxes.
    MessageBoxes &boxes = c.boxes ? *c.boxes : MessageBoxes::standard();
    const std::optional<ReportAnswers> answers = askReportAnswers(&viewer, c.texts);
    if (!answers)
        return;
    const QString run = viewer.loadingPath();
    const QFileInfo info(run);
    // The suggested PDF sits beside the run file and takes its name: /data/run.12.csv gives
    // /data/run.12.pdf, because completeBaseName drops only the last suffix.
    const QString suggested = info.absoluteDir().filePath(info.completeBaseName() + ".pdf");
    const QString pdf = c.choosePdf(&viewer, suggested);
    // An empty path means the save question was cancelled.
    if (pdf.isEmpty())
        return;
    ReportRequest request;
    request.runFile = run;
    // Both journals are looked for in workDir, and the request allows either one to be absent.
    request.journal = AuditJournal::pathIn(c.workDir);
    request.alarms = AlarmJournal::pathIn(c.workDir);
    request.lot = answers->lot;
    request.product = answers->product;
    request.operatorName = answers->operatorName;
    QString error;
    {
        // A month of records takes a moment to read and draw.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Nothing in this block returns early, so the wait cursor set above is always restored.
        const ReportBuild build = buildRunReport(request);
        if (!build.ok)
            error = build.error;
        else if (!writeReportPdf(build.report, c.texts, c.colors, pdf, &error))
            error = error.isEmpty() ? pdf : error;
        QApplication::restoreOverrideCursor();
    }
    if (!error.isEmpty()) {
        boxes.error(&viewer, QString(), c.texts.text(lang::Relatorio_erro) + ":\n" + error);
        return;
    }
    // When nothing can open the PDF, the operator is shown where it was written, as a warning
    // rather than an error.
    if (!c.openPdf(pdf))
        boxes.warning(&viewer, c.texts.text(lang::Relatorio_gravadoEm) + QLatin1Char('\n') +
                                   QDir::toNativeSeparators(pdf));
}

} // namespace

QToolButton *addReportButton(TFormChartHist &viewer, ReportContext context) {
    // Defaults fill in only the hooks left empty, so a caller can supply either one.
    if (!context.choosePdf)
        context.choosePdf = [](QWidget *parent, const QString &suggested) {
            return QFileDialog::getSaveFileName(parent, QString(), suggested,
                                                QStringLiteral("PDF (*.pdf)"));
        };
    if (!context.openPdf)
        context.openPdf = [](const QString &pdf) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(pdf));
        };
    QToolBar *bar = viewer.toolBar();
    bar->addSeparator();
    auto *button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("btnRelatorio"));
    button->setText(QLatin1Char('&') + context.texts.text(lang::Relatorio_botao));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    // The button starts disabled, and each load decides again, so a failed or empty load disables
    // it.
    button->setEnabled(false);
    bar->addWidget(button);
    QObject::connect(&viewer, &TFormChartHist::loadFinished, button, [button, &viewer](bool ok) {
        button->setEnabled(ok && !viewer.records().isEmpty());
    });
    // The context is copied into the handler, so its texts, colours and hooks stay as they were
    // when the button was added. The viewer is the connection's context object, so the handler
    // goes away with it.
    QObject::connect(button, &QToolButton::clicked, &viewer,
                     [&viewer, context] { makeReport(viewer, context); });
    return button;
}
