/*
 * Lays out the language choice as a two-row grid: flag pictures on top, radio buttons below, one
 * column per language. The radio buttons go into a button group whose ids are their columns, 0 to
 * 2, which is what select uses; code reads the buttons directly.
 */
#include "widgets/languagechoice.h"

#include "widgets/flags.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

LanguageChoice::LanguageChoice(QWidget *parent) : QWidget(parent) {
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    group_ = new QButtonGroup(this);
    // The members are references to the public pointer fields, so the loop fills each field as it
    // creates the widget.
    const struct {
        QLabel *&flagLabel;
        QRadioButton *&radio;
        const char *flagName;
        const char *radioName;
        const char *caption;
        Flag flag;
    } choices[] = {
        {imgBra, rdbport, "imgBra", "rdbport", "Português (BR)", Flag::Brazil},
        {imgESP, rdbspan, "imgESP", "rdbspan", "Espanhol", Flag::Spain},
        {imgENG, rdbeng, "imgENG", "rdbeng", "Inglês (US)", Flag::UnitedStates},
    };
    int column = 0;
    for (const auto &c : choices) {
        c.flagLabel = new QLabel(this);
        c.flagLabel->setObjectName(QLatin1String(c.flagName));
        // The flag is drawn at 48 x 32 logical pixels for the widget's pixel ratio at construction
        // time.
        c.flagLabel->setPixmap(flagPixmap(c.flag, QSize(48, 32), devicePixelRatioF()));
        c.flagLabel->setAlignment(Qt::AlignCenter);
        c.radio = new QRadioButton(QString::fromUtf8(c.caption), this);
        c.radio->setObjectName(QLatin1String(c.radioName));
        // The id is the column: 0 Portuguese, 1 Spanish, 2 English, the same numbers code()
        // returns.
        group_->addButton(c.radio, column);
        grid->addWidget(c.flagLabel, 0, column, Qt::AlignHCenter);
        grid->addWidget(c.radio, 1, column, Qt::AlignHCenter);
        ++column;
    }
}

int LanguageChoice::code() const {
    if (rdbport->isChecked())
        return 0;
    if (rdbspan->isChecked())
        return 1;
    // English is returned both when it is checked and when no button is.
    return 2;
}

bool LanguageChoice::hasChoice() const {
    return group_->checkedButton() != nullptr;
}

void LanguageChoice::select(int code) {
    // QButtonGroup::button returns null for an id that is not in the group, so nothing changes
    // then.
    if (QAbstractButton *b = group_->button(code))
        b->setChecked(true);
}
