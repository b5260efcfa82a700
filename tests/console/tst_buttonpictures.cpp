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
        // The first refresh tick shows the offline buttons with their pictures.
        QTest::qWait(1300);
        auto *start = w.findChild<QToolButton *>("btnStart");
        QVERIFY(start);
        const QPixmap picture(QDir(LYO_SHARE_DIR).filePath("start.bmp"));
        QVERIFY(!picture.isNull());
        if (shipped) {
            QCOMPARE(boxes.errors, QStringList());
            QCOMPARE(start->icon().availableSizes(), QList<QSize>{picture.size()});
        } else {
            QCOMPARE(boxes.errors.size(), 1);
            QVERIFY2(boxes.errors.first().contains("start.bmp"), qPrintable(boxes.errors.first()));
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
        QTest::qWait(1300);
        auto *start = w.findChild<QToolButton *>("btnStart");
        QVERIFY(start);
        QCOMPARE(boxes.errors, QStringList());
        QCOMPARE(start->icon().availableSizes(), QList<QSize>{QSize(7, 5)});
    }
};

QTEST_MAIN(TestButtonPictures)
#include "tst_buttonpictures.moc"
