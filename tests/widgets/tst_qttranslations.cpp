/*
 * Checks that installQtTranslations makes the standard message-box buttons follow a language
 * number and reports success. The rows run in order in one process, so each row sees the
 * translations left by the row before.
 */
#include "widgets/qttranslations.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Qt's own buttons follow the console's language, and a later switch replaces the earlier one.
class TestQtTranslations : public QObject {
    Q_OBJECT

    static QString yesText() {
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Yes | QMessageBox::No);
        // Removing the ampersand makes the comparison ignore where a translation puts the shortcut
        // letter.
        return box.button(QMessageBox::Yes)->text().remove(u'&');
    }

private Q_SLOTS:
    void messageBoxButtons_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("yes");
        QTest::newRow("Portuguese") << 1 << true << "Sim";
        QTest::newRow("Spanish") << 2 << true << "Sí";
        QTest::newRow("English") << 3 << true << "Yes";
        // Returning after English shows that a later install replaces the earlier one.
        QTest::newRow("back to Portuguese") << 1 << true << "Sim";
        QTest::newRow("no language: Qt's own") << 0 << true << "Yes";
    }
    void messageBoxButtons() {
        QFETCH(int, language);
        QTEST(installQtTranslations(language), "found");
        QTEST(yesText(), "yes");
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
