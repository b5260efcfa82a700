// Cost of the vacuum gauge's live refresh: one value change (dynamic layer + copy to the
// screen) against one full redraw (static and dynamic layers), at the console's size.
// Usage: bench_gauge [ITERATIONS]   (uses the offscreen platform when there is no display)

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTextStream>

#include <functional>

#include "widgets/analogmeter.h"
#include "widgets/vacuumgauge.h"

namespace {

void configureVacuumGauge(TAnalogMeter &m) {
    setUpVacuumGauge(m);
    m.setEnableZoneEvents(false);
    m.setLowZone(20);
    m.setHighZone(80);
}

// Microseconds per call of step, over n calls after a short warm-up.
double perCall(int n, const std::function<void(int)> &step) {
    for (int i = 0; i < 20; ++i)
        step(i);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < n; ++i)
        step(i);
    return static_cast<double>(timer.nsecsElapsed()) / 1000.0 / n;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;

    TAnalogMeter m;
    configureVacuumGauge(m);
    m.show();
    QApplication::processEvents();

    // Two readings that differ, so every step is a real change.
    auto valueAt = [](int i) { return i % 2 ? 300.0f + static_cast<float>(i % 7) : 1700.0f; };
    QImage target(m.size(), QImage::Format_RGB32);
    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    out << "gauge " << m.width() << "x" << m.height() << ", " << n << " iterations, platform "
        << QApplication::platformName() << "\n";

    const int full0 = m.FullRedrawCount();
    const int dynamic0 = m.DynamicRedrawCount();
    const double valueOnly = perCall(n, [&](int i) { m.setValue(valueAt(i)); });
    const double valueRepaint = perCall(n, [&](int i) {
        m.setValue(valueAt(i));
        m.repaint();
    });
    const double valueRender = perCall(n, [&](int i) {
        m.setValue(valueAt(i));
        m.render(&target);
    });
    const int fullDuringValues = m.FullRedrawCount() - full0;
    const int dynamicDuringValues = m.DynamicRedrawCount() - dynamic0;

    const double fullOnly = perCall(n, [&](int) { m.Redraw(); });
    const double fullRepaint = perCall(n, [&](int) {
        m.Redraw();
        m.repaint();
    });
    const double fullRender = perCall(n, [&](int) {
        m.Redraw();
        m.render(&target);
    });
    const double copyOnly = perCall(n, [&](int) { m.repaint(); });

    out << "value change, buffer only        " << valueOnly << " us\n";
    out << "value change + repaint()         " << valueRepaint << " us\n";
    out << "value change + render(QImage)    " << valueRender << " us\n";
    out << "full redraw, buffer only         " << fullOnly << " us\n";
    out << "full redraw + repaint()          " << fullRepaint << " us\n";
    out << "full redraw + render(QImage)     " << fullRender << " us\n";
    out << "repaint() alone (buffer copy)    " << copyOnly << " us\n";
    out << "during the value changes: " << fullDuringValues << " full redraws, "
        << dynamicDuringValues << " dynamic redraws\n";
    return 0;
}
