// The start and record buttons show the working folder's pictures; a working folder without
// them (an installed console started from the desktop menu, in the home folder) takes the
// shipped ones. Without shipped ones each missing picture is reported once.

#include "../support/consolefolders.h"
#include "../support/scriptedboxes.h"
#include "console/ui/tfmain.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTest>
#include <QToolButton>

class TestButtonPictures : public QObject {
    Q_OBJECT
private slots:
    void missingPicturesFallBackToTheShippedOnes_data() {
        QTest::addColumn<bool>("shipped");
        QTest::newRow("shipped folder") << true;
        QTest::newRow("none") << false;
    }
    void missingPicturesFallBackToTheShippedOnes() {
        QFETCH(bool, shipped);
        ConsoleFolders f("00\r\n1\r\nLiotop\r\n");
        for (const QString &name : QDir(f.work.path()).entryList({"*.bmp"}))
            QVERIFY(QFile::remove(f.work.filePath(name)));
        ScriptedBoxes boxes;
        TFMain::Options o = f.options(&boxes);
        o.shareDir = shipped ? LYO_SHARE_DIR : QString();
        TFMain w(o);
        auto *start = w.findChild<QToolButton *>("btnStart");
        QVERIFY(start);
        const QPixmap picture(QDir(LYO_SHARE_DIR).filePath("start.bmp"));
        QVERIFY(!picture.isNull());
        // The first refresh tick shows the offline buttons with their pictures, or reports the
        // missing one (the record button's is reported when the window is made).
        const auto naming = [&boxes](const char *file) {
            return boxes.errors.filter(QLatin1String(file)).size();
        };
        if (shipped) {
            QTRY_COMPARE(start->icon().availableSizes(), QList<QSize>{picture.size()});
            QCOMPARE(boxes.errors, QStringList());
        } else {
            QTRY_COMPARE(naming("start.bmp"), 1);
            QCOMPARE(naming("btnGravar.bmp"), 1);
            QCOMPARE(boxes.errors.size(), 2);
            QVERIFY(start->icon().availableSizes() != QList<QSize>{picture.size()});
        }
    }

    // The working folder's own picture wins over the shipped one.
    void theWorkingFoldersPictureWins() {
        ConsoleFolders f("00\r\n1\r\nLiotop\r\n");
        QPixmap own(7, 5);
        own.fill(Qt::green);
        QVERIFY(QFile::remove(f.work.filePath("start.bmp")));
        QVERIFY(own.save(f.work.filePath("start.bmp"), "BMP"));
        ScriptedBoxes boxes;
        TFMain::Options o = f.options(&boxes);
        o.shareDir = LYO_SHARE_DIR;
        TFMain w(o);
        auto *start = w.findChild<QToolButton *>("btnStart");
        QVERIFY(start);
        QTRY_COMPARE(start->icon().availableSizes(), QList<QSize>{QSize(7, 5)});
        QCOMPARE(boxes.errors, QStringList());
    }
};

QTEST_MAIN(TestButtonPictures)
#include "tst_buttonpictures.moc"
