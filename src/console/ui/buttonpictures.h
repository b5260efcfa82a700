#pragma once

#include <QSet>
#include <QString>

class MessageBoxes;
class QToolButton;
class QWidget;

// The pictures of the toolbar buttons that change with a state (start/stop, record/stop),
// read from the working folder, else the shipped one (an installed console started from the
// desktop menu has a working folder without pictures). A picture that cannot be loaded is reported
// once per file: the refresh would otherwise ask the operator every time the button changes.
class ButtonPictures {
public:
    ButtonPictures(QString folder, QString shippedFolder, MessageBoxes &boxes, QWidget *window)
        : folder_(std::move(folder)), shippedFolder_(std::move(shippedFolder)), boxes_(boxes),
          window_(window) {}

    void set(QToolButton *button, const QString &file);

private:
    QString folder_;
    QString shippedFolder_; // may be empty
    MessageBoxes &boxes_;
    QWidget *window_;
    QSet<QString> reportedMissing_;
};
