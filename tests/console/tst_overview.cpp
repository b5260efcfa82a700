// The overview of every equipment: a tile per configured address showing what the equipment
// table and the alarm board hold, kept cheap to refresh, readable with thirty tiles on a
// 1366 × 768 screen, and a way to the equipment on the main window by mouse and keyboard.

#include "../support/consolefolders.h"
#include "../support/scriptedboxes.h"
#include "alarms/alarmrecorder.h"
#include "console/ui/overviewwindow.h"
#include "console/ui/tfmain.h"
#include "settings/consolesettings.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <set>

namespace {

QByteArray configFor(int count) {
    QByteArray lines = "00\r\n" + QByteArray::number(count) + "\r\n";
    for (int i = 1; i <= 32; ++i)
        lines += "Secador " + QByteArray::number(i) + "\r\n";
    return lines + "-60\r\n60\r\n0\r\n2200\r\n";
}

struct Console {
    ConsoleFolders folders;
    ScriptedBoxes boxes;
    std::unique_ptr<TFMain> main;

    explicit Console(int count, int language = 1) : folders(configFor(count), language) {
        main = std::make_unique<TFMain>(folders.options(&boxes));
        main->link().poller().SuspendPolling();
    }
    ~Console() { main->closeWithoutAsking(); }

    aparelho &at(int address) { return main->link().equipments()[address]; }
    // The toolbar button, as the operator presses it.
    OverviewWindow *open() {
        auto *button = main->findChild<QToolButton *>(QStringLiteral("btnVisaoGeral"));
        if (!button)
            qFatal("no overview button");
        button->click();
        return main->overview();
    }
    // One tick of the console: the alarm scan, then the refresh.
    void tick() {
        main->scanAlarms();
        main->GeralTimer();
    }
};

aparelho &fullSize(aparelho &e, int trays) {
    e.Online = true;
    e.LinkCounter = LinkCounterFull;
    e.Family = 'F';
    e.Model = QStringLiteral("KV2101 LIOTOP");
    e.VersionLevel = 3;
    e.TrayCount = quint8(trays);
    return e;
}

QString labelText(const OverviewTile *tile, const char *name) {
    const auto *l = tile->findChild<QLabel *>(QLatin1String(name));
    if (!l)
        qFatal("no label %s", name);
    return l->text();
}

// The label's text fits its width: nothing of it is cut.
bool shownWhole(const QLabel *l) {
    return l->contentsRect().width() >= l->fontMetrics().horizontalAdvance(l->text());
}

// Paint events of the tiles, by address.
class PaintCounter : public QObject {
public:
    std::multiset<int> painted;
    explicit PaintCounter(OverviewWindow &w) {
        for (int a = 1; a <= w.count(); ++a) {
            w.tile(a)->installEventFilter(this);
            for (QWidget *child : w.tile(a)->findChildren<QWidget *>())
                child->installEventFilter(this);
        }
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            for (QObject *o = watched; o; o = o->parent())
                if (auto *tile = qobject_cast<OverviewTile *>(o)) {
                    painted.insert(tile->address());
                    break;
                }
        }
        return false;
    }
};

} // namespace

class TestOverview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneTilePerConfiguredEquipment_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("seven") << 7;
        QTest::newRow("thirty") << 30;
    }
    void oneTilePerConfiguredEquipment() {
        QFETCH(int, count);
        Console c(count);
        OverviewWindow *w = c.open();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->count(), count);
        QCOMPARE(w->findChildren<OverviewTile *>().size(), count);
        QCOMPARE(labelText(w->tile(count), "lbName"), QStringLiteral("Secador %1").arg(count));
        QVERIFY(!w->tile(count + 1));
        // The button again brings the same window forward.
        QCOMPARE(c.open(), w);
        QCOMPARE(c.main->findChildren<OverviewWindow *>().size(), 1);
        // It leaves with the console.
        c.main->closeWithoutAsking();
        QVERIFY(!w->isVisible());
    }

    void tilesShowTheTableAndTheAlarms() {
        Console c(4);
        OverviewWindow *w = c.open();
        aparelho &f = fullSize(c.at(1), 3);
        f.ProcessState = 4;
        f.Vacuum = 137;
        f.Condenser = -55.04;
        f.Trays[0].Temperature = -39.6;
        f.Trays[1].Temperature = -40.64;
        f.Trays[2].Temperature = -39.9;
        f.Trays[3].Temperature = 25; // no such tray on this equipment
        f.Recording = true;
        aparelho &b = c.at(2);
        b.Online = true;
        b.LinkCounter = LinkCounterFull;
        b.Family = 'B';
        b.Model = QStringLiteral("L101/B");
        b.TrayCount = 1;
        b.ProcessState = 2;
        b.Vacuum = 2500;
        b.Condenser = 18.5;
        b.Trays[0].Temperature = 4.25;
        b.ElapsedMinutes = 1500;
        fullSize(c.at(3), 2).Vacuum = 900; // answers now; stops answering below
        c.tick();

        const OverviewTile *one = w->tile(1);
        QCOMPARE(labelText(one, "lbModel"), QStringLiteral("KV2101 LIOTOP"));
        QCOMPARE(labelText(one, "lbVacuo"), QStringLiteral("137 uHg"));
        QCOMPARE(labelText(one, "lbCond"), QStringLiteral("-55.0 °C"));
        QCOMPARE(labelText(one, "lbBand"), QStringLiteral("-40.6 .. -39.6 °C"));
        QCOMPARE(labelText(one, "lbbDecorrido"), QStringLiteral("Restante:"));
        QCOMPARE(labelText(one, "lbDecorrido"), QStringLiteral("---"));
        QVERIFY(labelText(one, "lbGravando").contains(QStringLiteral("Gravando")));
        QCOMPARE(labelText(one, "lbAlarmes"), QStringLiteral("Alarmes: 0"));
        const OverviewTile *two = w->tile(2);
        QCOMPARE(labelText(two, "lbBand"), QStringLiteral("+4.3 °C"));
        QCOMPARE(labelText(two, "lbbDecorrido"), QStringLiteral("Decorrido:"));
        QCOMPARE(labelText(two, "lbDecorrido"), QStringLiteral("1 Dias 1 hr. 0 min."));
        QCOMPARE(labelText(two, "lbGravando"), QString());
        QCOMPARE(one->alarmColor(), two->alarmColor());
        QVERIFY(one->background() == two->background());

        // The state line is the main window's, family by family.
        for (int a : {1, 2}) {
            c.main->selectTab(a - 1);
            c.main->GeralTimer();
            const QString mainState =
                c.main->findChild<QLabel *>(QStringLiteral("lbStatusProc"))->text();
            QVERIFY(!mainState.isEmpty());
            QCOMPARE(labelText(w->tile(a), "lbStatus"), mainState);
        }

        // Alarms raised on the board count on their tile, in red.
        const QColor quiet = one->alarmColor();
        f.Alarms[10] = f.Alarms[2] = true;
        c.at(3).Online = false;
        c.tick();
        QCOMPARE(c.main->alarms().board().activeCount(1), 2);
        QCOMPARE(labelText(one, "lbAlarmes"), QStringLiteral("Alarmes: 2"));
        QVERIFY(one->alarmColor() != quiet);
        QVERIFY(one->background() != two->background());

        // Offline: no reading shown as if it were fresh, the link alarm counted, the tile grey;
        // never identified, grey with no alarm.
        const OverviewTile *three = w->tile(3);
        const OverviewTile *four = w->tile(4);
        QCOMPARE(labelText(three, "lbStatus"), QStringLiteral("Sem resposta"));
        for (const char *value : {"lbVacuo", "lbCond", "lbBand", "lbDecorrido"}) {
            QCOMPARE(labelText(three, value), QStringLiteral("---"));
            QCOMPARE(labelText(four, value), QStringLiteral("---"));
        }
        QCOMPARE(labelText(three, "lbModel"), QStringLiteral("KV2101 LIOTOP"));
        QCOMPARE(labelText(three, "lbAlarmes"), QStringLiteral("Alarmes: 1"));
        QCOMPARE(three->alarmColor(), one->alarmColor());
        QCOMPARE(labelText(four, "lbAlarmes"), QStringLiteral("Alarmes: 0"));
        QCOMPARE(three->background(), four->background());
        QVERIFY(three->background() != two->background());
        QVERIFY(four->alarmColor() != quiet && four->alarmColor() != one->alarmColor());

        // Back and cleared: as the others again.
        f.Alarms[10] = f.Alarms[2] = false;
        c.at(3).Online = true;
        c.tick();
        QCOMPARE(labelText(one, "lbAlarmes"), QStringLiteral("Alarmes: 0"));
        QCOMPARE(one->alarmColor(), quiet);
        QCOMPARE(labelText(three, "lbVacuo"), QStringLiteral("900 uHg"));
        QCOMPARE(three->background(), two->background());
    }

    // A dryer that answers but whose pages have not all been read since it came (at start,
    // after a silence), and one that stopped answering (two polls in a row): no value on
    // the tile is shown as if it were read now, and the tile says why.
    void unreadOrSilentShowsNoValue_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("missedPolls");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("grey");
        QTest::newRow("pages not yet read") << 1 << 0 << "---" << false;
        QTest::newRow("one poll missed, pages not read") << 1 << 1 << "---" << false;
        QTest::newRow("not answering") << 1 << 2 << "Não responde" << true;
        QTest::newRow("not answering, Spanish") << 2 << 3 << "No responde" << true;
        QTest::newRow("not answering, English") << 3 << 2 << "Not answering" << true;
    }
    void unreadOrSilentShowsNoValue() {
        QFETCH(int, language);
        QFETCH(int, missedPolls);
        QFETCH(QString, state);
        QFETCH(bool, grey);
        Console c(3, language);
        fullSize(c.at(3), 1); // answers, every page read: the usual look
        aparelho &e = fullSize(c.at(1), 4);
        e.Vacuum = 0;
        e.ProcessState = 4;
        aparelho &b = c.at(2);
        b.Online = true;
        b.LinkCounter = LinkCounterFull;
        b.Family = 'B';
        b.TrayCount = 1;
        b.ElapsedMinutes = 0;
        for (aparelho *x : {&e, &b}) {
            x->PagesPending = AllStatusPages;
            x->MissedPolls = missedPolls;
        }
        OverviewWindow *w = c.open();
        c.tick();
        for (int a : {1, 2}) {
            const OverviewTile *tile = w->tile(a);
            const QString where = QString::number(a);
            QCOMPARE(labelText(tile, "lbStatus"), state);
            for (const char *value : {"lbVacuo", "lbCond", "lbBand", "lbDecorrido"})
                QVERIFY2(labelText(tile, value) == QStringLiteral("---"), qPrintable(where));
            QCOMPARE(labelText(tile, "lbModel").isEmpty(), a == 2);
            // Grey as an offline dryer when it does not answer; as any other when it does.
            QCOMPARE(tile->background() != w->tile(3)->background(), grey);
        }

        // Every page read again: the readings are the present.
        for (aparelho *x : {&e, &b}) {
            x->PagesPending = 0;
            x->MissedPolls = 0;
        }
        c.tick();
        QCOMPARE(labelText(w->tile(1), "lbVacuo"), QStringLiteral("0 uHg"));
        QCOMPARE(labelText(w->tile(1), "lbBand"), QStringLiteral("+0.0 °C"));
        QCOMPARE(labelText(w->tile(2), "lbDecorrido").left(1), QStringLiteral("0"));
        QCOMPARE(w->tile(1)->background(), w->tile(3)->background());
    }

    // A refresh touches only what changed: with nothing new no tile is drawn again, and one
    // new reading redraws its own tile only.
    void aRefreshRedrawsOnlyWhatChanged() {
        Console c(12);
        for (int a = 1; a <= 12; ++a)
            fullSize(c.at(a), 4).Vacuum = 100 + a;
        OverviewWindow *w = c.open();
        w->resize(1366, 728);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        c.tick();
        QApplication::processEvents();
        PaintCounter paints(*w);
        for (int i = 0; i < 3; ++i) {
            c.tick();
            QApplication::processEvents();
        }
        QVERIFY2(paints.painted.empty(), "a steady refresh drew tiles again");
        c.at(5).Vacuum = 777;
        c.tick();
        QApplication::processEvents();
        QCOMPARE(labelText(w->tile(5), "lbVacuo"), QStringLiteral("777 uHg"));
        QVERIFY(paints.painted.count(5) > 0);
        QCOMPARE(paints.painted.size(), paints.painted.count(5));
    }

    void clickAndKeysSelectOnTheMainWindow() {
        Console c(8);
        OverviewWindow *w = c.open();
        auto *tabs = c.main->findChild<QTabBar *>(QStringLiteral("TabControl1"));
        QVERIFY(w->tile(1)->isSelected());

        QTest::mouseClick(w->tile(3), Qt::LeftButton);
        QCOMPARE(c.main->SelectedAddress(), 3);
        QCOMPARE(tabs->currentIndex(), 2);
        QVERIFY(w->tile(3)->isSelected());
        QVERIFY(!w->tile(1)->isSelected());
        // A press that leaves the tile before it is let go chooses nothing.
        QTest::mousePress(w->tile(4), Qt::LeftButton);
        QTest::mouseRelease(w->tile(4), Qt::LeftButton, {}, QPoint(-5, -5));
        QCOMPARE(c.main->SelectedAddress(), 3);

        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->tile(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), w->tile(2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w->tile(2 + w->columns()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), w->tile(8));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(c.main->SelectedAddress(), 8);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->tile(2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(c.main->SelectedAddress(), 2);
        QCOMPARE(tabs->currentIndex(), 1);

        // The main window's own selection shows on the tiles too.
        c.main->selectTab(6);
        QVERIFY(w->tile(7)->isSelected());
        QVERIFY(!w->tile(2)->isSelected());
    }

    // A language chosen while the overview is open shows on it at once.
    void followsTheLanguage() {
        Console c(2);
        fullSize(c.at(1), 2);
        OverviewWindow *w = c.open();
        c.tick();
        QCOMPARE(labelText(w->tile(2), "lbStatus"), QStringLiteral("Sem resposta"));
        QVERIFY(consoleSettings().saveLanguageIndex(3));
        QCOMPARE(w->windowTitle(), QStringLiteral("Overview"));
        QCOMPARE(labelText(w->tile(1), "lbbVacuo"), QStringLiteral("Vacuum"));
        QCOMPARE(labelText(w->tile(1), "lbbDecorrido"), QStringLiteral("Remaining:"));
        QCOMPARE(labelText(w->tile(2), "lbStatus"), QStringLiteral("No answer"));
        QCOMPARE(labelText(w->tile(2), "lbAlarmes"), QStringLiteral("Alarms: 0"));
        QCOMPARE(
            c.main->findChild<QToolButton *>(QStringLiteral("btnVisaoGeral"))->text().remove(u'&'),
            QStringLiteral("Overview"));
    }

    // Opened at start, before anything is read, at the size it asks for (the toolbar bounds
    // it by the screen): six columns within a 1366 × 768 screen, the names whole, and still
    // so once the readings, the recording marks and the alarms arrive.
    void openedAtItsOwnSize_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("pt") << 1;
        QTest::newRow("en") << 3;
    }
    void openedAtItsOwnSize() {
        QFETCH(int, language);
        Console c(30, language);
        for (int a = 1; a <= 30; ++a) // the names come from the settings, there from the start
            c.at(a).Name = QStringLiteral("Liofilizador %1").arg(a, 2, 10, QLatin1Char('0'));
        OverviewWindow *w = c.open();
        const QSize asked = w->sizeHint();
        QVERIFY2(asked.width() <= 1366 && asked.height() <= 728,
                 qPrintable(QStringLiteral("%1 x %2").arg(asked.width()).arg(asked.height())));
        w->resize(asked);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (int a = 1; a <= 30; ++a) {
            aparelho &e = fullSize(c.at(a), 10);
            e.Name = QStringLiteral("Liofilizador %1").arg(a, 2, 10, QLatin1Char('0'));
            e.Recording = true;
            e.Alarms[10] = true;
            for (int n = 0; n < 10; ++n)
                e.Trays[std::size_t(n)].Temperature = n % 2 ? 45.5 : 25.5;
        }
        c.tick();
        QApplication::processEvents();
        auto *scroll = w->findChild<QScrollArea *>();
        QCOMPARE(w->columns(), OverviewWindow::MaxColumns);
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        for (int a = 1; a <= 30; ++a)
            for (const char *name : {"lbName", "lbModel", "lbGravando", "lbBand", "lbAlarmes"}) {
                const auto *l = w->tile(a)->findChild<QLabel *>(QLatin1String(name));
                QVERIFY2(shownWhole(l), qPrintable(QStringLiteral("%1 %2").arg(a).arg(name)));
            }
    }

    // Thirty tiles with the widest usual readings, named as a plant names them (alike but for
    // their number): each tile can be told from the others by its name and its address, the
    // model and the readings are whole. Six columns without scrolling at 1366 × 768 (less a
    // title bar), five at 1024 × 768 scrolling down; never sideways.
    void thirtyOnAScreen_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("vacuumCaption");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("columns");
        const QSize wide(1366, 728), narrow(1024, 728);
        QTest::newRow("Portuguese 1366") << 1 << "Vácuo" << wide << 6;
        QTest::newRow("Spanish 1366") << 2 << "Vacío" << wide << 6;
        QTest::newRow("English 1366") << 3 << "Vacuum" << wide << 6;
        QTest::newRow("Portuguese 1024") << 1 << "Vácuo" << narrow << 5;
        QTest::newRow("Spanish 1024") << 2 << "Vacío" << narrow << 5;
        QTest::newRow("English 1024") << 3 << "Vacuum" << narrow << 5;
    }
    void thirtyOnAScreen() {
        QFETCH(int, language);
        QFETCH(QSize, window);
        QFETCH(int, columns);
        Console c(30, language);
        for (int a = 1; a <= 30; ++a) {
            aparelho &e = fullSize(c.at(a), 10);
            e.Name = QStringLiteral("Liofilizador %1").arg(a, 2, 10, QLatin1Char('0'));
            e.Model = QStringLiteral("KT4100 PILOTO   "); // padded as the line sends it
            e.ProcessState = 3; // the longest state text in every language
            e.Vacuum = 2500;
            e.Condenser = -62.5;
            // "-45.5 .. +35.5 °C", and the wider "+25.5 .. +45.5 °C" (a plus is wider than a
            // minus: it was cut).
            for (int n = 0; n < 10; ++n)
                e.Trays[std::size_t(n)].Temperature =
                    a % 2 ? (n % 2 ? 45.5 : 25.5) : (n % 2 ? -45.5 : 35.5);
            e.Recording = true;
            e.Alarms[0] = e.Alarms[1] = e.Alarms[10] = e.Alarms[11] = true;
        }
        c.at(30).Family = 'B'; // a compact one with days of elapsed time
        c.at(30).TrayCount = 1;
        c.at(30).ElapsedMinutes = 99999;
        c.at(29).Online = false;
        c.tick();
        OverviewWindow *w = c.open();
        w->resize(window);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
        auto *scroll = w->findChild<QScrollArea *>();
        QCOMPARE(w->columns(), columns);
        QCOMPARE(scroll->verticalScrollBar()->isVisible(), 30 > 5 * columns);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QTEST(labelText(w->tile(1), "lbbVacuo"), "vacuumCaption");
        const QRect view(QPoint(), scroll->viewport()->size());
        QList<QImage> names;
        for (int a = 1; a <= 30; ++a) {
            const OverviewTile *tile = w->tile(a);
            const QRect inView(tile->mapTo(scroll->widget(), QPoint()), tile->size());
            QVERIFY2(inView.right() < view.right() + 1, qPrintable(QString::number(a)));
            if (columns == 6)
                QVERIFY2(view.contains(inView), qPrintable(QString::number(a)));
            QCOMPARE(labelText(tile, "lbEndereco"), QString::number(a));
            QCOMPARE(labelText(tile, "lbModel"), QStringLiteral("KT4100 PILOTO"));
            for (const QLabel *l : tile->findChildren<QLabel *>()) {
                const QString what =
                    QStringLiteral("%1 %2: %3").arg(a).arg(l->objectName(), l->text());
                QVERIFY2(tile->rect().contains(l->geometry()), qPrintable(what));
                if (qobject_cast<const ElidedLabel *>(l))
                    continue; // shows what fits and the rest as its tip
                if (l->wordWrap())
                    QVERIFY2(l->heightForWidth(l->width()) <= l->height(), qPrintable(what));
                else
                    QVERIFY2(shownWhole(l), qPrintable(what));
            }
            names << tile->findChild<QLabel *>(QStringLiteral("lbName"))->grab().toImage();
        }
        // As drawn, no two names alike.
        for (int i = 0; i < names.size(); ++i)
            for (int j = i + 1; j < names.size(); ++j)
                QVERIFY2(
                    names[i] != names[j],
                    qPrintable(QStringLiteral("%1 and %2 read the same").arg(i + 1).arg(j + 1)));

        w->resize(800, 600);
        QApplication::processEvents();
        QVERIFY(w->columns() < columns);
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    }
};

QTEST_MAIN(TestOverview)
#include "tst_overview.moc"
