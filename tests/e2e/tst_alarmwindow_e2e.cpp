// The console on a simulated line where one dryer raises its vacuum alarm and another falls
// silent for a while: the toolbar counts both, the alarm window lists them, the operator
// acknowledges them there, and the journal holds every step.

#include "../support/consolefolders.h"
#include "../support/scriptedboxes.h"
#include "alarms/alarmjournal.h"
#include "alarms/alarmrecorder.h"
#include "alarms/ui/alarmwindow.h"
#include "console/ui/tfmain.h"
#include "journal/chainedjournal.h"
#include "simline.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

QString caption(const QAbstractButton *b) {
    return b->text().remove(u'&');
}

// The row of the active list showing that equipment's alarm, or -1.
int rowOf(const QTableWidget *grid, const QString &equipment, const QString &alarm) {
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 1)->text() == equipment && grid->item(r, 2)->text() == alarm)
            return r;
    return -1;
}

QStringList eventsIn(const QString &journal) {
    QStringList out;
    for (const AlarmRecord &r : readAlarmJournal(journal).records)
        out << QStringLiteral("%1 %2 %3").arg(r.address).arg(r.alarm, alarmEventName(r.event));
    return out;
}

} // namespace

class TestAlarmWindowE2E : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void alarmsOfTheLineAreCountedListedAndAcknowledged() {
        // Dryer 1's vacuum alarm from 2 s on; dryer 2 silent from 4 s to 22 s, which the
        // console takes as lost after ten unanswered polls.
        SimLine sim({"address=1 model=KV2101 version='Vers. 3.02' trays=2 state=0",
                     "address=2 model=L101/B state=0"},
                    {"--alarm", "1:10:2", "--silent", "2:4:22"});
        QVERIFY(!sim.path().isEmpty());
        ConsoleFolders f("00\r\n2\r\nLiotop\r\nMini\r\n", 1, sim.path());
        ScriptedBoxes boxes;
        TFMain main(f.options(&boxes));
        main.show();
        auto *button = main.findChild<QToolButton *>(QStringLiteral("btnAlarmes"));
        QVERIFY(button);
        QCOMPARE(caption(button), QStringLiteral("Alarmes"));

        QTRY_COMPARE_WITH_TIMEOUT(caption(button), QStringLiteral("Alarmes (1)"), 10000);
        QTest::mouseClick(button, Qt::LeftButton);
        AlarmWindow *w = main.alarmWindow();
        QVERIFY(w && w->isVisible());
        QTableWidget *grid = w->gridAtivos;
        QCOMPARE(rowOf(grid, "1 - Liotop", "Vácuo"), 0);
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("Ativo, não reconhecido"));

        // The operator acknowledges the vacuum alarm with a word, clicking as one does.
        const QRect cell = grid->visualItemRect(grid->item(0, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseClick(w->edComentario, Qt::LeftButton);
        QTest::keyClicks(w->edComentario, "bomba verificada");
        QTest::mouseClick(w->btnReconhecer, Qt::LeftButton);
        QCOMPARE(caption(button), QStringLiteral("Alarmes"));
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("Ativo, reconhecido"));

        // Dryer 2 stops answering: its link alarm joins the list and the count.
        QTRY_COMPARE_WITH_TIMEOUT(caption(button), QStringLiteral("Alarmes (1)"), 20000);
        const int link = rowOf(grid, "2 - Mini", "Equipamento não responde");
        QVERIFY2(link >= 0, qPrintable(QString::number(grid->rowCount())));
        QCOMPARE(grid->item(link, 3)->text(), QStringLiteral("Ativo, não reconhecido"));
        QVERIFY(!grid->item(link, 4)->text().isEmpty()); // nothing else of dryer 2 was active
        QVERIFY(w->btnReconhecerTodos->isEnabled());
        QTest::mouseClick(w->btnReconhecerTodos, Qt::LeftButton);
        QCOMPARE(caption(button), QStringLiteral("Alarmes"));

        // It answers again: the link alarm, acknowledged, clears and leaves the list.
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(grid, "2 - Mini", "Equipamento não responde") < 0, 20000);
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(caption(button), QStringLiteral("Alarmes"));

        const QString journal = main.alarms().journalPath();
        QCOMPARE(eventsIn(journal),
                 (QStringList{"1 vacuum raised", "1 vacuum acknowledged", "2 link raised",
                              "2 link acknowledged", "2 link cleared"}));
        const QList<AlarmRecord> records = readAlarmJournal(journal).records;
        QCOMPARE(records.at(1).comment, QStringLiteral("bomba verificada"));
        QCOMPARE(records.at(1).user, currentUserName());
        QCOMPARE(verifyJournal(journal).status, JournalCheck::Status::Intact);
        main.closeWithoutAsking();
    }
};

QTEST_MAIN(TestAlarmWindowE2E)
#include "tst_alarmwindow_e2e.moc"
