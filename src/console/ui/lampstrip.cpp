#include "console/ui/lampstrip.h"

#include "console/ui/lamp.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace {
constexpr int TitleGap = 12; // between the title and the first lamp
constexpr int PairGap = 10;  // between a caption and the next lamp
constexpr int LampGap = 4;   // between a lamp and its caption
} // namespace

LampStrip::LampStrip(QWidget *parent) : QFrame(parent), grid_(new QGridLayout(this)) {
    setFrameShape(QFrame::StyledPanel);
    grid_->setContentsMargins(8, 4, 8, 4);
    grid_->setHorizontalSpacing(0);
    grid_->setVerticalSpacing(2);
    // The strip chooses its rows from the width it is given, so its layout must not pin the
    // width of one row as its minimum.
    grid_->setSizeConstraint(QLayout::SetNoConstraint);

    title_ = new QLabel(QStringLiteral("Status Alarmes"), this);
    title_->setObjectName(QStringLiteral("lbStatusAlm"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    title_->setContentsMargins(0, 0, TitleGap, 0);
    const char *const captions[] = {"Condensador",  "Freezer",       "Bomba Vac. 1", "Bomba Vac. 2",
                                    "Fechamento",   "Entrada de Ar", "Descongela",   "Isolamento",
                                    "Porta Aberta", "Alarme"};
    for (int k = 0; k < LampCount; ++k) {
        auto *lamp = new Lamp(this);
        lamp->setObjectName(QStringLiteral("Rele%1").arg(k));
        auto *caption = new QLabel(QString::fromUtf8(captions[k]), this);
        caption->setObjectName(QStringLiteral("LbRel%1").arg(k + 1));
        caption->setContentsMargins(LampGap, 0, PairGap, 0);
        lamps_[std::size_t(k)] = lamp;
        captions_[std::size_t(k)] = caption;
    }
    arrange(1);
}

int LampStrip::widthFor(int rows) const {
    const int perRow = (LampCount + rows - 1) / rows;
    int widest = 0;
    for (int r = 0; r < rows; ++r) {
        int w = 0;
        for (int k = r * perRow; k < qMin(LampCount, (r + 1) * perRow); ++k) {
            if (!lamps_[std::size_t(k)]->isHidden())
                w += lamps_[std::size_t(k)]->sizeHint().width();
            if (!captions_[std::size_t(k)]->isHidden())
                w += captions_[std::size_t(k)]->sizeHint().width();
        }
        widest = qMax(widest, w);
    }
    // Two rows line their columns up, so a column is as wide as its widest cell: count the
    // columns rather than the rows for that case.
    if (rows > 1) {
        int columns = 0;
        for (int c = 0; c < perRow; ++c) {
            int lamp = 0, caption = 0;
            for (int k = c; k < LampCount; k += perRow) {
                if (!lamps_[std::size_t(k)]->isHidden())
                    lamp = qMax(lamp, lamps_[std::size_t(k)]->sizeHint().width());
                if (!captions_[std::size_t(k)]->isHidden())
                    caption = qMax(caption, captions_[std::size_t(k)]->sizeHint().width());
            }
            columns += lamp + caption;
        }
        widest = qMax(widest, columns);
    }
    const QMargins m = grid_->contentsMargins() + contentsMargins();
    return m.left() + m.right() + title_->sizeHint().width() + widest;
}

QSize LampStrip::minimumSizeHint() const {
    const QMargins m = grid_->contentsMargins() + contentsMargins();
    int rowHeight = title_->sizeHint().height();
    for (const Lamp *lamp : lamps_)
        rowHeight = qMax(rowHeight, lamp->sizeHint().height());
    const int height =
        m.top() + m.bottom() + rows_ * rowHeight + (rows_ - 1) * grid_->verticalSpacing();
    return {widthFor(2), height};
}

void LampStrip::arrange(int rows) {
    if (rows == rows_)
        return;
    rows_ = rows;
    while (QLayoutItem *item = grid_->takeAt(0))
        delete item;
    for (int c = 0; c < grid_->columnCount(); ++c)
        grid_->setColumnStretch(c, 0);
    const int perRow = (LampCount + rows - 1) / rows;
    grid_->addWidget(title_, 0, 0, rows, 1, Qt::AlignLeft | Qt::AlignVCenter);
    for (int k = 0; k < LampCount; ++k) {
        const int row = k / perRow;
        const int column = 1 + 2 * (k % perRow);
        grid_->addWidget(lamps_[std::size_t(k)], row, column);
        grid_->addWidget(captions_[std::size_t(k)], row, column + 1);
    }
    grid_->setColumnStretch(1 + 2 * perRow, 1);
    updateGeometry();
}

void LampStrip::fitToWidth() {
    arrange(width() >= widthFor(1) ? 1 : 2);
}

void LampStrip::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    fitToWidth();
}

bool LampStrip::event(QEvent *event) {
    // A caption changed (language, family): one row may no longer fit, or fit again.
    if (event->type() == QEvent::LayoutRequest)
        fitToWidth();
    return QFrame::event(event);
}
