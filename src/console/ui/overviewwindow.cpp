#include "console/ui/overviewwindow.h"

#include "console/readingstext.h"
#include "console/ui/statetext.h"
#include "link/equipment.h"
#include "settings/ui/windowtexts.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

TileView TileViewFor(const aparelho &e, int activeAlarms, const WindowTexts &texts) {
    TileView v;
    v.name = e.Name;
    // The line pads the model with blanks: they are no part of it.
    v.model = e.Model.trimmed();
    v.online = e.Online;
    v.answering = e.answering();
    v.recording = e.Recording;
    v.alarms = activeAlarms;
    v.elapsedCaption = texts.text(e.isFullSize() ? lang::MSG_msgDecorG : lang::MSG_msgDecorP);
    // What was never read, or was read before a silence, is not shown as if it were the
    // present: a zero would read as a real vacuum or temperature.
    const QString unknown = QStringLiteral("---");
    if (!e.readingsFresh() || !e.hasKnownFamily()) {
        if (!e.Online)
            v.state = texts.text(lang::VisaoGeral_msgOffline);
        else if (!e.answering())
            v.state = texts.text(lang::MSG_msgNaoResponde);
        else
            v.state = e.hasKnownFamily() ? unknown : QString();
        v.vacuum = v.condenser = v.trays = v.elapsed = unknown;
        return v;
    }
    v.state = ProcessStateText(e, texts);
    v.vacuum = readingsformat::FormatZeroPadded(e.Vacuum, 1) + QStringLiteral(" uHg");
    v.condenser = readingsformat::FormatTenthsShort(e.Condenser) + QStringLiteral(" °C");
    v.trays = e.TrayCount > 0 ? TrayRangeText(e) + QStringLiteral(" °C") : unknown;
    // As the main window: a compact controller counts its process time, a full-size one
    // reports none.
    v.elapsed =
        e.isCompact() ? ElapsedText(e.ElapsedMinutes, texts.text(lang::MSG_msgDias)) : unknown;
    return v;
}

OverviewWindow::OverviewWindow(const Equipments &table, const WindowTexts &texts, AlarmCount alarms,
                               QWidget *parent)
    : QWidget(parent, Qt::Window), table_(table), texts_(texts), alarms_(std::move(alarms)) {
    setObjectName(QStringLiteral("OverviewWindow"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    grid_ = new QWidget(scroll_);
    grid_->setObjectName(QStringLiteral("tiles"));
    layout_ = new QGridLayout(grid_);
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->setSpacing(4);
    scroll_->setWidget(grid_);
    outer->addWidget(scroll_);
    // The columns follow the width the tiles get, not the window's: a scroll bar takes some.
    scroll_->viewport()->installEventFilter(this);
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    retranslate();
}

void OverviewWindow::setCount(int count) {
    count = std::clamp(count, 0, Equipments::LastAddress);
    if (count == this->count())
        return;
    for (OverviewTile *tile : tiles_)
        delete tile;
    tiles_.clear();
    for (int a = 1; a <= count; ++a) {
        auto *tile = new OverviewTile(a, grid_);
        connect(tile, &OverviewTile::chosen, this, &OverviewWindow::equipmentChosen);
        connect(tile, &OverviewTile::stepRequested, this, &OverviewWindow::step);
        tile->setSelected(a == selected_);
        tiles_.push_back(tile);
    }
    columns_ = 0;
    retranslate();
}

OverviewTile *OverviewWindow::tile(int address) const {
    if (address < 1 || address > count())
        return nullptr;
    return tiles_[std::size_t(address - 1)];
}

void OverviewWindow::refresh() {
    if (isVisible())
        refreshTiles();
}

void OverviewWindow::refreshTiles() {
    for (OverviewTile *tile : tiles_) {
        const int a = tile->address();
        tile->showView(TileViewFor(table_[a], alarms_ ? alarms_(a) : 0, texts_));
    }
    // A longer model than the room kept for one makes its tile wider: fewer columns then,
    // rather than cut texts.
    reflow();
}

void OverviewWindow::retranslate() {
    setWindowTitle(texts_.text(lang::VisaoGeral_titulo));
    OverviewTile::Captions captions;
    captions.vacuum = texts_.text(lang::VisaoGeral_lbVacuo);
    captions.condenser = texts_.text(lang::VisaoGeral_lbCond);
    captions.trays = texts_.text(lang::VisaoGeral_lbBand);
    captions.alarms = texts_.text(lang::VisaoGeral_msgAlarmes);
    captions.recording = texts_.text(lang::VisaoGeral_msgGravando);
    captions.hint = texts_.text(lang::VisaoGeral_tileHint);
    for (OverviewTile *tile : tiles_)
        tile->setCaptions(captions);
    // Texts chosen by state (offline, state line, elapsed caption) follow at once.
    refreshTiles();
    columns_ = 0;
    reflow();
}

void OverviewWindow::setSelected(int address) {
    selected_ = address;
    for (OverviewTile *tile : tiles_)
        tile->setSelected(tile->address() == address);
}

int OverviewWindow::columnsFor(int width) const {
    if (tiles_.empty())
        return 1;
    int tileWidth = 0;
    for (const OverviewTile *tile : tiles_)
        tileWidth = std::max(tileWidth, tile->minimumSizeHint().width());
    const QMargins m = layout_->contentsMargins();
    const int spacing = layout_->horizontalSpacing();
    const int fit = (width - m.left() - m.right() + spacing) / std::max(1, tileWidth + spacing);
    return std::clamp(fit, 1, std::min(MaxColumns, count()));
}

void OverviewWindow::reflow() {
    const int columns = columnsFor(scroll_->viewport()->width());
    if (columns == columns_)
        return;
    for (OverviewTile *tile : tiles_)
        layout_->removeWidget(tile);
    for (int r = 0; r < layout_->rowCount(); ++r)
        layout_->setRowStretch(r, 0);
    for (int c = 0; c < layout_->columnCount(); ++c)
        layout_->setColumnStretch(c, 0);
    columns_ = columns;
    for (std::size_t i = 0; i < tiles_.size(); ++i)
        layout_->addWidget(tiles_[i], int(i) / columns, int(i) % columns);
    for (int c = 0; c < columns; ++c)
        layout_->setColumnStretch(c, 1);
    // Tiles keep their height; what is left stays below them.
    layout_->setRowStretch((count() + columns - 1) / columns, 1);
}

QSize OverviewWindow::sizeHint() const {
    if (tiles_.empty())
        return QWidget::sizeHint();
    // Room for every tile as it would like to be, and never less than the least it takes:
    // a name's label asks for no width of its own (it elides), the readings do.
    QSize tile;
    for (const OverviewTile *t : tiles_)
        tile = tile.expandedTo(t->sizeHint()).expandedTo(t->minimumSizeHint());
    const int columns = std::min(MaxColumns, count());
    const int rows = (count() + columns - 1) / columns;
    const QMargins m = layout_->contentsMargins();
    const int spacing = layout_->spacing();
    return {m.left() + m.right() + columns * tile.width() + (columns - 1) * spacing +
                scroll_->verticalScrollBar()->sizeHint().width(),
            m.top() + m.bottom() + rows * tile.height() + (rows - 1) * spacing};
}

void OverviewWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    refreshTiles();
    reflow();
}

bool OverviewWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        reflow();
    return QWidget::eventFilter(watched, event);
}

// The arrow keys move through the grid as it is laid out now; Home and End go to the first
// and the last equipment.
void OverviewWindow::step(int address, int key) {
    const int columns = std::max(1, columns_);
    int target = address;
    switch (key) {
    case Qt::Key_Left:
        target = address - 1;
        break;
    case Qt::Key_Right:
        target = address + 1;
        break;
    case Qt::Key_Up:
        target = address - columns;
        break;
    case Qt::Key_Down:
        target = address + columns;
        break;
    case Qt::Key_Home:
        target = 1;
        break;
    case Qt::Key_End:
        target = count();
        break;
    default:
        return;
    }
    if (OverviewTile *t = tile(target)) {
        t->setFocus(Qt::TabFocusReason);
        scroll_->ensureWidgetVisible(t, 0, 0);
    }
}
