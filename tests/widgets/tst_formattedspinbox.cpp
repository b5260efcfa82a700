#include "widgets/formattedspinbox.h"

#include <QLineEdit>
#include <QTest>

using Style = FormattedSpinBox::Style;

// Typing into the menus' number fields, key by key as the operator does.
class TestFormattedSpinBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedKeyByKey_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("selectAll"); // false: the cursor at the end of the text
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        const int s = int(Style::Signed3);
        const int z = int(Style::ZeroPadded3);
        QTest::newRow("setpoint over all")
            << s << -999 << 999 << 0 << true << "300" << 300 << "+300";
        QTest::newRow("setpoint after its text")
            << s << -999 << 999 << 0 << false << "300" << 300 << "+300";
        QTest::newRow("negative setpoint")
            << s << -999 << 999 << 25 << true << "-45" << -45 << "-045";
        QTest::newRow("signed with plus") << s << -999 << 999 << 0 << true << "+12" << 12 << "+012";
        QTest::newRow("zero-filled") << z << 0 << 9999 << 5 << true << "1200" << 1200 << "1200";
        QTest::newRow("zero-filled after its text")
            << z << 0 << 9999 << 0 << false << "350" << 350 << "350";
        // Beyond the editor's limits the value goes to the nearest limit, where the operator
        // sees it, never silently back to the digits typed before the last one ("+030").
        QTest::newRow("recipe setpoint beyond its limit")
            << s << -100 << 100 << 0 << true << "300" << 100 << "+100";
        QTest::newRow("recipe setpoint below its limit")
            << s << -100 << 100 << 0 << true << "-300" << -100 << "-100";
        QTest::newRow("beyond the field") << z << 0 << 999 << 0 << true << "1234" << 999 << "999";
    }
    void typedKeyByKey() {
        QFETCH(int, style);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, start);
        QFETCH(bool, selectAll);
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, shown);
        FormattedSpinBox box{Style(style)};
        box.setRange(min, max);
        box.setValue(start);
        box.show();
        box.setFocus();
        if (selectAll)
            box.selectAll();
        else
            box.findChild<QLineEdit *>()->end(false);
        QTest::keyClicks(&box, typed);
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.value(), value);
        QCOMPARE(box.text(), shown);
    }
};

QTEST_MAIN(TestFormattedSpinBox)
#include "tst_formattedspinbox.moc"
