// The history viewer loading run data files: which curves each family and version shows,
// the title, the failures, files still being written, long files and cancelling.

#include "tst_formcharthist/fixture.h"

#include "recording/seriestable.h"
#include "recording/storedseries.h"
#include "settings/configfile.h"

#include <QDateTimeAxis>
#include <QProgressDialog>
#include <QPushButton>
#include <QValueAxis>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace hist;

namespace {
const QDateTime Start(QDate(2020, 12, 25), QTime(14, 30, 31));
}

class TestFormChartHist : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void families_data() {
        QTest::addColumn<char>("family");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("trays");
        QTest::addColumn<int>("products");
        QTest::addColumn<QStringList>("curves");
        QTest::addColumn<bool>("powerShown");
        QTest::addColumn<QStringList>("powers");
        const QStringList allPowers{"P1",      "P2(off)", "P3(off)", "P4(off)", "P5(off)",
                                    "P6(off)", "P7(off)", "P8(off)", "P9(off)", "P10(off)"};

        QTest::newRow("X level 3, 3 trays, 2 products")
            << 'X' << 3 << 3 << 2
            << QStringList{"Condensador", "Vácuo",     "Bandeja 1", "Bandeja 2",
                           "Bandeja 3",   "Produto 1", "Produto 2"}
            << true << QStringList{"P1", "P2(off)", "P3(off)"};
        QTest::newRow("F level 1, 2 trays, 1 product")
            << 'F' << 1 << 2 << 1
            << QStringList{"Condensador", "Vácuo", "Freezer", "Bandeja 1", "Bandeja 2", "Produto 1"}
            << false << QStringList{"P1", "P2(off)"};
        QTest::newRow("F level 3, 10 trays")
            << 'F' << 3 << 10 << 0
            << QStringList{"Condensador", "Vácuo",     "Freezer",   "Bandeja 1", "Bandeja 2",
                           "Bandeja 3",   "Bandeja 4", "Bandeja 5", "Bandeja 6", "Bandeja 7",
                           "Bandeja 8",   "Bandeja 9", "Bandeja 10"}
            << true << allPowers;
        QTest::newRow("X level 2, products only")
            << 'X' << 2 << 0 << 2 << QStringList{"Condensador", "Vácuo", "Produto 1", "Produto 2"}
            << false << QStringList{};
        QTest::newRow("A level 1: tray 1")
            << 'A' << 1 << 1 << 0 << QStringList{"Condensador", "Vácuo", "Bandeja 1"} << false
            << allPowers;
        QTest::newRow("B level 3: power chart shown")
            << 'B' << 3 << 1 << 0 << QStringList{"Condensador", "Vácuo", "Bandeja 1"} << true
            << allPowers;
        QTest::newRow("C: condenser and vacuum")
            << 'C' << 1 << 1 << 0 << QStringList{"Condensador", "Vácuo"} << false << allPowers;
        QTest::newRow("D: condenser and vacuum")
            << 'D' << 2 << 2 << 0 << QStringList{"Condensador", "Vácuo"} << false << allPowers;
    }

    // Which curves are on the charts, their titles, and which file field each one shows.
    void families() {
        QFETCH(char, family);
        QFETCH(int, level);
        QFETCH(int, trays);
        QFETCH(int, products);
        QFETCH(QStringList, curves);
        QFETCH(bool, powerShown);
        QFETCH(QStringList, powers);
        Folders folders;
        const QString path = folders.file("run.dat");
        const int count = 5;
        writeRun(path, equipment(family, level, trays, products), Start, count);

        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        QVERIFY(load(w, path));
        QCOMPARE(boxes.errors, QStringList());
        QCOMPARE(onChart(w.Chart1()), curves);
        QCOMPARE(w.chartPowerView()->isHidden(), !powerShown);
        QCOMPARE(w.versionLevel(), level);
        QCOMPARE(onChart(w.ChartPower()), powers);

        // Every record is a point; the last one carries the file's last readings.
        const int last = count - 1;
        const double lastX = chartX(Start.addSecs(30 * last));
        auto lastPoint = [&](const QLineSeries *s) {
            return s->count() == count && s->points().last().x() == lastX ? s->points().last().y()
                                                                          : qQNaN();
        };
        QCOMPARE(w.series(0)->points().first().x(), chartX(Start));
        QCOMPARE(float(lastPoint(w.series(0))), float(-50 - last / 10.0));
        QCOMPARE(lastPoint(w.series(1)), 100.0 + last);
        if (family == 'F')
            QCOMPARE(float(lastPoint(w.series(2))), float(-20 - last / 10.0));
        else
            QCOMPARE(w.series(2)->count(), 0);
        for (int n = 1; n <= 10; ++n) {
            QLineSeries *s = w.series(n + 2);
            if (!charttools::isOnChart(s)) {
                QCOMPARE(s->count(), 0);
                continue;
            }
            QCOMPARE(float(lastPoint(s)), float(10 * n + last / 10.0));
            // Only the full-size families record tray powers.
            QLineSeries *p = w.powerSeries(n - 1);
            if (level == 3 && n <= trays && (family == 'F' || family == 'X'))
                QCOMPARE(lastPoint(p), 5.0 * n);
            else
                QCOMPARE(p->count(), 0);
        }
    }

    // The title of the example run: the header's text from its 11th character, without the
    // seconds and the family mark of its end (the day and time to the minute stay), with the
    // trays and products.
    void title() {
        Folders folders;
        const QString path = folders.file("KV2200-251220_1430.dat");
        writeRun(path, equipment('X', 3, 3, 2), Start, 2);
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(0, 200, 0, 2200), &boxes);
        QVERIFY(!w.titleVisible());
        QCOMPARE(w.timeAxis()->format(), TFormChartHist::TimeFormatInitial);
        QVERIFY(load(w, path));
        QCOMPARE(w.titleText(),
                 QStringLiteral("Morvane Equipamentos Científicos\n"
                                "Gráfico do   Liofilizador KV2200 - 25/12/20_14:30  -   [ N° de "
                                "Bandejas: 3  - N° de Produtos:  2 ]"));
        QVERIFY(w.titleVisible());
        // Drawn on two lines.
        QVERIFY(w.Chart1()->title().contains(QStringLiteral("<br>")));
        // Thirty seconds of run: labels closer than a minute read to the second.
        QCOMPARE(w.timeAxis()->format(), TFormChartHist::TimeFormatInitial);
    }

    void titleOfHeaderWithMarkup() {
        Folders folders;
        const QString path = folders.file("odd.dat");
        writeBytes(path, "Hist\xf3rico Liofilizador <b>KV</b> - 25/12/20_14:30:31 - *X-V1\r\n"
                         " 1  0\r\n");
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(0, 200, 0, 2200), &boxes);
        QVERIFY(load(w, path));
        QVERIFY(w.titleText().contains(QStringLiteral("<b>KV</b>")));
        QVERIFY(!w.Chart1()->title().contains(QStringLiteral("<b>")));
        QVERIFY(w.Chart1()->title().contains(QStringLiteral("&lt;b&gt;")));
    }

    void badFiles_data() {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<int>("pointsKept");
        QTest::addColumn<QString>("named");
        QTest::newRow("value not a number")
            << QByteArray("25/12/20 14:33:01 1250.0 -52.3 x20.4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
                          "0 0 0 0 0\r\n")
            << 3 << "x20.4";
        QTest::newRow("time stamp that does not convert")
            << QByteArray("31/02/20 14:33:01 1250.0 -52.3 -20.4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
                          "0 0 0 0 0\r\n")
            << 3 << "31/02/20 14:33:01";
    }

    // A bad line ends the load with an error box; the lines before it stay plotted and the
    // title and time format are left as they were before the load.
    void badFiles() {
        QFETCH(QByteArray, bad);
        QFETCH(int, pointsKept);
        QFETCH(QString, named);
        Folders folders;
        const QString path = folders.file("bad.dat");
        writeRun(path, equipment('X', 3, 3, 2), Start, pointsKept, 30, distinctReadings,
                 bad + recordAfter());
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(0, 200, 0, 2200), &boxes);
        QVERIFY(!load(w, path));
        QCOMPARE(boxes.errors.size(), 1);
        QVERIFY2(boxes.errors.first().contains(named), qPrintable(boxes.errors.first()));
        QVERIFY(boxes.errors.first().contains(QStringLiteral("linha %1").arg(pointsKept + 3)));
        QCOMPARE(w.series(0)->count(), pointsKept);
        QCOMPARE(w.series(3)->count(), pointsKept);
        QCOMPARE(w.powerSeries(0)->count(), pointsKept);
        QVERIFY(!w.titleVisible());
        QCOMPARE(w.timeAxis()->format(), TFormChartHist::TimeFormatInitial);
        // The time axis spans what was read, so the kept points are in view.
        QCOMPARE(w.timeAxis()->min().toMSecsSinceEpoch(), qint64(chartX(Start)));
    }

    // Text that is not a number in header line 2 stops the load before any record.
    void badHeaderLine2() {
        Folders folders;
        const QString path = folders.file("bad2.dat");
        writeBytes(path, "Hist\xf3rico Liofilizador KV - 25/12/20_14:30:31 - *X-V3\r\n"
                         " x  2\r\n" +
                             recordAfter());
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(0, 200, 0, 2200), &boxes);
        QVERIFY(!load(w, path));
        QCOMPARE(boxes.errors.size(), 1);
        QCOMPARE(w.series(0)->count(), 0);
        QVERIFY(!w.titleVisible());
    }

    // A file that cannot be opened: error box, and the charts of the file before are emptied.
    void missingFile() {
        Folders folders;
        const QString good = folders.file("good.dat");
        writeRun(good, equipment('F', 3, 2, 1), Start, 4);
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(0, 200, 0, 2200), &boxes);
        QVERIFY(load(w, good));
        QCOMPARE(w.series(0)->count(), 4);
        QVERIFY(w.titleVisible());

        QVERIFY(!load(w, folders.file("nothere.dat")));
        QCOMPARE(boxes.errors.size(), 1);
        QVERIFY(boxes.errors.first().contains(QStringLiteral("nothere.dat")));
        for (int i = 0; i < 13; ++i)
            QCOMPARE(w.series(i)->count(), 0);
        QCOMPARE(w.powerSeries(0)->count(), 0);
        QVERIFY(!w.titleVisible());
        QCOMPARE(w.records().rowCount(), 0);
    }

    // The end of a file still being written, or cut by a crash: a last line without its line
    // end is left out (its last number may still be growing), and the user is told which line
    // that was. None of it is an error.
    void fileEnd_data() {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("warning");
        const QByteArray whole = "25/12/20 14:33:31 1250.0 -52.3 -20.4 -35.5 -36.0 -34.8 -40.1 "
                                 "-41.2 0.0 0.0 0.0 0.0 0.0 80 75 90 0 0 0 0 0 0 0";
        QTest::newRow("torn last line") << QByteArray("25/12/20 14:33:31 1250.0 -52") << 6
                                        << "linha 9:\nA última linha está incompleta";
        QTest::newRow("last line without its line end")
            << whole << 6 << "linha 9:\nA última linha está incompleta";
        QTest::newRow("every line ends") << QByteArray() << 6 << "";
    }
    void fileEnd() {
        QFETCH(QByteArray, tail);
        QFETCH(int, points);
        QFETCH(QString, warning);
        Folders folders;
        const QString path = folders.file("live.dat");
        writeRun(path, equipment('X', 3, 3, 2), Start, 6, 30, distinctReadings, tail);
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(0, 200, 0, 2200), &boxes);
        QVERIFY(load(w, path));
        QCOMPARE(boxes.errors, QStringList());
        QCOMPARE(w.series(0)->count(), points);
        QCOMPARE(w.series(0)->points().last().x(), chartX(Start.addSecs(30 * (points - 1))));
        QCOMPARE(w.powerSeries(2)->count(), points);
        QVERIFY(w.titleVisible());
        if (warning.isEmpty()) {
            QCOMPARE(boxes.warnings, QStringList());
        } else {
            QCOMPARE(boxes.warnings.size(), 1);
            QVERIFY2(boxes.warnings.first().contains(warning), qPrintable(boxes.warnings.first()));
        }
    }

    // An empty file says so; a file cut right after its header (T and P, no line end) opens to
    // its legend and title with no records, as a header without records does.
    void emptyAndHeaderOnlyFiles() {
        Folders folders;
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(0, 200, 0, 2200), &boxes);
        writeBytes(folders.file("empty.dat"), QByteArray());
        QVERIFY(load(w, folders.file("empty.dat")));
        QCOMPARE(boxes.errors, QStringList());
        QCOMPARE(boxes.warnings.size(), 1);
        QVERIFY2(boxes.warnings.first().contains(QStringLiteral("O arquivo está vazio.")),
                 qPrintable(boxes.warnings.first()));
        QVERIFY(boxes.warnings.first().contains(QStringLiteral("empty.dat")));
        QVERIFY(!w.titleVisible());

        boxes.warnings.clear();
        writeBytes(folders.file("cut.dat"), "Hist\xf3rico Liofilizador KV - 25/12/20_14:30:31 - "
                                            "*X-V3\r\n 3  2");
        QVERIFY(load(w, folders.file("cut.dat")));
        QCOMPARE(boxes.errors, QStringList());
        QCOMPARE(boxes.warnings, QStringList());
        QCOMPARE(w.records().rowCount(), 0);
        QCOMPARE(onChart(w.Chart1()), (QStringList{"Condensador", "Vácuo", "Bandeja 1", "Bandeja 2",
                                                   "Bandeja 3", "Produto 1", "Produto 2"}));
        QVERIFY(w.titleVisible());
        QVERIFY(w.titleText().contains(QStringLiteral("Bandejas: 3")));
    }

    // Loading a second file replaces the first: curves, titles and the power chart.
    void secondFileReplacesFirst() {
        Folders folders;
        writeRun(folders.file("a.dat"), equipment('X', 3, 1, 2), Start, 8);
        writeRun(folders.file("b.dat"), equipment('C', 1, 1, 0), Start.addDays(3), 3);
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(0, 200, 0, 2200), &boxes);
        QVERIFY(load(w, folders.file("a.dat")));
        QCOMPARE(w.series(4)->name(), QStringLiteral("Produto 1"));
        QVERIFY(load(w, folders.file("b.dat")));
        QCOMPARE(onChart(w.Chart1()), (QStringList{"Condensador", "Vácuo"}));
        QCOMPARE(w.series(0)->count(), 3);
        QCOMPARE(w.series(3)->count(), 0);
        QCOMPARE(w.series(4)->name(), QStringLiteral("Bandeja 2"));
        QVERIFY(w.chartPowerView()->isHidden());
        QCOMPARE(w.powerSeries(0)->count(), 0);
        QCOMPARE(w.timeAxis()->min().toMSecsSinceEpoch(), qint64(chartX(Start.addDays(3))));
    }

    // Header line 1 without "*": the family is its first character; not a family letter, so
    // only condenser and vacuum. Without header line 2 nothing more is read.
    void headerWithoutFamily() {
        Folders folders;
        const QString path = folders.file("plain.dat");
        writeBytes(path, "Liofilizador antigo\r\n 2  1\r\n" + recordAfter());
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(0, 200, 0, 2200), &boxes);
        QVERIFY(load(w, path));
        QCOMPARE(onChart(w.Chart1()), (QStringList{"Condensador", "Vácuo"}));
        QCOMPARE(w.series(0)->count(), 1);
        QVERIFY(w.chartPowerView()->isHidden());

        writeBytes(path, "Hist\xf3rico Liofilizador KV - 25/12/20_14:30:31 - *F-V3\r\n");
        QVERIFY(load(w, path));
        QCOMPARE(boxes.errors, QStringList());
        QCOMPARE(w.series(0)->count(), 0);
        QVERIFY(!w.chartPowerView()->isHidden());
    }

    // A month-long file: the curves get a few points per pixel column, the first and last
    // readings and the extremes stay, and zooming or resizing makes a new copy for the new
    // range.
    void decimation() {
        Folders folders;
        const QString path = folders.file("long.dat");
        const int count = 40000; // 2 weeks at 30 s
        writeRun(path, equipment('X', 3, 2, 0), Start, count, 30, [](aparelho &e, int i) {
            e.Condenser = -60 + 10 * std::sin(i / 50.0) + (i % 7) * 0.5;
            e.Vacuum = 200 + (i % 13) * 3;
            e.Trays[0].Temperature = -30 + i * 0.001;
            e.Trays[1].Temperature = 5;
            e.Trays[0].PowerV3 = i % 100;
            e.Trays[1].PowerV3 = 50;
        });
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        showSized(w);
        QVERIFY(load(w, path));
        QCOMPARE(w.records().rowCount(), count);

        auto check = [&](QLineSeries *s, int width) {
            const auto pts = s->points();
            QVERIFY2(pts.size() <= 4 * width + 4,
                     qPrintable(QStringLiteral("%1 points for %2 px").arg(pts.size()).arg(width)));
        };
        const int width = int(w.Chart1()->plotArea().width());
        QVERIFY(width > 100);
        QLineSeries *cond = w.series(0);
        check(cond, width);
        check(w.powerSeries(0), int(w.ChartPower()->plotArea().width()));
        QVERIFY(cond->count() > width); // decimated, not thinned to nothing
        QCOMPARE(cond->points().first().x(), chartX(Start));
        QCOMPARE(cond->points().last().x(), chartX(Start.addSecs(30LL * (count - 1))));
        double lo = 1e9, hi = -1e9;
        for (const QPointF &p : cond->points()) {
            lo = qMin(lo, p.y());
            hi = qMax(hi, p.y());
        }
        const auto column = w.records().column(chartcolumn::Condenser);
        QCOMPARE(float(lo), *std::min_element(column.begin(), column.end()));
        QCOMPARE(float(hi), *std::max_element(column.begin(), column.end()));

        // Zoom into a tenth of the plot: the copy is made again for that range.
        const QRectF plot = w.Chart1()->plotArea();
        w.Chart1()->zoomIn(QRectF(plot.left() + plot.width() * 0.45, plot.top(), plot.width() * 0.1,
                                  plot.height()));
        const double x0 = double(w.timeAxis()->min().toMSecsSinceEpoch());
        const double x1 = double(w.timeAxis()->max().toMSecsSinceEpoch());
        QTRY_VERIFY(cond->count() > 0 && cond->points().first().x() > chartX(Start));
        const auto zoomed = cond->points();
        check(cond, width);
        // Only the points in range plus one neighbour on each side.
        QVERIFY(zoomed.first().x() <= x0 && zoomed.last().x() >= x1);
        for (qsizetype i = 1; i + 1 < zoomed.size(); ++i)
            QVERIFY(zoomed[i].x() >= x0 && zoomed[i].x() <= x1);
        // About 4000 readings in range over the width: still decimated, but denser than before.
        QVERIFY(zoomed.size() > width);

        // A right click goes back to the whole run at the scale limits.
        QTest::mouseClick(w.chart1View()->viewport(), Qt::RightButton, {},
                          w.chart1View()->mapFromScene(plot.center()));
        QTRY_COMPARE(cond->points().first().x(), chartX(Start));
        QCOMPARE(w.leftAxis()->min(), -100.0);
        QCOMPARE(w.rightAxis()->max(), 1000.0);

        // Narrower window, fewer pixel columns, fewer points.
        w.resize(420, 560);
        QTRY_VERIFY(int(w.Chart1()->plotArea().width()) < width);
        const int narrow = int(w.Chart1()->plotArea().width());
        QTRY_VERIFY(cond->count() <= 4 * narrow + 4);
        QCOMPARE(cond->points().last().x(), chartX(Start.addSecs(30LL * (count - 1))));
    }

    // Readings missing for hours break the curves instead of joining across the hole; every
    // reading is still plotted.
    void missingReadingsBreakTheLine() {
        Folders folders;
        const QString path = folders.file("hole.dat");
        writeRun(path, equipment('X', 3, 1, 0), Start, 20);
        // Two hours later the console records again.
        aparelho e = equipment('X', 3, 1, 0);
        QByteArray more;
        for (int i = 0; i < 10; ++i) {
            distinctReadings(e, 100 + i);
            more += RunFileRecordLine(e, Start.addSecs(19 * 30 + 7200 + 30 * i)) + "\r\n";
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write(more);
        f.close();

        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        QVERIFY(load(w, path));
        for (QLineSeries *s : {w.series(0), w.series(1), w.series(3), w.powerSeries(0)}) {
            const QList<QPointF> shown = s->points();
            QCOMPARE(shown.size(), 31);
            QCOMPARE(nanCount(s), 1);
            QVERIFY(std::isnan(shown.at(20).y()));
        }
        // On screen too: nothing of the condenser curve is drawn inside the hole, while its
        // own colour shows on both sides.
        showSized(w);
        QLineSeries *cond = w.series(0);
        const double lastBefore = chartX(Start.addSecs(19 * 30));
        const double firstAfter = chartX(Start.addSecs(19 * 30 + 7200));
        QTRY_COMPARE(pixelsOfSeriesBetween(w.Chart1(), cond, lastBefore, firstAfter), 0);
        QVERIFY(pixelsOfSeriesBetween(w.Chart1(), cond, chartX(Start), lastBefore) > 0);
        // A regular file has no break at all.
        writeRun(folders.file("steady.dat"), equipment('X', 3, 1, 0), Start, 20);
        QVERIFY(load(w, folders.file("steady.dat")));
        QCOMPARE(nanCount(w.series(0)), 0);
    }

    // Cancelling the progress window gives the load up; the file shown before stays.
    void cancelLoad() {
#ifndef Q_OS_UNIX
        QSKIP("holds the reader back with a named pipe");
#else
        Folders folders;
        writeRun(folders.file("small.dat"), equipment('X', 3, 2, 0), Start, 12);
        const QString big = folders.file("big.dat");
        writeRun(big, equipment('X', 3, 10, 0), Start, 30000);
        QFile bigFile(big);
        QVERIFY(bigFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = bigFile.readAll();
        QVERIFY(bytes.size() > 3 * 1024 * 1024);
        // The reader waits on the pipe until the test writes to it: the load takes as long as
        // the test wants, whatever the load of the machine.
        const QString pipe = folders.file("pipe.dat");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        QVERIFY(load(w, folders.file("small.dat")));
        const QString title = w.titleText();

        QSignalSpy spy(&w, &TFormChartHist::loadFinished);
        w.loadFile(pipe);
        QVERIFY(w.isLoading());
        auto *progress = w.findChild<QProgressDialog *>();
        QVERIFY(progress);
        // A load that takes a while shows its progress window, naming the file.
        QTRY_VERIFY(progress->isVisible());
        QCOMPARE(progress->labelText(), QStringLiteral("pipe.dat"));
        auto *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel);
        cancel->click();
        QFile writer(pipe);
        QVERIFY(writer.open(QIODevice::WriteOnly));
        QCOMPARE(writer.write(bytes), bytes.size());
        writer.close();
        QVERIFY(spy.wait(30000));
        QCOMPARE(spy.first().first().toBool(), false);
        QVERIFY(!w.isLoading());
        QCOMPARE(boxes.errors, QStringList());
        QCOMPARE(w.series(0)->count(), 12);
        QCOMPARE(w.records().rowCount(), 12);
        QCOMPARE(w.titleText(), title);
#endif
    }

    // Without limits given, the window takes those of CONFIG.INI as the settings hold them.
    void scaleLimitsFromConfig() {
        Folders folders;
        ConfigData config;
        config.EquipmentCount = 1;
        config.TempScaleMin = -344;
        config.TempScaleMax = -134;
        config.VacuumScaleMin = 100;
        config.VacuumScaleMax = 900;
        QVERIFY(consoleSettings().saveConfig(config));
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, &boxes);
        QCOMPARE(w.leftAxis()->min(), -344.0);
        QCOMPARE(w.leftAxis()->max(), -134.0);
        QCOMPARE(w.rightAxis()->min(), 100.0);
        QCOMPARE(w.rightAxis()->max(), 900.0);
        QCOMPARE(boxes.errors, QStringList());
    }

private:
    static QByteArray recordAfter() {
        return "25/12/20 14:40:01 1250.0 -52.3 -20.4 -35.5 -36.0 -34.8 -40.1 -41.2 0.0 0.0 0.0 "
               "0.0 0.0 80 75 90 0 0 0 0 0 0 0\r\n";
    }
};

QTEST_MAIN(TestFormChartHist)
#include "tst_formcharthist.moc"
