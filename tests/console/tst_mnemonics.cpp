// Every window of the console, in each of the three languages, gives each Alt+letter to one
// control only: the help promises that Alt+letter presses the button, so a letter two
// buttons share presses the wrong one (or none).

#include "../support/consolefolders.h"
#include "../support/scriptedboxes.h"
#include "alarms/ui/alarmwindow.h"
#include "console/ui/tconfigsys.h"
#include "console/ui/tfmain.h"
#include "link/ui/tformcom.h"
#include "link/ui/tformprocura.h"
#include "plant/ui/tformplanta.h"
#include "programming/ui/texternform.h"
#include "programming/ui/tformdatahora.h"
#include "programming/ui/tformexternpq.h"
#include "programming/ui/tformfabrica.h"
#include "programming/ui/tformfabricapq.h"
#include "programming/ui/tforminternal.h"
#include "programming/ui/tforminternopq.h"
#include "programming/ui/tformprogress.h"
#include "programming/ui/tformtechnical.h"
#include "programming/ui/tfrmprogramar.h"
#include "programming/ui/tfrmsenha.h"
#include "programming/ui/tfrmsenhafab.h"
#include "recording/ui/tformcharthist.h"
#include "settings/consolesettings.h"
#include "settings/inifile.h"
#include "settings/ui/tfaltsenha.h"
#include "settings/ui/tformcores.h"
#include "settings/ui/tformescala.h"
#include "settings/ui/tformidiomas.h"
#include "settings/ui/tformsobre.h"
#include "settings/ui/tqtdeid.h"
#include "widgets/mnemonic.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Every row builds its console from the same configuration text, so rows differ only in the
// language index, 1, 2 or 3, that the _data rows supply.
struct Folders : ConsoleFolders {
    explicit Folders(int language)
        : ConsoleFolders("00\r\n3\r\nOrbe\r\nLiotop\r\nPiloto\r\n", language) {}
};

// Shown as the operator would meet it, then asked for letters claimed twice.
QStringList clashesOf(QWidget &w) {
    // Processing events after show lets the pending show and layout events run before the letters
    // are collected, and hiding afterwards keeps the window from staying on screen while later
    // windows are checked.
    w.show();
    QApplication::processEvents();
    const QStringList clashes = mnemonicClashes(&w);
    w.hide();
    return clashes;
}

} // namespace

class TestMnemonics : public QObject {
    Q_OBJECT
private slots:
    // Each row carries the language index under a short name: 1 is pt, 2 is es, 3 is en.
    void everyWindowInEveryLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("pt") << 1;
        QTest::newRow("es") << 2;
        QTest::newRow("en") << 3;
    }

    // Clashes are gathered into found rather than failing at once, so a single run lists every
    // window and language that shares a letter.
    void everyWindowInEveryLanguage() {
        QFETCH(int, language);
        Folders f(language);
        ScriptedBoxes boxes;
        TFMain main(f.options(&boxes));
        // Polling stops before the test writes the equipment table itself, so the windows below
        // read the values set here.
        main.link().poller().SuspendPolling();
        ConsoleSettings &settings = consoleSettings();
        Equipments &table = main.link().equipments();
        // Entry a-1 gives address a its family and version level: address 1 is 'B' at level 1,
        // address 2 is 'F' at level 3, and address 3 is 'X' at level 2.
        const std::pair<char, int> kinds[] = {{'B', 1}, {'F', 3}, {'X', 2}};
        for (int a = 1; a <= 3; ++a) {
            aparelho &e = table[a];
            e.Online = true;
            e.LinkCounter = 10;
            e.Family = kinds[a - 1].first;
            e.VersionLevel = kinds[a - 1].second;
            e.TrayCount = 4;
            e.ProductCount = 2;
            e.Model = QStringLiteral("KV2101");
        }

        QStringList found;
        // Each clash is prefixed with the window's name, so the final message says where the
        // letter is shared.
        auto check = [&found](QWidget &w, const QString &name) {
            for (const QString &clash : clashesOf(w))
                found << name + ": " + clash;
        };

        // The alarm button with its count, as it reads while alarms wait.
        table[2].Alarms[10] = true;
        table[3].Alarms[11] = true;
        // Address 2 raises bit 10 and address 3 raises bit 11; the scan then puts a count on the
        // alarm button before its caption is checked.
        main.scanAlarms();
        main.show();
        // The four combinations of running and recording on address 2 each change the start and
        // record captions, and every combination is checked.
        for (bool running : {false, true}) {
            for (bool recording : {false, true}) {
                // Start and record both read "Parar" while a recorded process runs.
                table[2].Running = running;
                table[2].Recording = recording;
                main.selectTab(1);
                // Selecting the second tab, then its change handler, then a timer tick, then the
                // event queue, refreshes the captions before the clashes are read.
                main.TabControl1Change();
                main.GeralTimer();
                QApplication::processEvents();
                for (const QString &clash : mnemonicClashes(&main))
                    found << QStringLiteral("main window (running %1, recording %2): %3")
                                 .arg(running)
                                 .arg(recording)
                                 .arg(clash);
                // Both stops side by side: each is reached by a letter of its own.
                for (const char *name : {"btnStart", "btnGravacao"}) {
                    const QString caption = main.findChild<QToolButton *>(name)->text();
                    // QKeySequence::mnemonic returns an empty sequence when the caption has no '&'
                    // letter, so a caption that reads only "Parar" is reported.
                    if (QKeySequence::mnemonic(caption).isEmpty())
                        found << QStringLiteral("main window (running %1, recording %2): %3 "
                                                "\"%4\" has no letter")
                                     .arg(running)
                                     .arg(recording)
                                     .arg(QLatin1String(name), caption);
                }
            }
        }
        // After the loops, address 2 stays running (the last pass set it) but no longer records
        // while the windows below are built.
        table[2].Recording = false;

        // The context is a copy taken from the main window; only its address changes from one
        // window to the next. Each hub is destroyed at the end of its pass.
        ProgrammingContext context = main.programmingContext();
        for (int a = 1; a <= 3; ++a) {
            context.address = a;
            TfrmProgramar hub(context, settings);
            check(hub, QStringLiteral("hub %1").arg(a));
        }
        {
            // Each block destroys its window before the next one is built.
            TfrmSenha w(settings, boxes);
            check(w, "TfrmSenha");
        }
        {
            TfrmSenhaFab w(settings, boxes);
            check(w, "TfrmSenhaFab");
        }
        // Address 1 ('B', level 1) feeds the windows ending in pq; addresses 2 and 3 ('F' and 'X')
        // feed the loop below.
        context.address = 1;
        {
            TFormInternoPq w(context);
            check(w, "TFormInternoPq");
        }
        {
            TFormFabricapq w(context, settings);
            check(w, "TFormFabricapq");
        }
        {
            TFormExternPq w(context);
            check(w, "TFormExternPq");
        }
        for (int a : {2, 3}) {
            context.address = a;
            TFormInternal internal(context);
            check(internal, QStringLiteral("TFormInternal %1").arg(a));
            Tformfabrica factory(context, settings);
            check(factory, QStringLiteral("Tformfabrica %1").arg(a));
            TFormTechnical technical(context, QStringList());
            check(technical, QStringLiteral("TFormTechnical %1").arg(a));
            TExternForm recipe(context);
            check(recipe, QStringLiteral("TExternForm %1").arg(a));
        }
        {
            TFormDataHora w(context);
            check(w, "TFormDataHora");
        }
        // The progress window belongs to the main window and is checked in place.
        check(*main.progress(), "TFormProgress");
        // Clicking the button creates the alarm window; QVERIFY stops the test if it is still
        // null.
        main.btnAlarmesClick();
        AlarmWindow *alarms = main.alarmWindow();
        QVERIFY(alarms);
        // Each tab shows controls of its own beside the ones of the whole window.
        for (QWidget *tab : {alarms->tabAtivos, alarms->tabHistorico}) {
            alarms->tabs->setCurrentWidget(tab);
            check(*alarms, "AlarmWindow " + tab->objectName());
        }

        // escala is built outside any block because sys holds its address and TConfigSys uses it;
        // it is checked itself further down.
        TFormEscala escala(settings, boxes);
        // Opening a port always reports success and the search returns an empty string; TFormCom
        // reuses both functions.
        TConfigSys::Context sys{&settings,
                                &boxes,
                                [](const ComSettings &) { return true; },
                                [](QWidget *, const ComSettings &) { return QString(); },
                                &escala,
                                {}};
        {
            TConfigSys w(sys);
            check(w, "TConfigSys");
        }
        {
            TFormPlanta w(settings, boxes);
            check(w, "TFormPlanta");
        }
        {
            TFormCom w(settings, boxes, sys.openPort, sys.search);
            check(w, "TFormCom");
        }
        {
            TQtdeID w(settings, boxes);
            check(w, "TQtdeID");
        }
        {
            TFAltSenha w(settings, boxes);
            check(w, "TFAltSenha");
        }
        {
            TformCores w(settings, boxes);
            check(w, "TformCores");
        }
        check(escala, "TFormEscala");
        {
            TFormIdiomas w(settings, boxes);
            check(w, "TFormIdiomas");
        }
        {
            TFormSobre w(settings, boxes, main.windowTitle());
            check(w, "TFormSobre");
        }
        {
            PortSearch::Options options;
            // The only port offered is a path inside the work folder with no file behind it.
            options.ports = QStringList{f.work.filePath("no-such-port")};
            TFormProcura w(settings, boxes, options);
            check(w, "TFormProcura");
        }
        {
            TFormChartHist w(nullptr, &boxes);
            check(w, "TFormChartHist");
        }
        // The main window is closed before the verdict, because a failing QVERIFY2 returns from
        // the function at once.
        main.closeWithoutAsking();
        // Joining with newlines prints each clash on a line of its own.
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // The alarm button's letter is one of its word's, the same whatever the count beside it
    // ("Alarmes (3)" once put it on the 3), and it opens the alarm window.
    void alarmButtonKeepsItsLetter_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("pt") << 1;
        QTest::newRow("es") << 2;
        QTest::newRow("en") << 3;
    }
    void alarmButtonKeepsItsLetter() {
        QFETCH(int, language);
        Folders f(language);
        ScriptedBoxes boxes;
        TFMain main(f.options(&boxes));
        main.link().poller().SuspendPolling();
        Equipments &table = main.link().equipments();
        for (int a = 1; a <= 3; ++a) {
            aparelho &e = table[a];
            e.Online = true;
            e.LinkCounter = 10;
            e.Family = 'F';
            e.VersionLevel = 1;
            e.TrayCount = 4;
        }
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto *button = main.findChild<QToolButton *>(QStringLiteral("btnAlarmes"));
        QVERIFY(button);
        // word is the caption without '&', and at is the position of the first '&'. With a caption
        // such as "Alar&mes", word has 7 characters and at is 4, so the letter at at+1 is 'm'.
        const QString word = button->text().remove(u'&');
        const qsizetype at = button->text().indexOf(u'&');
        // at < word.size() guarantees that a character follows the '&'.
        QVERIFY2(at >= 0 && at < word.size(), qPrintable(button->text()));
        const QChar letter = button->text().at(at + 1);
        QVERIFY(letter.isLetter());
        // One alarm, then three, then twelve: the count grows, the letter stays.
        const std::pair<int, int> alarms[] = {{1, 10}, {2, 10}, {3, 10}, {1, 0}, {1, 1}, {1, 2},
                                              {1, 3},  {2, 0},  {2, 1},  {2, 2}, {2, 3}, {3, 0}};
        int raised = 0;
        for (const auto &[address, bit] : alarms) {
            table[address].Alarms[std::size_t(bit)] = true;
            ++raised;
            // Only the 1st, 3rd and 12th alarms trigger a check, covering one-digit and two-digit
            // counts.
            if (raised != 1 && raised != 3 && raised != 12)
                continue;
            main.scanAlarms();
            QApplication::processEvents();
            const QString shown = button->text();
            QVERIFY2(shown.contains(QString::number(raised)), qPrintable(shown));
            // The '&' keeps its position, so the count must come after the word and not in front
            // of it.
            QCOMPARE(shown.indexOf(u'&'), at);
            QCOMPARE(shown.at(at + 1), letter);
            QVERIFY2(mnemonicClashes(&main).isEmpty(),
                     qPrintable(mnemonicClashes(&main).join(';')));
        }
        // The window must not already be visible, so that seeing it afterwards proves the key
        // press opened it.
        QVERIFY(!main.alarmWindow() || !main.alarmWindow()->isVisible());
        // Letter keys in Qt::Key match their uppercase code, so the underlined letter uppercased
        // becomes the key sent with Alt.
        QTest::keyClick(main.windowHandle(), Qt::Key(letter.toUpper().unicode()), Qt::AltModifier);
        // QTRY_VERIFY keeps running the event loop until the window shows or the wait times out.
        QTRY_VERIFY(main.alarmWindow() && main.alarmWindow()->isVisible());
        main.closeWithoutAsking();
    }

    // Every toolbar button has a letter whose underline can be seen: not under a letter whose
    // tail runs through it ("A&juda" showed none).
    void toolbarLettersAreSeen_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("pt") << 1;
        QTest::newRow("es") << 2;
        QTest::newRow("en") << 3;
    }
    void toolbarLettersAreSeen() {
        QFETCH(int, language);
        Folders f(language);
        ScriptedBoxes boxes;
        TFMain main(f.options(&boxes));
        main.link().poller().SuspendPolling();
        main.show();
        QApplication::processEvents();
        // Only the buttons under Panel2 are checked; at least 12 must be found, so a renamed panel
        // cannot pass with an empty list.
        const auto buttons =
            main.findChild<QWidget *>(QStringLiteral("Panel2"))->findChildren<QToolButton *>();
        QVERIFY(buttons.size() >= 12);
        for (const QToolButton *b : buttons) {
            const QString caption = b->text();
            const qsizetype at = caption.indexOf(u'&');
            // at + 1 < size means the '&' is found and is not the last character.
            QVERIFY2(at >= 0 && at + 1 < caption.size(), qPrintable(caption));
            // The letters g, j, p, q and y have tails below the line, so an underline under them
            // is not seen.
            QVERIFY2(!QStringLiteral("gjpqy").contains(caption.at(at + 1)), qPrintable(caption));
        }
        main.closeWithoutAsking();
    }

    // Tabbing along the flat toolbar must show where Space or Enter will act.
    void toolbarFocusIsVisible() {
        // This check runs in Portuguese only, as language index 1.
        Folders f(1);
        ScriptedBoxes boxes;
        TFMain main(f.options(&boxes));
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto *config = main.findChild<QToolButton *>(QStringLiteral("btnConfig"));
        auto *other = main.findChild<QToolButton *>(QStringLiteral("btnHist"));
        QVERIFY(config && other);
        // Focus goes to another button first, so the first grab shows btnConfig without focus; the
        // tab reason matches focus reached by keyboard.
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage unfocused = config->grab().toImage();
        config->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QVERIFY(config->hasFocus());
        // The focused and unfocused images must differ, so focus leaves a visible mark on the
        // button.
        QVERIFY(config->grab().toImage() != unfocused);
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot, each _data row as its own case.
QTEST_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
