/*
 * End-to-end tests of the port search against simulated controller lines and a pseudo-terminal
 * where nobody answers. The search is exercised three ways: through PortSearch directly, through
 * lyoctl's "ports --probe" command, and through the search window. Each test builds its own Lines,
 * so the simulators and the pty live only as long as that test.
 */
#include "../link/pty.h"
#include "../support/scriptedboxes.h"
#include "link/portsearch.h"
#include "link/ui/tformprocura.h"
#include "settings/consolesettings.h"
#include "simline.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Two lines of controllers and a port where nobody answers.
struct Lines {
    // The first line carries two controllers, at addresses 1 and 2. With a count of 2, its probe
    // lists both, address 1 first.
    SimLine first{{"address=1 model='KV2101 LIOTOP' version='Vers. 3.02' trays=2 products=1",
                   "address=2 model='L101/A' version='Vers. 1.00'"}};
    // This line's only controller sits at address 2, and every test that probes it uses a count of
    // 2.
    SimLine second{{"address=2 model='MINI/D' version='Vers. 1.00'"}};
    // Nothing answers on this pty's slave end, so a probe there is reported as Silent with no
    // models found.
    Pty empty;
    bool ok() const {
        // Each test checks this first, because a simulator that failed to start leaves an empty
        // path and the pty may not have opened.
        return !first.path().isEmpty() && !second.path().isEmpty() && empty.isValid();
    }
};

QList<PortProbe> runSearch(const QStringList &ports, int count) {
    PortSearch::Options o;
    o.ports = ports;
    o.count = count;
    PortSearch search(o);
    // The spy is attached before start(), so a finished signal emitted quickly is still caught.
    QSignalSpy done(&search, &PortSearch::finished);
    search.start();
    // At most a second per address and port, and a little for the opening.
    if (!done.wait(int(ports.size()) * count * 1000 + 3000))
        return {};
    // Results are read only after finished. On a timeout the empty list makes the callers' size
    // checks fail instead of hanging. For example, three ports at a count of 2 get 3*2*1000+3000 =
    // 9000 ms.
    return search.results();
}

} // namespace

class TestPortSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each port in order, with the models that answered; the empty one says so.
    void findsTheLinesAndTheirModels() {
        Lines l;
        QVERIFY(l.ok());
        const QList<PortProbe> r =
            runSearch({l.first.path(), l.empty.slavePath(), l.second.path()}, 2);
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0].port, l.first.path());
        QCOMPARE(r[0].outcome, PortProbe::Outcome::Answered);
        QCOMPARE(r[0].found.size(), 2);
        QCOMPARE(r[0].found[0].address, 1);
        QCOMPARE(r[0].found[0].model, QString("KV2101 LIOTOP"));
        QCOMPARE(r[0].found[1].model, QString("L101/A"));
        QCOMPARE(r[1].outcome, PortProbe::Outcome::Silent);
        QVERIFY(r[1].found.isEmpty());
        QCOMPARE(r[2].outcome, PortProbe::Outcome::Answered);
        QCOMPARE(r[2].found.size(), 1);
        QCOMPARE(r[2].found[0].address, 2);
        QCOMPARE(r[2].found[0].model, QString("MINI/D"));
    }

    // A port another program holds is reported and left as it was.
    void portInUseIsNotTaken() {
        Lines l;
        QVERIFY(l.ok());
        QSerialPort holder(l.first.path());
        // The holder opens the port first, so the search finds it already taken.
        QVERIFY(holder.open(QIODevice::ReadWrite));
        const QList<PortProbe> r = runSearch({l.first.path()}, 1);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].outcome, PortProbe::Outcome::InUse);
        // After the search the holder's port is still open and accepts a write, so the search
        // neither closed it nor took it over.
        QVERIFY(holder.isOpen());
        QVERIFY(holder.write("x") == 1);
    }

    void lyoctlPrintsTheSameTable() {
        Lines l;
        QVERIFY(l.ok());
        QTemporaryDir empty;
        // Both the settings and work folders point at one empty temporary folder.
        const CtlRun run = runLyoctl({"ports", "--probe", "--count", "2", "--json",
                                      "--settings-dir", empty.path(), "--work-dir", empty.path(),
                                      l.first.path(), l.empty.slavePath(), l.second.path()});
        QCOMPARE(run.exitCode, 0);
        // The JSON output is an array with one object per port, in the order given. Each object
        // has an "outcome" and an "equipments" array of address and model.
        const QJsonArray rows = QJsonDocument::fromJson(run.out).array();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].toObject()["outcome"].toString(), QString("answered"));
        QCOMPARE(rows[0].toObject()["equipments"].toArray()[1].toObject()["model"].toString(),
                 QString("L101/A"));
        QCOMPARE(rows[1].toObject()["outcome"].toString(), QString("silent"));
        QCOMPARE(rows[2].toObject()["equipments"].toArray()[0].toObject()["address"].toInt(), 2);

        const CtlRun text =
            runLyoctl({"ports", "--probe", "--count", "1", "--settings-dir", empty.path(),
                       "--work-dir", empty.path(), l.empty.slavePath()});
        QCOMPARE(text.exitCode, 2); // nobody answered
        // The text form writes one line per port: the path, a tab, then "no answer".
        QCOMPARE(text.out, (l.empty.slavePath() + "\tno answer\n").toUtf8());
    }

    // The window lists what answered and takes only such a port.
    void windowTakesAnAnsweringPort() {
        Lines l;
        QVERIFY(l.ok());
        QTemporaryDir dir;
        ConsoleSettings settings;
        settings.setFolders(dir.path(), dir.path());
        ScriptedBoxes boxes;
        PortSearch::Options o;
        o.ports = {l.empty.slavePath(), l.second.path()};
        o.count = 2;
        TFormProcura form(settings, boxes, o);
        // The bar's maximum is ports times count, set before the search starts: 2 ports × 2 = 4.
        QCOMPARE(form.pbProgresso->maximum(), 4);
        QSignalSpy done(&form.search(), &PortSearch::finished);
        form.startSearch();
        QVERIFY(done.wait(8000));
        QCOMPARE(form.tbPortas->rowCount(), 2);
        QCOMPARE(form.tbPortas->item(1, 1)->text(), QString("end. 2: MINI/D"));
        // The bar reaches its maximum once the search has finished.
        QCOMPARE(form.pbProgresso->value(), 4);
        // The silent port cannot be chosen; the answering one was chosen for the operator.
        QVERIFY(!(form.tbPortas->item(0, 0)->flags() & Qt::ItemIsSelectable));
        QVERIFY(form.btnUsar->isEnabled());
        // Using the chosen port accepts the dialog, and chosenPort() reports the answering line.
        form.btnUsarClick();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.chosenPort(), l.second.path());
    }
};

QTEST_MAIN(TestPortSearch)
#include "tst_portsearch.moc"
