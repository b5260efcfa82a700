#pragma once

#include <QWidget>

class QButtonGroup;
class QLabel;
class QRadioButton;

// Portuguese, Spanish and English as three radio buttons under their flags; none is chosen
// in a new choice. The internal menus use it for the controller's display language, the
// language window for the console's.
class LanguageChoice : public QWidget {
    Q_OBJECT
public:
    explicit LanguageChoice(QWidget *parent = nullptr);

    // 0 Portuguese, 1 Spanish, 2 English. With nothing chosen: 2 (what the menus send).
    int code() const;
    bool hasChoice() const;
    // Chooses 0..2; any other code leaves the choice as it was.
    void select(int code);

    QLabel *imgBra = nullptr;
    QLabel *imgESP = nullptr;
    QLabel *imgENG = nullptr;
    QRadioButton *rdbport = nullptr;
    QRadioButton *rdbspan = nullptr;
    QRadioButton *rdbeng = nullptr;

private:
    QButtonGroup *group_ = nullptr;
};
