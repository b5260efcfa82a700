#pragma once

#include <QColor>
#include <QString>

#include <array>

class LanguageTexts;
struct RunReport;

// The batch report as a PDF (PDF/A-1b, fonts embedded, A4, "page X of Y" on every page), in
// the language of the texts. The charts are drawn as vectors in the console's series colours:
// 0 condenser, 1 vacuum, 2 freezer, 3.. the temperature slots (trays, then product probes).
using ReportColors = std::array<QColor, 13>;

// False, with the reason, when the file cannot be written.
bool writeReportPdf(const RunReport &report, const LanguageTexts &texts, const ReportColors &colors,
                    const QString &path, QString *error);
