#include "rig.h"

#include "../support/ownsettings.h"
#include "../support/testpaths.h"
#include "programming/ui/texternform.h"
#include "programming/ui/tformdatahora.h"
#include "programming/ui/tformexternpq.h"
#include "programming/ui/tformfabrica.h"
#include "programming/ui/tformfabricapq.h"
#include "programming/ui/tforminternal.h"
#include "programming/ui/tforminternopq.h"
#include "programming/ui/tformtechnical.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <memory>

// What every menu window does around a transfer, one row per window: a silent controller,
// a refusal, a closed port and a window that is busy. What is particular to one window stays
// in that window's own test.

namespace {

const QString NoAnswer = QStringLiteral("O equipamento não respondeu.");
const QString PortClosed = QStringLiteral("A porta de comunicação não está aberta!.");

// One direction of a window's transfers, as the operator sees it end.
struct Direction {
    const char *type = nullptr; // the request that goes out first; none: no such button
    const char *failure = "";   // the memo's first line
    const char *stoppedAt = ""; // the line naming the request a plan of several stopped at
    bool mainStatus = true;     // the cause also goes to the main window's status bar
    bool takesCode = true;      // a refusal is reported with its code, else as no answer
};

using Maker = std::unique_ptr<ProgrammingWindow> (*)(Rig &, ConsoleSettings &);

struct MenuWindow {
    const char *name;
    char family;
    int version;
    Direction receive;
    Direction send;
    bool footStatus; // the window has a status bar of its own at its foot
    Maker make;
    // Choices the window asks for before a send can go out at all.
    const char *const *choices = nullptr;
};

template <typename W> std::unique_ptr<ProgrammingWindow> plain(Rig &rig, ConsoleSettings &) {
    return std::make_unique<W>(rig.context);
}
template <typename W>
std::unique_ptr<ProgrammingWindow> withSettings(Rig &rig, ConsoleSettings &s) {
    return std::make_unique<W>(rig.context, s);
}
std::unique_ptr<ProgrammingWindow> recipeEditor(Rig &rig, ConsoleSettings &) {
    rig.link.equipments()[Rig::Address].TrayCount = 1;
    return std::make_unique<TExternForm>(rig.context);
}
std::unique_ptr<ProgrammingWindow> technical(Rig &rig, ConsoleSettings &) {
    rig.link.equipments()[Rig::Address].TrayCount = 2;
    return std::make_unique<TFormTechnical>(rig.context, QStringList());
}

const char *const modelOnly[] = {"edtmodelo", nullptr};
const char *const modelAndType[] = {"edtmodelo", "edtTipo", nullptr};

// A receive takes a refusal for no answer, save the recipe editor's, which reports its code.
// clang-format off
const MenuWindow menuWindows[] = {
    {"compact internal", 'B', 1,
     {"32", "Falha ao receber Menu Interno", "", true, false},
     {"32", "Falha ao enviar Menu Interno"},
     true, plain<TFormInternoPq>},
    {"full internal", 'F', 3,
     {"32", "Falha ao receber Menu Interno", "", true, false},
     {"32", "Falha ao enviar Menu Interno"},
     true, plain<TFormInternal>},
    // Reports in the progress window and its own foot only.
    {"date and time", 'F', 3,
     {"03", "Falha ao receber Data/Hora.", "", false, false},
     {"03", "Falha ao enviar Data/Hora.", "", false},
     true, plain<TFormDataHora>},
    {"compact factory", 'B', 1,
     {"48", "Falha ao receber Menu Fábrica", "", true, false},
     {"48", "Falha ao enviar Menu Fábrica"},
     false, withSettings<TFormFabricapq>, modelAndType},
    {"full factory", 'F', 2,
     {"48", "Falha ao receber Menu Fábrica", "Falhou em: pedido 1 de 2", true, false},
     {"48", "Falha ao enviar Menu Fábrica", "Falhou em: pedido 1 de 2"},
     false, withSettings<Tformfabrica>, modelOnly},
    // Its receive reports nothing in the main window; its send ends with "18".
    {"compact external", 'B', 1,
     {"16", "Falha ao receber Menu Externo.", "", false, false},
     {"16", "Falha ao enviar Menu Externo.", "Falhou em: pedido 1 de 2"},
     true, plain<TFormExternPq>},
    // One tray: its blocks, the settings, and for a send the closing "18".
    {"recipe editor", 'F', 3,
     {"16", "Falha ao receber Menu Externo.", "Falhou em: bandeja 1, bloco 0"},
     {"17", "Falha ao enviar Menu Externo.", "Falhou em: pedido 1 de 5"},
     true, recipeEditor},
    // Nothing to receive.
    {"technical", 'F', 3,
     {},
     {"06", "Falha ao enviar Menu Técnico"},
     false, technical},
};
// clang-format on

// Every control's state: a failed transfer must leave all of it as it was.
QStringList controlStates(const QWidget &w) {
    QStringList states;
    for (const QWidget *c : w.findChildren<QWidget *>()) {
        QString s = c->objectName() + u' ' + c->metaObject()->className() +
                    (c->isHidden() ? u'h' : u'v') + (c->isEnabled() ? u'e' : u'd');
        if (auto *b = qobject_cast<const QAbstractButton *>(c))
            s += b->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off");
        else if (auto *spin = qobject_cast<const QAbstractSpinBox *>(c))
            s += u' ' + spin->text();
        else if (auto *edit = qobject_cast<const QLineEdit *>(c))
            s += u' ' + edit->text();
        else if (auto *combo = qobject_cast<const QComboBox *>(c))
            s += u' ' + QString::number(combo->currentIndex());
        states << s;
    }
    return states;
}

// Every caption, heading, title and hint of a window, by object name.
QStringList captions(const QWidget &w) {
    QStringList texts{w.windowTitle()};
    for (const QWidget *c : w.findChildren<QWidget *>()) {
        QString text;
        if (auto *label = qobject_cast<const QLabel *>(c))
            text = label->text();
        else if (auto *button = qobject_cast<const QAbstractButton *>(c))
            text = button->text();
        else if (auto *box = qobject_cast<const QGroupBox *>(c))
            text = box->title();
        texts << c->objectName() + u'=' + text + u'|' + c->toolTip();
    }
    return texts;
}

// Values no window starts with, so that a control overwritten by a failure shows.
void fillEditors(QWidget &w) {
    for (QSpinBox *spin : w.findChildren<QSpinBox *>())
        if (spin->isEnabled())
            spin->setValue(qBound(spin->minimum(), spin->minimum() < 0 ? -7 : 7, spin->maximum()));
}

// The window of the row, shown, with what a send needs chosen.
struct Case {
    const MenuWindow &row;
    Rig rig;
    OwnSettings settings;
    std::unique_ptr<ProgrammingWindow> w;
    bool refreshed = false;

    Case(const MenuWindow &r, bool portOpen = true) : row(r), rig(r.family, r.version, portOpen) {
        rig.context.refreshDisplay = [this] { refreshed = true; };
        w = row.make(rig, settings.settings);
        for (const char *const *name = row.choices; name && *name; ++name) {
            auto *combo = w->findChild<QComboBox *>(QString::fromLatin1(*name));
            QVERIFY(combo);
            combo->setCurrentIndex(0);
        }
        w->show();
    }
    const Direction &direction(bool send) const { return send ? row.send : row.receive; }
    // Starts a transfer as the operator does; a send rests until allowed.
    void start(bool send) {
        if (send) {
            w->allowSend();
            QTest::mouseClick(w->btnEnvia, Qt::LeftButton);
        } else {
            QTest::mouseClick(w->btnRecebe, Qt::LeftButton);
        }
    }
};

void windowRows() {
    QTest::addColumn<int>("window");
    for (int i = 0; i < int(std::size(menuWindows)); ++i)
        QTest::newRow(menuWindows[i].name) << i;
}

void transferRows() {
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("send");
    for (int i = 0; i < int(std::size(menuWindows)); ++i) {
        const MenuWindow &m = menuWindows[i];
        if (m.receive.type)
            QTest::addRow("%s, receive", m.name) << i << false;
        if (m.send.type)
            QTest::addRow("%s, send", m.name) << i << true;
    }
}

} // namespace

class TestMenuWindowsShared : public QObject {
    Q_OBJECT

    // Ends the transfer the row starts against `reply` and checks what every window does
    // after a failure: the request sent three times and nothing after it, the failure line
    // with its cause in the progress window, the cause where the window reports it, and the
    // window, its controls and the equipment as they were.
    static void failedTransfer(std::function<QByteArray(const QByteArray &)> reply,
                               const QString &code) {
        QFETCH(int, window);
        QFETCH(bool, send);
        Case c(menuWindows[window]);
        const Direction &d = c.direction(send);
        c.rig.reply = std::move(reply);
        fillEditors(*c.w);
        if (send)
            c.w->allowSend();
        const QStringList before = controlStates(*c.w);

        c.start(send);
        QVERIFY(c.w->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!c.w->isBusy(), 8000);

        QCOMPARE(c.rig.line.written.size(), 3);
        QCOMPARE(c.rig.written(d.type).size(), 3);
        const QString cause = d.takesCode && !code.isEmpty() ? code : NoAnswer;
        QString memo = QString::fromUtf8(d.failure) + u'\n' + cause;
        if (*d.stoppedAt)
            memo += u'\n' + QString::fromUtf8(d.stoppedAt);
        QCOMPARE(c.rig.memo(), memo);
        QVERIFY(c.rig.progress.isVisible());
        QCOMPARE(c.rig.progress.height(), TFormProgress::DetailsHeight);
        QCOMPARE(c.rig.progress.ProgressBar->value(), 0); // never a full bar beside a failure
        QCOMPARE(c.rig.errorStatus, d.mainStatus ? cause : QString());
        QCOMPARE(c.w->stBar != nullptr, c.row.footStatus);
        if (c.w->stBar)
            QCOMPARE(c.w->stBar->currentMessage(), cause);

        QVERIFY(c.w->isVisible());
        QCOMPARE(controlStates(*c.w), before);
        QCOMPARE(c.rig.link.equipments()[Rig::Address].Family, c.row.family);
        QVERIFY(!c.refreshed);
        QVERIFY(!c.rig.link.poller().PollingSuspended());
        QVERIFY(c.rig.boxes.errors.isEmpty());
        QVERIFY(c.rig.boxes.warnings.isEmpty());
    }

private Q_SLOTS:
    void silenceGivesThreeSendsAndTheFailureLine_data() { transferRows(); }
    void silenceGivesThreeSendsAndTheFailureLine() { failedTransfer({}, QString()); }

    void refusalShowsItsCode_data() { transferRows(); }
    void refusalShowsItsCode() {
        failedTransfer([](const QByteArray &) { return Rig::refusal(12); },
                       QStringLiteral("Erro: 12"));
    }

    // Only the box, once per button: no progress window, nothing written, polling left as
    // it was.
    void closedPortShowsOnlyTheBox_data() { windowRows(); }
    void closedPortShowsOnlyTheBox() {
        QFETCH(int, window);
        Case c(menuWindows[window], false);
        c.rig.link.poller().ResumePolling();
        int presses = 0;
        for (bool send : {false, true}) {
            if (!c.direction(send).type)
                continue;
            c.start(send);
            ++presses;
            QVERIFY(!c.w->isBusy());
        }
        QCOMPARE(c.rig.boxes.errors, QStringList(presses, PortClosed));
        QVERIFY(!c.rig.progress.isVisible());
        QVERIFY(!c.rig.link.poller().PollingSuspended());
        QVERIFY(c.rig.line.written.isEmpty());
        QVERIFY(c.w->isVisible());
    }

    // While a transfer runs its buttons rest, nothing starts a second one and the window
    // stays open; once it ended, the window closes.
    // A caption is written once, as its language key's built-in text: a window made without
    // a language file (it keeps the captions it was made with) reads as one whose language
    // file holds none of its keys (every text is the built-in one).
    void captionsAreTheKeysBuiltInTexts_data() { windowRows(); }
    void captionsAreTheKeysBuiltInTexts() {
        QFETCH(int, window);
        const auto made = [window](bool emptyLanguageFile) {
            const MenuWindow &row = menuWindows[window];
            Rig rig(row.family, row.version);
            OwnSettings own;
            if (emptyLanguageFile) {
                QFile file(own.dir.filePath("ptbr.ini"));
                if (!file.open(QIODevice::WriteOnly))
                    return QStringList{"no language file"};
            }
            consoleSettings().setFolders(own.dir.path(), QString());
            consoleSettings().loadLanguageIndex();
            const std::unique_ptr<ProgrammingWindow> w = row.make(rig, own.settings);
            // Only the window without a language file is told it has none.
            if (rig.boxes.errors.size() + rig.boxes.warnings.size() != (emptyLanguageFile ? 0 : 1))
                return QStringList{"boxes: " + (rig.boxes.errors + rig.boxes.warnings).join(u',')};
            return captions(*w);
        };
        const QStringList asMade = made(false);
        const QStringList builtIn = made(true);
        QVERIFY(asMade.size() > 5);
        QCOMPARE(asMade, builtIn);
    }

    void busyWindowCannotClose_data() { windowRows(); }
    void busyWindowCannotClose() {
        QFETCH(int, window);
        Case c(menuWindows[window]);
        const bool send = !c.row.receive.type;
        c.start(send);
        QVERIFY(c.w->isBusy());
        for (QPushButton *b : {c.w->btnRecebe, c.w->btnEnvia, c.w->btnCancela})
            QVERIFY(!b || !b->isEnabled());
        c.start(send);
        c.w->close();
        QVERIFY(c.w->isVisible());
        c.w->reject();
        QVERIFY(c.w->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!c.w->isBusy(), 8000);
        QCOMPARE(c.rig.written(c.direction(send).type).size(), 3);
        QVERIFY(c.w->btnCancela->isEnabled());
        if (c.w->btnRecebe)
            QVERIFY(c.w->btnRecebe->isEnabled());
        c.w->close();
        // The technical window sends its "07" first, unanswered here.
        QTRY_VERIFY_WITH_TIMEOUT(!c.w->isVisible(), 8000);
    }
};

QTEST_MAIN(TestMenuWindowsShared)
#include "tst_menuwindows_shared.moc"
