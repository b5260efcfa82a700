#pragma once

#include <QSet>
#include <QString>

class MessageBoxes;
class QToolButton;
class QWidget;

// The pictures of the toolbar buttons that change with a state (start/stop, record/stop),
// read from the working folder. A picture that cannot be loaded is reported once per file:
// the refresh would otherwise ask the operator every time the button changes.
class ButtonPictures {
public:
    ButtonPictures(QString folder, MessageBoxes &boxes, QWidget *window)
        : folder_(std::move(folder)), boxes_(boxes), window_(window) {}

    void set(QToolButton *button, const QString &file);

private:
    QString folder_;
    MessageBoxes &boxes_;
    QWidget *window_;
    QSet<QString> reportedMissing_;
};
