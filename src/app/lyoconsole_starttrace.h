#pragma once

class QWidget;

// With LYOCONSOLE_TRACE_START set, the console says on stderr how long after main() began the
// main window was first painted, and what took the time before it: what bench_startup reads.
void startTrace();
void traceStep(const char *what);
void traceFirstPaint(QWidget *window);
