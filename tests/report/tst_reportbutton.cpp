#include "../support/scriptedboxes.h"
#include "link/equipment.h"
#include "programming/auditjournal.h"
#include "recording/ui/tformcharthist.h"
#include "report/runseal.h"
#include "report/ui/reportbutton.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

const QByteArray runFile = "Hist\xf3rico Liofilizador KV2101 - 13/12/26_08:00:00 - *F-V1\r\n"
                           " 2  0\r\n"
                           "13/12/26 08:00:00 1000 -40.0 -30.0 10.0 1.1 0.0 0.0 0.0 0.0 0.0 "
                           "0.0 0.0 0.0\r\n"
                           "13/12/26 08:00:30 800 -45.5 -30.0 5.5 1.2 0.0 0.0 0.0 0.0 0.0 "
                           "0.0 0.0 0.0\r\n";

// Answers the report's prompt as an operator would, once it is up; notes how much wider it is
// than its title.
void answerPromptWith(const QString &lot, bool accept, int *roomBesideTitle = nullptr) {
    QTimer::singleShot(0, [=] {
        auto *prompt = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(prompt && prompt->objectName() == QStringLiteral("ReportPrompt"));
        QFont bold = prompt->font();
        bold.setBold(true);
        if (roomBesideTitle)
            *roomBesideTitle =
                prompt->width() - QFontMetrics(bold).horizontalAdvance(prompt->windowTitle());
        QTest::keyClicks(prompt->findChild<QLineEdit *>("edLote"), lot);
        QTest::keyClicks(prompt->findChild<QLineEdit *>("edOperador"), "Ana");
        QTest::keyClick(prompt, accept ? Qt::Key_Return : Qt::Key_Escape);
    });
}

} // namespace

// The history viewer's "Relatório" button on a loaded run file.
class TestReportButton : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With a PDF viewer the report opens in it; without one the operator is told where the
    // file was written (before, nothing at all appeared).
    void reportOfTheLoadedFile_data() {
        QTest::addColumn<bool>("hasViewer");
        QTest::newRow("a viewer opens it") << true;
        QTest::newRow("no viewer") << false;
    }
    void reportOfTheLoadedFile() {
        QFETCH(bool, hasViewer);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("Dados"));
        const QString run = dir.filePath("Dados/KV2101-131226_0800.dat");
        QFile f(run);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(runFile);
        f.close();
        aparelho e;
        QVERIFY(RunSealer(AuditJournal::pathIn(dir.path()), "console")
                    .stopped(run, 1, e, QDateTime::currentDateTime()));

        ScriptedBoxes boxes;
        TFormChartHist viewer(nullptr, {}, &boxes);
        ReportContext context;
        context.workDir = dir.path();
        context.boxes = &boxes;
        const QString pdf = dir.filePath("report.pdf");
        QString suggested;
        context.choosePdf = [&](QWidget *, const QString &s) {
            suggested = s;
            return pdf;
        };
        QStringList opened;
        context.openPdf = [&](const QString &path) {
            opened << path;
            return hasViewer;
        };
        QToolButton *button = addReportButton(viewer, context);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(!button->isEnabled()); // nothing loaded yet

        QSignalSpy loaded(&viewer, &TFormChartHist::loadFinished);
        viewer.loadFile(run);
        QVERIFY(loaded.wait(10000));
        QVERIFY(button->isEnabled());
        boxes.errors.clear(); // the viewer's own word on the language file of this folder

        answerPromptWith("L-7", false); // cancelled: nothing asked, nothing written
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(suggested.isEmpty());
        QVERIFY(!QFile::exists(pdf));

        int room = 0;
        answerPromptWith("L-7", true, &room);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(suggested, dir.filePath("Dados/KV2101-131226_0800.pdf"));
        QVERIFY2(boxes.errors.isEmpty(), qPrintable(boxes.errors.join('\n')));
        QCOMPARE(opened, QStringList{pdf});
        if (hasViewer) {
            QCOMPARE(boxes.warnings, QStringList());
        } else {
            QCOMPARE(boxes.warnings.size(), 1);
            QVERIFY2(boxes.warnings.first().contains(QDir::toNativeSeparators(pdf)) &&
                         boxes.warnings.first().contains(QStringLiteral("gravado")),
                     qPrintable(boxes.warnings.first()));
        }
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished(20000));
        const QByteArray out = text.readAllStandardOutput();
        QVERIFY2(out.contains("L-7") && out.contains("Ana") && out.contains("intacto"),
                 out.constData());
        // Its title is its question: room for all of it beside a title bar's buttons.
        QVERIFY2(room >= 150, qPrintable(QString::number(room)));
    }
};

QTEST_MAIN(TestReportButton)
#include "tst_reportbutton.moc"
