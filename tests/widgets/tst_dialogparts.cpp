#include "widgets/dialogparts.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A dialog with one edit and the usual pair of buttons; it counts the handlers' calls.
class Form : public QDialog {
public:
    explicit Form(DialogButtons::Enter enter) {
        edit = new QLineEdit(this);
        DialogButtons buttons(this, enter);
        confirm = buttons.add("btnConfirmar", "&Confirmar", this, &Form::confirmClick);
        back = buttons.add("btnCancelar", "&Voltar", this, &Form::backClick);
        auto *v = new QVBoxLayout(this);
        v->addWidget(edit);
        v->addLayout(buttons.row());
    }
    void confirmClick() { ++confirmed; }
    void backClick() { ++wentBack; }

    QLineEdit *edit;
    QPushButton *confirm;
    QPushButton *back;
    int confirmed = 0;
    int wentBack = 0;
};

} // namespace

class TestDialogParts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Enter in an edit presses the first button only where the dialog asks for it; a button
    // with the focus takes Enter only in such a dialog.
    void enterKey_data() {
        QTest::addColumn<int>("enter");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("confirmed");
        QTest::addColumn<int>("wentBack");
        const int first = int(DialogButtons::Enter::FirstButton);
        const int none = int(DialogButtons::Enter::NoButton);
        QTest::newRow("first button, in the edit") << first << "edit" << 1 << 0;
        QTest::newRow("first button, on Voltar") << first << "back" << 0 << 1;
        QTest::newRow("no button, in the edit") << none << "edit" << 0 << 0;
        QTest::newRow("no button, on Confirmar") << none << "confirm" << 0 << 0;
        QTest::newRow("no button, on Voltar") << none << "back" << 0 << 0;
    }
    void enterKey() {
        QFETCH(int, enter);
        QFETCH(QString, focus);
        Form form{DialogButtons::Enter(enter)};
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWidget *target = focus == "edit"   ? static_cast<QWidget *>(form.edit)
                          : focus == "back" ? form.back
                                            : form.confirm;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTEST(form.confirmed, "confirmed");
        QTEST(form.wentBack, "wentBack");
    }

    // The buttons sit at the right end in the order added, each wired to its own handler.
    void buttonsInOrderAtTheRight() {
        Form form{DialogButtons::Enter::NoButton};
        QCOMPARE(form.confirm->objectName(), QStringLiteral("btnConfirmar"));
        QCOMPARE(form.back->text(), QStringLiteral("&Voltar"));
        auto *row = qobject_cast<QHBoxLayout *>(form.layout()->itemAt(1)->layout());
        QVERIFY(row);
        QCOMPARE(row->count(), 3);
        QVERIFY(row->itemAt(0)->spacerItem());
        QCOMPARE(row->itemAt(1)->widget(), form.confirm);
        QCOMPARE(row->itemAt(2)->widget(), form.back);
        form.confirm->click();
        QCOMPARE(form.confirmed, 1);
        QCOMPARE(form.wentBack, 0);
    }

    // Rows follow each other from the first, also after a row with a third column.
    void gridRowsFollowEachOther() {
        QWidget w;
        auto *grid = new QGridLayout(&w);
        QLabel *a = buddyLabel(&w, "lbA", "A", new QLineEdit(&w));
        QLabel *b = buddyLabel(&w, "lbB", "B", new QLineEdit(&w));
        QCOMPARE(addGridRow(grid, a, a->buddy()), 0);
        grid->addWidget(new QPushButton(&w), 0, 2);
        QCOMPARE(addGridRow(grid, b, b->buddy()), 1);
        QCOMPARE(grid->itemAtPosition(1, 0)->widget(), b);
        QCOMPARE(grid->itemAtPosition(1, 1)->widget(), b->buddy());
        QCOMPARE(grid->rowCount(), 2);
    }

    void passwordEditTakesCapitalsBehindBullets() {
        QWidget w;
        QLineEdit *e = passwordEdit(&w, "edtSenha", 4);
        QCOMPARE(e->echoMode(), QLineEdit::Password);
        QTest::keyClicks(e, "ab1cd");
        QCOMPARE(e->text(), QStringLiteral("AB1C"));
    }
};

QTEST_MAIN(TestDialogParts)
#include "tst_dialogparts.moc"
