/*
 * Drives the programming windows against a Rig built for a controller family letter and version,
 * without running any dialog. The hub's runDialog hook is replaced, so each dialog the hub would
 * open is only logged by object name, and the password prompt is filled in and confirmed from the
 * test data; this shows which windows a family, menu tag and password lead to. The date/time
 * window talks to the same Rig: its reply function answers the window's type-03 requests, and
 * written() returns the frames sent, so the tests check both the wire bodies and the edits.
 */
#include "rig.h"

#include "../support/testpaths.h"
#include "programming/ui/tformdatahora.h"
#include "programming/ui/tforminternal.h"
#include "programming/ui/tforminternopq.h"
#include "programming/ui/tfrmprogramar.h"
#include "programming/ui/tfrmsenha.h"

#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

class TestProgrammingWindows : public QObject {
    Q_OBJECT

    // Opens the hub for the rig's controller and records which windows it shows, answering
    // the password prompt with `password`.
    static QStringList openFromHub(Rig &rig, int tag, const QString &password,
                                   bool *internalEnabled = nullptr) {
        // The hub needs loaded console settings, so they are read from the LYO_SHARE_DIR folder
        // before the hub is built from them and the rig's context.
        ConsoleSettings settings;
        settings.setFolders(LYO_SHARE_DIR, QString());
        settings.load();
        TfrmProgramar hub(rig.context, settings);
        // Read right after construction and before any click, so the state comes only from what
        // the hub decided about the rig's equipment.
        if (internalEnabled)
            *internalEnabled = hub.btnMenuInterno->isEnabled();
        QStringList shown;
        // Each dialog the hub would run is logged by object name instead. A TfrmSenha gets
        // `password` typed and confirmed, and its own result goes back so the hub decides whether
        // to go on. Every other dialog is answered Rejected at once, so nothing after it opens.
        hub.runDialog = [&shown, password](QDialog &d) {
            shown << d.objectName();
            if (auto *prompt = qobject_cast<TfrmSenha *>(&d)) {
                prompt->edtSenha->setText(password);
                prompt->btnConfirmarClick();
                return prompt->result();
            }
            return int(QDialog::Rejected);
        };
        // Tag 0 stands for the date/time button, which has no menu tag; in the data rows, tags 1
        // and 2 are the internal and external menus.
        if (tag == 0)
            hub.btnDataHoraClick();
        else
            hub.btnMenuClick(tag);
        return shown;
    }

private Q_SLOTS:
    void hubOpensTheFamilysWindow_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("shown");
        // Rows that expect `none` use family '\0'. For that family neither menu opens anything,
        // not even the prompt, yet the date/time window still opens.
        const QStringList none;
        QTest::newRow("compact internal")
            << 'B' << 1 << "482" << QStringList{"TfrmSenha", "TFormInternoPq"};
        QTest::newRow("full internal")
            << 'X' << 1 << "482" << QStringList{"TfrmSenha", "TFormInternal"};
        // With password 481 instead of 482 the prompt is shown and nothing follows it.
        QTest::newRow("wrong password") << 'F' << 1 << "481" << QStringList{"TfrmSenha"};
        // The external menus open without a password prompt, and the family picks the compact or
        // the full window.
        QTest::newRow("compact external, no password")
            << 'B' << 2 << "" << QStringList{"TFormExternPq"};
        QTest::newRow("full external, no password") << 'X' << 2 << "" << QStringList{"TExternForm"};
        QTest::newRow("external, not identified") << '\0' << 2 << "" << none;
        QTest::newRow("not identified") << '\0' << 1 << "482" << none;
        QTest::newRow("date and time, no password")
            << 'A' << 0 << "" << QStringList{"TFormDataHora"};
        QTest::newRow("date and time, any family")
            << '\0' << 0 << "" << QStringList{"TFormDataHora"};
    }
    void hubOpensTheFamilysWindow() {
        QFETCH(char, family);
        QFETCH(int, tag);
        QFETCH(QString, password);
        QFETCH(QStringList, shown);
        // Every row uses version 3, so only the family, tag and password decide what opens.
        Rig rig(family, 3);
        QCOMPARE(openFromHub(rig, tag, password), shown);
    }

    void internalMenuGreyedWhileVersion1Or2Runs_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("enabled");
        // Only versions 1 and 2 with the equipment running grey out the internal menu. Version 3
        // running, or version 2 stopped, leaves it enabled.
        QTest::newRow("v2 running") << 2 << true << false;
        QTest::newRow("v1 running") << 1 << true << false;
        QTest::newRow("v3 running") << 3 << true << true;
        QTest::newRow("v2 stopped") << 2 << false << true;
    }
    void internalMenuGreyedWhileVersion1Or2Runs() {
        QFETCH(int, version);
        QFETCH(bool, running);
        QFETCH(bool, enabled);
        Rig rig('F', version);
        // Set on the rig's link before openFromHub builds the hub, because the enabled state is
        // read straight after construction.
        rig.link.equipments()[Rig::Address].Running = running;
        bool internalEnabled = false;
        // Tag 0 opens only the date/time window, and its dialog is rejected. The call is made just
        // for the enabled state it reports.
        openFromHub(rig, 0, QString(), &internalEnabled);
        QCOMPARE(internalEnabled, enabled);
    }

    void dateTimeReceiveShowsTheControllersClock_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<QByteArray>("text");
        // Compact controllers send a two-digit year (17 characters) and full-size ones a
        // four-digit year (19). Both must show 5 March 2024.
        QTest::newRow("compact, 17 characters") << 'C' << QByteArray("05/03/24 14:07:09");
        QTest::newRow("full-size, 19 characters") << 'F' << QByteArray("05/03/2024 14:07:09");
    }
    void dateTimeReceiveShowsTheControllersClock() {
        QFETCH(char, family);
        QFETCH(QByteArray, text);
        Rig rig(family, 3);
        // Every request is answered with type 03 followed by the controller's date and time text.
        rig.reply = [text](const QByteArray &) { return Rig::answer("03" + text); };
        TFormDataHora w(rig.context);
        press(w, w.btnRecebe);
        // The receive writes exactly one type-03 request, with body "1".
        QCOMPARE(rig.written("03"), QList<QByteArray>{Rig::request(3, "1")});
        // The date is shown in the locale's short format, so the expected text is built with the
        // same QLocale instead of being fixed.
        QCOMPARE(w.edtData->text(), QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat));
        // Either 24-hour or 12-hour clock text is accepted, depending on the locale.
        QVERIFY(w.edtHora->text().contains("14:07:09") || w.edtHora->text().contains("2:07:09"));
        QVERIFY(!w.edtData->isEnabled());
    }

    // A text that does not convert counts as received but leaves the edits as they were.
    void dateTimeTextThatDoesNotConvert() {
        Rig rig('F', 3);
        rig.reply = [](const QByteArray &) {
            // Day 99, month 99 and hour 25 cannot form a date or a time.
            return Rig::answer("03"
                               "99/99/2024 25:00:00");
        };
        TFormDataHora w(rig.context);
        press(w, w.btnRecebe);
        // The transfer still finishes, so its progress display is hidden again.
        QVERIFY(!rig.progress.isVisible());
        QVERIFY(w.edtData->text().isEmpty());
    }

    void dateTimeSendSetsThePcClock_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("version");
        // Each body is "0" followed by the day, month, year, hour, minute and second of the PC
        // clock. The compact family sends a two-digit year: 05 03 24 14 07 09.
        QTest::addColumn<QByteArray>("body");
        // Tuesday 5 March 2024, 14:07:09.
        QTest::newRow("compact") << 'A' << 1
                                 << QByteArray("0"
                                               "050324140709");
        // Full-size version 3 puts a weekday digit, 2 for this date, between the leading 0 and a
        // date with a four-digit year.
        QTest::newRow("full-size v3, weekday first") << 'F' << 3
                                                     << QByteArray("0"
                                                                   "2"
                                                                   "05032024140709");
        // Version 2 of a full-size family sends the same four-digit-year date with no weekday
        // digit.
        QTest::newRow("full-size v2") << 'X' << 2
                                      << QByteArray("0"
                                                    "05032024140709");
    }
    void dateTimeSendSetsThePcClock() {
        QFETCH(char, family);
        QFETCH(int, version);
        QFETCH(QByteArray, body);
        Rig rig(family, version);
        rig.reply = [](const QByteArray &) { return Rig::ack(); };
        TFormDataHora w(rig.context);
        // The PC clock is fixed through this hook, so the sent body is known in advance.
        w.clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); };
        pressSend(w);
        QCOMPARE(rig.written("03"), QList<QByteArray>{Rig::request(3, body)});
        QVERIFY(w.edtData->text().isEmpty()); // a send changes nothing shown
    }
};

// QTEST_MAIN and not the GUI-less form, because these tests build widgets.
QTEST_MAIN(TestProgrammingWindows)
#include "tst_programmingwindows.moc"
