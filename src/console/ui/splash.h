#pragma once

#include <QWidget>

// The picture shown for a moment while the console starts.
class TAbertura : public QWidget {
    Q_OBJECT
public:
    explicit TAbertura(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
