#include "rig.h"

#include "programming/ui/tforminternopq.h"
#include "programming/ui/tformprogress.h"
#include "programming/ui/transferreport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

// A click as the window system delivers it: through the widget's native window, where
// QGuiApplication drops it when a modal window blocks that window. QAbstractButton::click()
// and QTest on the widget would bypass that check.
void clickThroughWindowSystem(QWidget *widget) {
    QWidget *top = widget->window();
    QVERIFY(top->windowHandle());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(top, widget->rect().center()));
}

// The console's windows as they stand when a menu window transfers: the main window owns
// the progress window, the programming hub is modal above it and the menu window modal
// above the hub.
struct ModalStack {
    Rig rig{'B', 3};
    QWidget mainWindow;
    TFormProgress *progress = new TFormProgress(&mainWindow);
    QDialog hub{&mainWindow};
    TFormInternoPq *menu = nullptr;

    ModalStack() {
        rig.context.progress = progress;
        mainWindow.resize(600, 400);
        mainWindow.show();
        hub.setWindowModality(Qt::ApplicationModal);
        hub.show();
        menu = new TFormInternoPq(rig.context, &hub);
        menu->setWindowModality(Qt::ApplicationModal);
        menu->show();
    }
    bool ready() { return QTest::qWaitForWindowExposed(menu); }
};

// A write whose target says what it addresses; its frame says nothing of it.
Exchange write(const char *action, int tray, int block) {
    Exchange x;
    x.request = "frame";
    x.action = QString::fromLatin1(action);
    x.target.tray = tray;
    x.target.block = block;
    return x;
}

} // namespace

class TestTFormProgress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Where a transfer stopped and how far a send got are named from what each request
    // addresses, in the built-in texts here.
    void failureNamesWhatTheRequestAddresses_data() {
        QTest::addColumn<int>("tray");
        QTest::addColumn<int>("block");
        QTest::addColumn<QString>("name");
        QTest::newRow("tray and block") << 4 << 2 << "bandeja 4, bloco 2";
        QTest::newRow("tray") << 10 << -1 << "bandeja 10";
        QTest::newRow("block") << 0 << 3 << "bloco 3";
        QTest::newRow("place only") << 0 << -1 << "pedido 2 de 3";
    }
    void failureNamesWhatTheRequestAddresses() {
        QFETCH(int, tray);
        QFETCH(int, block);
        QFETCH(QString, name);
        const WindowTexts texts;
        TransferPlan plan;
        plan.exchanges << write("first", 0, -1) << write("second", tray, block)
                       << write("third", 0, -1);
        QCOMPARE(TransferReport::requestName(plan, 1, texts), name);
        TransferResult result;
        result.failedExchange = 2;
        result.exchangesDone = 2;
        result.lastErrorCode = 7;
        QCOMPARE(TransferReport::failureDetails(plan, result, texts),
                 (QStringList{"Erro: 7", "Falhou em: pedido 3 de 3",
                              "O equipamento confirmou 2 de 3 partes (até " + name +
                                  "): a programação dele ficou incompleta. Repita o envio."}));
        // A transfer of one request names none.
        plan.exchanges = {write("only", tray, block)};
        QCOMPARE(TransferReport::requestName(plan, 0, texts), QString());
    }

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

    // A silent receive from a modal menu window leaves the failure in the progress window:
    // its "Fechar" must take a click from the window system while hub and menu stay modal.
    void fecharTakesAClickAboveTheModalWindows() {
        ModalStack s;
        QVERIFY(s.ready());
        clickThroughWindowSystem(s.menu->btnRecebe);
        QVERIFY(s.menu->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!s.menu->isBusy(), 8000);
        QVERIFY(s.progress->isVisible());
        QVERIFY(s.progress->btnFechar->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(s.progress));

        clickThroughWindowSystem(s.progress->btnFechar);
        QTRY_VERIFY(!s.progress->isVisible());
        // The menu window took its click, and still takes the next one.
        clickThroughWindowSystem(s.menu->btnRecebe);
        QVERIFY(s.menu->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!s.menu->isBusy(), 8000);
    }

    // A failure left on show outlives the window that started the transfer (the technical
    // menu closes whatever its closing command got): it passes to the hub below, so its
    // "Fechar" still takes a click.
    void failurePassesToTheWindowBelow() {
        ModalStack s;
        QVERIFY(s.ready());
        clickThroughWindowSystem(s.menu->btnRecebe);
        QTRY_VERIFY_WITH_TIMEOUT(!s.menu->isBusy(), 8000);
        QVERIFY(s.progress->isVisible());
        clickThroughWindowSystem(s.menu->btnCancela);
        QVERIFY(!s.menu->isVisible());
        QVERIFY(s.progress->isVisible());
        clickThroughWindowSystem(s.progress->btnFechar);
        QTRY_VERIFY(!s.progress->isVisible());
    }
};

QTEST_MAIN(TestTFormProgress)
#include "tst_tformprogress.moc"
