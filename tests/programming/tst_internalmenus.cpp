/*
 * Tests the internal-menu windows against a simulated controller that answers command 32:
 * TFormInternoPq for compact rigs and TFormInternal for full-size ones. Two helpers build
 * version-2 answers. block() makes one column block of ten values, and version2Answer() picks
 * block 0 or a column block from the block digit of a read request. The tests cover receive and
 * send frames for versions 1, 2 and 3, editor limits, an "Enviar" button held disabled until a
 * receive succeeds, failure messages that name the failing block, and English texts.
 */
#include "../support/testpaths.h"
#include "rig.h"

#include <QProgressBar>
#include <QStatusBar>

#include "programming/ui/tforminternal.h"
#include "programming/ui/tforminternopq.h"
#include "widgets/formattedspinbox.h"
#include "widgets/languagechoice.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// A version-2 block answer: its digit, then ten three-digit values.
QByteArray block(int b, int base) {
    // For example, block(3, 300) gives "323" followed by "300301302...309", which is exactly what
    // the window must send back for block 3.
    QByteArray body = "32" + QByteArray::number(b);
    for (int row = 0; row < 10; ++row)
        body += QByteArray::number(base + row).rightJustified(3, '0');
    return Rig::answer(body);
}

// Answers a read of the full menu, version 2: block 0, then each column block.
QByteArray version2Answer(const QByteArray &frame, int silentBlock = -1) {
    // Only read requests are answered: the frame must carry "321" at offsets 3 to 5. Anything
    // else, including writes, gets silence.
    if (frame.mid(3, 3) != "321")
        return {};
    // The block digit follows at offset 6. For example, a request for block 4 reads '4' and is
    // answered with block(4, 400).
    const int b = frame.at(6) - '0';
    // silentBlock lets a test leave one block unanswered. The default of -1 matches no block.
    if (b == silentBlock)
        return {};
    // Block 0 holds the digit 2 and the temperature +012, which the window shows as 12 in edttemp.
    return b == 0 ? Rig::answer("320"
                                "2+012")
                  : block(b, 100 * b);
}

} // namespace

class TestInternalMenus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void compactReceiveShowsTheAnswer() {
        Rig rig('B', 1);
        // The 17 characters after "32" are one digit, then four four-digit fields: 1, -040, 0123,
        // 2000, 0050. Digit 1 checks rdbspan, and the editors show -040, 123, 2000 and 050.
        rig.reply = [](const QByteArray &) {
            return Rig::answer("32"
                               "1-040012320000050");
        };
        TFormInternoPq w(rig.context);
        press(w, w.btnRecebe);
        QCOMPARE(rig.written("32"), QList<QByteArray>{Rig::request(32, "1")});
        QVERIFY(w.language->rdbspan->isChecked());
        QCOMPARE(w.edtsetpcond->text(), QString("-040"));
        QCOMPARE(w.edtvacminrampa->text(), QString("123"));
        QCOMPARE(w.edtvacuomax->value(), 2000);
        QCOMPARE(w.edthistvacuo->text(), QString("050"));
        // After the receive the progress window is hidden again, and polling is not left
        // suspended.
        QVERIFY(!rig.progress.isVisible());
        // The success is said where the operator looks: the window's foot and the status bar.
        QCOMPARE(rig.errorStatus, QString("Recebido com sucesso."));
        QCOMPARE(w.stBar->currentMessage(), QString("Recebido com sucesso."));
        QVERIFY(rig.link.poller().PollingSuspended() == false);
    }

    void compactSendTakesTheControls() {
        Rig rig('C', 1);
        rig.reply = [](const QByteArray &) { return Rig::ack(); };
        TFormInternoPq w(rig.context);
        // The send frame is "0" for a write, then the digit 0 for the Portuguese radio button,
        // then the four fields padded to four digits: -45 becomes "-045" and 300 becomes "0300".
        w.edtsetpcond->setValue(-45);
        w.edtvacminrampa->setValue(300);
        w.edtvacuomax->setValue(9999);
        w.edthistvacuo->setValue(999);
        w.language->rdbport->setChecked(true);
        pressSend(w);
        QCOMPARE(rig.written("32"), QList<QByteArray>{Rig::request(32, "0"
                                                                       "0"
                                                                       "-045"
                                                                       "0300"
                                                                       "9999"
                                                                       "0999")});
        QVERIFY(!rig.progress.isVisible());
    }

    // The editors hold what their fields hold: a value typed beyond them never widens a frame.
    void compactEditorsHaveTheFieldLimits() {
        Rig rig('D', 1);
        TFormInternoPq w(rig.context);
        QCOMPARE(w.edtsetpcond->minimum(), -100);
        QCOMPARE(w.edtsetpcond->maximum(), 100);
        QCOMPARE(w.edtvacminrampa->maximum(), 9999);
        QCOMPARE(w.edtvacuomax->maximum(), 9999);
        QCOMPARE(w.edthistvacuo->maximum(), 9999); // a "0000" field
    }

    // "Enviar" never writes the window's empty defaults: it rests until a receive succeeded.
    void sendRestsUntilAReceiveSucceeded_data() {
        QTest::addColumn<char>("family");
        QTest::newRow("compact") << 'B';
        QTest::newRow("full-size") << 'F';
    }
    void sendRestsUntilAReceiveSucceeded() {
        QFETCH(char, family);
        // The compact rig uses 'B' with 1 and the full-size one uses 'F' with 2, the same second
        // argument the version tests vary.
        Rig rig(family, family == 'B' ? 1 : 2);
        std::unique_ptr<ProgrammingWindow> w;
        if (family == 'B')
            w = std::make_unique<TFormInternoPq>(rig.context);
        else
            w = std::make_unique<TFormInternal>(rig.context);
        w->show();
        // A disabled button ignores the mouse click, so nothing at all is written.
        QVERIFY(!w->btnEnvia->isEnabled());
        QTest::mouseClick(w->btnEnvia, Qt::LeftButton);
        QVERIFY(rig.line.written.isEmpty());

        // No reply is set yet, so this receive goes unanswered and the button stays disabled.
        press(*w, w->btnRecebe); // silence
        QVERIFY(!w->btnEnvia->isEnabled());

        rig.reply = [family](const QByteArray &f) {
            // Offset 5 holds the read or write digit. Frames with '0' are writes and get an ack,
            // while the others get a full answer for the family.
            if (f.at(5) == '0')
                return Rig::ack();
            return family == 'B' ? Rig::answer("32"
                                               "1-040012320000050")
                                 : version2Answer(f);
        };
        press(*w, w->btnRecebe);
        QVERIFY(w->btnEnvia->isEnabled());
        press(*w, w->btnEnvia);
        // The last command-32 frame has '0' at offset 5, so the press really did write.
        QCOMPARE(rig.written("32").last().at(5), '0');
    }

    void fullWindowVacuumGroupOnlyForVersion3_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("version 1") << 1 << false;
        QTest::newRow("version 2") << 2 << false;
        QTest::newRow("version 3") << 3 << true;
    }
    void fullWindowVacuumGroupOnlyForVersion3() {
        QFETCH(int, version);
        QFETCH(bool, enabled);
        // Only version 3 enables the vacuum label and the maximum editor. The temperature label
        // stays enabled and the editor ranges are the same in all three versions.
        Rig rig('X', version);
        TFormInternal w(rig.context);
        QCOMPARE(w.lbVacuo->isEnabled(), enabled);
        QCOMPARE(w.edtVacMaximo->isEnabled(), enabled);
        QVERIFY(w.lbTemperatura->isEnabled());
        QCOMPARE(w.edttemp->minimum(), -100);
        QCOMPARE(w.edtVacMaximo->maximum(), 2000);
        QCOMPARE(w.edtVacHisterese->maximum(), 999);
    }

    void fullVersion3RoundTrip() {
        Rig rig('F', 3);
        // Version 3 is one frame: the digit 2, which checks rdbeng, then -035, 0150, 1800 and 020.
        // Sending writes the same fields back after "0".
        rig.reply = [](const QByteArray &f) {
            return f.mid(3, 3) == "321" ? Rig::answer("32"
                                                      "2-035"
                                                      "0150"
                                                      "1800"
                                                      "020")
                                        : Rig::ack();
        };
        TFormInternal w(rig.context);
        press(w, w.btnRecebe);
        QVERIFY(w.language->rdbeng->isChecked());
        QCOMPARE(w.edttemp->text(), QString("-035"));
        QCOMPARE(w.edtVacMinimo->value(), 150);
        QCOMPARE(w.edtVacMaximo->value(), 1800);
        QCOMPARE(w.edtVacHisterese->value(), 20);
        pressSend(w);
        QCOMPARE(rig.written("32").last(), Rig::request(32, "0"
                                                            "2"
                                                            "-035"
                                                            "0150"
                                                            "1800"
                                                            "020"));
    }

    void version1ReadsAndWritesOneShortFrame() {
        Rig rig('F', 1);
        rig.reply = [](const QByteArray &f) {
            // Version 1 carries only the digit 0 and the temperature +005, so receive and send are
            // one short frame each.
            return f.mid(3, 3) == "321" ? Rig::answer("32"
                                                      "0+005")
                                        : Rig::ack();
        };
        TFormInternal w(rig.context);
        press(w, w.btnRecebe);
        QCOMPARE(w.edttemp->text(), QString("+005"));
        QVERIFY(w.language->rdbport->isChecked());
        pressSend(w);
        QCOMPARE(rig.written("32"),
                 (QList<QByteArray>{Rig::request(32, "1"), Rig::request(32, "0"
                                                                            "0"
                                                                            "+005")}));
    }

    void version2CarriesTheTableUnchanged() {
        Rig rig('X', 2);
        rig.reply = [](const QByteArray &f) {
            // Block b answers the values 100*b to 100*b+9. So ParamTable[0][0] is block 1, row 0 =
            // 100, and ParamTable[9][4] is block 5, row 9 = 509: the table is indexed by row, then
            // by block minus one.
            return f.mid(3, 3) == "321" ? version2Answer(f) : Rig::ack();
        };
        TFormInternal w(rig.context);
        press(w, w.btnRecebe);
        QCOMPARE(w.ParamTable[0][0], 100);
        QCOMPARE(w.ParamTable[9][4], 509);
        QCOMPARE(w.edttemp->value(), 12);
        // Clearing the written frames leaves only the send's six: block 0 and the five column
        // blocks.
        rig.line.written.clear();
        pressSend(w);
        const QList<QByteArray> sent = rig.written("32");
        QCOMPARE(sent.size(), 6);
        QCOMPARE(sent[0], Rig::request(32, "0"
                                           "0"
                                           "2"
                                           "+012"));
        // Block 3 goes back as the same thirty digits it was received as.
        QCOMPARE(sent[3], Rig::request(32, "0"
                                           "3"
                                           "300301302303304305306307308309"));
    }

    // A block left unanswered: the table and the controls stay as they were, and the blocks
    // after it are not asked for.
    void version2BlockFailureLeavesTheTable() {
        Rig rig('F', 2);
        rig.reply = [](const QByteArray &f) { return version2Answer(f, 3); };
        TFormInternal w(rig.context);
        w.edttemp->setValue(-9);
        press(w, w.btnRecebe);
        // Blocks 1 and 2 did arrive, yet the table stays all zero and edttemp keeps -9.
        QCOMPARE(w.ParamTable, ParamTableArray{});
        QCOMPARE(w.edttemp->value(), -9);
        QCOMPARE(rig.memo(), QString("Falha ao receber Menu Interno\n"
                                     "O equipamento não respondeu.\n"
                                     "Falhou em: bloco 3"));
        const QList<QByteArray> reads = rig.written("32");
        QCOMPARE(reads.size(), 3 + 3); // blocks 0, 1, 2 answered; block 3 three times
        QCOMPARE(reads.last(), Rig::request(32, "13"));
    }

    // A send that stops half-way leaves blocks 0..2 new and the rest old in the controller:
    // the operator is told which were taken and that the send must be repeated.
    void version2SendStoppedHalfWaySaysWhatWasTaken() {
        Rig rig('F', 2);
        rig.reply = [&rig](const QByteArray &) {
            // Given the expected total of 3 + 3 frames, the first three writes (blocks 0 to 2) are
            // acknowledged, and block 3 gets silence on each of its three tries.
            return rig.written("32").size() <= 3 ? Rig::ack() : QByteArray();
        };
        TFormInternal w(rig.context);
        pressSend(w);
        QCOMPARE(rig.written("32").size(), 3 + 3);
        QCOMPARE(rig.memo(), QString("Falha ao enviar Menu Interno\n"
                                     "O equipamento não respondeu.\n"
                                     "Falhou em: bloco 3\n"
                                     "O equipamento confirmou 3 de 6 partes (até bloco 2): a "
                                     "programação dele ficou incompleta. Repita o envio."));
        // The progress bar stops short of its maximum, showing that the send did not finish.
        QVERIFY(rig.progress.ProgressBar->value() < rig.progress.ProgressBar->maximum());
    }

    void version2SendWithoutReceiveWritesZeros() {
        Rig rig('F', 2);
        // No receive has happened, so the window sends its starting values.
        rig.reply = [](const QByteArray &) { return Rig::ack(); };
        TFormInternal w(rig.context);
        pressSend(w);
        const QList<QByteArray> sent = rig.written("32");
        QCOMPARE(sent.size(), 6);
        QCOMPARE(sent[0], Rig::request(32, "0"
                                           "0"
                                           "2"
                                           "+000"));
        // Each column block b is "0", its digit and thirty zeros: ten values of three digits each.
        for (int b = 1; b <= 5; ++b)
            QCOMPARE(sent[b], Rig::request(32, "0" + QByteArray::number(b) + QByteArray(30, '0')));
    }

    void englishTexts() {
        QTemporaryDir dir;
        // Only the language index file and the English text file are copied, and the second
        // settings folder is left empty.
        for (const char *name : {"password.ini", "enus.ini"})
            QFile::copy(QDir(LYO_SHARE_DIR).filePath(name), dir.filePath(name));
        IniFile(dir.filePath("password.ini")).writeInteger("Idiomas", "Language", 3);
        Rig rig('F', 3);
        consoleSettings().setFolders(dir.path(), QString());
        // Only the language index is loaded, and it is loaded before the window is built, so the
        // window's texts come out in English.
        consoleSettings().loadLanguageIndex();
        TFormInternal w(rig.context);
        QCOMPARE(w.windowTitle(), QString("Internal menu"));
        QCOMPARE(w.btnRecebe->text().remove(u'&'), QString("Receive"));
        QCOMPARE(w.language->rdbspan->text().remove(u'&'), QString("Spanish"));
        QVERIFY(rig.boxes.errors.isEmpty());

        // The outcome and the progress window speak English too.
        rig.reply = [](const QByteArray &) { return Rig::refusal(12); };
        pressSend(w);
        QCOMPARE(rig.progress.windowTitle(), QString("Transfer status"));
        QCOMPARE(rig.progress.btnFechar->text().remove(u'&'), QString("Close"));
        QVERIFY(rig.memo().endsWith("\nError: 12"));
        QCOMPARE(rig.errorStatus, QString("Error: 12"));
        // The progress window is closed before the next press. An empty reply then leaves the
        // receive unanswered, which is reported with the English no-answer message.
        QTest::mouseClick(rig.progress.btnFechar, Qt::LeftButton);
        rig.reply = {};
        press(w, w.btnRecebe);
        QCOMPARE(rig.errorStatus, QString("The controller did not answer."));
    }
};

QTEST_MAIN(TestInternalMenus)
#include "tst_internalmenus.moc"
