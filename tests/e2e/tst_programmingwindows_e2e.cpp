/*
 * End-to-end tests of the programming windows against a simulated line. A WindowFixture plays the
 * console: it waits for the controllers to identify themselves and hands each window its context
 * by address. A round trip sets values in one window and sends them, then destroys that window. It
 * then opens a fresh window and receives, so the values it shows can only have come back from the
 * controller. Failure cases check the texts the console shows in the progress memo and the error
 * status.
 */
#include "programming/ui/tformdatahora.h"
#include "programming/ui/tforminternal.h"
#include "programming/ui/tforminternopq.h"
#include "widgets/formattedspinbox.h"
#include "widgets/languagechoice.h"
#include "windowfixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

class TestProgrammingWindowsE2E : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What one window sends, a new window receives back from the controller.
    void compactRoundTrip() {
        SimLine sim({"address=1 model='L101/A'"});
        WindowFixture console(sim.path(), 1);
        // Windows are opened only after the controller at that address has identified itself.
        QVERIFY(console.identified(1));
        {
            TFormInternoPq w(console.context(1));
            w.edtsetpcond->setValue(-42);
            w.edtvacminrampa->setValue(250);
            w.edtvacuomax->setValue(1200);
            w.edthistvacuo->setValue(75);
            w.language->rdbspan->setChecked(true);
            pressSend(w);
            // A hidden progress window after the send means no failure was reported.
            QVERIFY(!console.progress.isVisible());
        }
        TFormInternoPq w(console.context(1));
        press(w, w.btnRecebe);
        QCOMPARE(w.edtsetpcond->value(), -42);
        QCOMPARE(w.edtvacminrampa->value(), 250);
        QCOMPARE(w.edtvacuomax->value(), 1200);
        QCOMPARE(w.edthistvacuo->value(), 75);
        QVERIFY(w.language->rdbspan->isChecked());
        QCOMPARE(console.errorStatus, QString("Recebido com sucesso."));
        // Once the receive ends, polling of the line is not left suspended.
        QVERIFY(!console.link.poller().PollingSuspended());
    }

    void fullSizeVersion3RoundTrip() {
        SimLine sim({"address=2 model=KV2101 version='Vers. 3.02'"});
        WindowFixture console(sim.path(), 2);
        QVERIFY(console.identified(2));
        {
            TFormInternal w(console.context(2));
            // A version-3 full-size controller enables the vacuum label; the version-2 one below
            // leaves it disabled.
            QVERIFY(w.lbVacuo->isEnabled());
            w.edttemp->setValue(-30);
            w.edtVacMinimo->setValue(180);
            w.edtVacMaximo->setValue(1900);
            w.edtVacHisterese->setValue(40);
            w.language->rdbeng->setChecked(true);
            pressSend(w);
        }
        TFormInternal w(console.context(2));
        press(w, w.btnRecebe);
        QCOMPARE(w.edttemp->value(), -30);
        QCOMPARE(w.edtVacMinimo->value(), 180);
        QCOMPARE(w.edtVacMaximo->value(), 1900);
        QCOMPARE(w.edtVacHisterese->value(), 40);
        QVERIFY(w.language->rdbeng->isChecked());
    }

    // The table a version-2 controller keeps comes back whole after it was written back;
    // a block left unanswered leaves the window's table as it was.
    void version2TableAndBlockFailure() {
        SimLine sim({"address=1 model=KV2201 version='Vers. 2.00'",
                     "address=2 model=KV2201 version='Vers. 2.00' silentblock=3"});
        WindowFixture console(sim.path(), 2);
        QVERIFY(console.identified(1));
        QVERIFY(console.identified(2));
        // This holds the table as first received, before the write, to show it comes back whole
        // afterwards.
        ParamTableArray first{};
        {
            TFormInternal w(console.context(1));
            QVERIFY(!w.lbVacuo->isEnabled());
            press(w, w.btnRecebe);
            first = w.ParamTable;
            w.edttemp->setValue(-25);
            pressSend(w);
            QVERIFY(!console.progress.isVisible());
        }
        {
            TFormInternal w(console.context(1));
            press(w, w.btnRecebe);
            QCOMPARE(w.ParamTable, first);
            QCOMPARE(w.edttemp->value(), -25);
        }
        TFormInternal w(console.context(2));
        // This value is set before receiving, to show that a failed receive keeps it.
        w.edttemp->setValue(11);
        press(w, w.btnRecebe);
        QCOMPARE(w.ParamTable, ParamTableArray{});
        QCOMPARE(w.edttemp->value(), 11);
        QCOMPARE(console.progress.Memo->toPlainText(),
                 QString("Falha ao receber Menu Interno\nO equipamento não respondeu.\n"
                         "Falhou em: bloco 3"));
        QCOMPARE(console.errorStatus, QString("O equipamento não respondeu."));
    }

    void refusalAndSilence() {
        // refuse=12 makes the first controller refuse writes, and the console reports that as
        // "Erro: 12".
        SimLine sim({"address=1 model='L101/C' refuse=12", "address=2 model='L101/B' silent"});
        WindowFixture console(sim.path(), 2);
        QVERIFY(console.identified(1));
        {
            TFormInternoPq w(console.context(1));
            pressSend(w);
            QCOMPARE(console.progress.Memo->toPlainText(),
                     QString("Falha ao enviar Menu Interno\nErro: 12"));
            QCOMPARE(console.errorStatus, QString("Erro: 12"));
        }
        // The progress window and status are cleared so the next checks see only the silent
        // controller's messages.
        console.progress.hide();
        console.errorStatus.clear();
        // The silent controller never identifies itself: the table says what it is.
        aparelho &silent = console.link.equipments()[2];
        // Family and version level are filled in by hand, since this controller never sends its
        // identification.
        silent.Family = 'B';
        silent.VersionLevel = 1;
        TFormInternoPq w(console.context(2));
        w.edtvacuomax->setValue(333);
        const qsizetype before = console.writtenOf({"32", "03"}).size();
        press(w, w.btnRecebe);
        // The receive writes three frames of types "32"/"03" to the silent controller before
        // reporting the failure.
        QCOMPARE(console.writtenOf({"32", "03"}).size() - before, 3);
        QCOMPARE(w.edtvacuomax->value(), 333);
        QCOMPARE(console.progress.Memo->toPlainText(),
                 QString("Falha ao receber Menu Interno\nO equipamento não respondeu."));
        QCOMPARE(console.errorStatus, QString("O equipamento não respondeu."));
    }

    // Send sets the controller's clock to the PC's; Receive shows it back.
    void clockSetAndRead_data() {
        QTest::addColumn<QString>("equipment");
        QTest::newRow("compact") << "address=1 model='L101/D'";
        QTest::newRow("full-size version 3") << "address=1 model=KV2101 version='Vers. 3.02'";
    }
    void clockSetAndRead() {
        QFETCH(QString, equipment);
        SimLine sim({equipment});
        WindowFixture console(sim.path(), 1);
        QVERIFY(console.identified(1));
        TFormDataHora w(console.context(1));
        const QDateTime set(QDate(2031, 7, 20), QTime(6, 5, 4));
        // The window's clock is replaced, so the time sent is a fixed, known value.
        w.clock = [set] { return set; };
        pressSend(w);
        // Sending alone leaves the date field empty; only Receive fills it.
        QVERIFY(w.edtData->text().isEmpty());
        press(w, w.btnRecebe);
        QCOMPARE(w.edtData->text(), QLocale().toString(set.date(), QLocale::ShortFormat));
        QVERIFY(w.received().DateTime.has_value());
        // Up to a minute is allowed between the time set and the time read back.
        QVERIFY(qAbs(w.received().DateTime->secsTo(set)) < 60);
        QVERIFY(console.errorStatus.isEmpty());
    }
};

QTEST_MAIN(TestProgrammingWindowsE2E)
#include "tst_programmingwindows_e2e.moc"
