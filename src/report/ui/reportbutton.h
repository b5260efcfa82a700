#pragma once

#include "settings/language.h"

#include <QColor>
#include <QString>

#include <array>
#include <functional>

class MessageBoxes;
class QToolButton;
class QWidget;
class TFormChartHist;

// What the history viewer's "Relatório" button needs from the console.
struct ReportContext {
    QString workDir; // its journals: seals, writes, alarms
    LanguageTexts texts;
    std::array<QColor, 13> colors;
    MessageBoxes *boxes = nullptr; // the standard boxes when null
    // Where to write the PDF (empty: cancelled); a save dialog by default.
    std::function<QString(QWidget *parent, const QString &suggested)> choosePdf;
    // What to do with the written PDF; opens it in the desktop's viewer by default. False when
    // nothing could open it (no viewer installed): the operator is then told where it is.
    std::function<bool(const QString &pdf)> openPdf;
};

// Adds the "Relatório" button to the viewer's toolbar: enabled once a file has loaded, it asks
// for the lot, product and operator, then for the PDF's name, and writes the batch report of
// the loaded file.
QToolButton *addReportButton(TFormChartHist &viewer, ReportContext context);
