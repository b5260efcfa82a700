// Renders a set of gauges to PNG files, one per configuration worth looking at.
// Usage: example_gauge OUTPUT_FOLDER   (QT_QPA_PLATFORM=offscreen works)

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>

#include <functional>

#include "widgets/analogmeter.h"
#include "widgets/vacuumgauge.h"

namespace {

// The vacuum gauge as the console's main window sets it up.
void configureVacuumGauge(TAnalogMeter &m) {
    // The main window's setup is applied first. Zone events are then turned off, and the low and
    // high zones are set to 20 and 80.
    setUpVacuumGauge(m);
    m.setEnableZoneEvents(false);
    m.setLowZone(20);
    m.setHighZone(80);
}

// A picture to show behind the dial: a diagonal gradient with a few stripes.
QImage makeBackground(QSize size) {
    // The fill below covers every pixel, so nothing of the image's uninitialised content is left.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient grad(0, 0, size.width(), size.height());
    grad.setColorAt(0, QColor(40, 90, 160));
    grad.setColorAt(1, QColor(200, 230, 255));
    p.fillRect(img.rect(), grad);
    p.setPen(QPen(QColor(255, 255, 255, 90), 6));
    // Each stripe runs at 45° from (x, height) up to (x + height, 0), 24 pixels apart. Starting x
    // at minus the height makes the stripes reach the left corners too.
    for (int x = -size.height(); x < size.width(); x += 24)
        p.drawLine(x, size.height(), x + size.height(), 0);
    return img;
}

bool save(TAnalogMeter &m, const QDir &dir, const QString &name) {
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    // grab() paints the widget into a pixmap without showing it on screen.
    const bool ok = m.grab().save(path);
    // A line is printed whether the save worked or not, so a failed picture is named.
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << Qt::endl;
    return ok;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: " << argv[0] << " OUTPUT_FOLDER" << Qt::endl;
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the output folder itself along with any missing parents.
    if (!dir.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "cannot create " << dir.path() << Qt::endl;
        return 1;
    }
    bool ok = true;

    // QString::arg on these floats gives "300", "1000" and "1700", so the files are named
    // vacuum_300.png and so on.
    for (float v : {300.0f, 1000.0f, 1700.0f}) {
        TAnalogMeter m;
        configureVacuumGauge(m);
        m.setValue(v);
        // `ok &= ...` keeps a failure once one happens, while every remaining picture is still
        // attempted.
        ok &= save(m, dir, QStringLiteral("vacuum_%1").arg(v));
    }

    {
        TAnalogMeter m;
        m.resize(200, 180);
        // This dial uses a logarithmic scale from 1 to 1000, with four ticks labelled without
        // decimals.
        m.setLogScale(true);
        m.setMin(1);
        m.setMax(1000);
        m.setTickCount(4);
        m.setTickDigits(0);
        m.setShowTicksScale(true);
        m.setCaption(QStringLiteral("mbar"));
        m.setValue(300);
        ok &= save(m, dir, QStringLiteral("log_1_1000"));
    }

    {
        TAnalogMeter m;
        m.resize(200, 180);
        // The 270° sweep is drawn over the range 0 to 100. Only the maximum is set here.
        m.setAngularRange(270);
        m.setShowTicksScale(true);
        m.setMax(100);
        m.setTickDigits(0);
        m.setValue(63.5f);
        ok &= save(m, dir, QStringLiteral("range_270"));
    }

    {
        TAnalogMeter m;
        m.resize(220, 140);
        m.setAngularRange(180);
        m.setShowTicksScale(true);
        // The dial is centred on zero, with a range from -50 to 50 and five ticks.
        m.setMin(-50);
        m.setMax(50);
        m.setTickCount(5);
        m.setTickDigits(0);
        m.setLowZone(25);
        m.setHighZone(75);
        m.setCaption(QStringLiteral("°C"));
        // Half a dial puts its centre on the value line, where the knob would cover the value.
        m.setShowValue(false);
        m.setValue(31.2f);
        ok &= save(m, dir, QStringLiteral("range_180"));
    }

    {
        TAnalogMeter m;
        m.resize(200, 180);
        // The background is made at the widget's own size, 200 by 180, and is only drawn because
        // setShowBackground is turned on.
        m.setBackGround(makeBackground(QSize(200, 180)));
        m.setShowBackground(true);
        m.setShowTicksScale(true);
        m.setMax(5000);
        m.setTickCount(6);
        m.setTickDigits(1);
        m.setTickValAbbr(true);
        m.setOKZoneColor(QColor(90, 200, 90));
        m.setTickColor(Qt::white);
        m.setFontColor(Qt::white);
        m.setCaption(QStringLiteral("rpm"));
        m.setValue(3300);
        ok &= save(m, dir, QStringLiteral("background"));
    }

    // The exit code is non-zero if any of the seven pictures could not be saved.
    return ok ? 0 : 1;
}
