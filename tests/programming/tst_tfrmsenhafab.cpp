#include "rig.h"

#include "../support/testpaths.h"
#include "programming/ui/tfrmsenhafab.h"
#include "settings/passwordini.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>

namespace {

// The settings as shipped: the access codes are the built-in defaults.
struct Prompt {
    QTemporaryDir dir;
    ConsoleSettings settings;
    ScriptedBoxes boxes;
    std::unique_ptr<TfrmSenhaFab> prompt;
    Prompt() {
        for (const QString &name : QDir(LYO_SHARE_DIR).entryList({"*.ini"}))
            QFile::copy(QDir(LYO_SHARE_DIR).filePath(name), dir.filePath(name));
        QFile(dir.filePath("password.ini")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        settings.setFolders(dir.path(), dir.path());
        settings.load();
        prompt = std::make_unique<TfrmSenhaFab>(settings, boxes);
        prompt->show();
    }
    // Types the text key by key and presses Enter.
    void type(const QString &text) {
        QTest::keyClicks(prompt->edtSenha, text);
        QTest::keyClick(prompt->edtSenha, Qt::Key_Return);
    }
};

} // namespace

class TestTfrmSenhaFab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void looksAsTheModeSays() {
        Prompt p;
        QCOMPARE(p.prompt->windowTitle(), QString("Senha Fábrica"));
        QCOMPARE(p.prompt->lbCap->text(), QString("Senha de Acesso [Fábrica]"));
        p.prompt->setMode(AccessMode::Technician);
        QCOMPARE(p.prompt->lbCap->text(), QString("Senha de Acesso [Técnico]"));
        QCOMPARE(p.prompt->windowTitle(), QString("Senha Técnico"));
        QCOMPARE(p.prompt->edtSenha->echoMode(), QLineEdit::Password);
        QCOMPARE(p.prompt->edtSenha->maxLength(), 10);
    }

    // The check is slow by design: it runs under a busy cursor, which is gone afterwards
    // whatever the outcome.
    void checkRunsUnderABusyCursor() {
        Prompt p;
        QCursor *during = nullptr;
        Qt::CursorShape shape = Qt::ArrowCursor;
        QVERIFY(p.prompt->checkShowingBusy([&] {
            during = QApplication::overrideCursor();
            if (during)
                shape = during->shape();
            return true;
        }));
        QVERIFY(during);
        QCOMPARE(shape, Qt::WaitCursor);
        QVERIFY(!QApplication::overrideCursor());
        p.type("WRONG");
        QCOMPARE(p.boxes.errors.size(), 1);
        QVERIFY(!QApplication::overrideCursor());
    }

    // Either code closes the prompt in either mode; the caller learns which one it was, and
    // nothing typed stays in the edit or in its undo history.
    void rightCodes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("access");
        QTest::newRow("factory") << int(AccessMode::Factory) << "7K31Q2"
                                 << int(AccessCode::Factory);
        QTest::newRow("factory in lower case")
            << int(AccessMode::Factory) << "7k31q2" << int(AccessCode::Factory);
        QTest::newRow("technician")
            << int(AccessMode::Technician) << "RAV4863" << int(AccessCode::Technician);
        QTest::newRow("technician code, factory mode")
            << int(AccessMode::Factory) << "rav4863" << int(AccessCode::Technician);
    }
    void rightCodes() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(int, access);
        Prompt p;
        p.prompt->setMode(AccessMode(mode));
        QTest::keyClicks(p.prompt->edtSenha, typed);
        QCOMPARE(p.prompt->edtSenha->text(), typed.toUpper());
        QTest::keyClick(p.prompt->edtSenha, Qt::Key_Return);
        QCOMPARE(p.prompt->result(), int(QDialog::Accepted));
        QCOMPARE(int(p.prompt->access()), access);
        QVERIFY(p.prompt->edtSenha->text().isEmpty());
        QVERIFY(!p.prompt->edtSenha->isUndoAvailable());
        QVERIFY(p.boxes.errors.isEmpty());
    }

    // A wrong code says so, empties the edit and leaves the prompt open for another try.
    void wrongCode() {
        Prompt p;
        p.type("7K31Q");
        QCOMPARE(p.boxes.errors, QStringList{"Senha Inválida"});
        QVERIFY(p.prompt->isVisible());
        QVERIFY(p.prompt->edtSenha->text().isEmpty());
        QVERIFY(!p.prompt->edtSenha->isUndoAvailable());
        QCOMPARE(p.prompt->access(), AccessCode::None);
        p.type("7K31Q2");
        QCOMPARE(p.prompt->access(), AccessCode::Factory);
        QVERIFY(!p.prompt->isVisible());
    }

    // Voltar and the close box leave without a code, whatever was typed.
    void leftWithoutConfirming_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Voltar") << false;
        QTest::newRow("close box") << true;
    }
    void leftWithoutConfirming() {
        QFETCH(bool, closeBox);
        Prompt p;
        QTest::keyClicks(p.prompt->edtSenha, "7K31Q2");
        if (closeBox)
            p.prompt->close();
        else
            QTest::mouseClick(p.prompt->btnCancelar, Qt::LeftButton);
        QCOMPARE(p.prompt->result(), int(QDialog::Rejected));
        QCOMPARE(p.prompt->access(), AccessCode::None);
        QVERIFY(p.prompt->edtSenha->text().isEmpty());
    }

    // The codes are settings: once changed, the built-in default no longer opens anything.
    void changedCodeReplacesTheDefault() {
        Prompt p;
        QVERIFY(writeAccessCode(p.settings.passwordIniPath(), AccessCode::Factory, "NEW123"));
        p.type("7K31Q2");
        QCOMPARE(p.boxes.errors.size(), 1);
        p.type("new123");
        QCOMPARE(p.prompt->access(), AccessCode::Factory);
    }
};

QTEST_MAIN(TestTfrmSenhaFab)
#include "tst_tfrmsenhafab.moc"
