/*
 * Tests for the password prompt that guards the menu. Each test builds a throwaway settings folder
 * with Stored, opens a TfrmSenha on those settings, and types into its edit. Every error box the
 * prompt raises goes to ScriptedBoxes, so tests compare the exact messages instead of showing
 * dialogs. The order matters: Stored must load the settings before the prompt is constructed from
 * them, and one Stored may feed several prompts.
 */
#include "../support/scriptedboxes.h"
#include "../support/testpaths.h"
#include "programming/ui/tfrmsenha.h"
#include "settings/consolesettings.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Settings whose password.ini holds stored (legacy clear text, a hash, or nothing).
struct Stored {
    QTemporaryDir dir;
    ConsoleSettings settings;
    // The ini lines end in CRLF and the given line is written as the whole Password section, so an
    // empty argument leaves that section with no Senha key at all.
    explicit Stored(const QByteArray &senhaLine) {
        QFile f(dir.filePath("password.ini"));
        if (f.open(QIODevice::WriteOnly))
            f.write("[Idiomas]\r\nLanguage=1\r\n[Password]\r\n" + senhaLine + "\r\n");
        f.close();
        // ptbr.ini from the shared folder is placed beside password.ini, and both folders given to
        // setFolders are the temporary one, so load() reads only files this test made.
        QFile::copy(QDir(LYO_SHARE_DIR).filePath("ptbr.ini"), dir.filePath("ptbr.ini"));
        settings.setFolders(dir.path(), dir.path());
        settings.load();
    }
};

} // namespace

class TestTfrmSenha : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Typed letters become capitals, at most six characters, shown as bullets.
    void editTakesSixCapitalsBehindBullets() {
        Stored s("Senha=ABC123");
        ScriptedBoxes boxes;
        TfrmSenha prompt(s.settings, boxes);
        QCOMPARE(prompt.edtSenha->echoMode(), QLineEdit::Password);
        // Eight keys are typed: the lower-case letters come out as capitals, and "4" and "x" are
        // dropped because six characters are already in the edit.
        QTest::keyClicks(prompt.edtSenha, "abc1234x");
        QCOMPARE(prompt.edtSenha->text(), QString("ABC123"));
    }

    void confirm_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        // Typed text is upper-cased as it is entered, so "ab12" arrives as "AB12" and matches. A
        // stored value in small letters therefore can never equal anything typed.
        QTest::newRow("legacy text, small letters typed")
            << QByteArray("Senha=AB12") << "ab12" << true;
        QTest::newRow("legacy text, wrong") << QByteArray("Senha=AB12") << "AB13" << false;
        QTest::newRow("small letters stored can never match")
            << QByteArray("Senha=ab12") << "ab12" << false;
        QTest::newRow("empty typed never opens") << QByteArray("Senha=AB12") << "" << false;
        // The shipped password.ini: the hash of 482.
        QTest::newRow("hash")
            << QByteArray("Senha=pbkdf2-sha256$200000$8x5hITaRWWX67BZisb4g8Q==$DU/z0QWqyt+KXMex"
                          "deDq6ROTOBC3uxUDhCcZmveMf0g=")
            << "482" << true;
    }
    void confirm() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        Stored s(stored);
        ScriptedBoxes boxes;
        TfrmSenha prompt(s.settings, boxes);
        prompt.show();
        QTest::keyClicks(prompt.edtSenha, typed);
        QTest::keyClick(prompt.edtSenha, Qt::Key_Return); // Enter confirms
        QCOMPARE(prompt.result() == QDialog::Accepted, opens);
        QCOMPARE(prompt.isVisible(), !opens);
        // On a failed try the prompt stays open with one error box, an emptied edit and the focus
        // back in it, ready for the next attempt.
        if (!opens) {
            QCOMPARE(boxes.errors, QStringList{"Senha Inválida"});
            QVERIFY(prompt.edtSenha->text().isEmpty());
            QCOMPARE(prompt.focusWidget(), prompt.edtSenha);
        }
    }

    // Leaving by Voltar or the close button never opens the menu, even with the right
    // password typed.
    void leavingNeverOpens() {
        Stored s("Senha=AB12");
        ScriptedBoxes boxes;
        TfrmSenha prompt(s.settings, boxes);
        prompt.show();
        QTest::keyClicks(prompt.edtSenha, "AB12");
        QTest::mouseClick(prompt.btnCancelar, Qt::LeftButton);
        QCOMPARE(prompt.result(), int(QDialog::Rejected));
        // The second prompt shares the settings and boxes, so the empty error list at the end
        // covers both ways of leaving.
        TfrmSenha again(s.settings, boxes);
        again.show();
        QTest::keyClicks(again.edtSenha, "AB12");
        again.close();
        QCOMPARE(again.result(), int(QDialog::Rejected));
        QVERIFY(boxes.errors.isEmpty());
    }

    void withoutStoredPasswordItSaysWhereToSetOne() {
        // No Senha key: the edit and the confirm button are disabled, and even a direct call to
        // the click handler leaves the prompt open.
        Stored s("");
        ScriptedBoxes boxes;
        TfrmSenha prompt(s.settings, boxes);
        prompt.show();
        QVERIFY(prompt.lbSemSenha->isVisible());
        QVERIFY(prompt.lbSemSenha->text().contains("Configurar"));
        QVERIFY(!prompt.btnConfirmar->isEnabled());
        QVERIFY(!prompt.edtSenha->isEnabled());
        prompt.btnConfirmarClick();
        QVERIFY(prompt.isVisible());

        // A one-character stored password is enough for the note to stay hidden.
        Stored withOne("Senha=1");
        TfrmSenha other(withOne.settings, boxes);
        other.show();
        QVERIFY(!other.lbSemSenha->isVisible());
    }

    // After three wrong passwords the prompt says how long to wait and checks nothing, not
    // even the right password, instead of holding the console up for the wait.
    void guessingIsToldToWait() {
        QTemporaryDir state;
        const QByteArray before = qgetenv("LYO_STATE_DIR");
        // The state folder is pointed at a fresh temporary directory so this test starts with no
        // earlier wrong tries and leaves none behind. The old value is put back at the end.
        qputenv("LYO_STATE_DIR", state.path().toUtf8());
        Stored s("Senha=AB12");
        ScriptedBoxes boxes;
        TfrmSenha prompt(s.settings, boxes);
        prompt.show();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClicks(prompt.edtSenha, "AB13");
            QTest::keyClick(prompt.edtSenha, Qt::Key_Return);
        }
        QCOMPARE(boxes.errors, QStringList(3, "Senha Inválida"));
        // The fourth try uses the right password yet is still refused. It adds a fourth box that
        // starts with the wait message, and the edit is emptied again.
        QTest::keyClicks(prompt.edtSenha, "AB12");
        QTest::keyClick(prompt.edtSenha, Qt::Key_Return);
        QVERIFY(prompt.isVisible());
        QVERIFY(prompt.result() != QDialog::Accepted);
        QCOMPARE(boxes.errors.size(), 4);
        QVERIFY2(boxes.errors.last().startsWith("Muitas senhas erradas. Aguarde "),
                 qPrintable(boxes.errors.last()));
        QVERIFY(prompt.edtSenha->text().isEmpty());
        qputenv("LYO_STATE_DIR", before);
    }
};

QTEST_MAIN(TestTfrmSenha)
#include "tst_tfrmsenha.moc"
