#pragma once

#include <QFrame>

#include <array>

class Lamp;
class QGridLayout;
class QLabel;

// The output lamps under the charts, each with its caption after it. One row while the
// window is wide enough, two rows of five when it is not, so the console stays whole on a
// 1024-pixel screen; the captions line up in columns either way.
class LampStrip : public QFrame {
    Q_OBJECT
public:
    static constexpr int LampCount = 10;

    explicit LampStrip(QWidget *parent = nullptr);

    QLabel *title() const { return title_; }
    Lamp *lamp(int k) const { return lamps_.at(std::size_t(k)); }
    QLabel *caption(int k) const { return captions_.at(std::size_t(k)); }
    int rows() const { return rows_; }

    // As narrow as two rows allow.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The width of the strip's contents laid out in rows rows.
    int widthFor(int rows) const;
    void arrange(int rows);
    void fitToWidth();

    QGridLayout *grid_;
    QLabel *title_;
    std::array<Lamp *, LampCount> lamps_{};
    std::array<QLabel *, LampCount> captions_{};
    int rows_ = 0;
};
