/*
 * Builds the group box that edits the vacuum gauge's low and high zone limits as two spin boxes
 * beside a save button. The captions start from the keys' built-in defaults, and applyTexts later
 * swaps in the loaded language, including the save-failure message. Saving passes both values to
 * ConsoleSettings::saveZones and shows a warning naming the password ini path when that call
 * returns false.
 */
#include "programming/ui/zonelimitsbox.h"

#include "settings/consolesettings.h"
#include "settings/ui/windowtexts.h"
#include "widgets/messageboxes.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

namespace {

// The 0–100 range clamps what is shown, so a stored value above 100 appears as 100 and is saved
// that way.
QSpinBox *percentEdit(QWidget *parent, const char *name, int value) {
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setRange(0, 100);
    edit->setValue(value);
    return edit;
}

} // namespace

ZoneLimitsBox::ZoneLimitsBox(ConsoleSettings &settings, MessageBoxes &boxes, const Keys &keys,
                             QWidget *parent)
    : QGroupBox(QString::fromUtf8(keys.heading.def), parent), settings_(settings), boxes_(boxes),
      keys_(keys), saveFailed_(QString::fromUtf8(keys.saveFailed.def)) {
    setObjectName(QStringLiteral("lbManoVacuo"));
    // The edits start from the limits the settings hold when the box is built; they are not
    // reloaded afterwards.
    const ZoneLimits zones = settings_.zones();
    lbLowZone = new QLabel(QString::fromUtf8(keys.low.def), this);
    lbLowZone->setObjectName(QStringLiteral("lbLowZone"));
    edtLowZone = percentEdit(this, "edtLowZone", zones.low);
    // Each label is tied to its edit as its buddy, so a mnemonic in the caption moves focus to the
    // edit.
    lbLowZone->setBuddy(edtLowZone);
    lbHighZone = new QLabel(QString::fromUtf8(keys.high.def), this);
    lbHighZone->setObjectName(QStringLiteral("lbHighZone"));
    edtHighZone = percentEdit(this, "edtHighZone", zones.high);
    lbHighZone->setBuddy(edtHighZone);
    btnSalvaMano = new QToolButton(this);
    btnSalvaMano->setObjectName(QStringLiteral("btnSalvaMano"));
    btnSalvaMano->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnSalvaMano->setToolTip(QString::fromUtf8(keys.hint.def));

    auto *grid = new QGridLayout(this);
    grid->addWidget(lbLowZone, 0, 0);
    grid->addWidget(edtLowZone, 0, 1);
    grid->addWidget(lbHighZone, 1, 0);
    grid->addWidget(edtHighZone, 1, 1);
    // The save button spans both rows in column 2. Only the label column stretches.
    grid->addWidget(btnSalvaMano, 0, 2, 2, 1, Qt::AlignCenter);
    grid->setColumnStretch(0, 1);
    connect(btnSalvaMano, &QToolButton::clicked, this, &ZoneLimitsBox::btnSalvaManoClick);
}

void ZoneLimitsBox::applyTexts(const WindowTexts &texts) {
    texts.apply({
        {this, keys_.heading},
        {lbLowZone, keys_.low},
        {lbHighZone, keys_.high},
        {btnSalvaMano, keys_.hint, WindowTexts::Use::Hint},
    });
    // The message keeps its %1 placeholder, which is filled with the ini path only when a save
    // fails.
    saveFailed_ = texts.text(keys_.saveFailed);
}

// Both values are read from the spin boxes at the click, so editing alone changes nothing in the
// settings.
void ZoneLimitsBox::btnSalvaManoClick() {
    // Memory takes the limits even when the file cannot be written: the gauge shows them for
    // this run, and the operator learns that the next start will not.
    if (!settings_.saveZones({edtLowZone->value(), edtHighZone->value()}))
        boxes_.warning(window(), saveFailed_.arg(settings_.passwordIniPath()));
}
