// The history viewer's controls: the cursor readout, the legend check boxes and the vacuum
// grid, choosing a file, printing, closing.

#include "tst_formcharthist/fixture.h"

#include "recording/ui/histplot.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QValueAxis>

#include <cmath>

using namespace hist;

namespace {
// Every run in these tests begins at this local moment, and each readout's elapsed time is counted
// from it.
const QDateTime Start(QDate(2021, 1, 10), QTime(8, 0, 0));
// Readout shown with no file loaded or with the pointer off the plot. It has no trailing space,
// unlike the readouts of a loaded file in the readout rows.
const QString Outside = QStringLiteral("Condensador: +000 °C\nVácuo: 0000 uHg\n"
                                       "Decorrido: 0 Dias 00:00:00");

// The viewport position of chart values (time, temperature on the left axis).
QPointF viewPos(TFormChartHist &w, double x, double temperature) {
    // Mapping against series 0 uses the axes that series is attached to, the time axis and the
    // left temperature axis, and gives a point in the chart item's own coordinates.
    const QPointF inChart = w.Chart1()->mapToPosition(QPointF(x, temperature), w.series(0));
    const QPointF scene = w.Chart1()->mapToScene(inChart);
    // Subtracting the scene point under the viewport's top-left corner turns the scene point into
    // viewport coordinates, which both Chart1MouseMove and real mouse events take.
    return scene - QPointF(w.chart1View()->mapToScene(QPoint(0, 0)));
}

// Emits the marker's clicked signal instead of clicking with the mouse, so it also works in
// legendGrid, where the window is never shown; each series must own exactly one legend marker.
void clickLegend(QChart *chart, QAbstractSeries *s) {
    const auto markers = chart->legend()->markers(s);
    QCOMPARE(markers.size(), 1);
    Q_EMIT markers.first()->clicked();
}

// Prints through draw into a PDF file and returns its size in bytes, or -1 when the file can't be
// read back or doesn't start with the PDF header.
qint64 pdfSize(const QString &path, const std::function<void(QPrinter *)> &draw) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    draw(&printer);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.read(5).startsWith("%PDF-"))
        return -1;
    return f.size();
}
} // namespace

class TestFormChartHistUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The time labels as drawn under the plot never repeat: a run of minutes, a zoom into it
    // and a long run alike; a run of hours reads to the minute.
    void timeLabelsNeverRepeat_data() {
        // The four rows give runs of 7 × 30 s (three minutes), 31 × 2 s (one minute) and 241 × 30
        // s (two hours); the last row also zooms to 120 s inside that two-hour run.
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("stepSecs");
        QTest::addColumn<int>("zoomSecs"); // 0: the whole run
        QTest::addColumn<bool>("toTheMinute");
        QTest::newRow("three minutes") << 7 << 30 << 0 << false;
        QTest::newRow("two seconds apart, one minute") << 31 << 2 << 0 << false;
        QTest::newRow("two hours") << 241 << 30 << 0 << true;
        QTest::newRow("two hours, zoomed to two minutes") << 241 << 30 << 120 << false;
    }
    void timeLabelsNeverRepeat() {
        QFETCH(int, records);
        QFETCH(int, stepSecs);
        QFETCH(int, zoomSecs);
        QFETCH(bool, toTheMinute);
        // The wide window lets the axis draw many ticks, so repeated labels would show up if the
        // format were too coarse.
        Folders folders;
        const QString path = folders.file("run.dat");
        writeRun(path, equipment('F', 3, 2, 1), Start, records, stepSecs);
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-60, 60, 0, 2200), &boxes);
        showSized(w, QSize(1366, 700));
        QVERIFY(load(w, path));
        if (zoomSecs > 0)
            w.timeAxis()->setRange(Start.addSecs(1800), Start.addSecs(1800 + zoomSecs));
        // Retried until the axis has at least three ticks, since the layout after a load or zoom
        // may not be settled at once.
        QTRY_VERIFY(w.timeAxis()->tickCount() >= 3);
        QApplication::processEvents();
        // The labels under the plot, as the chart drew them.
        const QRectF plot = w.Chart1()->plotArea();
        QStringList labels;
        // Keeps only visible text items whose top-level item is the chart, centred below the plot
        // and within 60 px of it sideways, and holding a colon: these are the time labels as
        // drawn.
        for (QGraphicsItem *item : w.Chart1()->scene()->items()) {
            auto *text = dynamic_cast<QGraphicsTextItem *>(item);
            if (!text || !text->isVisible() || text->topLevelItem() != w.Chart1())
                continue;
            const QPointF at = w.Chart1()->mapFromScene(text->sceneBoundingRect().center());
            if (at.y() > plot.bottom() && at.x() >= plot.left() - 60 &&
                at.x() <= plot.right() + 60 && text->toPlainText().contains(u':'))
                labels << text->toPlainText();
        }
        // Needs at least three labels so that the uniqueness check means something; the failure
        // message lists the labels found.
        QVERIFY2(labels.size() >= 3, qPrintable(labels.join(" | ")));
        // A set as large as the list means no label appears twice.
        QVERIFY2(QSet<QString>(labels.begin(), labels.end()).size() == labels.size(),
                 qPrintable(labels.join(" | ")));
        // Only the unzoomed two-hour run switches the axis to TimeFormatLoaded; the shorter spans
        // keep a finer format.
        QCOMPARE(w.timeAxis()->format() == TFormChartHist::TimeFormatLoaded, toTheMinute);
    }

    // Readout rows built from heights and elapsed times; each expected text ends with a space
    // after the elapsed time.
    void readoutTexts_data() {
        QTest::addColumn<double>("temperature");
        QTest::addColumn<qint64>("afterStartSecs");
        QTest::addColumn<QString>("readout");
        // Left axis -100..100, right axis 0..1000: a height gives both values.
        QTest::newRow("negative, a day in")
            << -40.0 << qint64(86400 + 2 * 3600 + 3 * 60 + 4)
            << "Condensador: -040 °C\nVácuo: 0300 uHg\nDecorrido: 1 Dias 02:03:04 ";
        QTest::newRow("positive, first hours")
            << 62.0 << qint64(5 * 3600 + 59 * 60 + 59)
            << "Condensador: +062 °C\nVácuo: 0810 uHg\nDecorrido: 0 Dias 05:59:59 ";
        QTest::newRow("zero") << 0.0 << qint64(60)
                              << "Condensador: +000 °C\nVácuo: 0500 uHg\nDecorrido: 0 Dias "
                                 "00:01:00 ";
    }

    // The readout gives the axis values under the mouse and the time since the first reading.
    void readoutTexts() {
        QFETCH(double, temperature);
        QFETCH(qint64, afterStartSecs);
        QFETCH(QString, readout);
        Folders folders;
        const QString path = folders.file("run.dat");
        // Three records a day apart give a span of two days, so a point more than a day after
        // Start still lies on the plot.
        writeRun(path, equipment('X', 1, 2, 0), Start, 3, 86400);
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        showSized(w);
        // Before any load the fixed text is already shown.
        QCOMPARE(w.ChartTool1()->text(), Outside);
        QVERIFY(load(w, path));
        // Calls the move handler directly, with the viewport position of the wanted time and
        // temperature.
        w.Chart1MouseMove(viewPos(w, chartX(Start.addSecs(afterStartSecs)), temperature));
        QCOMPARE(w.ChartTool1()->text(), readout);
    }

    void readoutNumbers_data() {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // formatSigned000 rounds half away from zero, always writes a sign and pads to three
        // digits: -0.4 rounds to 0 and reads "+000", -0.5 becomes "-001", and a fourth digit
        // simply widens the field.
        QTest::newRow("rounds to zero: plus") << readoutformat::formatSigned000(-0.4) << "+000";
        QTest::newRow("half away from zero") << readoutformat::formatSigned000(-0.5) << "-001";
        QTest::newRow("four digits") << readoutformat::formatSigned000(1234.4) << "+1234";
        // format0000 pads to four digits and puts a minus sign ahead of them; 99.5 rounds up to
        // 100.
        QTest::newRow("vacuum below zero") << readoutformat::format0000(-12.2) << "-0012";
        QTest::newRow("vacuum rounds") << readoutformat::format0000(99.5) << "0100";
        // 3723000 ms is 1 h 2 min 3 s, shown after the count of whole days.
        QTest::newRow("whole days")
            << formatElapsed(3 * 86400000LL + 3723000, " Dias ") << "3 Dias 01:02:03";
        // A negative span keeps its sign on the day count only and shows the time of its
        // magnitude: one day plus 3661 s reads as "-1 Dias 01:01:01".
        QTest::newRow("before the first reading")
            << formatElapsed(-(86400000LL + 3661000), " Dias ") << "-1 Dias 01:01:01";
        // 59999 ms shows 59 s: seconds are cut off, not rounded.
        QTest::newRow("seconds are whole") << formatElapsed(59999, " Dias ") << "0 Dias 00:00:59";
    }

    void readoutNumbers() {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // Off the plotting rectangle, or with nothing loaded, the fixed texts are shown.
    void readoutOutside() {
        Folders folders;
        const QString path = folders.file("run.dat");
        // Three records an hour apart make a two-hour span; its middle is one hour in, at
        // temperature 0.
        writeRun(path, equipment('X', 1, 2, 0), Start, 3, 3600);
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        showSized(w);
        const QPointF middle = viewPos(w, chartX(Start.addSecs(3600)), 0);

        w.Chart1MouseMove(middle);
        // With no file loaded the fixed text stays even over the plot.
        QCOMPARE(w.ChartTool1()->text(), Outside); // no file yet

        QVERIFY(load(w, path));
        w.Chart1MouseMove(middle);
        // Only the condenser part is checked here; at height 0 it must read +000.
        QVERIFY(w.ChartTool1()->text().startsWith(QStringLiteral("Condensador: +000 °C\n")));
        const QRectF plot = w.Chart1()->plotArea();
        // Just left of the plot, over the axis.
        w.Chart1MouseMove(viewPos(w, double(w.timeAxis()->min().toMSecsSinceEpoch()), 0) -
                          QPointF(0.5, 0));
        QCOMPARE(w.ChartTool1()->text(), Outside);
        // Near the viewport's top-left corner, outside the plot.
        w.Chart1MouseMove(QPointF(2, 2));
        QCOMPARE(w.ChartTool1()->text(), Outside);
        // The middle is at half the plot's height, so moving down by one full plot height lands
        // below the plot.
        w.Chart1MouseMove(middle + QPointF(0, plot.height()));
        QCOMPARE(w.ChartTool1()->text(), Outside);

        // The real mouse drives it too.
        QMouseEvent move(QEvent::MouseMove, middle, w.chart1View()->viewport()->mapToGlobal(middle),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.chart1View()->viewport(), &move);
        QVERIFY(w.ChartTool1()->text().startsWith(QStringLiteral("Condensador: +000 °C\n")));
    }

    void legendGrid_data() {
        QTest::addColumn<QList<int>>("clicks"); // 0: Series1 (condenser), 1: Series2 (vacuum)
        QTest::addColumn<bool>("grid");
        // Each click toggles a curve. The grid shows only when the vacuum curve ends up on and the
        // condenser's off, as in the rows {0} and {0, 1, 1}.
        QTest::newRow("none") << QList<int>{} << false;
        QTest::newRow("condenser hidden, vacuum shown") << QList<int>{0} << true;
        QTest::newRow("vacuum hidden") << QList<int>{1} << false;
        QTest::newRow("both hidden") << QList<int>{0, 1} << false;
        QTest::newRow("condenser hidden and shown again") << QList<int>{0, 0} << false;
        QTest::newRow("both hidden, vacuum shown again") << QList<int>{0, 1, 1} << true;
    }

    // The vacuum grid is drawn only while the vacuum curve is on and the condenser's off.
    void legendGrid() {
        QFETCH(QList<int>, clicks);
        QFETCH(bool, grid);
        Folders folders;
        const QString path = folders.file("run.dat");
        writeRun(path, equipment('X', 1, 2, 0), Start, 3);
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        QVERIFY(load(w, path));
        // Right after a load both curves are on, so the grid starts hidden.
        QVERIFY(!w.rightAxis()->isGridLineVisible());
        for (int i : clicks)
            clickLegend(w.Chart1(), w.series(i));
        QCOMPARE(w.rightAxis()->isGridLineVisible(), grid);
        // An even number of clicks on the condenser leaves it on, both as charttools reports it
        // and as drawn.
        QCOMPARE(charttools::isActive(w.series(0)), clicks.count(0) % 2 == 0);
        QCOMPARE(w.series(0)->isVisible(), clicks.count(0) % 2 == 0);
    }

    // The legend switches the power curves; at first only P1 is drawn.
    void powerLegend() {
        Folders folders;
        const QString path = folders.file("run.dat");
        // Three trays give three power curves, so powerSeries(1) exists but starts hidden.
        writeRun(path, equipment('F', 3, 3, 0), Start, 3);
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        QVERIFY(load(w, path));
        QVERIFY(w.powerSeries(0)->isVisible());
        QVERIFY(!w.powerSeries(1)->isVisible());
        clickLegend(w.ChartPower(), w.powerSeries(1));
        QVERIFY(w.powerSeries(1)->isVisible());
        // The curve that was switched on already holds all three records' points.
        QCOMPARE(w.powerSeries(1)->count(), 3);
        // A legend entry is kept, faint, while its curve is off.
        clickLegend(w.ChartPower(), w.powerSeries(0));
        QVERIFY(!w.powerSeries(0)->isVisible());
        // A switched-off curve keeps its legend marker visible, so it can be clicked on again.
        QVERIFY(w.ChartPower()->legend()->markers(w.powerSeries(0)).first()->isVisible());
    }

    // Dragging with the right button scrolls the chart, under the four-way arrows; letting go
    // after a drag keeps the scrolled view.
    void scrollByDragging() {
        Folders folders;
        const QString path = folders.file("run.dat");
        // A hundred records 30 s apart make the last reading fall at 99 × 30 s.
        writeRun(path, equipment('X', 1, 2, 0), Start, 100);
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        showSized(w);
        QVERIFY(load(w, path));
        const QDateTime from = w.timeAxis()->min();
        QWidget *viewport = w.chart1View()->viewport();
        const QPoint centre = viewPos(w, chartX(Start.addSecs(1500)), 0).toPoint();
        QTest::mousePress(viewport, Qt::RightButton, {}, centre);
        const QPointF to = centre + QPointF(100, 0);
        // The right button is passed as held during the move, the way a drag reports it.
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton,
                         Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QCOMPARE(viewport->cursor().shape(), Qt::SizeAllCursor);
        // Dragging right by 100 px moves the view to earlier times, so the axis minimum drops.
        QVERIFY(w.timeAxis()->min() < from); // dragged to the right: earlier readings
        QTest::mouseRelease(viewport, Qt::RightButton, {}, to.toPoint());
        QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(w.timeAxis()->min() < from);
        // The copy follows the new range: it ends at the first reading past it.
        QTRY_VERIFY(w.series(0)->points().last().x() < chartX(Start.addSecs(99 * 30)));
        QVERIFY(w.series(0)->points().last().x() >=
                double(w.timeAxis()->max().toMSecsSinceEpoch()));
    }

    // The file dialog starts in the data folder, whatever the case of its name; a chosen file
    // is loaded, a cancelled choice changes nothing.
    void chooseFile() {
        // The data folder is created as lowercase "dados" to check that the dialog still finds it.
        Folders folders(QStringLiteral("dados"));
        const QString path = folders.file("run.dat");
        writeRun(path, equipment('X', 3, 2, 1), Start, 4);
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        showSized(w);

        // Opens the dialog without blocking, so the test goes on and waits for it to show.
        w.carregar_historicoExecute();
        auto *dialog = w.findChild<QFileDialog *>(QStringLiteral("OpenDialog1"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Carregar dados..."));
        // Canonical paths are compared, so symbolic links in the temporary path don't matter.
        QCOMPARE(QFileInfo(dialog->directory().path()).canonicalFilePath(),
                 QFileInfo(folders.dados).canonicalFilePath());
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Arquivo de dados (*.dat)")});
        dialog->reject();
        QCoreApplication::processEvents();
        // A cancelled dialog starts no load and leaves the chart empty.
        QVERIFY(!w.isLoading());
        QCOMPARE(w.series(0)->count(), 0);

        // The spy is set up before the dialog opens, so the loadFinished of the accepted choice
        // can't be missed.
        QSignalSpy spy(&w, &TFormChartHist::loadFinished);
        w.carregar_historicoExecute();
        QTRY_VERIFY(dialog->isVisible());
        // Typed, as selectFile() leaves a focused name field alone.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QStringLiteral("run.dat"));
        // The typed name resolves against the dialog's folder to the absolute path of the run
        // file.
        QCOMPARE(dialog->selectedFiles(), QStringList{QFileInfo(path).absoluteFilePath()});
        QMetaObject::invokeMethod(dialog, "accept");
        // The accepted choice loads all four records without any error box.
        QVERIFY(spy.wait(10000));
        QCOMPARE(w.series(0)->count(), 4);
        QCOMPARE(boxes.errors, QStringList());
    }

    // Chart1 printed to a PDF: a real page, and the curves are on it.
    void printToPdf() {
        Folders folders;
        const QString path = folders.file("run.dat");
        // The condenser swings between -80 and -40 and the vacuum between 200 and 800, so the
        // drawn curves carry many distinct points.
        writeRun(path, equipment('F', 3, 4, 3), Start, 600, 30, [](aparelho &e, int i) {
            distinctReadings(e, i);
            e.Condenser = -60 + 20 * std::sin(i / 20.0);
            e.Vacuum = 500 + 300 * std::cos(i / 15.0);
        });
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        showSized(w);
        QTemporaryDir out;
        auto print = [&](QPrinter *p) { w.printChart(p); };
        // Printed before any load, this gives a baseline of axes and frame only.
        const qint64 withoutCurves = pdfSize(out.filePath("empty.pdf"), print);
        QVERIFY(load(w, path));
        const qint64 withCurves = pdfSize(out.filePath("chart.pdf"), print);
        QVERIFY(withoutCurves > 0);
        // Curves must add more than 2000 bytes over that baseline; the message gives both sizes.
        QVERIFY2(withCurves > withoutCurves + 2000,
                 qPrintable(QStringLiteral("%1 vs %2").arg(withCurves).arg(withoutCurves)));
    }

    // A window already on the screen, as when a file is chosen in its dialog: the readout stays
    // off the plot and the time labels take the file's format at once, not at the next resize.
    void readoutAndTimeLabelsAfterALoad() {
        Folders folders;
        const QString path = folders.file("run.dat");
        // Three records an hour apart give a two-hour run, which is drawn to the minute.
        writeRun(path, equipment('X', 1, 2, 0), Start, 3, 3600);
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        showSized(w);
        // Time labels are taken as visible text items that begin with two digits and a colon.
        const auto timeLabels = [&] {
            QStringList labels;
            for (QGraphicsItem *item : w.Chart1()->scene()->items()) {
                const auto *text = dynamic_cast<QGraphicsTextItem *>(item);
                if (text && text->isVisible() &&
                    text->toPlainText().contains(QRegularExpression(QStringLiteral("^\\d\\d:"))))
                    labels << text->toPlainText();
            }
            return labels;
        };
        const QRegularExpression withSeconds(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
        // The empty chart's labels show seconds before any load.
        QVERIFY(!timeLabels().filter(withSeconds).isEmpty()); // before a load

        QVERIFY(load(w, path));
        QCoreApplication::processEvents();
        const QStringList loaded = timeLabels();
        QVERIFY(!loaded.isEmpty());
        // After the load, no label carries seconds, and the run's day (10/01 for Start) appears,
        // without any resize in between.
        QVERIFY2(loaded.filter(withSeconds).isEmpty(), qPrintable(loaded.join(u' ')));
        QVERIFY(loaded.join(u' ').contains(Start.toString(QStringLiteral("dd/MM"))));

        // The plot area goes through scene coordinates into the view's coordinates, so it can be
        // compared with the readout's widget geometry.
        const QPolygon plot =
            w.chart1View()->mapFromScene(w.Chart1()->mapToScene(w.Chart1()->plotArea()));
        const QRect readout = w.ChartTool1()->geometry();
        QVERIFY(w.ChartTool1()->isVisible());
        // The readout lies fully inside the viewport and never covers the plot.
        QVERIFY(!readout.intersects(plot.boundingRect()));
        QVERIFY(w.chart1View()->viewport()->rect().contains(readout));
    }

    // The preview hides the readout and shows the title while it is open.
    void printPreview() {
        Folders folders;
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        showSized(w);
        QVERIFY(w.ChartTool1()->isVisible());
        // Opens the preview without blocking; it is found by its object name.
        w.print_chartExecute();
        auto *preview = w.findChild<QPrintPreviewDialog *>(QStringLiteral("ChartPreviewer1"));
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QStringLiteral("Imprimir Gráfico"));
        QTRY_VERIFY(preview->isVisible());
        QVERIFY(preview->windowState() & Qt::WindowMaximized);
        // While the preview is open the readout is hidden; rejecting the preview shows it again.
        QVERIFY(!w.ChartTool1()->isVisible());
        preview->reject();
        QVERIFY(w.ChartTool1()->isVisible());
        // The closed preview is removed later, so the test retries until no preview child is left.
        QTRY_VERIFY(!w.findChild<QPrintPreviewDialog *>());
    }

    // The captions, the keys and the buttons of the tool bar.
    void toolBar() {
        Folders folders;
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        QCOMPARE(w.windowTitle(), QStringLiteral("Histórico"));
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QVERIFY(w.isModal());
        // Each row ties a tool button to its default action's object name, its tooltip and its
        // shortcut.
        const struct {
            const char *button, *action, *hint;
            QKeySequence key;
        } expected[] = {
            {"btnFechar", "action_fechar", "Fechar Histórico", QKeySequence(Qt::Key_Escape)},
            {"btnHist", "carregar_historico", "Carregar arquivo de dados", QKeySequence::Open},
            {"btnImp", "print_chart", "Imprimir Histórico", QKeySequence::Print},
        };
        for (const auto &e : expected) {
            auto *b = w.findChild<QToolButton *>(QLatin1String(e.button));
            QVERIFY2(b, e.button);
            QCOMPARE(b->toolTip(), QString::fromUtf8(e.hint));
            QCOMPARE(b->defaultAction()->objectName(), QLatin1String(e.action));
            QCOMPARE(b->defaultAction()->shortcut(), e.key);
        }
        // Esc closes the window.
        showSized(w);
        QVERIFY(w.isVisible());
        w.activateWindow();
        // Esc reaches the window as a key press and closes it with the Rejected result.
        QTest::keyClick(&w, Qt::Key_Escape);
        QTRY_VERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }

    // A missing language file is reported once, and the built-in texts are used.
    void missingLanguageFile() {
        Folders folders;
        // Folders copied the shipped files, so the language file is removed from that copy before
        // the window is built.
        QVERIFY(QFile::remove(folders.settings.filePath("ptbr.ini")));
        ScriptedBoxes boxes;
        TFormChartHist w(nullptr, limits(-100, 100, 0, 1000), &boxes);
        // ScriptedBoxes records exactly one error; the built-in title is still used.
        QCOMPARE(boxes.errors.size(), 1);
        QCOMPARE(w.windowTitle(), QStringLiteral("Histórico"));
    }
};

// Builds the application and runs each private slot as a test; each _data slot feeds its rows to
// the test of the same name.
QTEST_MAIN(TestFormChartHistUi)
#include "tst_formcharthist_ui.moc"
