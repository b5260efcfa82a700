/*
 * Shows the console's boxes through Qt's static QMessageBox functions, titled AppTitle.
 * UnattendedBoxes instead writes each box as one line on stderr and gives every question the
 * answer it was built with.
 */
#include "widgets/messageboxes.h"

#include <QMessageBox>
#include <QTextStream>

bool MessageBoxes::confirm(QWidget *parent, const QString &text) {
    // No is the default button, so Enter declines; any result other than Yes counts as no.
    return QMessageBox::question(parent, AppTitle, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxes::warning(QWidget *parent, const QString &text) {
    QMessageBox::warning(parent, AppTitle, text, QMessageBox::Ok);
}

void MessageBoxes::error(QWidget *parent, const QString &caption, const QString &text) {
    // An empty caption falls back to the program's title.
    QMessageBox::critical(parent, caption.isEmpty() ? AppTitle : caption, text, QMessageBox::Ok);
}

MessageBoxes &MessageBoxes::standard() {
    // A function-local static: one instance, built on the first call.
    static MessageBoxes boxes;
    return boxes;
}

bool UnattendedBoxes::confirm(QWidget *, const QString &text) {
    QTextStream(stderr) << "question: " << text << (answer_ ? " -> yes\n" : " -> no\n");
    return answer_;
}

void UnattendedBoxes::warning(QWidget *, const QString &text) {
    QTextStream(stderr) << "warning: " << text << "\n";
}

void UnattendedBoxes::error(QWidget *, const QString &caption, const QString &text) {
    QTextStream(stderr) << "error: " << caption << ": " << text << "\n";
}
