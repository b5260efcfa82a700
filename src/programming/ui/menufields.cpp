/*
 * Free builders for menu windows, each appending one labelled row to a two-column grid: the
 * caption in column 0 and the control in column 1. Each row goes at grid->rowCount(), below what
 * the grid holds. The controls are parented to grid->parentWidget(), so the grid must already sit
 * in the window's layout, which addFieldGrid ensures. Each label goes back through the out-pointer
 * into the caller's member, and the control is returned.
 */
#include "programming/ui/menufields.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QLabel *menuHeading(QWidget *parent, const char *caption) {
    auto *label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QStringLiteral("lbCap"));
    QFont f = label->font();
    f.setBold(true);
    // Scales the current size, so a 10 pt font becomes 12.5 pt.
    f.setPointSizeF(f.pointSizeF() * 1.25);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Reserves two lines of the enlarged font, so a heading that wraps onto a second line keeps
    // its room.
    label->setMinimumHeight(label->fontMetrics().height() * 2);
    return label;
}

QGridLayout *addFieldGrid(QBoxLayout *layout, int stretchedColumn) {
    auto *grid = new QGridLayout;
    // Added before any field is built, so parentWidget() already finds the window when the rows
    // are made.
    layout->addLayout(grid);
    // With the default 0, the caption column takes the spare width.
    grid->setColumnStretch(stretchedColumn, 1);
    return grid;
}

FormattedSpinBox::Style editStyle(wire::Format format) {
    // Only Signed3 gets a sign; every other format is zero-padded.
    return format == wire::Format::Signed3 ? FormattedSpinBox::Style::Signed3
                                           : FormattedSpinBox::Style::ZeroPadded3;
}

FormattedSpinBox *addMenuField(QGridLayout *grid, QLabel **label, const char *labelName,
                               const char *caption, const char *editName,
                               FormattedSpinBox::Style style, wire::Limits limits) {
    QWidget *parent = grid->parentWidget();
    const int row = grid->rowCount();
    *label = new QLabel(QString::fromUtf8(caption), parent);
    (*label)->setObjectName(QLatin1String(labelName));
    (*label)->setWordWrap(true);
    auto *edit = new FormattedSpinBox(style, parent);
    edit->setObjectName(QLatin1String(editName));
    // The editor refuses values outside the wire field's limits.
    edit->setRange(limits.min, limits.max);
    // The minimum width fits a sign, five digits and 40 more pixels, whatever the range.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("+00000")) + 40);
    (*label)->setBuddy(edit);
    grid->addWidget(*label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

QLineEdit *addShownField(QGridLayout *grid, QLabel **label, const char *labelName,
                         const char *caption, const char *editName) {
    QWidget *parent = grid->parentWidget();
    const int row = grid->rowCount();
    *label = new QLabel(QString::fromUtf8(caption), parent);
    (*label)->setObjectName(QLatin1String(labelName));
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(editName));
    // Disabled so the value cannot be typed over.
    edit->setEnabled(false);
    QPalette pal = edit->palette();
    // Copies the enabled text colour into the disabled state, so the value is not greyed.
    pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::Text));
    edit->setPalette(pal);
    QFont bold = edit->font();
    bold.setBold(true);
    edit->setFont(bold);
    edit->setAlignment(Qt::AlignCenter);
    grid->addWidget(*label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

QComboBox *addChoiceField(QGridLayout *grid, QLabel **label, const char *labelName,
                          const char *caption, const char *editName, const QStringList &entries) {
    QWidget *parent = grid->parentWidget();
    const int row = grid->rowCount();
    *label = new QLabel(QString::fromUtf8(caption), parent);
    (*label)->setObjectName(QLatin1String(labelName));
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(editName));
    list->addItems(entries);
    // Index -1 leaves the box blank until a value is set, even when entries is not empty.
    list->setCurrentIndex(-1);
    (*label)->setBuddy(list);
    grid->addWidget(*label, row, 0);
    grid->addWidget(list, row, 1);
    return list;
}

QSpinBox *addCountField(QGridLayout *grid, QLabel **label, const char *labelName,
                        const char *caption, const char *editName, wire::Limits limits) {
    QWidget *parent = grid->parentWidget();
    const int row = grid->rowCount();
    *label = new QLabel(QString::fromUtf8(caption), parent);
    (*label)->setObjectName(QLatin1String(labelName));
    // A plain QSpinBox, with neither sign nor padding.
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(QLatin1String(editName));
    edit->setRange(limits.min, limits.max);
    (*label)->setBuddy(edit);
    grid->addWidget(*label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}
