#pragma once

#include "link/bodycodec.h"
#include "settings/languagekeys.h"
#include "widgets/formattedspinbox.h"

#include <QString>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

// The pieces every menu window is built of.

// A caption's built-in text. A window's controls are made with it, so a caption is written
// once, in the language keys; it is what they keep when no language file is in use.
inline QString builtInText(const LangKey &key) {
    return QString::fromUtf8(key.def);
}

// The bold heading at the top of a menu window.
QLabel *menuHeading(QWidget *parent, const char *caption);
inline QLabel *menuHeading(QWidget *parent, const LangKey &caption) {
    return menuHeading(parent, caption.def);
}

// The grid the fields are laid on, below what layout holds so far. It is added to layout at
// once, as the fields take the window the grid lies in as their parent. The column given
// takes the width to spare.
QGridLayout *addFieldGrid(QBoxLayout *layout, int stretchedColumn = 0);

// The editor's style for a field of this format: a sign for the signed ones, zeros in front
// of the others.
FormattedSpinBox::Style editStyle(wire::Format format);

// One "caption: value" row appended to grid: a label and a spin edit held to the limits of
// its wire field, so no value can widen the frame.
FormattedSpinBox *addMenuField(QGridLayout *grid, QLabel **label, const char *labelName,
                               const char *caption, const char *editName,
                               FormattedSpinBox::Style style, wire::Limits limits);

// One "caption: value" row appended to grid for a value that is shown, not edited: a greyed
// edit whose bold, centred text stays as readable as in an enabled one.
QLineEdit *addShownField(QGridLayout *grid, QLabel **label, const char *labelName,
                         const char *caption, const char *editName);

// One "caption: list" row appended to grid, with nothing chosen.
QComboBox *addChoiceField(QGridLayout *grid, QLabel **label, const char *labelName,
                          const char *caption, const char *editName, const QStringList &entries);

// One "caption: count" row appended to grid: a plain spin edit held to its field's limits.
QSpinBox *addCountField(QGridLayout *grid, QLabel **label, const char *labelName,
                        const char *caption, const char *editName, wire::Limits limits);
