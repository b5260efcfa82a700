/*
 * Builds the tray table's controls. A tab bar sits on its own row, then the enable box with the
 * copy and paste buttons, then a grid with a heading row over ten segment rows of setpoint, second
 * value and duration. Every control is kept in a public member, or in a member array indexed by
 * row, and each row editor carries its row index in the "tag" property. Nothing here reads or
 * stores values; the owner fills the editors and listens to their signals.
 */
#include "programming/ui/recipesegmenttable.h"

#include "programming/recipeshape.h"
#include "programming/ui/menufields.h"
#include "widgets/formattedspinbox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *iconButton(QWidget *parent, const char *name, const char *theme, const char *caption,
                        const char *hint) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    // The icon alone says little to an operator who has not used the editor before; where
    // the desktop has no copy and paste icons the caption stands alone.
    b->setText(QString::fromUtf8(caption));
    // The text-beside-icon style is set only when there is an icon; without one the button keeps
    // its default style and its caption shows alone.
    if (QIcon::hasThemeIcon(QLatin1String(theme))) {
        b->setIcon(QIcon::fromTheme(QLatin1String(theme)));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

// Makes a bold heading centred over its column.
QLabel *header(QWidget *parent, const char *name, const char *caption) {
    auto *l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

RecipeSegmentTable::RecipeSegmentTable(QWidget *parent) : QWidget(parent) {
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);

    auto *top = new QHBoxLayout;
    TabControlBandeja = new QTabBar(this);
    TabControlBandeja->setObjectName(QStringLiteral("TabControlBandeja"));
    TabControlBandeja->setExpanding(false);
    TabControlBandeja->setUsesScrollButtons(true);
    TabControlBandeja->setDrawBase(false);
    ckbEnableTray = new QCheckBox(builtInText(lang::MenuExterno_tray_enable), this);
    ckbEnableTray->setObjectName(QStringLiteral("ckbEnableTray"));
    btCopy = iconButton(this, "btCopy", "edit-copy", lang::MenuExterno_btCopy.def,
                        lang::MenuExterno_btCopyHint.def);
    btpaste = iconButton(this, "btpaste", "edit-paste", "Colar", lang::MenuExterno_btpasteHint.def);
    // The tabs get the table's whole width: four or five trays show without scrolling.
    v->addWidget(TabControlBandeja);
    top->addWidget(ckbEnableTray);
    top->addStretch();
    top->addWidget(btCopy);
    top->addWidget(btpaste);
    v->addLayout(top);

    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    lbSetP1 = header(this, "lbSetP1", lang::MenuExterno_graficoSetpoint.def);
    lbPot1 = header(this, "lbPot1", "Rampa (°C/min)");
    lbTempo1 = header(this, "lbTempo1", lang::MenuExterno_tempoColuna.def);
    grid->addWidget(lbSetP1, 0, 1);
    grid->addWidget(lbPot1, 0, 2);
    grid->addWidget(lbTempo1, 0, 3);
    // Each editor is at least as wide as a signed four-digit value in the current font, plus 40
    // pixels of room.
    const int editWidth = fontMetrics().horizontalAdvance(QStringLiteral("+0000")) + 40;
    for (int r = 0; r < Rows; ++r) {
        auto *label = new QLabel(QStringLiteral("Segmento %1").arg(r + 1), this);
        label->setObjectName(QStringLiteral("lbsegm%1").arg(r));
        auto *setpoint = new FormattedSpinBox(FormattedSpinBox::Style::Signed3, this);
        setpoint->setObjectName(QStringLiteral("edtSetp%1").arg(r));
        auto *second = new FormattedSpinBox(FormattedSpinBox::Style::ZeroPadded3, this);
        second->setObjectName(QStringLiteral("edtPot%1").arg(r));
        auto *time = new QLineEdit(this);
        time->setObjectName(QStringLiteral("EdtTmp%1").arg(r));
        // Every digit may be left blank, so leaving a half-typed duration still reaches the
        // check that tells the operator what is wrong with it.
        time->setInputMask(QStringLiteral("00:00;_"));
        // Every row starts at the zero duration rather than an empty mask.
        time->setText(durationText(0));
        time->setAlignment(Qt::AlignCenter);
        for (QWidget *w : std::initializer_list<QWidget *>{setpoint, second, time}) {
            // "tag" holds the row index 0..9, the same index as the member arrays filled below.
            w->setProperty("tag", r);
            w->setMinimumWidth(editWidth);
        }
        // The label's shortcut moves focus to the row's setpoint.
        label->setBuddy(setpoint);
        grid->addWidget(label, r + 1, 0);
        grid->addWidget(setpoint, r + 1, 1);
        grid->addWidget(second, r + 1, 2);
        grid->addWidget(time, r + 1, 3);
        lbsegm[std::size_t(r)] = label;
        edtSetp[std::size_t(r)] = setpoint;
        edtPot[std::size_t(r)] = second;
        EdtTmp[std::size_t(r)] = time;
    }
    // Only the three editor columns share extra width, evenly; the label column keeps its natural
    // width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    v->addLayout(grid);

    // Keyboard order follows the rows: a segment's three values, then the next segment.
    QWidget *previous = btpaste;
    // Starting from the paste button, Tab goes from the buttons into row 1's setpoint and then
    // through all thirty editors in row order.
    for (int r = 0; r < Rows; ++r) {
        for (QWidget *w : std::initializer_list<QWidget *>{
                 edtSetp[std::size_t(r)], edtPot[std::size_t(r)], EdtTmp[std::size_t(r)]}) {
            setTabOrder(previous, w);
            previous = w;
        }
    }
}

// Wraps RecipeDurationText so the table and its owner format durations the same way.
QString RecipeSegmentTable::durationText(int minutes) {
    return RecipeDurationText(minutes);
}
