/*
 * Measures how long startup takes and prints it on stderr. startTrace starts a timer at the top of
 * main, and traceStep prints a label with the milliseconds since then. traceFirstPaint watches the
 * main window so that its first paint is printed once. Nothing is printed unless
 * LYOCONSOLE_TRACE_START is set.
 */
#include "lyoconsole_starttrace.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTextStream>
#include <QWidget>

namespace {

QElapsedTimer &sinceStart() {
    static QElapsedTimer timer;
    return timer;
}

bool tracing() {
    // The variable is read once, on the first trace call, so setting it later has no effect.
    static const bool on = qEnvironmentVariableIsSet("LYOCONSOLE_TRACE_START");
    return on;
}

class FirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            traceStep("first paint");
            watched->removeEventFilter(this);
            deleteLater();
        }
        // Returning false lets the window paint as usual: the filter only watches.
        return false;
    }
};

} // namespace

void startTrace() {
    sinceStart().start();
}

void traceStep(const char *what) {
    if (tracing())
        QTextStream(stderr) << "lyoconsole: " << what << " at "
                            << QString::number(double(sinceStart().nsecsElapsed()) / 1e6, 'f', 1)
                            << " ms" << Qt::endl;
}

void traceFirstPaint(QWidget *window) {
    if (tracing())
        window->installEventFilter(new FirstPaint(window));
}
