/*
 * Drives the settings dialogs the way an operator would, through their widgets and click handlers,
 * and checks what each dialog writes to CONFIG.INI and password.ini and which ConsoleSettings
 * signals it emits. Install builds each case's files in a temporary folder from LYO_SHARE_DIR and
 * loads them, so every test starts from a known equipment count, password line and language.
 * ScriptedBoxes collects the error and warning texts the dialogs would show, and the tests compare
 * them word for word. Hooks such as runDialog and chooseColor are replaced by lambdas, so no test
 * waits for input.
 */
#include "../support/scriptedboxes.h"
#include "../support/testpaths.h"
#include "console/ui/tconfigsys.h"
#include "settings/consolesettings.h"
#include "settings/inifile.h"
#include "settings/ui/tfaltsenha.h"
#include "settings/ui/tformcores.h"
#include "settings/ui/tformescala.h"
#include "settings/ui/tformidiomas.h"
#include "settings/ui/tformsobre.h"
#include "settings/ui/tqtdeid.h"
#include "testfiles.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A settings folder and working folder as installed, in the given language.
struct Install {
    // Deleted together with the Install, so each test's files vanish when the test ends.
    QTemporaryDir dir;
    ConsoleSettings settings;
    // The password argument is a raw key=value line written under [Password]; the defaults give
    // two equipments, clear-text AB12 and language 1.
    explicit Install(int count = 2, const QByteArray &password = "Senha=AB12", int language = 1) {
        // The shipped .ini files are copied first, then password.ini is written with the given
        // language and password line.
        for (const QString &name : QDir(LYO_SHARE_DIR).entryList({"*.ini"}))
            QFile::copy(QDir(LYO_SHARE_DIR).filePath(name), dir.filePath(name));
        writeFile(dir.filePath("password.ini"),
                  "[Idiomas]\r\nLanguage=" + QByteArray::number(language) + "\r\n[Password]\r\n" +
                      password + "\r\n");
        // The CONFIG.INI lines are a leading 00, the count, 32 names, then four scale numbers: 38
        // in all. For example, Liofilizador 2 lands on index 3 and the -60 temperature start on
        // index 34.
        QByteArray config = "00\r\n" + QByteArray::number(count) + "\r\n";
        for (int i = 1; i <= 32; ++i)
            config += "Liofilizador " + QByteArray::number(i) + "\r\n";
        // Temperature scale -60..60 and vacuum scale 0..2200, which TFormEscala shows when it
        // opens.
        config += "-60\r\n60\r\n0\r\n2200\r\n";
        writeFile(dir.filePath("CONFIG.INI"), config);
        // load must come after setFolders so it reads from this folder.
        settings.setFolders(dir.path(), dir.path());
        settings.load();
    }
    QStringList configLines() const {
        // Splitting on CR LF leaves an empty last element after the final line break.
        return QString::fromLatin1(readAll(dir.filePath("CONFIG.INI"))).split("\r\n");
    }
    QString password() const { return dir.filePath("password.ini"); }
};

} // namespace

class TestSettingsDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The count rebuilds the tabs 1..N and selects the last, with its name to edit.
    void countRebuildsTabs_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("shown");
        QTest::newRow("2 -> 4") << 2 << 4 << 4;
        QTest::newRow("5 -> 1") << 5 << 1 << 1;
        QTest::newRow("to 30") << 3 << 30 << 30;
        // Typed values are clamped to 1..30 before the tabs are rebuilt, so 31 shows 30 and 0
        // shows 1.
        QTest::newRow("above 30 stays 30") << 3 << 31 << 30;
        QTest::newRow("0 stays 1") << 3 << 0 << 1;
    }
    void countRebuildsTabs() {
        QFETCH(int, stored);
        QFETCH(int, typed);
        QFETCH(int, shown);
        Install in(stored);
        ScriptedBoxes boxes;
        TQtdeID form(in.settings, boxes);
        // On opening there is one tab per stored equipment, with the last one selected.
        QCOMPARE(form.TabControl1->count(), stored);
        QCOMPARE(form.TabControl1->currentIndex(), stored - 1);
        // setValue commits at once, unlike digits typed key by key (see countTypedKeyByKey).
        form.SpinEdit1->setValue(typed);
        QCOMPARE(form.TabControl1->count(), shown);
        QCOMPARE(form.TabControl1->currentIndex(), shown - 1);
        // Names come from the 32 stored in CONFIG.INI, so tab N reads Liofilizador N.
        QCOMPARE(form.TabControl1->tabText(shown - 1), QString("Liofilizador %1").arg(shown));
        QCOMPARE(form.Edit1->text(), QString("Liofilizador %1").arg(shown));
    }

    // A name typed is the equipment's name at once; Voltar puts the names back as they were,
    // on screen and for the next rewrite of CONFIG.INI alike.
    void nameEditAndVoltar() {
        Install in(3);
        ScriptedBoxes boxes;
        // Records each rename so the reported equipment address can be checked.
        QSignalSpy renamed(&in.settings, &ConsoleSettings::equipmentNameChanged);
        TQtdeID form(in.settings, boxes);
        form.TabControl1->setCurrentIndex(1);
        QCOMPARE(form.Edit1->text(), QString("Liofilizador 2"));
        // Selecting everything first makes the typed text replace the name instead of being added
        // to it.
        form.Edit1->selectAll();
        QTest::keyClicks(form.Edit1, "Secador B");
        QCOMPARE(form.TabControl1->tabText(1), QString("Secador B"));
        QCOMPARE(in.settings.config().Names[1], QString("Secador B"));
        // The signal carries the 1-based address: tab index 1 is equipment 2.
        QCOMPARE(renamed.last().at(0).toInt(), 2);
        // Cancelling restores the names in memory and in the file, and emits again for the
        // restored name.
        form.btnCancelarClick();
        QCOMPARE(in.settings.config().Names[1], QString("Liofilizador 2"));
        QCOMPARE(renamed.last().at(0).toInt(), 2); // the main window's tab follows
        QCOMPARE(in.configLines()[3], QString("Liofilizador 2"));
        // A later save of an unrelated field must not bring the cancelled name back, and the count
        // line stays 3.
        ConfigData data = in.settings.config();
        data.TempScaleMax = 80;
        QVERIFY(in.settings.saveConfig(data));
        QCOMPARE(in.configLines()[3], QString("Liofilizador 2"));
        QCOMPARE(in.configLines()[1], QString("3"));
    }

    // Equipments without a name yet are tabs with their address, not blank tabs; a name typed
    // shows at once, and erased gives the address back.
    void unnamedEquipmentsShowTheirAddress() {
        Install in(2);
        // Equipment 4 gets a name of blanks only, the others an empty name; both count as unnamed.
        for (int a = 3; a <= 5; ++a)
            in.settings.setEquipmentName(a, a == 4 ? QStringLiteral("   ") : QString());
        ScriptedBoxes boxes;
        TQtdeID form(in.settings, boxes);
        // Raising the count to 5 shows tabs 3 to 5 with their addresses.
        form.SpinEdit1->setValue(5);
        QStringList tabs;
        for (int i = 0; i < form.TabControl1->count(); ++i)
            tabs << form.TabControl1->tabText(i);
        QCOMPARE(tabs, (QStringList{"Liofilizador 1", "Liofilizador 2", "3", "4", "5"}));
        // Edit1 shows the selected tab's stored name, which is empty, not its address.
        QCOMPARE(form.Edit1->text(), QString()); // the name itself stays empty
        QTest::keyClicks(form.Edit1, "Piloto");
        QCOMPARE(form.TabControl1->tabText(4), QString("Piloto"));
        form.Edit1->selectAll();
        // Erasing the name stores an empty string, and the tab shows its address 5 again.
        QTest::keyClick(form.Edit1, Qt::Key_Backspace);
        QCOMPARE(form.TabControl1->tabText(4), QString("5"));
        QCOMPARE(in.settings.config().Names[4], QString());
    }

    // The count is typed as a whole: the tabs follow it once it is committed, and no digit
    // lands in a name.
    void countTypedKeyByKey_data() {
        QTest::addColumn<int>("commit"); // the key that commits, or 0: leaving the field
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("leaving the field") << 0;
    }
    void countTypedKeyByKey() {
        QFETCH(int, commit);
        Install in(3);
        ScriptedBoxes boxes;
        TQtdeID form(in.settings, boxes);
        // An active window is needed so that focus changes and key events reach the spin box.
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.SpinEdit1->setFocus();
        form.SpinEdit1->selectAll();
        // selectAll makes the typed 30 replace the old 3, and the tabs stay at 3 until the value
        // is committed.
        QTest::keyClicks(form.SpinEdit1, "30");
        QCOMPARE(form.TabControl1->count(), 3); // not yet committed
        if (commit)
            QTest::keyClick(form.SpinEdit1, Qt::Key(commit));
        else
            form.Edit1->setFocus();
        // QTRY_COMPARE lets pending focus and key events be processed before the count is checked.
        QTRY_COMPARE(form.TabControl1->count(), 30);
        QCOMPARE(form.SpinEdit1->value(), 30);
        // No typed digit went into a name: all 30 keep their Liofilizador N form.
        for (int i = 0; i < 30; ++i)
            QCOMPARE(in.settings.config().Names[std::size_t(i)],
                     QString("Liofilizador %1").arg(i + 1));
        QCOMPARE(form.Edit1->text(), QString("Liofilizador 30"));
        QTest::keyClick(form.SpinEdit1, Qt::Key_Down); // the arrows commit at once
        QCOMPARE(form.TabControl1->count(), 29);
    }

    void countConfirmWritesAndAsksToExit() {
        Install in(2);
        ScriptedBoxes boxes;
        TQtdeID form(in.settings, boxes);
        form.SpinEdit1->setValue(4);
        // Confirming writes the count, accepts the dialog and sets the exit request.
        form.btnConfirmarClick();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(form.exitRequested());
        const QStringList lines = in.configLines();
        QCOMPARE(lines[1], QString("4"));
        QCOMPARE(lines.size(), 39); // 38 lines and the empty rest after the last CR LF
        // The scale lines after the 32 names are unchanged.
        QCOMPARE(lines[34], QString("-60"));
        QCOMPARE(boxes.warnings, QStringList{"Parâmetros importantes do sistema foram alterados. "
                                             "O programa será fechado. Reinicie o programa!"});
    }

    // The hub passes the exit on only when the count was confirmed.
    void hubExitOnlyAfterCountConfirmed() {
        Install in(2);
        ScriptedBoxes boxes;
        // The context holds pointers only; in and boxes outlive the hub.
        TConfigSys::Context c;
        c.settings = &in.settings;
        c.boxes = &boxes;
        TConfigSys hub(c);
        QStringList opened;
        // runDialog replaces running each dialog modally. Rejecting every one records, by
        // objectName, which dialog each button opens.
        hub.runDialog = [&](QDialog &d) {
            opened << d.objectName();
            return int(QDialog::Rejected);
        };
        for (QPushButton *b :
             {hub.btnPorta, hub.btnQtdeID, hub.btnSenha, hub.btnIdiomas, hub.btnCores})
            b->click();
        QCOMPARE(opened,
                 (QStringList{"TFormCom", "TQtdeID", "TFAltSenha", "TFormIdiomas", "TformCores"}));
        QVERIFY(!hub.BitBtn1->isEnabled()); // no scale window given
        QVERIFY(!hub.exitRequested());
        // This runner confirms only a TQtdeID and returns the dialog's own result, so the hub sees
        // an accepted count and raises its exit request.
        hub.runDialog = [](QDialog &d) {
            if (auto *count = qobject_cast<TQtdeID *>(&d))
                count->btnConfirmarClick();
            return d.result();
        };
        hub.btnQtdeIDClick();
        QVERIFY(hub.exitRequested());
    }

    // Current, new and confirmation as the operator types them (small letters become
    // capitals); what is stored afterwards opens the menu only with the new password.
    void passwordChange_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("box");
        // A stored clear-text password is compared with the upper-cased input, so ab12 matches
        // AB12.
        QTest::newRow("legacy clear text, small letters typed")
            << QByteArray("Senha=AB12") << "ab12"
            << "novo1"
            << "NOVO1" << true << "";
        QTest::newRow("wrong current") << QByteArray("Senha=AB12") << "AB13"
                                       << "NOVO1"
                                       << "NOVO1" << false << "Senha Inválida";
        // While a password is stored, an empty current entry is refused.
        QTest::newRow("empty current is no way round") << QByteArray("Senha=AB12") << ""
                                                       << "NOVO1"
                                                       << "NOVO1" << false << "Senha Inválida";
        QTest::newRow("confirmation differs") << QByteArray("Senha=AB12") << "AB12"
                                              << "NOVO1"
                                              << "NOVO2" << false << "Nova Senha inválida";
        // Without a confirmation, the form neither changes anything nor shows a box.
        QTest::newRow("empty confirmation does nothing") << QByteArray("Senha=AB12") << "AB12"
                                                         << "NOVO1"
                                                         << "" << false << "";
        // With no Senha key, the current field may stay empty and the first password is set.
        QTest::newRow("none stored: the first is set") << QByteArray("Other=1") << ""
                                                       << "abc"
                                                       << "ABC" << true << "";
        // ABCDEFGH is cut to six characters, which then equal the confirmation ABCDEF.
        QTest::newRow("six characters at most") << QByteArray("Senha=AB12") << "AB12"
                                                << "ABCDEFGH"
                                                << "ABCDEF" << true << "";
    }
    void passwordChange() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, current);
        QFETCH(QString, fresh);
        QFETCH(QString, confirm);
        QFETCH(bool, changed);
        QFETCH(QString, box);
        Install in(2, stored);
        const QByteArray before = readAll(in.password());
        ScriptedBoxes boxes;
        TFAltSenha form(in.settings, boxes);
        // The new-password edit hides what is typed.
        QCOMPARE(form.edtNSenha->echoMode(), QLineEdit::Password);
        QTest::keyClicks(form.edtSenha, current);
        QTest::keyClicks(form.edtNSenha, fresh);
        QTest::keyClicks(form.edtConfNSenha, confirm);
        form.btnConfirmarClick();
        QCOMPARE(form.result() == QDialog::Accepted, changed);
        QCOMPARE(boxes.errors, box.isEmpty() ? QStringList() : QStringList{box});
        // Read before the branch; for refused rows only the byte-for-byte comparison below
        // matters.
        const QString senha = IniFile(in.password()).readString("Password", "Senha", "");
        if (!changed) {
            QCOMPARE(readAll(in.password()), before);
            return;
        }
        // The expected password is upper-cased and cut to six characters, for example novo1
        // becomes NOVO1.
        const QString expected = fresh.toUpper().left(6);
        // The password is stored as a pbkdf2-sha256$ record; the message prints the stored value
        // if the check fails.
        QVERIFY2(senha.startsWith("pbkdf2-sha256$"), qPrintable(senha));
        // The clear password never appears in the file.
        QVERIFY(!readAll(in.password()).contains(expected.toLatin1()));
        // Both the free function and the settings object accept the new password.
        QVERIFY(verifyMenuPassword(senha, expected));
        QVERIFY(in.settings.verifyMenuPassword(expected));
    }

    // Leaving the edits checks them as the operator goes.
    void passwordEditsCheckedOnLeaving() {
        Install in(2, "Senha=AB12");
        ScriptedBoxes boxes;
        TFAltSenha form(in.settings, boxes);
        QTest::keyClicks(form.edtSenha, "XX");
        // The exit handler is called directly instead of moving focus. A wrong current password
        // shows one error and clears the field.
        form.edtSenhaExit();
        QCOMPARE(boxes.errors, QStringList{"Senha Inválida"});
        QVERIFY(form.edtSenha->text().isEmpty());
        QTest::keyClicks(form.edtNSenha, "ZZ");
        QTest::keyClicks(form.edtSenha, "AB12");
        // The correct password adds no error and clears the new-password field so it can be typed
        // again.
        form.edtSenhaExit();
        QCOMPARE(boxes.errors.size(), 1);
        QVERIFY(form.edtNSenha->text().isEmpty()); // emptied for the new password
        QTest::keyClicks(form.edtNSenha, "N1");
        QTest::keyClicks(form.edtConfNSenha, "N2");
        // A confirmation that differs shows its own error and clears the new password.
        form.edtConfNSenhaExit();
        QCOMPARE(boxes.errors.last(), QString("Nova Senha inválida"));
        QVERIFY(form.edtNSenha->text().isEmpty());
    }

    void passwordWithoutFileRefused() {
        // Without password.ini the change is refused with one error that names the file, and the
        // file is not created.
        Install in(2);
        QFile::remove(in.password());
        ScriptedBoxes boxes;
        TFAltSenha form(in.settings, boxes);
        QTest::keyClicks(form.edtNSenha, "NOVO");
        QTest::keyClicks(form.edtConfNSenha, "NOVO");
        form.btnConfirmarClick();
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(boxes.errors.size(), 1);
        QVERIFY(boxes.errors[0].contains("password.ini"));
        QVERIFY(!QFile::exists(in.password()));
    }

    // The colour text written for a panel: a standard name when it is one exactly.
    void colourWrittenAtOnce_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QColor>("chosen");
        QTest::addColumn<QString>("text");
        // Exact standard colours are written by name; any other is $00 followed by blue, green and
        // red hex, for example (0x12, 0x34, 0x56) gives $00563412.
        QTest::newRow("pure red is clRed") << 5 << QColor(255, 0, 0) << "clRed";
        QTest::newRow("a red shade is hex BGR") << 5 << QColor(0xFE, 0x00, 0x00) << "$000000FE";
        QTest::newRow("condenser navy") << 0 << QColor(0, 0, 0x80) << "clNavy";
        QTest::newRow("tray 10") << 12 << QColor(0x12, 0x34, 0x56) << "$00563412";
    }
    void colourWrittenAtOnce() {
        QFETCH(int, panel);
        QFETCH(QColor, chosen);
        QFETCH(QString, text);
        Install in;
        ScriptedBoxes boxes;
        QSignalSpy changed(&in.settings, &ConsoleSettings::seriesColorsChanged);
        TformCores form(in.settings, boxes);
        // The lambda takes the place of the colour dialog and returns the row's colour.
        form.chooseColor = [&](const QColor &, QWidget *) { return chosen; };
        // Clicking a panel writes Series<panel> into the Color section of password.ini at once,
        // with no confirm step.
        form.pnColor[std::size_t(panel)]->click();
        QCOMPARE(IniFile(in.password()).readString("Color", QString("Series%1").arg(panel), "?"),
                 text);
        QCOMPARE(form.writtenText(panel), text);
        QCOMPARE(changed.count(), 1);
        const ColorRef c = in.settings.seriesColors().colors[std::size_t(panel)];
        // The stored ColorRef splits back into the chosen red, green and blue.
        QCOMPARE(QColor(colorRefRed(c), colorRefGreen(c), colorRefBlue(c)), chosen);
    }

    void colourCancelWritesNothing() {
        Install in;
        const QByteArray before = readAll(in.password());
        ScriptedBoxes boxes;
        TformCores form(in.settings, boxes);
        // An invalid QColor is treated as a cancelled choice, so nothing is written.
        form.chooseColor = [](const QColor &, QWidget *) { return QColor(); };
        form.pnColor0Click(3);
        QCOMPARE(readAll(in.password()), before);
        // There are 13 panels, and panel 3 is labelled Bandeja 1, so panel 12 in the data rows is
        // tray 10.
        QCOMPARE(form.PanelCount, 13);
        QCOMPARE(form.lbColor[3]->text(), QString("Bandeja 1"));
    }

    // Scale limits: a start not below its end is refused with its own box.
    void scaleLimits_data() {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QString>("box");
        // The values are, in order: temperature start, temperature end, vacuum start, vacuum end.
        QTest::newRow("built-in defaults") << QList<int>{0, 200, 0, 2200} << "";
        QTest::newRow("negative temperatures") << QList<int>{-80, -10, 100, 900} << "";
        QTest::newRow("equal temperatures")
            << QList<int>{50, 50, 0, 2200}
            << "O valor de escala de temperatura mínimo deve ser menor que o valor máximo.";
        QTest::newRow("inverted vacuum")
            << QList<int>{0, 200, 3000, 2200}
            << "O valor de escala de vacuo mínimo deve ser menor que o valor máximo.";
        // When both pairs are wrong, only the temperature box appears.
        QTest::newRow("both wrong: temperature told first")
            << QList<int>{9, 1, 9, 1}
            << "O valor de escala de temperatura mínimo deve ser menor que o valor máximo.";
    }
    void scaleLimits() {
        QFETCH(QList<int>, values);
        QFETCH(QString, box);
        Install in;
        const QByteArray before = readAll(in.dir.filePath("CONFIG.INI"));
        ScriptedBoxes boxes;
        QSignalSpy changed(&in.settings, &ConsoleSettings::configChanged);
        TFormEscala form(in.settings, boxes);
        // Shown before reading the fields, since the fields show the values in force when the
        // window is shown.
        form.show();
        // The fields start from the values Install wrote to CONFIG.INI.
        QCOMPARE(form.edit_temp_ini->value(), -60);
        QCOMPARE(form.edit_vacuo_fim->value(), 2200);
        form.edit_temp_ini->setValue(values[0]);
        form.edit_temp_fim->setValue(values[1]);
        form.edit_vacuo_ini->setValue(values[2]);
        form.edit_vacuo_fim->setValue(values[3]);
        form.btnConfirmarClick();
        // A refused pair leaves the file, the signal count and the in-memory config all unchanged.
        if (!box.isEmpty()) {
            QCOMPARE(boxes.warnings, QStringList{box});
            QCOMPARE(readAll(in.dir.filePath("CONFIG.INI")), before);
            QCOMPARE(changed.count(), 0);
            QCOMPARE(in.settings.config().TempScaleMin, -60);
            return;
        }
        QVERIFY(boxes.warnings.isEmpty());
        QCOMPARE(changed.count(), 1);
        const QStringList lines = in.configLines();
        // The four limits sit on indexes 34 to 37, after the count and the 32 names.
        QCOMPARE(lines.mid(34, 4),
                 (QStringList{QString::number(values[0]), QString::number(values[1]),
                              QString::number(values[2]), QString::number(values[3])}));
        // One window for the whole run: shown again, it shows what is in force.
        form.hide();
        form.show();
        QCOMPARE(form.edit_vacuo_ini->value(), values[2]);
    }

    // Confirmar stores the number and tells the open windows; the file must exist.
    void languageChoice() {
        Install in;
        ScriptedBoxes boxes;
        QSignalSpy changed(&in.settings, &ConsoleSettings::languageIndexChanged);
        TFormIdiomas form(in.settings, boxes);
        // Language 1 from Install selects rdbport.
        QVERIFY(form.rdbport->isChecked());
        form.rdbeng->setChecked(true);
        form.btnConfirmarClick();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Choosing rdbeng stores language number 3.
        QCOMPARE(IniFile(in.password()).readInteger("Idiomas", "Language", 0), 3);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(in.settings.languageIndex(), 3);
        // A window opened afterwards speaks the new language.
        TFormIdiomas next(in.settings, boxes);
        QVERIFY(next.rdbeng->isChecked());
        // The new window's texts follow language 3.
        QCOMPARE(next.windowTitle(), QString("Languages"));
        QCOMPARE(next.btnCancelar->text().remove('&'), QString("Back"));
    }

    void languageWithoutPasswordIniRefused() {
        // Without password.ini nothing is stored: one error, no file created, and the language
        // stays 1.
        Install in;
        QFile::remove(in.password());
        ScriptedBoxes boxes;
        TFormIdiomas form(in.settings, boxes);
        form.rdbspan->setChecked(true);
        form.btnConfirmarClick();
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(boxes.errors.size(), 1);
        QVERIFY(!QFile::exists(in.password()));
        QCOMPARE(in.settings.languageIndex(), 1);
    }

    // Help names this program's folders as links that open them.
    void helpShowsFoldersAndVersion() {
        // Language 2 gives the help window the title Ayuda.
        Install in(2, "Senha=AB12", 2);
        ScriptedBoxes boxes;
        TFormSobre help(in.settings, boxes, "Sistema X");
        QCOMPARE(help.windowTitle(), QString("Ayuda"));
        QCOMPARE(help.lbTitulo->text(), QString("Sistema X"));
        // The program's own version, named, so it is not taken for the product line's
        // release in the title.
        QCOMPARE(help.findChild<QLabel *>("edtVersao")->text(), QString("lyoconsole " LYO_VERSION));
        const auto *link = help.findChild<QLabel *>("lnkConfig");
        // The link opens its target directly, and the target is the settings folder as a file URL.
        QVERIFY(link->openExternalLinks());
        QVERIFY(link->text().contains(QUrl::fromLocalFile(in.dir.path()).toString()));
        QVERIFY(help.lbListaAtalhos->text().contains("Ctrl+PgDown"));
        QVERIFY(boxes.errors.isEmpty());
    }
};

// QTEST_MAIN rather than the GUI-less variant, because these tests create widgets.
QTEST_MAIN(TestSettingsDialogs)
#include "tst_settingsdialogs.moc"
