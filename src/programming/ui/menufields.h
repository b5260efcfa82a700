#pragma once

#include "link/bodycodec.h"
#include "widgets/formattedspinbox.h"

class QGridLayout;
class QLabel;
class QWidget;

// The pieces every menu window is built of.

// The bold heading at the top of a menu window.
QLabel *menuHeading(QWidget *parent, const char *caption);

// One "caption: value" row appended to grid: a label and a spin edit held to the limits of
// its wire field, so no value can widen the frame.
FormattedSpinBox *addMenuField(QGridLayout *grid, QLabel **label, const char *labelName,
                               const char *caption, const char *editName,
                               FormattedSpinBox::Style style, wire::Limits limits);
