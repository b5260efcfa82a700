/*
 * Drives the recipe editor window against a simulated controller and checks what it shows, what it
 * writes on the wire and what it saves to or loads from disk. WireRecipe holds a recipe as plain
 * arrays and turns it into the answer bodies for block and settings reads, and its reader() gives
 * the rig a reply function built from them. Editor sets the equipment's tray count, points the
 * console settings at a temporary working folder and builds the form in that order, so the form
 * starts from a known state. Each test builds its own Editor, sets controls, presses buttons or
 * swaps the form's file choosers, and then compares controls, fromControls(), written frames, the
 * memo and the warning boxes.
 */
#include "rig.h"

#include "../support/testpaths.h"
#include "programming/recipefile.h"
#include "programming/ui/recipefiledialogs.h"
#include "programming/ui/recipeprofilechart.h"
#include "programming/ui/recipesegmenttable.h"
#include "programming/ui/recipesettingspanel.h"
#include "programming/ui/texternform.h"
#include "programming/ui/tformexternpq.h"
#include "settings/ui/qcolor.h"
#include "widgets/formattedspinbox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QValueAxis>

namespace {
// The message the rig reports for a request left unanswered; the receive test expects it in both
// the memo and the error status.
const QString NoAnswer = QStringLiteral("O equipamento não respondeu.");

// A full-size controller's recipe as the test writes it on the wire, by hand: per tray the
// setpoints, ramps, times and powers of ten segments.
struct WireRecipe {
    // Every array is indexed [tray][segment] and starts zeroed, so only the cells a test sets
    // differ from an all-zero recipe.
    int setpoint[10][10] = {};
    int ramp[10][10] = {};
    int time[10][10] = {};
    int power[10][10] = {};
    QByteArray operatorName = "ANA MARIA";
    // One bit per tray, sent high byte first by settings(3); 0x0002 gives the bytes 0x00, 0x02,
    // which the receive test reads as tray 2 on and tray 1 off.
    quint16 enabledBits = 0x3ff;
    QByteArray freezing = "1024-030"; // on, 24 h, -30 °C

    // The body is the tray digit and the block digit, then ten fixed-width fields: b 0 gives
    // signed setpoints, 1 ramps of four digits, 2 times of five digits, and any other b powers of
    // three digits. For example, tray 0, block 0, with a first setpoint of -40 starts "00-040" and
    // is followed by nine "+000".
    QByteArray block(int tray, int b) const {
        QByteArray body = QByteArray::number(tray) + QByteArray::number(b);
        for (int s = 0; s < 10; ++s) {
            switch (b) {
            case 0:
                body += QString::asprintf("%+04d", setpoint[tray][s]).toLatin1();
                break;
            case 1:
                body += QString::asprintf("%04d", ramp[tray][s]).toLatin1();
                break;
            case 2:
                body += QString::asprintf("%05d", time[tray][s]).toLatin1();
                break;
            default:
                body += QString::asprintf("%03d", power[tray][s]).toLatin1();
            }
        }
        return body;
    }
    // Version 2 puts "00" before the freezing field, version 3 puts the operator name padded to 20
    // characters and the two enable bytes before it, and any other version sends the freezing
    // field alone.
    QByteArray settings(int version) const {
        QByteArray body;
        if (version == 2)
            body += "00";
        if (version == 3) {
            body += operatorName.leftJustified(20, ' ');
            body += char(enabledBits >> 8);
            body += char(enabledBits & 0xff);
        }
        return body + freezing;
    }
    // Answers the read requests of a receive; silence for whatever skip says.
    std::function<QByteArray(const QByteArray &)>
    reader(int version, std::function<bool(const QByteArray &)> skip = {}) const {
        // The lambda captures this, not a copy, so fields changed after reader() are seen by later
        // requests, and the WireRecipe must outlive every use of the reply.
        return [this, version, skip](const QByteArray &f) -> QByteArray {
            // An empty reply is silence, so the receive test gets the no-answer failure at the
            // first skipped request.
            if (skip && skip(f))
                return {};
            // Bytes 3 to 5 pick a block read, and bytes 6 and 7 are the tray and block digits,
            // turned into numbers by subtracting '0'. A frame ending in "...16113" asks for tray
            // 1, block 3.
            if (f.mid(3, 3) == "161")
                return Rig::answer("16" + block(f[6] - '0', f[7] - '0'));
            // A settings read is answered with the body for the version the reader was made for.
            if (f.mid(3, 3) == "171")
                return Rig::answer("17" + settings(version));
            // Any other frame, such as a write, gets no answer.
            return {};
        };
    }
};

// Returns an empty array when the file cannot be opened, so a missing saved file fails the
// following startsWith check rather than the read.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opened without the Text flag, so the CRLF line ends in the test files reach the disk unchanged.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A recipe editor on the rig's controller, its working folder a temporary one.
struct Editor {
    // Declared before w, so the form is built after the rig whose context it is given and is
    // destroyed before it.
    Rig rig;
    QTemporaryDir work;
    std::unique_ptr<TExternForm> w;

    // The tray count and the settings folders are set before the form is built, so the form is
    // laid out for that number of trays and reads its settings from the temporary folder.
    Editor(char family, int version, int trays) : rig(family, version) {
        rig.link.equipments()[Rig::Address].TrayCount = quint8(trays);
        consoleSettings().setFolders(LYO_SHARE_DIR, work.path());
        consoleSettings().load();
        w = std::make_unique<TExternForm>(rig.context);
    }
    // Shorthand for the form's segment table, where every per-row editor lives.
    RecipeSegmentTable &t() { return *w->table; }
    // Types the digits of a duration over a row's field and leaves it with Enter.
    void typeDuration(int row, QString text) {
        // Focus and select-all make the typed keys replace the old text, and removing the colons
        // turns "01:30" into the digits "0130"; Return leaves the field so the form takes the
        // value.
        QLineEdit *e = t().EdtTmp[std::size_t(row)];
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text.remove(u':'));
        QTest::keyClick(e, Qt::Key_Return);
    }
    // The second column goes through edtPot, which holds the ramp under PID and the power under
    // power control.
    void setSegment(int row, int setpoint, int second, const QString &duration) {
        t().edtSetp[std::size_t(row)]->setValue(setpoint);
        t().edtPot[std::size_t(row)]->setValue(second);
        typeDuration(row, duration);
    }
    // Reads through fromControls(), so it gives what the form would send or save, not raw widget
    // text.
    RecipeSegment segment(int tray, int row) const {
        return w->fromControls().Trays[std::size_t(tray)][std::size_t(row)];
    }
};

} // namespace

class TestExternForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A version 3 controller with two trays, of which only tray 2 is on, so tray 1's rows come
    // back disabled while still holding the received values.
    void receiveFillsTheControlsOnlyOnSuccess() {
        Editor ed('F', 3, 2);
        WireRecipe wire;
        wire.setpoint[0][0] = -40;
        wire.time[0][0] = 90;
        wire.power[0][0] = 50;
        wire.setpoint[1][9] = 25;
        wire.enabledBits = 0x0002; // tray 2 only
        ed.rig.reply = wire.reader(3);
        press(*ed.w, ed.w->btnRecebe);
        QVERIFY(!ed.rig.progress.isVisible());
        QCOMPARE(ed.rig.written("16").size(), 2 * 3); // blocks 0, 2, 3 per tray
        QCOMPARE(ed.t().edtSetp[0]->value(), -40);
        QCOMPARE(ed.t().edtPot[0]->value(), 50);
        QCOMPARE(ed.t().EdtTmp[0]->text(), QString("01:30"));
        QVERIFY(!ed.t().ckbEnableTray->isChecked());
        QVERIFY(!ed.t().edtSetp[0]->isEnabled());
        QCOMPARE(ed.w->settings->edtOperador->text(), QString("ANA MARIA"));
        QVERIFY(ed.w->settings->ckbEnCongela->isChecked());
        QCOMPARE(ed.w->settings->edtcongela->value(), 24);
        QCOMPARE(ed.w->settings->edtDescongela->value(), -30);
        ed.w->selectTray(1);
        QVERIFY(ed.t().ckbEnableTray->isChecked());
        QCOMPARE(ed.t().edtSetp[9]->value(), 25);

        // A second receive that stops at the settings changes nothing shown.
        wire.setpoint[1][9] = -99;
        wire.operatorName = "OTHER";
        // Skipping every settings read leaves the seventh request unanswered: six block reads
        // (three blocks for each of two trays) and then the settings, hence "7 de 7".
        ed.rig.reply = wire.reader(3, [](const QByteArray &f) { return f.mid(3, 2) == "17"; });
        press(*ed.w, ed.w->btnRecebe);
        QCOMPARE(
            ed.rig.memo(),
            QString("Falha ao receber Menu Externo.\n%1\nFalhou em: pedido 7 de 7").arg(NoAnswer));
        QCOMPARE(ed.rig.errorStatus, NoAnswer);
        QCOMPARE(ed.w->received().Trays[1][9].Setpoint, -99); // the buffer has it
        QCOMPARE(ed.t().edtSetp[9]->value(), 25);             // the window does not
        QCOMPARE(ed.w->fromControls().Trays[1][9].Setpoint, 25);
        QCOMPARE(ed.w->settings->edtOperador->text(), QString("ANA MARIA"));
    }

    // A version 2 controller with one tray: the four block reads are answered, and every settings
    // read is refused with code 7. The controls keep their zero setpoint, because a failed receive
    // leaves them alone.
    void refusalShowsTheControllersCode() {
        Editor ed('X', 2, 1);
        WireRecipe wire;
        wire.setpoint[0][0] = -40;
        ed.rig.reply = [&wire](const QByteArray &f) {
            if (f.mid(3, 2) == "17")
                return Rig::refusal(7);
            return wire.reader(2)(f);
        };
        press(*ed.w, ed.w->btnRecebe);
        QCOMPARE(ed.rig.written("16").size(), 4); // blocks 0..3, each answered at once
        // Three settings requests are written before the receive gives up on the refusal.
        QCOMPARE(ed.rig.written("17").size(), 3);
        QCOMPARE(ed.rig.errorStatus, QString("Erro: 7"));
        QCOMPARE(ed.t().edtSetp[0]->value(), 0);
    }

    void sendTakesTheControls() {
        Editor ed('F', 3, 2);
        ed.setSegment(0, -40, 80, "01:30");
        ed.setSegment(1, 25, 100, "12:00");
        ed.w->settings->edtOperador->setText("Ana");
        ed.w->settings->ckbEnCongela->setChecked(true);
        ed.w->settings->edtcongela->setValue(24);
        ed.w->settings->edtDescongela->setValue(-30);
        ed.w->selectTray(1);
        ed.t().ckbEnableTray->click(); // tray 2 off
        // A duration typed and not yet left still goes out.
        ed.w->selectTray(0);
        // Digits typed into row 3 without Return, to show that a send takes the field's current
        // text.
        QLineEdit *e = ed.t().EdtTmp[2];
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, "0005");
        ed.rig.reply = [](const QByteArray &) { return Rig::ack(); };
        pressSend(*ed.w);
        QVERIFY(ed.rig.memo().isEmpty());

        QList<QByteArray> types;
        for (const QByteArray &f : ed.rig.line.written)
            types << f.mid(3, 2);
        // The settings go first, then blocks 0, 2 and 3 for each of the two trays, then the
        // closing request: eight frames, with tray 2 sent even though it is switched off.
        QCOMPARE(types, (QList<QByteArray>{"17", "16", "16", "16", "16", "16", "16", "18"}));
        // The operator name is padded to 20 characters, then the enable bytes 0x00 and 0x01 (only
        // tray 1 on), then the freezing flag, the hours and the setpoint.
        QByteArray settings = QByteArray("0") + "Ana                 " + char(0) + char(1) +
                              "1"
                              "024"
                              "-030";
        QCOMPARE(ed.rig.written("17").first(), Rig::request(17, settings));
        const QList<QByteArray> blocks = ed.rig.written("16");
        QCOMPARE(blocks[0], Rig::request(16, "000-040+025+000+000+000+000+000+000+000+000"));
        // The durations 01:30, 12:00 and the unfinished 0005 go out as 90, 720 and 5, which is
        // hours times 60 plus minutes.
        QCOMPARE(blocks[1], Rig::request(16, "002"
                                             "00090"
                                             "00720"
                                             "00005" +
                                                 QByteArray("00000").repeated(7)));
        QCOMPARE(blocks[2], Rig::request(16, "003"
                                             "080"
                                             "100" +
                                                 QByteArray("000").repeated(8)));
        // Tray 2's setpoint block, with all ten fields zero.
        QCOMPARE(blocks[3], Rig::request(16, "010" + QByteArray("+000").repeated(10)));
        QCOMPARE(ed.rig.written("18"), QList<QByteArray>{Rig::request(18, "0")});
    }

    void enableRulesAndLimits_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("controlMode"); // -1: leave as it is
        QTest::addColumn<int>("rampType");
        QTest::addColumn<bool>("trayEnabled");
        QTest::addColumn<QString>("secondHeader");
        QTest::addColumn<bool>("modeShown");
        QTest::addColumn<bool>("rampGroupEnabled");
        QTest::addColumn<bool>("enableBoxShown");
        QTest::addColumn<QList<bool>>("rowsOn");    // setpoints of rows 1..3
        QTest::addColumn<QList<bool>>("durations"); // durations of rows 1..3
        const QList<bool> on{true, true, true}, off{false, false, false};
        // On a fresh version 1 recipe, only the first two setpoints and the first duration are
        // editable.
        QTest::newRow("v1") << 1 << -1 << 0 << true << "Potência 1" << false << false << false
                            << QList<bool>{true, true, false} << QList<bool>{true, false, false};
        QTest::newRow("v2 PID speed")
            << 2 << 0 << 0 << true << "Rampa (°C/min)" << true << true << false << on << on;
        QTest::newRow("v2 PID time")
            << 2 << 0 << 1 << true << "Rampa (min)" << true << true << false << on << on;
        QTest::newRow("v2 power") << 2 << 1 << 1 << true << "Potência (%)" << true << false << false
                                  << on << on;
        QTest::newRow("v3 enabled")
            << 3 << -1 << 0 << true << "Potência (%)" << false << false << true << on << on;
        QTest::newRow("v3 disabled")
            << 3 << -1 << 0 << false << "Potência (%)" << false << false << true << off << off;
    }
    void enableRulesAndLimits() {
        QFETCH(int, version);
        QFETCH(int, controlMode);
        QFETCH(int, rampType);
        QFETCH(bool, trayEnabled);
        Editor ed('F', version, 3);
        QWidget *w = ed.w.get();
        RecipeSettingsPanel *s = ed.w->settings;
        // Only the value 1 clicks anything, so rows with 0 or -1 keep the window's defaults, which
        // the data shows are PID and the speed ramp.
        if (controlMode == 1)
            s->RadioButtonPotencia->click();
        if (rampType == 1)
            s->rdbRampaTempo->click();
        if (!trayEnabled)
            ed.t().ckbEnableTray->click();
        QTEST(ed.t().lbPot1->text(), "secondHeader");
        QTEST(s->RadioButtonPID->isVisibleTo(w), "modeShown");
        QTEST(s->RadioGroupRampa->isVisibleTo(w) && s->RadioGroupRampa->isEnabled(),
              "rampGroupEnabled");
        QTEST(ed.t().ckbEnableTray->isVisibleTo(w), "enableBoxShown");
        QCOMPARE(s->edtOperador->isVisibleTo(w), version == 3);
        QList<bool> rows, durations;
        for (std::size_t r = 0; r < 3; ++r) {
            rows << ed.t().edtSetp[r]->isEnabled();
            durations << ed.t().EdtTmp[r]->isEnabled();
        }
        QTEST(rows, "rowsOn");
        QTEST(durations, "durations");
        // Every editor holds what its wire field and the controller take.
        QCOMPARE(ed.t().edtSetp[0]->minimum(), -100);
        QCOMPARE(ed.t().edtSetp[0]->maximum(), 100);
        QCOMPARE(ed.t().edtPot[0]->minimum(), 0);
        QCOMPARE(ed.t().edtPot[0]->maximum(), 100);
        QCOMPARE(s->edtcongela->minimum(), 1);
        QCOMPARE(s->edtcongela->maximum(), 96);
        QCOMPARE(s->edtDescongela->minimum(), -100);
        QCOMPARE(s->edtDescongela->maximum(), 100);
        QCOMPARE(s->edtOperador->maxLength(), 20);
    }

    // Under PID the second column is the ramp, under power control the power: each edit
    // lands in its own field and the other keeps its value.
    void secondColumnFollowsTheControlMode() {
        Editor ed('X', 2, 1);
        // Typed under PID, the 7 goes to Ramp. After the switch to power control the column shows
        // Power, which is 0, and the 90 then lands there, so fromControls() keeps both values.
        ed.t().edtPot[0]->setValue(7);
        ed.w->settings->RadioButtonPotencia->click();
        QCOMPARE(ed.t().edtPot[0]->value(), 0);
        ed.t().edtPot[0]->setValue(90);
        const RecipeSegment s = ed.w->fromControls().Trays[0][0];
        QCOMPARE(s.Ramp, 7);
        QCOMPARE(s.Power, 90);
        QCOMPARE(ed.w->fromControls().ControlMode, 1);
    }

    void durationEntry_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << "01:30" << 90 << "01:30"
                               << "";
        QTest::newRow("minutes carried") << "01:75" << 135 << "02:15"
                                         << "";
        QTest::newRow("longest") << "99:59" << 5999 << "99:59"
                                 << "";
        QTest::newRow("too long") << "99:99" << 5999 << "99:59"
                                  << "Tempo de patamar muito grande.\nMáximo permitido: 99:59";
        // The stored 00:10 stays, and the field shows it.
        QTest::newRow("half typed") << "1" << 10 << "00:10"
                                    << "Tempo de patamar invalido.";
    }
    void durationEntry() {
        QFETCH(QString, typed);
        Editor ed('F', 3, 1);
        // Every row starts with 00:10 stored, so a rejected entry can be seen to fall back to it.
        // "01:75" carries over as 60 + 75 = 135 and shows 02:15; "99:99" is capped at 99 × 60 + 59
        // = 5999.
        ed.typeDuration(0, "00:10");
        ed.typeDuration(0, typed);
        QTEST(ed.segment(0, 0).Time, "stored");
        QTEST(ed.t().EdtTmp[0]->text(), "shown");
        QFETCH(QString, message);
        QCOMPARE(ed.rig.boxes.warnings, message.isEmpty() ? QStringList() : QStringList{message});
    }

    void trayCopy() {
        Editor ed('F', 3, 3);
        ed.setSegment(0, -40, 80, "01:30");
        ed.setSegment(9, 30, 10, "20:00");
        // The copy includes tray 1's off state, which the paste then carries into tray 3.
        ed.t().ckbEnableTray->click(); // tray 1 off
        ed.t().btCopy->click();
        ed.w->selectTray(2);
        QCOMPARE(ed.t().edtSetp[0]->value(), 0);
        ed.t().btpaste->click();
        QCOMPARE(ed.t().edtSetp[9]->value(), 30);
        QCOMPARE(ed.t().EdtTmp[0]->text(), QString("01:30"));
        const Recipe r = ed.w->fromControls();
        QCOMPARE(r.Trays[2], r.Trays[0]);
        QCOMPARE(r.TrayEnabled[2], false);
        QCOMPARE(r.Trays[1], RecipeTray{});
        // An edit of the copy leaves the original alone.
        ed.t().ckbEnableTray->click();
        ed.t().edtSetp[0]->setValue(-10);
        QCOMPARE(ed.w->fromControls().Trays[0][0].Setpoint, -40);
    }

    // With nothing copied yet, a paste gives an empty tray that is switched off.
    void pasteBeforeAnyCopyClearsTheTray() {
        Editor ed('F', 3, 1);
        ed.setSegment(0, -40, 80, "01:30");
        ed.t().btpaste->click();
        QCOMPARE(ed.w->fromControls().Trays[0], RecipeTray{});
        QVERIFY(!ed.w->fromControls().TrayEnabled[0]);
    }

    void profileChartFollowsAnEdit() {
        Editor ed('F', 3, 2);
        QLineSeries *tray1 = ed.w->chart->series(0);
        QLineSeries *tray2 = ed.w->chart->series(1);
        QVERIFY(tray1->points().isEmpty()); // an all-zero recipe plans nothing
        ed.setSegment(0, -40, 0, "01:00");
        ed.setSegment(1, 20, 50, "02:00");
        // The x values are hours, so 01:00 ends at 1. A version 3 controller has no ramp, so the
        // setpoint jumps straight from -40 to 20 at hour 1 and holds it for two hours, to hour 3.
        const QList<QPointF> planned{{0, -40}, {1, -40}, {1, 20}, {3, 20}};
        QCOMPARE(tray1->points(), planned);
        // A missing zero in the second setpoint shows at once.
        ed.t().edtSetp[1]->setValue(2);
        QCOMPARE(tray1->points()[2], QPointF(1, 2));
        // A segment between others with no time is a spike of no width.
        ed.setSegment(1, 90, 50, "00:00");
        ed.setSegment(2, 20, 50, "02:00");
        // The zero-time segment gives two points at x = 1, and the next segment steps down from 90
        // to 20 at that same x.
        QCOMPARE(tray1->points().mid(2, 4), (QList<QPointF>{{1, 90}, {1, 90}, {1, 20}, {3, 20}}));
        QVERIFY(ed.w->chart->setpointAxis()->max() >= 90);
        // Tray 2 has a curve of its own; switched off, it has none.
        ed.w->selectTray(1);
        ed.setSegment(0, -10, 0, "00:30");
        QCOMPARE(tray2->points(), (QList<QPointF>{{0, -10}, {0.5, -10}}));
        ed.t().ckbEnableTray->click();
        QVERIFY(tray2->points().isEmpty());
        // Turning tray 2 off leaves tray 1's six points of three segments untouched.
        QCOMPARE(tray1->points().size(), 6);
        // Tray 1's pen takes its colour from the console settings' series colour list, at the
        // index the form uses for it.
        QCOMPARE(tray1->pen().color(), toQColor(consoleSettings().seriesColors().colors[3]));
    }

    void profileChartRampsUnderPid() {
        // A version 2 controller starts under PID with a speed ramp, so the second column is read
        // in °C per minute.
        Editor ed('X', 2, 1);
        ed.setSegment(0, -40, 0, "01:00");
        ed.setSegment(1, 20, 2, "01:00"); // 60 °C at 2 °C/min: half an hour
        QLineSeries *s = ed.w->chart->series(0);
        QCOMPARE(s->points()[2], QPointF(1.5, 20));
        ed.w->settings->rdbRampaTempo->click(); // the ramp is 2 min
        QCOMPARE(s->points()[2].x(), 1.0 + 2.0 / 60);
        ed.w->settings->RadioButtonPotencia->click(); // steps
        QCOMPARE(s->points()[2], QPointF(1, 20));
    }

    void fileOpenRefusesABadFile_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QByteArray v3 = "Ver.3.x\r\nANA                 \r\n1\r\n";
        for (int s = 0; s < 10; ++s)
            v3 += s == 3 ? "+025 x0090 050\r\n" : "+025 00090 050\r\n";
        v3 += "1\r\n024\r\n-030\r\n";
        QTest::newRow("not a number, line 7")
            << 3 << v3 << "Arquivo de receita inválido, linha 7. Nada foi carregado.";
        QTest::newRow("version 2 file on version 3")
            << 3 << QByteArray("Ver.2.x\r\n1 0\r\n0\r\n001\r\n+000\r\n")
            << "A versão do arquivo de receita é incompatível com a versão do equipamento.";
    }
    void fileOpenRefusesABadFile() {
        QFETCH(int, version);
        QFETCH(QByteArray, file);
        Editor ed('F', version, 1);
        ed.setSegment(0, -40, 80, "01:30");
        const Recipe before = ed.w->fromControls();
        const QString path = ed.work.filePath("BAD.REC");
        writeFile(path, file);
        // Replacing the chooser makes the open use this path with no dialog.
        ed.w->files().chooseOpen = [&path](QWidget *, const QString &, const QString &,
                                           const QString &) { return path; };
        ed.w->btnCarregaReceitaClick();
        QTEST(ed.rig.boxes.warnings.value(0), "message");
        // The refused file changes neither the recipe nor the shown controls.
        QCOMPARE(ed.w->fromControls(), before);
        QCOMPARE(ed.t().edtSetp[0]->value(), -40);
    }

    // Saved in the working folder's Receitas/KV, made when missing; read back, the same
    // recipe; a file of two trays on a three-tray equipment loads and says so.
    void saveAndOpen() {
        Editor ed('F', 3, 2);
        ed.setSegment(0, -40, 80, "01:30");
        ed.w->selectTray(1);
        ed.setSegment(4, 12, 60, "00:45");
        ed.w->settings->edtOperador->setText("Ana");
        ed.w->settings->ckbEnCongela->setChecked(true);
        QString folderAsked;
        ed.w->files().chooseSave = [&](QWidget *, const QString &, const QString &folder,
                                       const QString &) {
            folderAsked = folder;
            // The chooser returns a name without an extension, and the file is found saved as
            // LOTE7.REC.
            return QDir(folder).filePath("LOTE7"); // no extension typed
        };
        ed.w->btnSalvaReceitaClick();
        QCOMPARE(QDir(folderAsked).canonicalPath(),
                 QDir(ed.work.filePath("Receitas/KV")).canonicalPath());
        const QString saved = ed.work.filePath("Receitas/KV/LOTE7.REC");
        const QByteArray bytes = readFile(saved);
        QVERIFY(bytes.startsWith("Ver.3.x\r\nAna                 \r\n1\r\n-040 00090 080\r\n"));
        // Each tray takes eleven lines and five more make up the rest, so two trays give 27 CRLF.
        QCOMPARE(bytes.count("\r\n"), 11 * 2 + 5);

        // A three-tray editor opens the two-tray file: it warns, and the first two trays come back
        // equal to the saved ones.
        Editor other('F', 3, 3);
        other.w->files().chooseOpen = [&saved](QWidget *, const QString &, const QString &,
                                               const QString &) { return saved; };
        other.w->btnCarregaReceitaClick();
        QCOMPARE(other.rig.boxes.warnings,
                 QStringList{"O arquivo tinha 2 bandejas; o equipamento tem 3."});
        const Recipe a = ed.w->fromControls();
        const Recipe b = other.w->fromControls();
        QCOMPARE(b.Trays[0], a.Trays[0]);
        QCOMPARE(b.Trays[1], a.Trays[1]);
        QCOMPARE(b.OperatorName, QString("Ana"));
        QCOMPARE(other.t().edtSetp[0]->value(), -40);
        QCOMPARE(other.w->settings->edtOperador->text(), QString("Ana"));
        QVERIFY(other.w->settings->ckbEnCongela->isChecked());
    }

    void openCancelledChangesNothing() {
        Editor ed('F', 1, 1);
        ed.setSegment(0, -40, 80, "01:30");
        // An empty path stands for a cancelled dialog, which must bring no warning and no change.
        ed.w->files().chooseOpen = [](QWidget *, const QString &, const QString &,
                                      const QString &) { return QString(); };
        ed.w->btnCarregaReceitaClick();
        QVERIFY(ed.rig.boxes.warnings.isEmpty());
        QCOMPARE(ed.segment(0, 0).Setpoint, -40);
    }
    // Alt and a letter reach one control only, in every language.
    void noShortcutIsShared_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("pt") << 1;
        QTest::newRow("es") << 2;
        QTest::newRow("en") << 3;
    }
    void noShortcutIsShared() {
        QFETCH(int, language);
        // The shipped ini files are copied into a temporary folder and the language index is
        // written there, so each row loads the labels of its own language.
        QTemporaryDir settingsDir;
        const QDir share(LYO_SHARE_DIR);
        for (const QString &name : share.entryList({QStringLiteral("*.ini")}))
            QVERIFY(QFile::copy(share.filePath(name), QDir(settingsDir.path()).filePath(name)));
        IniFile(QDir(settingsDir.path()).filePath(QStringLiteral("password.ini")))
            .writeInteger(QStringLiteral("Idiomas"), QStringLiteral("Language"), language);
        for (const auto &[family, version] : {std::pair{'F', 2}, {'F', 3}, {'B', 1}}) {
            Rig rig(family, version);
            rig.link.equipments()[Rig::Address].TrayCount = 2;
            consoleSettings().setFolders(settingsDir.path(), settingsDir.path());
            consoleSettings().loadLanguageIndex();
            std::unique_ptr<QWidget> w;
            // Family 'B' uses the other form class; the rest use TExternForm.
            if (family == 'B')
                w = std::make_unique<TFormExternPq>(rig.context);
            else
                w = std::make_unique<TExternForm>(rig.context);
            QMap<QChar, QString> taken;
            // Only visible buttons with a '&' count, and the letter after the first '&' is
            // upper-cased, so "&a" and "&A" clash.
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
                const qsizetype amp = b->text().indexOf(u'&');
                if (!b->isVisibleTo(w.get()) || amp < 0)
                    continue;
                const QChar key = b->text().at(amp + 1).toUpper();
                QVERIFY2(!taken.contains(key),
                         qPrintable(taken.value(key) + QStringLiteral(" / ") + b->text()));
                taken[key] = b->text();
            }
            // At least five distinct keys must be found, so a form whose labels lost their '&'
            // does not pass by having none.
            QVERIFY(taken.size() >= 5);
        }
    }
};

// The forms are widgets, so this uses QTEST_MAIN, which creates a QApplication, unlike the journal
// test's guiless main.
QTEST_MAIN(TestExternForm)
#include "tst_externform.moc"
