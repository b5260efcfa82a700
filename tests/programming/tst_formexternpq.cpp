/*
 * Tests the compact external-programming window TFormExternPq against a simulated controller. It
 * covers the editor ranges, a receive that fills three editors, a send of the three values
 * followed by an end frame, and saving and loading a recipe file. CompactEditor bundles a rig, a
 * temporary work folder and the window. It also lets a test set or read the three editors and
 * replace the open dialog.
 */
#include "rig.h"

#include "../support/testpaths.h"
#include "programming/ui/recipefiledialogs.h"
#include "programming/ui/tformexternpq.h"
#include "widgets/formattedspinbox.h"

namespace {

struct CompactEditor {
    // Members are built in declaration order: the rig first, then the work folder, then the window
    // in the constructor body.
    Rig rig{'B', 1};
    QTemporaryDir work;
    std::unique_ptr<TFormExternPq> w;

    CompactEditor() {
        // The settings are pointed at the work folder before the window is made, so saved recipes
        // land under the work folder.
        consoleSettings().setFolders(LYO_SHARE_DIR, work.path());
        w = std::make_unique<TFormExternPq>(rig.context);
    }
    // Values go in the order tray set point, start set point, power, which matches shown() and the
    // send frame.
    void show(int tray, int start, int power) {
        w->edtsetpbandeja->setValue(tray);
        w->edtsetpinicio->setValue(start);
        w->edtpotencia->setValue(power);
    }
    QList<int> shown() const {
        return {w->edtsetpbandeja->value(), w->edtsetpinicio->value(), w->edtpotencia->value()};
    }
    void answerOpenWith(const QString &path) {
        // The open dialog is replaced by a function that returns path without asking, so
        // btnCarregaReceitaClick() loads that file directly.
        w->files().chooseOpen = [path](QWidget *, const QString &, const QString &,
                                       const QString &) { return path; };
    }
};

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestFormExternPq : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void limits() {
        CompactEditor ed;
        QCOMPARE(ed.w->edtsetpbandeja->minimum(), -100);
        QCOMPARE(ed.w->edtsetpbandeja->maximum(), 100);
        QCOMPARE(ed.w->edtsetpinicio->minimum(), -100);
        QCOMPARE(ed.w->edtsetpinicio->maximum(), 100);
        QCOMPARE(ed.w->edtpotencia->minimum(), 0);
        QCOMPARE(ed.w->edtpotencia->maximum(), 100);
        // A fresh window starts with all three editors at zero.
        QCOMPARE(ed.shown(), (QList<int>{0, 0, 0}));
    }

    void receiveShowsTheValues() {
        CompactEditor ed;
        ed.rig.reply = [](const QByteArray &) {
            // After the command digits the answer holds three three-digit fields: "-040", "+025"
            // and "080" become -40, 25 and 80.
            return Rig::answer("16"
                               "-040+025080");
        };
        press(*ed.w, ed.w->btnRecebe);
        // A receive writes exactly one command-16 frame, with "1" as its body.
        QCOMPARE(ed.rig.written("16"), QList<QByteArray>{Rig::request(16, "1")});
        QCOMPARE(ed.shown(), (QList<int>{-40, 25, 80}));
    }

    void sendWritesTheThreeValuesThenTheEnd() {
        CompactEditor ed;
        ed.show(-40, 25, 80);
        ed.rig.reply = [](const QByteArray &) { return Rig::ack(); };
        pressSend(*ed.w);
        // A send writes "0" followed by the same three fields, then a command-18 frame with body
        // "0". An ack to each frame lets both go through.
        QCOMPARE(ed.rig.line.written,
                 (QList<QByteArray>{Rig::request(16, "0-040+025080"), Rig::request(18, "0")}));
    }

    void files() {
        CompactEditor ed;
        ed.show(-40, 25, 80);
        // The save dialog is replaced by one that appends PQ.REC to the folder it is offered. The
        // file then appears under Receitas/ORBE in the work folder.
        ed.w->files().chooseSave = [](QWidget *, const QString &, const QString &folder,
                                      const QString &) { return QDir(folder).filePath("PQ.REC"); };
        ed.w->btnSalvaReceitaClick();
        const QString saved = ed.work.filePath("Receitas/ORBE/PQ.REC");
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A recipe file holds the three values one per line, each ended by CR LF, with no sign on
        // positive numbers.
        QCOMPARE(f.readAll(), QByteArray("-40\r\n25\r\n80\r\n"));

        // A file that is refused opens no "Enviar"; one that loads does.
        QVERIFY(!ed.w->btnEnvia->isEnabled());
        const QString bad = ed.work.filePath("BAD.REC");
        // The first line is not a number, so the whole file is refused.
        writeFile(bad, "abc\r\n10\r\n20\r\n");
        ed.show(1, 2, 3);
        ed.answerOpenWith(bad);
        ed.w->btnCarregaReceitaClick();
        // A refused file leaves the editors as they were and raises exactly one warning. The check
        // only requires a "1" somewhere in its text.
        QCOMPARE(ed.shown(), (QList<int>{1, 2, 3}));
        QCOMPARE(ed.rig.boxes.warnings.size(), 1);
        QVERIFY(ed.rig.boxes.warnings.first().contains("1"));
        QVERIFY(!ed.w->btnEnvia->isEnabled());

        // The editors are zeroed first, so the load of the saved file is seen to change them.
        ed.show(0, 0, 0);
        ed.answerOpenWith(saved);
        ed.w->btnCarregaReceitaClick();
        QCOMPARE(ed.shown(), (QList<int>{-40, 25, 80}));
        QVERIFY(ed.w->btnEnvia->isEnabled());
    }
};

QTEST_MAIN(TestFormExternPq)
#include "tst_formexternpq.moc"
