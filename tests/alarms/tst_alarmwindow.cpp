// The alarm window over a recorder of a real equipment table: what the operator sees of the
// board, acknowledging from the window, the journal's history with its filters and the CSV
// export, and the sound's rhythm and setting.

#include "../support/scriptedboxes.h"
#include "../support/testpaths.h"
#include "alarms/alarmrecorder.h"
#include "alarms/alarmsound.h"
#include "alarms/ui/alarmwindow.h"
#include "journal/chainedjournal.h"
#include "link/equipment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime T0(QDate(2026, 12, 10), QTime(3, 0), Qt::OffsetFromUTC, -3 * 3600);

void answering(aparelho &e, char family, const QString &name) {
    e.Family = family;
    e.Online = true;
    e.TrayCount = 4;
    e.Model = QStringLiteral("KV2101");
    e.Name = name;
}

// Two dryers, in English unless told: "Dryer A" (full size) at 1 and "Mini B" (compact) at 2.
struct Rig {
    QTemporaryDir dir;
    Equipments table;
    ScriptedBoxes boxes;
    AlarmRecorder recorder{table, AlarmJournal::pathIn(dir.path())};
    AlarmSound sound{60000};
    WindowTexts texts;
    QDateTime clock = T0;
    QString exportTo;
    int exportsAsked = 0;
    std::unique_ptr<AlarmWindow> w;

    explicit Rig(int language = 3)
        : texts(WindowTexts::load(LYO_SHARE_DIR, language, nullptr, boxes)) {
        answering(table[1], 'F', "Dryer A");
        answering(table[2], 'B', "Mini B");
        recorder.setTexts(texts.texts());
        AlarmWindow::Options options;
        options.settingsDir = dir.path();
        options.exportDir = dir.path();
        options.now = [this] { return clock; };
        options.chooseExportFile = [this](QWidget *, const QString &) {
            ++exportsAsked;
            return exportTo;
        };
        w = std::make_unique<AlarmWindow>(recorder, table, &sound, boxes, texts, options);
        w->show();
    }
    // One scan a minute later than the last.
    void scan() {
        clock = clock.addSecs(60);
        recorder.scan(2, clock);
    }
    // The rows of the active list as "time|equipment|alarm|state|first".
    QStringList rows() const { return rowsOf(w->gridAtivos); }
    static QStringList rowsOf(const QTableWidget *grid) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->item(r, c)->text();
            out << cells.join(u'|');
        }
        return out;
    }
    void selectRows(std::initializer_list<int> rows) {
        w->gridAtivos->clearSelection();
        for (int r : rows)
            w->gridAtivos->selectionModel()->select(w->gridAtivos->model()->index(r, 0),
                                                    QItemSelectionModel::Select |
                                                        QItemSelectionModel::Rows);
    }
    QList<AlarmRecord> journal() const { return readAlarmJournal(recorder.journalPath()).records; }
};

// The Alt+letter a control's caption shows, as a key.
Qt::Key letterOf(const QString &caption) {
    const qsizetype at = caption.indexOf(u'&');
    return at < 0 || at + 1 >= caption.size() ? Qt::Key_unknown
                                              : Qt::Key(caption.at(at + 1).toUpper().unicode());
}

void click(QWidget *button) {
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestAlarmWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The list follows the board as alarms are raised, clear and the link is lost: newest
    // first, in the window's language, the first-out marked.
    void activeListFollowsTheBoard() {
        Rig rig;
        QVERIFY(rig.rows().isEmpty());
        QVERIFY(!rig.w->btnReconhecerTodos->isEnabled());

        rig.table[1].Alarms[10] = true; // vacuum
        rig.scan();
        rig.table[1].Alarms[1] = true; // tray 2
        rig.table[2].CompactAlarms[0] = true;
        rig.scan();
        QCOMPARE(rig.rows(),
                 (QStringList{"10/12/2026 03:02:00|1 - Dryer A|Shelf 2|Active, unacknowledged|",
                              "10/12/2026 03:02:00|2 - Mini B|Vacuum|Active, unacknowledged|●",
                              "10/12/2026 03:01:00|1 - Dryer A|Vacuum|Active, unacknowledged|●"}));
        QVERIFY(rig.w->btnReconhecerTodos->isEnabled());
        QVERIFY(!rig.w->btnReconhecer->isEnabled()); // nothing chosen yet

        rig.table[1].Alarms[10] = false;
        rig.table[2].Online = false;
        rig.scan();
        const QStringList rows = rig.rows();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.first(), "10/12/2026 03:03:00|2 - Mini B|Equipment not answering|"
                               "Active, unacknowledged|");
        QVERIFY(rows.contains("10/12/2026 03:01:00|1 - Dryer A|Vacuum|Cleared, unacknowledged|●"));
        QVERIFY(!rig.w->lbAvalanche->isVisible());
    }

    // More raises than a person can follow: the list says so above the alarms, and the
    // history shows the flood as an event of no equipment.
    void floodIsShown() {
        Rig rig;
        for (int bit = 0; bit < 12; ++bit)
            rig.table[1].Alarms[std::size_t(bit)] = true;
        rig.scan();
        QVERIFY(rig.recorder.board().flooding());
        QVERIFY(rig.w->lbAvalanche->isVisible());
        QCOMPARE(rig.w->lbAvalanche->text(),
                 QStringLiteral("Alarm flood: more than 10 in 10 minutes"));
        QCOMPARE(rig.rows().size(), 12);
        rig.w->tabs->setCurrentWidget(rig.w->tabHistorico);
        QList<int> floodRows;
        for (int r = 0; r < rig.w->gridHistorico->rowCount(); ++r)
            if (rig.w->gridHistorico->item(r, 3)->text() == QStringLiteral("Flood"))
                floodRows << r;
        QCOMPARE(floodRows.size(), 1);
        QCOMPARE(rig.w->gridHistorico->item(floodRows.first(), 2)->text(),
                 rig.w->lbAvalanche->text());
    }

    // The rows chosen get the comment; the others stay as they were. A cleared alarm
    // acknowledged leaves the list; an active one stays, acknowledged. The journal names the
    // user and the comment.
    void acknowledgeSelectedWithComment() {
        Rig rig;
        rig.table[1].Alarms[10] = true;
        rig.table[1].Alarms[0] = true;
        rig.table[2].CompactAlarms[1] = true;
        rig.scan();
        rig.table[1].Alarms[10] = false;
        rig.scan();
        QCOMPARE(rig.rows().size(), 3);
        int vacuum = -1, tray = -1;
        for (int r = 0; r < 3; ++r) {
            if (rig.rows()[r].contains("Dryer A|Vacuum"))
                vacuum = r;
            if (rig.rows()[r].contains("Dryer A|Shelf 1"))
                tray = r;
        }
        QVERIFY(vacuum >= 0 && tray >= 0);
        rig.selectRows({vacuum, tray});
        QVERIFY(rig.w->btnReconhecer->isEnabled());
        QTest::keyClicks(rig.w->edComentario, "door checked");
        click(rig.w->btnReconhecer);

        QCOMPARE(rig.recorder.board().state(1, "vacuum"), AlarmState::Normal);
        QCOMPARE(rig.recorder.board().state(1, "tray1"), AlarmState::ActiveAcknowledged);
        QCOMPARE(rig.recorder.board().state(2, "tray"), AlarmState::ActiveUnacknowledged);
        QVERIFY(rig.w->edComentario->text().isEmpty());
        QCOMPARE(rig.rows().size(), 2);
        // The acknowledged tray alarm is still chosen, and there is nothing left to
        // acknowledge in the choice.
        QCOMPARE(rig.w->gridAtivos->selectionModel()->selectedRows().size(), 1);
        QVERIFY(
            rig.rows()[rig.w->gridAtivos->selectionModel()->selectedRows().first().row()].contains(
                "Shelf 1|Active, acknowledged"));
        QVERIFY(!rig.w->btnReconhecer->isEnabled());

        QList<AlarmRecord> acks;
        for (const AlarmRecord &r : rig.journal())
            if (r.event == AlarmEventKind::Acknowledged)
                acks << r;
        QCOMPARE(acks.size(), 2);
        for (const AlarmRecord &r : acks) {
            QCOMPARE(r.user, currentUserName());
            QCOMPARE(r.comment, QStringLiteral("door checked"));
            QCOMPARE(r.time, rig.clock);
            QCOMPARE(r.address, 1);
        }
    }

    // Enter in the comment acknowledges the choice; "Acknowledge all" takes everything that
    // is unacknowledged, whoever it belongs to.
    void keyboardAndAcknowledgeAll() {
        Rig rig;
        rig.table[1].Alarms[11] = true;
        rig.table[2].CompactAlarms[0] = true;
        rig.table[2].CompactAlarms[3] = true;
        rig.scan();
        rig.selectRows({0});
        rig.w->edComentario->setFocus();
        QTest::keyClicks(rig.w->edComentario, "first");
        QTest::keyClick(rig.w->edComentario, Qt::Key_Return);
        QCOMPARE(rig.recorder.board().unacknowledgedCount(), 2);

        QTest::keyClicks(rig.w->edComentario, "the rest");
        click(rig.w->btnReconhecerTodos);
        QCOMPARE(rig.recorder.board().unacknowledgedCount(), 0);
        QVERIFY(!rig.w->btnReconhecerTodos->isEnabled());
        QStringList comments;
        for (const AlarmRecord &r : rig.journal())
            if (r.event == AlarmEventKind::Acknowledged)
                comments << r.comment;
        QCOMPARE(comments, (QStringList{"first", "the rest", "the rest"}));
        for (const QString &row : rig.rows())
            QVERIFY2(row.contains("Active, acknowledged"), qPrintable(row));
    }

    // Each action keeps one letter whichever tab is shown, and no two actions of the window
    // share one: reopened on the history, the letter of the comment presses nothing there
    // (it had pressed the export, and the comment went into a file dialog).
    void oneLetterPerActionOnBothTabs_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("pt") << 1;
        QTest::newRow("es") << 2;
        QTest::newRow("en") << 3;
    }
    void oneLetterPerActionOnBothTabs() {
        QFETCH(int, language);
        Rig rig(language);
        rig.table[1].Alarms[10] = true;
        rig.scan(); // something in the history to export
        AlarmWindow &w = *rig.w;
        const QList<QWidget *> actions{w.lbComentario,  w.btnReconhecer, w.btnReconhecerTodos,
                                       w.lbEquipamento, w.lbAlarme,      w.lbDe,
                                       w.lbAte,         w.btnAtualizar,  w.btnExportar,
                                       w.ckSom,         w.btnFechar};
        auto letters = [&] {
            QList<Qt::Key> out;
            for (QWidget *a : actions) {
                const QString caption = a->property("text").toString();
                out << letterOf(caption);
            }
            return out;
        };
        const QList<Qt::Key> onActive = letters();
        for (int i = 0; i < actions.size(); ++i) {
            const QString what = actions[i]->objectName();
            QVERIFY2(onActive[i] != Qt::Key_unknown, qPrintable(what));
            QVERIFY2(onActive.count(onActive[i]) == 1, qPrintable(what));
        }
        w.tabs->setCurrentWidget(w.tabHistorico);
        QCOMPARE(letters(), onActive);

        w.close();
        w.raiseWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.tabs->currentWidget(), w.tabHistorico);
        QVERIFY(w.btnExportar->isEnabled());
        const Qt::Key comment = onActive[0];
        QTest::keyClick(w.windowHandle(), comment, Qt::AltModifier);
        // A letter presses its button at once and lets it go (the click) a moment later.
        QVERIFY(!w.btnExportar->isDown());
        QTest::keyClick(w.windowHandle(), letterOf(w.btnExportar->text()), Qt::AltModifier);
        QVERIFY(w.btnExportar->isDown());
        QTRY_COMPARE(rig.exportsAsked, 1);

        w.tabs->setCurrentWidget(w.tabAtivos);
        QCOMPARE(letters(), onActive);
        QTest::keyClick(w.windowHandle(), comment, Qt::AltModifier);
        QVERIFY(w.edComentario->hasFocus());
    }

    // The filters of the history: equipment, alarm and a range of days, each alone and
    // together; a flood belongs to no equipment.
    void historyFilters() {
        Rig rig;
        // Day 10: vacuum on 1; day 11: tray 2 on 1 and vacuum on 2; day 12: all clear.
        rig.table[1].Alarms[10] = true;
        rig.scan();
        rig.clock = rig.clock.addDays(1);
        rig.table[1].Alarms[1] = true;
        rig.table[2].CompactAlarms[0] = true;
        rig.scan();
        rig.clock = rig.clock.addDays(1);
        rig.table[1].Alarms = {};
        rig.table[2].CompactAlarms = {};
        rig.scan();
        AlarmRecord flood;
        flood.time = rig.clock;
        flood.event = AlarmEventKind::Flood;
        QVERIFY(AlarmJournal(rig.recorder.journalPath()).append(flood));
        const int all = int(rig.journal().size());
        QCOMPARE(all, 7);

        rig.w->tabs->setCurrentWidget(rig.w->tabHistorico);
        QCOMPARE(rig.w->shownRecords().size(), all);
        QCOMPARE(rig.w->gridHistorico->rowCount(), all);
        QCOMPARE(rig.w->edDe->date(), QDate(2026, 12, 10));
        QVERIFY(rig.w->lbEventos->text().startsWith("7 of 7 events"));
        // Newest first: the flood on top, without an equipment.
        QCOMPARE(rig.w->gridHistorico->item(0, 3)->text(), QStringLiteral("Flood"));
        QCOMPARE(rig.w->gridHistorico->item(0, 1)->text(), QString());

        QComboBox *equipment = rig.w->cbEquipamento;
        QCOMPARE(equipment->count(), 3);
        QCOMPARE(equipment->itemText(2), QStringLiteral("2 - Mini B"));
        equipment->setCurrentIndex(2);
        QCOMPARE(rig.w->shownRecords().size(), 2); // raised, cleared
        for (const AlarmRecord &r : rig.w->shownRecords())
            QCOMPARE(r.address, 2);

        equipment->setCurrentIndex(0);
        QComboBox *alarm = rig.w->cbAlarme;
        const int vacuum = alarm->findData(QStringLiteral("vacuum"));
        QVERIFY(vacuum > 0);
        QCOMPARE(alarm->itemText(vacuum), QStringLiteral("Vacuum"));
        alarm->setCurrentIndex(vacuum);
        QCOMPARE(rig.w->shownRecords().size(), 4); // both equipments, raised and cleared

        rig.w->edDe->setDate(QDate(2026, 12, 11));
        rig.w->edAte->setDate(QDate(2026, 12, 11));
        QCOMPARE(rig.w->shownRecords().size(), 1);
        QCOMPARE(rig.w->shownRecords().first().address, 2);
        QCOMPARE(rig.w->shownRecords().first().event, AlarmEventKind::Raised);

        // A new event is read in, and the operator's range and choices stay.
        rig.table[1].Alarms[10] = true;
        rig.scan();
        QTRY_COMPARE(rig.journal().size(), all + 1);
        click(rig.w->btnAtualizar);
        QCOMPARE(rig.w->edDe->date(), QDate(2026, 12, 11));
        QCOMPARE(rig.w->cbAlarme->currentData().toString(), QStringLiteral("vacuum"));
        QCOMPARE(rig.w->shownRecords().size(), 1);
        rig.w->edAte->setDate(QDate(2026, 12, 12));
        QCOMPARE(rig.w->shownRecords().size(), 4);
    }

    // The alarm filter lists the alarms as a reader counts: shelf 10 after shelf 9, not
    // between 1 and 2.
    void alarmChoicesInNaturalOrder() {
        Rig rig;
        rig.table[1].TrayCount = 10;
        for (int tray : {10, 2, 1, 9})
            rig.table[1].Alarms[std::size_t(tray - 1)] = true;
        rig.scan();
        rig.w->tabs->setCurrentWidget(rig.w->tabHistorico);
        QStringList shelves;
        for (int i = 0; i < rig.w->cbAlarme->count(); ++i)
            if (rig.w->cbAlarme->itemText(i).startsWith(QStringLiteral("Shelf")))
                shelves << rig.w->cbAlarme->itemText(i);
        QCOMPARE(shelves, (QStringList{"Shelf 1", "Shelf 2", "Shelf 9", "Shelf 10"}));
    }

    // What the console records while the history is shown joins it at once, on top and
    // through the filters; what another program appends comes with the next reading.
    void newEventsJoinTheHistory() {
        Rig rig;
        rig.table[1].Alarms[10] = true;
        rig.scan();
        rig.w->tabs->setCurrentWidget(rig.w->tabHistorico);
        QCOMPARE(rig.w->gridHistorico->rowCount(), 1);
        QCOMPARE(rig.w->cbEquipamento->count(), 2);

        rig.table[2].CompactAlarms[0] = true;
        rig.scan();
        QCOMPARE(rig.w->gridHistorico->rowCount(), 2);
        QCOMPARE(rig.w->gridHistorico->item(0, 1)->text(), QStringLiteral("2 - Mini B"));
        QCOMPARE(rig.w->cbEquipamento->count(), 3); // Mini B became a choice
        QVERIFY(rig.w->lbEventos->text().startsWith("2 of 2 events"));

        rig.w->cbEquipamento->setCurrentIndex(rig.w->cbEquipamento->findData(2));
        rig.table[1].Alarms[10] = false;
        rig.scan(); // dryer 1's vacuum clears: not shown under Mini B
        QCOMPARE(rig.w->gridHistorico->rowCount(), 1);
        QVERIFY(rig.w->lbEventos->text().startsWith("1 of 3 events"));
        // Past the last day of the range (today): the range follows, the event shows.
        rig.clock = QDateTime::currentDateTime().addDays(1);
        QVERIFY(rig.w->edAte->date() < rig.clock.addSecs(60).date());
        rig.table[2].CompactAlarms[0] = false;
        rig.scan();
        QCOMPARE(rig.w->edAte->date(), rig.clock.date());
        QCOMPARE(rig.w->gridHistorico->rowCount(), 2);
        QCOMPARE(rig.w->gridHistorico->item(0, 3)->text(), QStringLiteral("Cleared"));
        QCOMPARE(rig.w->shownRecords().size(), 2);

        // Another writer (lyoctl) on the same journal.
        AlarmRecord other;
        other.time = rig.clock.addSecs(5);
        other.address = 2;
        other.alarm = QStringLiteral("vacuum");
        other.event = AlarmEventKind::Acknowledged;
        other.user = QStringLiteral("ctl");
        QVERIFY(AlarmJournal(rig.recorder.journalPath()).append(other));
        QCOMPARE(rig.w->gridHistorico->rowCount(), 2);
        click(rig.w->btnAtualizar);
        QCOMPARE(rig.w->gridHistorico->rowCount(), 3);
        QCOMPARE(rig.w->gridHistorico->item(0, 5)->text(), QStringLiteral("ctl"));
    }

    void filterRecords_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("alarm");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QList<int>>("kept"); // indices into the records below
        const QDate d10(2026, 12, 10), d11(2026, 12, 11), d12(2026, 12, 12);
        QTest::newRow("nothing chosen")
            << 0 << QString() << QDate() << QDate() << QList<int>{0, 1, 2, 3};
        QTest::newRow("one equipment, no flood")
            << 1 << QString() << QDate() << QDate() << QList<int>{0, 2};
        QTest::newRow("one alarm, no flood")
            << 0 << "vacuum" << QDate() << QDate() << QList<int>{0, 1};
        QTest::newRow("first day, inclusive") << 0 << QString() << d10 << d10 << QList<int>{0};
        QTest::newRow("from the middle") << 0 << QString() << d11 << QDate() << QList<int>{1, 2, 3};
        QTest::newRow("up to the middle") << 0 << QString() << QDate() << d11 << QList<int>{0, 1};
        QTest::newRow("all together") << 1 << "tray2" << d12 << d12 << QList<int>{2};
        QTest::newRow("an empty range") << 0 << QString() << d12 << d10 << QList<int>{};
    }
    void filterRecords() {
        QFETCH(int, address);
        QFETCH(QString, alarm);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QList<int>, kept);
        auto record = [](int day, int a, const char *id, AlarmEventKind kind) {
            AlarmRecord r;
            // Late in the evening at -3 h: the next day in UTC. The day is the journal's.
            r.time = QDateTime(QDate(2026, 12, day), QTime(23, 30), Qt::OffsetFromUTC, -3 * 3600);
            r.address = a;
            r.alarm = QString::fromLatin1(id);
            r.event = kind;
            return r;
        };
        // Each record carries its index in the comment, so what is kept can be told.
        QList<AlarmRecord> records{
            record(10, 1, "vacuum", AlarmEventKind::Raised),
            record(11, 2, "vacuum", AlarmEventKind::Raised),
            record(12, 1, "tray2", AlarmEventKind::Cleared),
            record(12, 0, "", AlarmEventKind::Flood),
        };
        for (int i = 0; i < records.size(); ++i)
            records[i].comment = QString::number(i);
        QList<int> got;
        for (const AlarmRecord &r : filterAlarmRecords(records, {address, alarm, from, to}))
            got << r.comment.toInt();
        QCOMPARE(got, kept);
    }

    // The export holds what the filters show, as the CSV writer gives it; a file that cannot
    // be written is reported and nothing is left behind.
    void csvExport() {
        Rig rig;
        rig.table[1].Alarms[10] = true;
        rig.table[2].CompactAlarms[0] = true;
        rig.scan();
        rig.w->tabs->setCurrentWidget(rig.w->tabHistorico);
        rig.w->cbEquipamento->setCurrentIndex(rig.w->cbEquipamento->findData(2));
        QCOMPARE(rig.w->shownRecords().size(), 1);

        rig.exportTo = rig.dir.filePath("export.csv");
        click(rig.w->btnExportar);
        QVERIFY(rig.boxes.errors.isEmpty());
        QFile f(rig.exportTo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray csv = f.readAll();
        QCOMPARE(csv, alarmRecordsCsv(rig.w->shownRecords()));
        const QList<QByteArray> lines = csv.trimmed().split('\n');
        QCOMPARE(lines.size(), 2); // the header and Mini B's vacuum
        QVERIFY(lines[1].contains("Mini B"));
        QVERIFY(!csv.contains("Dryer A"));

        rig.exportTo = rig.dir.filePath("no-such-folder/export.csv");
        click(rig.w->btnExportar);
        QCOMPARE(rig.boxes.errors.size(), 1);
        QVERIFY(rig.boxes.errors.first().contains(rig.exportTo));
        QVERIFY(!QFile::exists(rig.exportTo));

        // Cancelled: nothing written, nothing said.
        rig.exportTo.clear();
        click(rig.w->btnExportar);
        QCOMPARE(rig.boxes.errors.size(), 1);
    }

    // A journal with lines that are no alarm events still shows the events it has, and says
    // so.
    void damagedJournalIsShownWithANote() {
        Rig rig;
        rig.table[1].Alarms[10] = true;
        rig.scan();
        QVERIFY(
            ChainedJournal(rig.recorder.journalPath()).append({"not", "an", "alarm"}, rig.clock));
        rig.w->tabs->setCurrentWidget(rig.w->tabHistorico);
        QCOMPARE(rig.w->shownRecords().size(), 1);
        QVERIFY2(rig.w->lbEventos->text().contains("1 lines of the journal are not alarm events"),
                 qPrintable(rig.w->lbEventos->text()));
    }

    // The beep starts with the first unacknowledged alarm, comes again at every interval,
    // and stops with the last acknowledgement or when switched off.
    void soundRepeatsWhileUnacknowledged() {
        AlarmSound sound(40);
        QSignalSpy beeps(&sound, &AlarmSound::beep);
        sound.setUnacknowledged(0);
        QVERIFY(!sound.repeating());
        sound.setUnacknowledged(1);
        QCOMPARE(beeps.size(), 1); // at once
        QVERIFY(sound.repeating());
        QTRY_VERIFY_WITH_TIMEOUT(beeps.size() >= 3, 2000);
        sound.setUnacknowledged(0);
        QVERIFY(!sound.repeating());
        const int heard = int(beeps.size());
        QTest::qWait(150);
        QCOMPARE(beeps.size(), heard);

        // Off: silence whatever comes; on again over an alarm: heard at once.
        sound.setEnabled(false);
        sound.setUnacknowledged(2);
        QVERIFY(!sound.repeating());
        QTest::qWait(100);
        QCOMPARE(beeps.size(), heard);
        sound.setEnabled(true);
        QCOMPARE(beeps.size(), heard + 1);
        QVERIFY(sound.repeating());
        // One acknowledged of two: no new beep, the rhythm goes on.
        sound.setUnacknowledged(1);
        QCOMPARE(beeps.size(), heard + 1);
        QVERIFY(sound.repeating());
        // A new alarm on top: heard at once.
        sound.setUnacknowledged(2);
        QCOMPARE(beeps.size(), heard + 2);
    }

    // The check box switches the sound and keeps the choice in a file of its own, which
    // the next start reads; other keys of that file stay.
    void soundSettingIsKept() {
        Rig rig;
        QVERIFY(readAlarmSoundSetting(rig.dir.path())); // no file: on
        QVERIFY(rig.w->ckSom->isChecked());
        QFile ini(alarmSettingsPath(rig.dir.path()));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("; kept\r\n[Alarmes]\r\nOutra=7\r\n");
        ini.close();
        click(rig.w->ckSom);
        QVERIFY(!rig.sound.enabled());
        QVERIFY(!readAlarmSoundSetting(rig.dir.path()));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        ini.close();
        QVERIFY2(text.contains("; kept") && text.contains("Outra=7") && text.contains("Som=0"),
                 text.constData());
        click(rig.w->ckSom);
        QVERIFY(rig.sound.enabled());
        QVERIFY(readAlarmSoundSetting(rig.dir.path()));
        QVERIFY(!saveAlarmSoundSetting(QString(), false)); // no folder, no file anywhere
    }
};

QTEST_MAIN(TestAlarmWindow)
#include "tst_alarmwindow.moc"
