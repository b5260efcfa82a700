#include "programming/menufieldtable.h"
#include "programming/ui/menuform.h"

#include <QGridLayout>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {
using wire::Format;

// A menu of the usual shape: a field every version carries, one of version 3 only, and an
// option character the struct composes itself from two flags.
struct Menu {
    int Setpoint = 0;
    int Vacuum = 0;
    int Unlisted = 0; // a member no table declares
    bool Heater = false;
    bool Fan = false;

    static const MenuFieldTable<Menu> &fields() {
        static const MenuFieldTable<Menu> table(
            {
                {&Menu::Setpoint, {"Setpoint", Format::Signed3, -100, 100}},
                {nullptr, {"Options", Format::Nibble, 0, 15}},
                {&Menu::Vacuum, {"Vacuum", Format::Digits4, 0, 2000, {{}, 3}}},
            },
            {
                {&Menu::Heater, "Heater", 1},
                {&Menu::Fan, "Fan", 4},
            });
        return table;
    }
    bool operator==(const Menu &) const = default;
};

struct Window {
    QWidget widget;
    QLabel *lbSetpoint = nullptr;
    FormattedSpinBox *edtSetpoint = nullptr;
    QLabel *lbVacuum = nullptr;
    FormattedSpinBox *edtVacuum = nullptr;
    QCheckBox *chkFan = nullptr;
    MenuForm<Menu> form;

    Window() {
        auto *v = new QVBoxLayout(&widget);
        QGridLayout *grid = addFieldGrid(v);
        form = MenuForm<Menu>(Menu::fields(), grid,
                              {
                                  {&Menu::Setpoint, &lbSetpoint, "lbSetpoint", &edtSetpoint,
                                   "edtSetpoint", lang::MenuInterno_temperaBand},
                                  {&Menu::Vacuum, &lbVacuum, "lbVacuum", &edtVacuum, "edtVacuum",
                                   lang::MenuInterno_VacMaximo},
                              });
        form.addFlags(grid, {{&Menu::Fan, &chkFan, "chkFan", lang::Fabrica_habCongela}});
    }
};

// An array member: its entries travel as one repeated field whose format holds less than its
// declared limit.
struct Trays {
    std::array<int, 4> Power{};
    static wire::Layout layout() {
        return {{"Relay", Format::Nibble, 0, 15}, {"Power", Format::Digits3, 0, 2000, {}, 4}};
    }
};
} // namespace

class TestMenuForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The layout keeps the declared order, the composed field included; the values hold the
    // members only, under their field names.
    void tableGivesLayoutAndValues() {
        const wire::Layout &layout = Menu::fields().layout();
        QCOMPARE(layout.size(), 3);
        QCOMPARE(layout.at(1).name, QString("Options"));
        QVERIFY(Menu::fields().carries(&Menu::Vacuum, 'F', 3));
        QVERIFY(!Menu::fields().carries(&Menu::Vacuum, 'F', 2));

        const Menu m{-40, 1200, 7};
        const wire::Values values = Menu::fields().values(m);
        QCOMPARE(values.names(), (QStringList{"Setpoint", "Vacuum"}));
        QCOMPARE(values.value("Setpoint"), -40);
        QCOMPARE(values.value("Vacuum"), 1200);
        QCOMPARE(Menu::fields().find(&Menu::Unlisted), nullptr);
        QCOMPARE(Menu::fields().find(&Menu::Vacuum)->max, 2000);
        QCOMPARE(Menu::fields().limits(&Menu::Vacuum).max, 2000);
        QCOMPARE(Menu::fields().limits(&Menu::Setpoint).min, -100);
    }

    // The flags add up to their declared bits and are set back from them, each on its own.
    void flagsFollowTheirBits() {
        const MenuFieldTable<Menu> &t = Menu::fields();
        QCOMPARE(t.flagBits(Menu{}), 0);
        QCOMPARE(t.flagBits(Menu{0, 0, 0, true, false}), 1);
        QCOMPARE(t.flagBits(Menu{0, 0, 0, true, true}), 5);
        Menu m{0, 0, 0, true, true};
        t.setFlagBits(&m, 4 | 2);
        QVERIFY(!m.Heater && m.Fan);
        QCOMPARE(t.findFlag(&Menu::Fan)->name, "Fan");
    }

    // Members whose names the values lack keep what they had: an answer of an older version
    // does not zero the fields it does not carry.
    void takeKeepsWhatIsMissing() {
        Menu m{5, 900, 3};
        wire::Values values;
        values.set("Setpoint", -12);
        Menu::fields().take(&m, values);
        QCOMPARE(m, (Menu{-12, 900, 3}));
    }

    // The editors: object names, captions as designed, limits from the wire field within what
    // its format holds, and the style from the format.
    void editorsFollowTheTable() {
        Window w;
        QCOMPARE(w.edtSetpoint->objectName(), QString("edtSetpoint"));
        QCOMPARE(w.lbVacuum->objectName(), QString("lbVacuum"));
        // The caption is made with its language key's built-in text.
        QCOMPARE(w.lbSetpoint->text(), QString::fromUtf8(lang::MenuInterno_temperaBand.def));
        QCOMPARE(w.chkFan->objectName(), QString("chkFan"));
        QCOMPARE(w.chkFan->text(), QString::fromUtf8(lang::Fabrica_habCongela.def));
        QCOMPARE(w.lbSetpoint->buddy(), w.edtSetpoint);
        QCOMPARE(w.edtSetpoint->minimum(), -100);
        QCOMPARE(w.edtSetpoint->maximum(), 100);
        QCOMPARE(w.edtVacuum->maximum(), 2000);
        w.edtSetpoint->setValue(-4);
        QCOMPARE(w.edtSetpoint->text(), QString("-004"));
        w.edtVacuum->setValue(5);
        QCOMPARE(w.edtVacuum->text(), QString("005"));
    }

    // Show and read go through every editor; the carried show and the hiding follow the
    // field's condition, and hiding says when it changed anything.
    void showReadAndVersions() {
        Window w;
        w.form.show(Menu{-40, 1500, 0, false, true});
        QVERIFY(w.chkFan->isChecked());
        Menu read{0, 0, 9, true, false};
        w.form.read(&read);
        // The flag without a box keeps its value.
        QCOMPARE(read, (Menu{-40, 1500, 9, true, true}));

        w.form.showCarried(Menu{25, 100, 0}, 'F', 2);
        QCOMPARE(w.edtSetpoint->value(), 25);
        QCOMPARE(w.edtVacuum->value(), 1500); // version 2 does not carry it: kept

        QVERIFY(!w.form.hideUncarried('F', 3));
        QVERIFY(w.form.hideUncarried('F', 2));
        QVERIFY(w.edtVacuum->isHidden());
        QVERIFY(w.lbVacuum->isHidden());
        QVERIFY(!w.edtSetpoint->isHidden());
        QVERIFY(!w.form.hideUncarried('F', 2));
        QVERIFY(w.form.hideUncarried('F', 3));
        QVERIFY(!w.edtVacuum->isHidden());
    }

    // One declaration gives every entry its numbered names and caption, the repeated field's
    // limits and style; show can stop at a count (an answer with fewer entries) and read takes
    // every entry.
    void arrayEntries() {
        QWidget parent;
        std::array<QLabel *, 4> labels{};
        std::array<FormattedSpinBox *, 4> edits{};
        const MenuArrayForm<Trays, 4> form(
            Trays::layout(), "Power",
            {&Trays::Power, &labels, "lbTray", &edits, "edtTray", 0, "Bandeja"});
        QList<int> placed;
        form.buildAll(&parent, [&](int k, QLabel *label, FormattedSpinBox *edit) {
            QCOMPARE(label, labels[size_t(k)]);
            QCOMPARE(edit, edits[size_t(k)]);
            placed << k;
        });
        QCOMPARE(placed, (QList<int>{0, 1, 2, 3}));
        QCOMPARE(labels[0]->objectName(), QString("lbTray1"));
        QCOMPARE(edits[0]->objectName(), QString("edtTray0"));
        QCOMPARE(labels[3]->text(), QString("Bandeja 4"));
        QCOMPARE(labels[3]->buddy(), edits[3]);
        QCOMPARE(edits[3]->parentWidget(), &parent);
        QCOMPARE(edits[2]->minimum(), 0);
        QCOMPARE(edits[2]->maximum(), 999);
        edits[1]->setValue(7);
        QCOMPARE(edits[1]->text(), QString("007"));

        for (FormattedSpinBox *e : edits)
            e->setValue(1);
        form.show(Trays{{10, 20, 30, 40}}, 2);
        Trays read;
        form.read(&read);
        QCOMPARE(read.Power, (std::array<int, 4>{10, 20, 1, 1}));
        form.show(Trays{{10, 20, 30, 40}});
        form.read(&read);
        QCOMPARE(read.Power, (std::array<int, 4>{10, 20, 30, 40}));
    }
};

QTEST_MAIN(TestMenuForm)
#include "tst_menuform.moc"
