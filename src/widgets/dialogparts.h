#pragma once

#include <QObject>
#include <QPushButton>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The pieces the settings dialogs and the prompts are built of, so they look and answer the
// keyboard alike.

// The bold, centred heading at the top of a dialog ("lbCap").
QLabel *dialogHeading(QWidget *parent, const char *caption);

// A label whose Alt+letter takes the operator to buddy.
QLabel *buddyLabel(QWidget *parent, const char *name, const char *caption, QWidget *buddy);

// A masked entry of at most maxLength characters; letters become capitals as they are typed
// or pasted, as passwords and access codes are compared.
QLineEdit *passwordEdit(QWidget *parent, const char *name, int maxLength);

// Puts label and field side by side on the grid's next row; returns that row.
int addGridRow(QGridLayout *grid, QWidget *label, QWidget *field);

// The buttons at the right end of a dialog's foot, in the order they are added, each wired
// to its handler.
class DialogButtons {
public:
    // What Enter presses when the focused control does not take the key itself.
    enum class Enter {
        FirstButton, // the first button added (a button with the focus presses itself)
        NoButton,    // nothing: Enter belongs to an edit, or would confirm too easily
    };

    DialogButtons(QWidget *dialog, Enter enter);

    template <class Window>
    QPushButton *add(const char *name, const char *caption, Window *window,
                     void (Window::*handler)()) {
        QPushButton *button = make(name, caption);
        QObject::connect(button, &QPushButton::clicked, window, handler);
        return button;
    }

    // The row to add to the dialog's layout.
    QHBoxLayout *row() const { return row_; }

private:
    QPushButton *make(const char *name, const char *caption);

    QWidget *dialog_;
    Enter enter_;
    QHBoxLayout *row_;
};
