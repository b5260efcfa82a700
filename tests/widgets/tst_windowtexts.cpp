/*
 * Tests WindowTexts::load and apply against a temporary language folder, with ScriptedBoxes
 * recording the error messages that load raises. Controls builds a window with one of each kind of
 * control and maps lang keys onto them. load reads the file for a language number, then apply sets
 * the window title, the button caption and tooltip, the label, the group title and the action
 * text. Keys absent from the file fall back to their built-in default.
 */
#include "../support/scriptedboxes.h"
#include "settings/ui/windowtexts.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A window's controls as they were built: the captions a window keeps without a language.
struct Controls {
    QWidget window;
    QPushButton *button = new QPushButton(QStringLiteral("&Built"), &window);
    QLabel *label = new QLabel(QStringLiteral("built label"), &window);
    QGroupBox *group = new QGroupBox(QStringLiteral("built group"), &window);
    QAction *action = new QAction(QStringLiteral("built action"), &window);

    // Each entry pairs a control with a key, and Use::Hint routes the text to the tooltip, so the
    // button appears twice: once for its caption and once for its hint.
    void apply(const WindowTexts &texts) {
        using Use = WindowTexts::Use;
        texts.apply({
            {&window, lang::Idiomas_titulo},
            {button, lang::Botoes_btnSair},
            {button, lang::Main_btnSairHint, Use::Hint},
            {label, lang::Main_lbModelo},
            {group, lang::Main_lbCond},
            {action, lang::Botoes_btnAjuda},
        });
    }
};

// No file holds this key, so text() must answer with its third field, the default.
constexpr LangKey NotInAnyFile{"Main", "noSuchKey", "padrão"};

} // namespace

class TestWindowTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileTextsReachEveryKindOfControl() {
        QTemporaryDir dir;
        // With language number 3, load reads ENUS.INI, as the expected English texts below show.
        QFile f(dir.filePath(QStringLiteral("ENUS.INI")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only some keys: the others keep their built-in Portuguese texts.
        f.write("[Idiomas]\ntitulo=Languages\n[Botoes]\nbtnSair=Exit\n[main]\n"
                "LBMODELO=\" Model \"\nbtnSairHint=Leave the program\n");
        f.close();
        ScriptedBoxes boxes;
        Controls c;
        const WindowTexts texts = WindowTexts::load(dir.path(), 3, &c.window, boxes);
        c.apply(texts);
        QVERIFY(boxes.errors.isEmpty());
        QCOMPARE(c.window.windowTitle(), QStringLiteral("Languages"));
        // The file says Exit without an ampersand, and the missing-file case gets &Sair from a
        // bare Sair, so applying a text to a button puts the mnemonic marker in front.
        QCOMPARE(c.button->text(), QStringLiteral("&Exit"));
        QCOMPARE(c.button->toolTip(), QStringLiteral("Leave the program"));
        // Section [main] and key LBMODELO still match despite their different case, and the
        // surrounding quotes are dropped while the inner spaces stay.
        QCOMPARE(c.label->text(), QStringLiteral(" Model "));
        QCOMPARE(c.group->title(), QStringLiteral("CONDENSADOR"));
        QCOMPARE(c.action->text(), QStringLiteral("Ajuda"));
        QCOMPARE(texts.text(NotInAnyFile), QStringLiteral("padrão"));
    }

    // With a language number but no file the built-in texts show; with no language number
    // the controls keep what they were built with. Both tell the operator once.
    void missingLanguageFile_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("label");
        QTest::newRow("number without file") << 2 << "&Sair"
                                             << "Modelo";
        QTest::newRow("number out of range") << 7 << "&Built"
                                             << "built label";
        QTest::newRow("number zero") << 0 << "&Built"
                                     << "built label";
    }
    void missingLanguageFile() {
        QFETCH(int, language);
        QTemporaryDir empty;
        ScriptedBoxes boxes;
        Controls c;
        const WindowTexts texts = WindowTexts::load(empty.path(), language, &c.window, boxes);
        c.apply(texts);
        QCOMPARE(boxes.errors, QStringList{languageFileMissingText()});
        QTEST(c.button->text(), "button");
        QTEST(c.label->text(), "label");
        // Messages a window keeps still have a text.
        QCOMPARE(texts.text(lang::Botoes_btnSair), QStringLiteral("Sair"));
    }
};

QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
