/*
 * Builds the small widgets the dialogs share: a bold heading, labels tied to a buddy field, masked
 * entries that turn letters into capitals, label-and-field grid rows, and a foot row of buttons.
 * Each helper creates its widget with the given parent and object name and returns it for the
 * caller to place. DialogButtons keeps the dialog and the row between calls to add, so the first
 * button added can be made the Enter button.
 */
#include "widgets/dialogparts.h"

#include "widgets/uppercasevalidator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

QLabel *dialogHeading(QWidget *parent, const char *caption) {
    auto *label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QStringLiteral("lbCap"));
    QFont bold = label->font();
    bold.setBold(true);
    // The heading is 1.2 times the label's default point size, so a 10 pt font becomes 12 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *buddyLabel(QWidget *parent, const char *name, const char *caption, QWidget *buddy) {
    auto *label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

QLineEdit *passwordEdit(QWidget *parent, const char *name, int maxLength) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    edit->setEchoMode(QLineEdit::Password);
    // The validator is a child of the edit and is deleted with it.
    edit->setValidator(new UpperCaseValidator(edit));
    return edit;
}

// The first call on an empty grid gets row 0; after that rowCount() is the row below the last one
// used, so with rows 0 and 1 filled the next pair goes to row 2.
int addGridRow(QGridLayout *grid, QWidget *label, QWidget *field) {
    // An empty grid already counts one row.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return row;
}

DialogButtons::DialogButtons(QWidget *dialog, Enter enter)
    : dialog_(dialog), enter_(enter), row_(new QHBoxLayout) {
    // The stretch pushes the buttons to the right end, and it is the row's only item before any
    // button, which is what the count() == 1 test in make relies on.
    row_->addStretch();
}

QPushButton *DialogButtons::make(const char *name, const char *caption) {
    auto *button = new QPushButton(QString::fromUtf8(caption), dialog_);
    button->setObjectName(QLatin1String(name));
    // With NoButton no button becomes the default by taking the focus; with FirstButton a count of
    // 1 means only the stretch is there, so this button is the first and becomes the default.
    if (enter_ == Enter::NoButton)
        button->setAutoDefault(false);
    else if (row_->count() == 1)
        button->setDefault(true);
    row_->addWidget(button);
    return button;
}
