#include "programming/ui/tformprogress.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

class TestTFormProgress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compactWhileRunningDetailsAfterFailure() {
        TFormProgress p;
        QVERIFY(p.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(p.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        p.SetStatus("Recebendo Menu Interno");
        p.SetMaximum(7);
        p.SetPosition(0);
        p.showForTransfer();
        QCOMPARE(p.size(), QSize(428, 60));
        QVERIFY(!p.Memo->isVisible());
        QCOMPARE(p.lbStatus->text(), QString("Recebendo Menu Interno"));
        p.SetPosition(13); // above the maximum: full
        QCOMPARE(p.ProgressBar->value(), 7);

        p.AddMessage("Falha ao receber Menu Interno");
        p.ShowDetails();
        QCOMPARE(p.size(), QSize(428, 170));
        QVERIFY(p.Memo->isVisible());
        QVERIFY(p.btnFechar->isVisible());
        QCOMPARE(p.Memo->toPlainText(), QString("Falha ao receber Menu Interno"));
    }

    // A transfer that starts while a failure is still on show keeps the earlier lines; one
    // that starts after "Fechar" begins afresh.
    void memoClearedOnlyWhenTheWindowBecomesVisible() {
        TFormProgress p;
        p.showForTransfer();
        p.AddMessage("first failure");
        p.ShowDetails();
        p.showForTransfer();
        QCOMPARE(p.Memo->toPlainText(), QString("first failure"));
        QCOMPARE(p.height(), 170);

        QTest::mouseClick(p.btnFechar, Qt::LeftButton);
        QVERIFY(!p.isVisible());
        p.showForTransfer();
        QVERIFY(p.Memo->toPlainText().isEmpty());
        QVERIFY(!p.Memo->isVisible());
        QCOMPARE(p.height(), 60);
    }
};

QTEST_MAIN(TestTFormProgress)
#include "tst_tformprogress.moc"
