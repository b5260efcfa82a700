/*
 * Writes a run report as an A4 PDF by laying it out twice through Flow. The first pass has no
 * painter: it only advances the cursor and counts pages. The second pass paints, and it is given
 * that count so each footer can read "page X of Y". layout makes the same calls in the same order
 * on both passes, so every page-break decision must come out the same in each. Output goes through
 * QSaveFile, and texts taken from the recorded file pass through printable before they are drawn.
 */
#include "report/ui/reportpdf.h"

#include "alarms/alarmid.h"
#include "recording/storedseries.h"
#include "report/runreport.h"
#include "report/ui/reportcharts.h"
#include "settings/language.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <optional>

namespace {

// Device units per inch; it must match writer.setResolution in writeReportPdf, because every
// length in millimetres is turned into device units with it.
constexpr int Dpi = 300;
constexpr double MarginMm = 15;

double mm(double millimetres) {
    // Millimetres to device units at Dpi, e.g. mm(15) = 15 * 300 / 25.4 ≈ 177.2 units, and mm(1) ≈
    // 11.8.
    return millimetres * Dpi / 25.4;
}

// Lays the report out from top to bottom: run once to count the pages, then again to paint
// them with "page X of Y".
class Flow {
public:
    // pages is the total shown in each footer; the measuring pass passes 0 because it draws no
    // footer.
    Flow(QPdfWriter &writer, QPainter *painter, const LanguageTexts &texts, QString footer,
         int pages)
        : writer_(writer), painter_(painter), texts_(texts), footer_(std::move(footer)),
          pages_(pages) {
        const QRectF page(0, 0, writer.width(), writer.height());
        // The printable area is the page less 15 mm on each side, with 6 mm more at the bottom for
        // the footer, which footer() draws from 2 mm below area_.bottom().
        area_ = page.adjusted(mm(MarginMm), mm(MarginMm), -mm(MarginMm), -mm(MarginMm + 6));
        y_ = area_.top();
        body_.setFamily(QStringLiteral("DejaVu Sans"));
        body_.setPointSizeF(8.5);
        // No shaping: "fi" stays two letters instead of one ligature glyph, so the text copied
        // or searched in the PDF reads as it was written.
        body_.setStyleStrategy(QFont::PreferNoShaping);
        // The bold, heading and title fonts are copies of body_, so they keep its family and its
        // no-shaping strategy and differ only in weight and size.
        bold_ = body_;
        bold_.setBold(true);
        heading_ = bold_;
        heading_.setPointSizeF(11);
        title_ = bold_;
        title_.setPointSizeF(16);
    }

    // After the measuring pass this is the number of pages the report takes, which writeReportPdf
    // passes to the painting Flow.
    int page() const { return page_; }
    QRectF area() const { return area_; }
    QPaintDevice *device() const { return &writer_; }
    const QFont &body() const { return body_; }

    // Draws the footer of the last page; need() draws footers only for the pages it leaves.
    void finish() { footer(); }

    void space(double millimetres) { y_ += mm(millimetres); }

    double lineHeight(const QFont &font) const {
        return QFontMetricsF(font, &writer_).lineSpacing();
    }

    // Moves to a new page when height does not fit between the cursor and the area's bottom. The
    // page is counted in both passes, so the measuring pass reaches the same page number as the
    // painting pass.
    void need(double height) {
        if (y_ + height <= area_.bottom())
            return;
        footer();
        // Only the painting pass adds a page; the writer already holds the first one.
        if (painter_)
            writer_.newPage();
        ++page_;
        y_ = area_.top();
    }

    void title(const QString &text) { line(text, title_, Qt::black, 1.4); }
    // keep: the height of what must stay on the heading's page (a chart).
    void heading(const QString &text, double keep = 0) {
        // The space asked for is three heading lines plus keep. A heading near the bottom
        // therefore moves to the next page, and with keep = mm(70) the temperature chart moves
        // with its heading.
        need(lineHeight(heading_) * 3 + keep); // not alone at the bottom of a page
        space(3);
        line(text, heading_, Qt::black, 1.3);
    }
    void line(const QString &text, const QFont &font, const QColor &color = Qt::black,
              double spacing = 1.0) {
        // The line's height is the font's line spacing times spacing (1.4 for the title, 1.3 for
        // headings); the text is centred vertically in it.
        const double h = lineHeight(font) * spacing;
        need(h);
        if (painter_) {
            painter_->setFont(font);
            painter_->setPen(color);
            painter_->drawText(QRectF(area_.left(), y_, area_.width(), h),
                               Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        y_ += h;
    }
    void paragraph(const QString &text, const QFont &font, const QColor &color) {
        // The text is measured inside a box 1e6 units tall, so the only limit is the width and the
        // returned height is the full wrapped height.
        const QRectF box =
            QFontMetricsF(font, &writer_)
                .boundingRect(QRectF(0, 0, area_.width(), 1e6), Qt::TextWordWrap, text);
        need(box.height());
        if (painter_) {
            painter_->setFont(font);
            painter_->setPen(color);
            painter_->drawText(QRectF(area_.left(), y_, area_.width(), box.height()),
                               Qt::TextWordWrap, text);
        }
        y_ += box.height();
    }

    // Text in lines of `width` from (x, y): broken at word boundaries, and inside a word too
    // long for a line; left to right whatever it holds. Returns its height; paints it when
    // given a painter.
    double wrapped(QPainter *painter, const QString &text, const QFont &font, double x, double y,
                   double width) {
        QString lines = text;
        // QTextLayout breaks at a line separator within one paragraph, so each newline in the
        // value starts a new line in the same block.
        lines.replace(u'\n', QChar(QChar::LineSeparator));
        QTextLayout layout(lines, font, &writer_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        double height = 0;
        // Each line gets the full width and is stacked at the running height relative to the
        // layout origin; layout.draw then offsets the whole block to (x, y).
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        if (painter) {
            painter->setFont(font);
            layout.draw(painter, QPointF(x, y));
        }
        // The same code measures (painter null) and paints, so a row's reserved height always
        // equals what is drawn.
        return height;
    }

    // Label and value pairs in two columns; a long or multi-line value takes the lines it needs.
    void fields(const QList<std::pair<QString, QString>> &rows) {
        // A row is 1.15 lines tall, and pad centres one line in it. For a line spacing of 10, h is
        // 11.5 and pad is 0.75; a value that wraps to three lines makes a row of 30 + 1.5.
        const double h = lineHeight(body_) * 1.15;
        const double pad = (h - lineHeight(body_)) / 2;
        // The label takes 32% of the width on one line at the row's top; the value takes the
        // remaining 68% and may wrap.
        const double labelWidth = area_.width() * 0.32;
        const double valueWidth = area_.width() - labelWidth;
        for (const auto &[label, value] : rows) {
            const double rowHeight =
                std::max(h, wrapped(nullptr, value, body_, 0, 0, valueWidth) + 2 * pad);
            need(rowHeight);
            if (painter_) {
                painter_->setPen(Qt::black);
                painter_->setFont(bold_);
                painter_->drawText(QRectF(area_.left(), y_, labelWidth, h), Qt::AlignVCenter,
                                   label);
                wrapped(painter_, value, body_, area_.left() + labelWidth, y_ + pad, valueWidth);
            }
            y_ += rowHeight;
        }
    }

    // A table whose header is repeated on each page it runs on. widths: fractions of the
    // width; numeric columns are right-aligned.
    void table(const QStringList &header, const QList<QStringList> &rows,
               const QList<double> &widths, const QList<bool> &numeric) {
        // Body rows are 1.25 line spacings tall.
        const double line = lineHeight(body_) * 1.25;
        // A heading is never cut: it takes a second line where its column is narrow.
        double headerHeight = line;
        // The header height is the tallest word-wrapped heading plus the same extra space a body
        // row has over its text (line - lineHeight(bold_)). widths.value returns 0 for a column
        // with no width given.
        for (qsizetype c = 0; c < header.size(); ++c)
            headerHeight = std::max(
                headerHeight,
                QFontMetricsF(bold_, &writer_)
                        .boundingRect(QRectF(0, 0, area_.width() * widths.value(c) - mm(2), 1e6),
                                      Qt::TextWordWrap, header.at(c))
                        .height() +
                    line - lineHeight(bold_));
        // Paints a row only in the painting pass but always moves the cursor, so both passes
        // advance by the same heights.
        const auto row = [&](const QStringList &cells, bool isHeader) {
            const double h = isHeader ? headerHeight : line;
            if (painter_) {
                double x = area_.left();
                if (isHeader) {
                    painter_->fillRect(QRectF(x, y_, area_.width(), h), QColor(230, 230, 230));
                }
                painter_->setFont(isHeader ? bold_ : body_);
                painter_->setPen(Qt::black);
                for (qsizetype c = 0; c < cells.size(); ++c) {
                    const double w = area_.width() * widths.value(c);
                    // numeric.value is false past the list's end, so the empty lists passed for
                    // alarms and writes left-align every column. Headings are never right-aligned.
                    const Qt::Alignment align =
                        (numeric.value(c) && !isHeader ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignVCenter;
                    // Headings wrap within their cell; body cells stay on one line and are elided
                    // at the right with an ellipsis when too wide.
                    if (isHeader)
                        painter_->drawText(QRectF(x + mm(1), y_, w - mm(2), h),
                                           align | Qt::TextWordWrap, cells.at(c));
                    else
                        painter_->drawText(QRectF(x + mm(1), y_, w - mm(2), h), align,
                                           QFontMetricsF(painter_->font(), &writer_)
                                               .elidedText(cells.at(c), Qt::ElideRight, w - mm(2)));
                    x += w;
                }
                painter_->setPen(QPen(QColor(200, 200, 200), mm(0.15)));
                painter_->drawLine(QPointF(area_.left(), y_ + h), QPointF(area_.right(), y_ + h));
            }
            y_ += h;
        };
        // The header is kept on the same page as at least the first row.
        need(headerHeight + line);
        row(header, true);
        for (const QStringList &cells : rows) {
            // When the next row does not fit, headerHeight + line cannot fit either, so need()
            // always breaks the page here and the header is repeated at the top of the new page.
            if (y_ + line > area_.bottom()) {
                need(headerHeight + line);
                row(header, true);
            }
            row(cells, false);
        }
    }

    // A block of a given height drawn by `paint` into its rectangle.
    template <typename Paint> void block(double height, Paint paint) {
        // paint receives the rectangle at the cursor, full width and height tall, and is called
        // only in the painting pass.
        need(height);
        if (painter_)
            paint(*painter_, QRectF(area_.left(), y_, area_.width(), height));
        y_ += height;
    }

private:
    // Left side: the file name and the first 16 hash characters. Right side: the page text with %1
    // the page and %2 the total. Both are drawn in the bottom margin under area_.
    void footer() {
        if (!painter_)
            return;
        painter_->setFont(body_);
        painter_->setPen(Qt::darkGray);
        const QRectF foot(area_.left(), area_.bottom() + mm(2), area_.width(), mm(5));
        painter_->drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, footer_);
        painter_->drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                           texts_.text(lang::Relatorio_pagina).arg(page_).arg(pages_));
    }

    QPdfWriter &writer_;
    QPainter *painter_;
    const LanguageTexts &texts_;
    QString footer_;
    int pages_;
    // Counts from 1; each page break in need() adds one, in both passes.
    int page_ = 1;
    QRectF area_;
    double y_ = 0;
    QFont body_, bold_, heading_, title_;
};

// Local time; the header gives the offset from UTC once.
QString timeText(const QDateTime &t) {
    // An invalid time prints as an empty string, e.g. in a table cell.
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// Local time with its offset from UTC, as the run recorded it.
QString timeWithOffset(const QDateTime &t) {
    if (!t.isValid())
        return {};
    // offsetFromUtc is in seconds: -10800 gives "UTC-03:00", and 19800 gives "UTC+05:30".
    const int offset = t.offsetFromUtc();
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
           QStringLiteral(" UTC%1%2:%3")
               .arg(QChar(offset < 0 ? u'-' : u'+'))
               .arg(std::abs(offset) / 3600, 2, 10, QLatin1Char('0'))
               .arg((std::abs(offset) % 3600) / 60, 2, 10, QLatin1Char('0'));
}

// For example, 93784 s is 1 day and 7384 s, which prints as "1 d 02:03:04". Below a day only the
// hh:mm:ss part is printed, and a negative value gets a leading "-".
QString durationText(qint64 signedSeconds) {
    if (signedSeconds < 0) // a clock set back
        return QStringLiteral("-") + durationText(-signedSeconds);
    const qint64 seconds = signedSeconds;
    const qint64 d = seconds / 86400;
    const QString hms = QStringLiteral("%1:%2:%3")
                            .arg((seconds % 86400) / 3600, 2, 10, QLatin1Char('0'))
                            .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'))
                            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return d > 0 ? QStringLiteral("%1 d %2").arg(d).arg(hms) : hms;
}

// Maps a stored channel name to its label in the report's language plus its unit. For numbered
// channels the digits after the prefix fill %1, e.g. "tray3" gives the tray text with "3". Power
// has no unit, and an unknown name prints as it is.
QString channelText(const QString &name, const LanguageTexts &t) {
    if (name == QLatin1String("vacuum"))
        return t.text(lang::Alarmes_vacuo) + QStringLiteral(" (uHg)");
    if (name == QLatin1String("condenser"))
        return t.text(lang::Alarmes_condensador) + QStringLiteral(" (°C)");
    if (name == QLatin1String("freezer"))
        return t.text(lang::Relatorio_freezer) + QStringLiteral(" (°C)");
    if (name.startsWith(QLatin1String("tray")))
        return t.text(lang::Alarmes_bandejaN).arg(name.mid(4)) + QStringLiteral(" (°C)");
    if (name.startsWith(QLatin1String("product")))
        return t.text(lang::Relatorio_produtoN).arg(name.mid(7)) + QStringLiteral(" (°C)");
    if (name.startsWith(QLatin1String("power")))
        return t.text(lang::Relatorio_potenciaN).arg(name.mid(5));
    return name;
}

// A text from outside (lot, product, operator, names, the file's header) as the report prints
// it: without the controls that reorder what follows (a right-to-left override turns "L42"
// into "24L") or that are no text at all, and with a character no font here can show written
// as its code instead of being dropped. So is a character beyond the first 65,536 (emoji): the
// PDF writer maps them so that a reader of the text finds neither them nor the rest of the
// line, though the glyph is drawn.
QString printable(const QString &text, const QFontMetricsF &fm) {
    // toUcs4 walks code points, so a surrogate pair counts as one character and is tested as a
    // whole.
    QString out;
    for (const uint c : text.toUcs4()) {
        // The newline is kept before the category test because it is itself a control character
        // and would otherwise be dropped.
        if (c == u'\n') {
            out += u'\n';
            continue;
        }
        const QChar::Category category = QChar::category(char32_t(c));
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            (c >= 0xFE00 && c <= 0xFE0F)) // variation selectors: how to draw, not what
            continue;
        // Characters beyond U+FFFF, and characters the body font lacks, print as their code,
        // padded to four hex digits, e.g. U+1F600 as "[U+1F600]" and a missing U+00E9 as
        // "[U+00E9]".
        if (c > 0xFFFF || !fm.inFontUcs4(c)) {
            out += QStringLiteral("[U+%1]").arg(
                QString::number(c, 16).toUpper().rightJustified(4, u'0'));
            continue;
        }
        const char32_t code = c;
        out += QString::fromUcs4(&code, 1);
    }
    return out;
}

// Vacuum and power print without decimals, temperatures with one (12.36 gives "12.4"). The mean
// column uses two decimals for every channel.
QString number(double v, const QString &channel) {
    return channel == QLatin1String("vacuum") || channel.startsWith(QLatin1String("power"))
               ? QString::number(v, 'f', 0)
               : QString::number(v, 'f', 1);
}

// Called once per pass, so everything it decides must depend only on the report and the fonts,
// never on whether a painter is present.
void layout(Flow &f, const RunReport &r, const LanguageTexts &t, const ReportColors &colors) {
    const QFont &body = f.body();
    QFont bold = body;
    bold.setBold(true);
    f.title(t.text(lang::Relatorio_titulo));
    if (r.stillRecording) {
        f.paragraph(t.text(lang::Relatorio_emGravacao), bold, Qt::red);
        f.space(2);
    }
    const QFontMetricsF fm(body, f.device());
    // The metrics of the body font on the PDF device decide which characters printable keeps.
    const auto outside = [&fm](const QString &text) { return printable(text, fm); };
    // A null family prints as "?".
    const QString family = r.family.isNull() ? QStringLiteral("?") : outside(QString(r.family));
    QString equipment = outside(r.equipmentName);
    // A positive address is added in parentheses after the name, e.g. "name (3)"; with no name it
    // stands alone as "3".
    if (r.address > 0)
        equipment = equipment.isEmpty() ? QString::number(r.address)
                                        : QStringLiteral("%1 (%2)").arg(equipment).arg(r.address);
    f.fields({
        {t.text(lang::Relatorio_programa), r.program + ' ' + r.version},
        {t.text(lang::Relatorio_arquivo), outside(r.fileName)},
        {t.text(lang::Relatorio_equipamento), equipment},
        {t.text(lang::Relatorio_modelo), outside(r.model)},
        {t.text(lang::Relatorio_familia), family + QStringLiteral(" / V%1").arg(r.versionLevel)},
        {t.text(lang::Relatorio_bandejas), QStringLiteral("%1 / %2").arg(r.trays).arg(r.products)},
        {t.text(lang::Relatorio_lote), outside(r.lot)},
        {t.text(lang::Relatorio_produto), outside(r.product)},
        {t.text(lang::Relatorio_operador), outside(r.operatorName)},
        {t.text(lang::Relatorio_primeiro), timeWithOffset(r.first)},
        {t.text(lang::Relatorio_ultimo), timeWithOffset(r.last)},
        {t.text(lang::Relatorio_duracao), durationText(r.first.secsTo(r.last))},
        {t.text(lang::Relatorio_registros), QString::number(r.records)},
        {t.text(lang::Relatorio_intervalo), QStringLiteral("%1 s").arg(r.intervalSecs)},
    });

    f.heading(t.text(lang::Relatorio_canais));
    QList<QStringList> rows;
    // A channel with no readings gets dashes for min, max and mean and blank times.
    for (const ChannelStats &c : r.channels) {
        if (c.count == 0)
            rows << QStringList{channelText(c.name, t), "-", "-", "-", "", ""};
        else
            rows << QStringList{channelText(c.name, t), number(c.min, c.name),
                                number(c.max, c.name),  QString::number(c.mean, 'f', 2),
                                timeText(c.minTime),    timeText(c.maxTime)};
    }
    // The six widths add up to 1.0, the full table width.
    f.table({t.text(lang::Relatorio_canal), t.text(lang::Relatorio_minimo),
             t.text(lang::Relatorio_maximo), t.text(lang::Relatorio_media),
             t.text(lang::Relatorio_horaMinimo), t.text(lang::Relatorio_horaMaximo)},
            rows, {0.22, 0.11, 0.11, 0.11, 0.225, 0.225}, {false, true, true, true, false, false});
    // Non-finite readings are listed per channel in red after the table, e.g. "name: 4"; channels
    // with none are left out.
    QStringList notFinite;
    for (const ChannelStats &c : r.channels)
        if (c.notFinite > 0)
            notFinite << QStringLiteral("%1: %2").arg(channelText(c.name, t)).arg(c.notFinite);
    if (!notFinite.isEmpty())
        f.paragraph(t.text(lang::Relatorio_naoFinitos) + QStringLiteral(" — ") +
                        notFinite.join(QStringLiteral("; ")),
                    body, Qt::red);

    f.heading(t.text(lang::Relatorio_lacunas));
    if (r.gaps.isEmpty()) {
        f.line(t.text(lang::Relatorio_nenhuma), body);
    } else {
        QList<QStringList> gaps;
        // A gap with a negative duration, or one ending before it starts, is marked as the clock
        // having gone back.
        for (const DataGap &g : r.gaps)
            gaps << QStringList{timeText(g.start), timeText(g.end),
                                g.seconds < 0 || g.end < g.start
                                    ? durationText(g.seconds) + QStringLiteral(" (") +
                                          t.text(lang::Relatorio_relogioVoltou) + u')'
                                    : durationText(g.seconds)};
        f.table({t.text(lang::Relatorio_inicio), t.text(lang::Relatorio_fim),
                 t.text(lang::Relatorio_duracao)},
                gaps, {0.38, 0.38, 0.24}, {false, false, true});
    }

    f.heading(t.text(lang::Relatorio_alarmes));
    if (r.alarms.isEmpty()) {
        f.line(t.text(lang::Relatorio_nenhuma), body);
    } else {
        QList<QStringList> alarms;
        // Flood events print their stored text; other events print the localized text of their
        // alarm id.
        for (const AlarmRecord &a : r.alarms)
            alarms << QStringList{
                timeText(a.time),
                a.event == AlarmEventKind::Flood ? a.text : alarmid::text(a.alarm, t),
                alarmid::eventText(a.event, t), outside(a.user), outside(a.comment)};
        f.table({t.text(lang::Relatorio_hora), t.text(lang::Relatorio_alarme),
                 t.text(lang::Relatorio_evento), t.text(lang::Relatorio_usuario),
                 t.text(lang::Relatorio_comentario)},
                alarms, {0.22, 0.30, 0.14, 0.12, 0.22}, {});
    }

    f.heading(t.text(lang::Relatorio_escritas));
    if (r.writes.isEmpty()) {
        f.line(t.text(lang::Relatorio_nenhuma), body);
    } else {
        QList<QStringList> writes;
        for (const ControllerWrite &w : r.writes)
            writes << QStringList{timeText(w.time), w.action, w.user, w.outcome};
        f.table({t.text(lang::Relatorio_hora), t.text(lang::Relatorio_acao),
                 t.text(lang::Relatorio_usuario), t.text(lang::Relatorio_resultado)},
                writes, {0.26, 0.3, 0.18, 0.26}, {});
    }

    // The temperature chart is 70 mm tall and the vacuum chart 49 mm (0.7 of that). Each heading
    // reserves its chart's height, so a chart never starts on a page apart from its heading.
    const double chartHeight = mm(70);
    f.heading(t.text(lang::Relatorio_graficoTemp), chartHeight);
    f.block(chartHeight, [&](QPainter &p, const QRectF &box) {
        paintTemperatureChart(p, box, r, colors, body, t.text(lang::Relatorio_eixoTempo));
    });
    // The legend: one swatch per curve, in the curve's colour.
    QList<std::pair<QString, QColor>> legend;
    // The legend covers only curves of the temperature chart: channels with readings other than
    // vacuum and power. The colour index is clamped to 0..12 so it stays within the 13 colours.
    for (const ChannelStats &c : r.channels)
        if (c.count > 0 && c.name != QLatin1String("vacuum") &&
            !c.name.startsWith(QLatin1String("power")))
            legend << std::pair{
                channelText(c.name, t),
                colors.at(std::size_t(std::clamp(temperatureColorIndex(c), 0, 12)))};
    const double swatchLine = f.lineHeight(body) * 1.2;
    const int perRow = 5;
    // Rows are rounded up, e.g. 7 entries at 5 per row take 2 rows. With no entries the block is 0
    // tall.
    f.block(swatchLine * double((legend.size() + perRow - 1) / perRow),
            [&](QPainter &p, const QRectF &box) {
                p.setFont(body);
                const double w = box.width() / perRow;
                for (qsizetype n = 0; n < legend.size(); ++n) {
                    // Entry n goes in column n % 5 and row n / 5. Its swatch is a 6 mm by 1.2 mm
                    // bar centred on the row, and its label starts 8 mm in.
                    const QRectF cell(box.left() + w * double(n % perRow),
                                      box.top() + swatchLine * double(n / perRow), w, swatchLine);
                    p.fillRect(QRectF(cell.left(), cell.center().y() - mm(0.6), mm(6), mm(1.2)),
                               legend.at(n).second);
                    p.setPen(Qt::black);
                    p.drawText(cell.adjusted(mm(8), 0, 0, 0), Qt::AlignVCenter, legend.at(n).first);
                }
            });
    f.heading(t.text(lang::Relatorio_graficoVacuo), chartHeight * 0.7);
    f.block(chartHeight * 0.7, [&](QPainter &p, const QRectF &box) {
        // The vacuum curve uses colour 1 of the series colours.
        paintVacuumChart(p, box, r, colors.at(1), body, t.text(lang::Relatorio_eixoTempo));
    });

    f.heading(t.text(lang::Relatorio_integridade));
    // Any sealResult other than "intact" or "altered" prints as having no seal.
    QString seal = t.text(r.sealResult == QLatin1String("intact")    ? lang::Relatorio_intacto
                          : r.sealResult == QLatin1String("altered") ? lang::Relatorio_alterado
                                                                     : lang::Relatorio_semSelo);
    // Intact: the time of the last seal and its line count against the file's line count. Altered:
    // the range from failedFrom to the failed seal's line count.
    if (r.seal.status == SealCheck::Status::Intact)
        seal += QStringLiteral(" (%1, %2/%3)")
                    .arg(timeText(r.seal.last.time))
                    .arg(r.seal.last.lines)
                    .arg(r.seal.fileLines);
    else if (r.seal.status == SealCheck::Status::Altered)
        seal += QStringLiteral(" (%1..%2)").arg(r.seal.failedFrom).arg(r.seal.failed.lines);
    // What no seal covers is said so, never counted among the sealed.
    if (r.unsealedRecords > 0 && r.seal.status == SealCheck::Status::Intact)
        seal += QStringLiteral("; ") + t.text(lang::Relatorio_naoSelados).arg(r.unsealedRecords);
    if (r.incompleteLine > 0)
        seal +=
            QStringLiteral("; ") + t.text(lang::Relatorio_linhaIncompleta).arg(r.incompleteLine);
    f.fields({{t.text(lang::Relatorio_sha), QString::fromLatin1(r.sha256)},
              {t.text(lang::Relatorio_selo), seal},
              {t.text(lang::Relatorio_cabeca), QString::fromLatin1(r.journalHead)}});

    f.heading(t.text(lang::Relatorio_assinaturas));
    // Each signature block is 4.2 lines tall and split into four rows: the role in bold, then
    // name, date and meaning, each with a label in the left 20% and a rule ending 40 mm before the
    // right edge.
    const double signatureHeight = f.lineHeight(body) * 4.2;
    for (const LangKey &who :
         {lang::Relatorio_realizado, lang::Relatorio_revisado, lang::Relatorio_aprovado}) {
        f.space(2);
        f.block(signatureHeight, [&](QPainter &p, const QRectF &box) {
            p.setFont(bold);
            p.setPen(Qt::black);
            const double h = box.height() / 4;
            p.drawText(QRectF(box.left(), box.top(), box.width(), h), Qt::AlignVCenter,
                       t.text(who));
            p.setFont(body);
            const LangKey labels[] = {lang::Relatorio_nome, lang::Relatorio_data,
                                      lang::Relatorio_significado};
            for (int n = 0; n < 3; ++n) {
                const double y = box.top() + h * (n + 1);
                p.drawText(QRectF(box.left(), y, box.width() * 0.2, h), Qt::AlignBottom,
                           t.text(labels[n]) + ':');
                p.setPen(QPen(Qt::black, mm(0.2)));
                p.drawLine(QPointF(box.left() + box.width() * 0.2, y + h * 0.9),
                           QPointF(box.right() - mm(40), y + h * 0.9));
            }
        });
    }
}

} // namespace

// error is filled only when non-null; the message names the path and QSaveFile's error text.
bool writeReportPdf(const RunReport &report, const LanguageTexts &texts, const ReportColors &colors,
                    const QString &path, QString *error) {
    // Moved over the name asked for only when whole: a failed report leaves no half a PDF.
    QSaveFile file(path);
    const auto fail = [&] {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    {
        // The writer and painter live in this scope, so they are destroyed, and the PDF fully
        // written into the file, before commit.
        QPdfWriter writer(&file);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setResolution(Dpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // The page margins are zero because Flow cuts its own margins from the full page.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(texts.text(lang::Relatorio_titulo) + QStringLiteral(" — ") +
                        report.fileName);
        writer.setCreator(report.program + ' ' + report.version);
        const QString footer = report.fileName + QStringLiteral("  ·  SHA-256 ") +
                               QString::fromLatin1(report.sha256.left(16));
        // The measuring pass, with no painter and a total of 0, only counts pages.
        Flow measure(writer, nullptr, texts, footer, 0);
        layout(measure, report, texts, colors);
        QPainter painter;
        if (!painter.begin(&writer)) {
            // Cancelled so that the later commit never happens and the target path stays
            // untouched.
            file.cancelWriting();
            return fail();
        }
        painter.setRenderHint(QPainter::Antialiasing);
        Flow flow(writer, &painter, texts, footer, measure.page());
        layout(flow, report, texts, colors);
        flow.finish();
        painter.end();
    }
    // commit() renames the file over path; fail() runs only when commit() returns false.
    return file.commit() || fail();
}
