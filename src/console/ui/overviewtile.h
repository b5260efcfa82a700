#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QString>

// What one tile of the overview shows, worked out apart from the widget: a refresh compares
// it with what the tile shows and touches only what changed.
struct TileView {
    QString name;
    QString model;
    QString state; // the process state text, or why there is none (offline, not answering)
    QString vacuum;
    QString condenser;
    QString trays;
    QString elapsedCaption;
    QString elapsed;
    int alarms = 0; // active alarms
    bool online = false;
    bool answering = false; // online and answering its polls: what it shows is the present
    bool recording = false;

    bool operator==(const TileView &) const = default;
};

// A label that shows as much of its text as fits, with "…" and the whole text as its tool
// tip: names from the settings have no length the tile could promise. Names of one plant
// often differ only at their end ("Liofilizador 01" … "Liofilizador 30"): those are elided
// in the middle, so the part that tells them apart stays.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr, Qt::TextElideMode mode = Qt::ElideRight);
    QSize minimumSizeHint() const override;
    // The text as it is drawn at the label's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::TextElideMode mode_;
};

// One equipment in the overview. A click, Enter or Space chooses it; the arrow keys ask the
// window to move the focus to a neighbour.
class OverviewTile : public QFrame {
    Q_OBJECT
public:
    // The texts that do not follow the equipment.
    struct Captions {
        QString vacuum;
        QString condenser;
        QString trays;
        QString alarms; // "%1" is the count
        QString recording;
        QString hint;
    };

    explicit OverviewTile(int address, QWidget *parent = nullptr);

    int address() const { return address_; }
    void setCaptions(const Captions &captions);
    void showView(const TileView &view);
    const TileView &view() const { return view_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    // As wide as the whole name would like: a window with the room shows it uncut.
    QSize sizeHint() const override;

    // The look, as drawn: the tile's background and the alarm count's colour.
    QColor background() const;
    QColor alarmColor() const;

Q_SIGNALS:
    void chosen(int address);
    void stepRequested(int address, int key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showAlarms();
    void showLook();

    int address_;
    TileView view_;
    Captions captions_;
    bool shown_ = false; // view_ has been shown once
    bool selected_ = false;
    bool pressed_ = false;

    QLabel *lbEndereco;
    ElidedLabel *lbName;
    QLabel *lbModel;
    QLabel *lbAlarmes;
    QLabel *lbGravando;
    QLabel *lbStatus;
    QLabel *lbbVacuo;
    QLabel *lbVacuo;
    QLabel *lbbCond;
    QLabel *lbCond;
    QLabel *lbbBand;
    QLabel *lbBand;
    QLabel *lbbDecorrido;
    QLabel *lbDecorrido;
};
