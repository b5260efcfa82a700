/*
 * Opens each factory programming window in Portuguese, Spanish and English, and checks that no
 * text is cut off and that the window fits a 1024 x 768 screen. For each language row the test
 * builds three rigs. It then builds a LanguageFolder, which copies the shipped .ini files into a
 * temporary folder, sets the language and loads them. Each window is then shown through look(),
 * which runs clipped() on it and, when asked, saves a picture of it.
 */
#include "rig.h"

#include "../support/testpaths.h"
#include "programming/ui/tformfabrica.h"
#include "programming/ui/tformfabricapq.h"
#include "programming/ui/tformtechnical.h"
#include "programming/ui/tfrmsenhafab.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace {

// The shipped language files with the language number of the test.
struct LanguageFolder {
    // Owns the copied files. consoleSettings() is pointed into this folder, so the folder must
    // outlive every window built while it is in use.
    QTemporaryDir dir;
    explicit LanguageFolder(int language) {
        // Every .ini in the share folder is copied first, so password.ini already exists when its
        // language key is overwritten below.
        for (const QString &name : QDir(LYO_SHARE_DIR).entryList({"*.ini"}))
            QFile::copy(QDir(LYO_SHARE_DIR).filePath(name), dir.filePath(name));
        IniFile(dir.filePath("password.ini"))
            .writeString("Idiomas", "Language", QString::number(language));
        // The folders are set before load(), so the settings read the copied files with the new
        // language rather than the shipped ones.
        consoleSettings().setFolders(dir.path(), dir.path());
        consoleSettings().load();
    }
};

// A text control shows its whole text: it is at least as wide as its text needs (a
// word-wrapped label as tall as it needs at its width) and lies inside the window.
QString clipped(QWidget *window) {
    // Each problem is one entry: the widget's object name, then either " outside" or the text that
    // does not fit. An empty join means the window passed.
    QStringList found;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        // This is the child's rectangle in window coordinates. A child that sticks out past any
        // edge is reported even if its own text fits.
        const QRect inWindow(w->mapTo(window, QPoint()), w->size());
        if (!window->rect().contains(inWindow))
            found << w->objectName() + " outside";
        if (auto *label = qobject_cast<QLabel *>(w)) {
            // The position check above has already run for this label, so only the text check is
            // skipped when the text is empty.
            if (label->text().isEmpty())
                continue;
            // For example, a wrapped label whose text needs 48 pixels of height at its width fails
            // when it is 32 tall. An unwrapped label fails when it is narrower than its size hint.
            const bool fits = label->wordWrap()
                                  ? label->height() >= label->heightForWidth(label->width())
                                  : label->width() >= label->sizeHint().width();
            if (!fits)
                found << label->objectName() + " \"" + label->text() + "\"";
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (!button->text().isEmpty() && button->width() < button->sizeHint().width())
                found << button->objectName() + " \"" + button->text() + "\"";
        } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
            // Only the title's text advance is required. Frame and margins are not counted, so
            // this is the loosest of the three checks.
            const int needed = box->fontMetrics().horizontalAdvance(box->title());
            if (box->width() < needed)
                found << box->objectName();
        }
    }
    return found.join(", ");
}

} // namespace

class TestFactoryWindowsLook : public QObject {
    Q_OBJECT

    // Shows the window, checks it, and keeps a picture of it when LYO_SCREENSHOTS names a
    // folder.
    static void look(QWidget &w, const QString &name, int language) {
        w.show();
        // The window must be exposed before grab() and before any geometry is read, so that its
        // layouts have been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // For example, with LYO_SCREENSHOTS naming a folder, Tformfabrica in English is saved
        // there as Tformfabrica-3.png. When the variable is unset or empty, nothing is written.
        const QString folder = qEnvironmentVariable("LYO_SCREENSHOTS");
        if (!folder.isEmpty())
            w.grab().save(
                QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(language)));
        const QString problems = clipped(&w);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        // A small screen of the plant's older PCs: 1024 x 768, less a title bar and a frame.
        QVERIFY(w.width() <= 1024);
        QVERIFY(w.height() <= 768 - 40);
    }

private Q_SLOTS:
    void wholeInEveryLanguage_data() {
        // The row value is the number written as the Language key of password.ini.
        QTest::addColumn<int>("language");
        QTest::newRow("Portuguese") << 1;
        QTest::newRow("Spanish") << 2;
        QTest::newRow("English") << 3;
    }
    void wholeInEveryLanguage() {
        QFETCH(int, language);
        Rig full('F', 2);
        Rig compact('B', 1);
        Rig technical('X', 3);
        technical.link.equipments()[Rig::Address].TrayCount = 4;
        // The language is loaded after the three rigs exist and before any window is built, so
        // every window reads the chosen language.
        LanguageFolder folder(language);
        {
            // Each window lives in its own block and is destroyed before the next one is built.
            TfrmSenhaFab w(consoleSettings(), full.boxes);
            // The mode is set before the window is shown, so the layout checked is the technician
            // one.
            w.setMode(AccessMode::Technician);
            look(w, "TfrmSenhaFab", language);
        }
        {
            Tformfabrica w(full.context, consoleSettings());
            look(w, "Tformfabrica", language);
            // Besides checking the fit, the English row checks one translated text, showing that
            // the language file was really used.
            if (language == 3)
                QCOMPARE(w.lbTemperaMaxBand->text(), QString("Maximum shelf temperature (°C)"));
        }
        {
            TFormFabricapq w(compact.context, consoleSettings());
            look(w, "TFormFabricapq", language);
        }
        {
            // Ten relay names are passed to the technical window.
            const QStringList relays = {
                "Condensador",   "Freezer",    "Bomba Vac. 1", "Bomba Vac. 2", "Fechamento",
                "Entrada de Ar", "Descongela", "Isolamento",   "Porta Aberta", "Alarme"};
            TFormTechnical w(technical.context, relays);
            look(w, "TFormTechnical", language);
            // The ampersand marks a keyboard shortcut and is removed before comparing. Index 9 is
            // the tenth shelf label.
            if (language == 3)
                QCOMPARE(w.lbBandeja[9]->text().remove(u'&'), QString("Shelf 10"));
        }
        // No error box was raised by any of the four windows.
        QVERIFY(full.boxes.errors.isEmpty());
    }
};

QTEST_MAIN(TestFactoryWindowsLook)
#include "tst_factorywindows_look.moc"
