#pragma once

#include "console/ui/overviewtile.h"

#include <QWidget>

#include <functional>
#include <vector>

class Equipments;
class QGridLayout;
class QScrollArea;
class WindowTexts;
struct aparelho;

// What the tile of an equipment shows, from its entry in the equipment table.
TileView TileViewFor(const aparelho &e, int activeAlarms, const WindowTexts &texts);

// Every configured equipment at a glance: one tile each, in address order, as many columns as
// the window's width takes (at most six, so thirty fit a 1366 × 768 screen without
// scrolling). The window owning it calls refresh() once a second; a tile choosing an
// equipment is reported, the selection itself belongs to the main window.
class OverviewWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxColumns = 6;
    // The active alarms of an address.
    using AlarmCount = std::function<int(int address)>;

    OverviewWindow(const Equipments &table, const WindowTexts &texts, AlarmCount alarms,
                   QWidget *parent = nullptr);

    // Tiles for addresses 1..count.
    void setCount(int count);
    int count() const { return int(tiles_.size()); }
    OverviewTile *tile(int address) const;
    int columns() const { return columns_; }

    // Shows what changed since the last refresh; nothing while the window is hidden.
    void refresh();
    // Every caption again, in the language the texts now hold.
    void retranslate();
    // The tile of the equipment the main window shows.
    void setSelected(int address);
    int selected() const { return selected_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void equipmentChosen(int address);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshTiles();
    void reflow();
    int columnsFor(int width) const;
    void step(int address, int key);

    const Equipments &table_;
    const WindowTexts &texts_;
    AlarmCount alarms_;
    QScrollArea *scroll_;
    QWidget *grid_;
    QGridLayout *layout_;
    std::vector<OverviewTile *> tiles_;
    int columns_ = 0;
    int selected_ = 0;
};
