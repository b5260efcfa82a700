/*
 * Runs the technical menu window and its leaving protocol. Picture buttons toggle relays in
 * relays_, and a MenuArrayForm binds one power editor per tray. A send builds the "06" plan from
 * both, and it is refused when no plan fits. Every way out, whether btnCancelaClick, reject or
 * leaveForExit, goes through leave(). leave() waits while a transfer is busy, then runs the "07"
 * plan, and closeAfterLeaving closes the dialog and emits left() only when that plan ends. The
 * flags leaving_, leaveWaiting_, left_ and exiting_ keep "07" from starting twice and let reject()
 * finally close once left_ is set.
 */
#include "programming/ui/tformtechnical.h"

#include "link/equipment.h"
#include "programming/ui/menufields.h"
#include "widgets/formattedspinbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The relay's picture: a lit green lamp while it is forced on, a dark one while off.
QIcon relayPicture(bool on) {
    // 28 by 28 pixels, the same size relayButton gives the icon.
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    p.setBrush(on ? QColor(0x20, 0xd0, 0x20) : QColor(0x70, 0x70, 0x70));
    p.drawEllipse(QRectF(3, 3, 22, 22));
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        // A translucent white highlight gives the lit lamp its shine; the off lamp has none.
        p.drawEllipse(QRectF(8, 7, 8, 6));
    }
    return QIcon(pixmap);
}

QToolButton *relayButton(QWidget *parent, const QString &name, bool on, int tag) {
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(relayPicture(on));
    b->setIconSize(QSize(28, 28));
    b->setAutoRaise(true);
    // The tag holds the relay number, 1-based; the click handlers read it back instead of
    // capturing k.
    b->setProperty("tag", tag);
    return b;
}

QLabel *columnHeading(QWidget *parent, const char *name, const char *caption) {
    auto *label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QLatin1String(name));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

TFormTechnical::TFormTechnical(const ProgrammingContext &context, const QStringList &relayCaptions,
                               QWidget *parent)
    : ProgrammingWindow(context, parent), trayCount_(qBound(0, int(equipment().TrayCount), Trays)) {
    setObjectName(QStringLiteral("TFormTechnical"));
    setWindowTitle(QStringLiteral("Técnico"));
    loadTexts();

    auto *v = new QVBoxLayout(this);
    lbCap = menuHeading(this, lang::MenuTechnical_capitulo);
    v->addWidget(lbCap);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    // Column 2 stays empty and only keeps the relay and power columns apart.
    grid->setColumnMinimumWidth(2, 24); // between the two columns
    lbRelay = columnHeading(this, "lbRelay", lang::MenuTechnical_relay.def);
    lbPower = columnHeading(this, "lbPower", lang::MenuTechnical_power.def);
    grid->addWidget(lbRelay, 0, 0, 1, 2);
    grid->addWidget(lbPower, 0, 3, 1, 2);
    const char *const designed[] = {"Condensador",
                                    "Freezer",
                                    "Bomba 1",
                                    "Bomba 2",
                                    "Solenoide fechamento",
                                    "Solenoide entrada ar",
                                    "Descongelamento",
                                    "valvula isolamento",
                                    "Porta",
                                    "Alarme"};
    // One array form serves every tray; build(k) creates lbBandeja[k] and edtPower[k] bound to
    // element k of Power.
    powers_ = MenuArrayForm<TechnicalMenu, Trays>(
        TechnicalMenu::layout(Trays), QStringLiteral("Power"),
        {&TechnicalMenu::Power, &lbBandeja, "lbBandeja", &edtPower, "edtPower", 1, "Bandeja"});
    for (int k = 0; k < Relays; ++k) {
        const int n = k + 1;
        const int row = n;
        // Every relay starts showing its off picture, because the on picture is hidden.
        lbOn[k] = relayButton(this, QStringLiteral("lbOn%1").arg(n), true, n);
        lbOff[k] = relayButton(this, QStringLiteral("lbOff%1").arg(n), false, n);
        lbOn[k]->hide();
        // Both pictures take one place; only one shows at a time.
        grid->addWidget(lbOn[k], row, 0);
        grid->addWidget(lbOff[k], row, 0);
        LbRel[k] = new QLabel(
            k < relayCaptions.size() ? relayCaptions.at(k) : QString::fromUtf8(designed[k]), this);
        LbRel[k]->setObjectName(QStringLiteral("LbRel%1").arg(n));
        grid->addWidget(LbRel[k], row, 1);
        // The off picture switches the relay on, and the on picture switches it off.
        connect(lbOff[k], &QToolButton::clicked, this,
                [this, b = lbOff[k]] { lbOff1Click(b->property("tag").toInt()); });
        connect(lbOn[k], &QToolButton::clicked, this,
                [this, b = lbOn[k]] { lbOn1Click(b->property("tag").toInt()); });

        // The editors for row k must exist before they are enabled and placed just below.
        powers_.build(k, this);
        // Only the trays the controller has get a power field in "06".
        lbBandeja[k]->setEnabled(k < trayCount_);
        edtPower[k]->setEnabled(k < trayCount_);
        grid->addWidget(lbBandeja[k], row, 3);
        grid->addWidget(edtPower[k], row, 4);
    }
    grid->setColumnStretch(1, 1);
    v->addLayout(grid);
    addFoot(v, Foot::SendAndBack);

    texts().apply({
        {this, lang::MenuTechnical_titulo, WindowTexts::Use::Title},
        {lbCap, lang::MenuTechnical_capitulo},
        {lbRelay, lang::MenuTechnical_relay},
        {lbPower, lang::MenuTechnical_power},
    });
    // Tray captions are numbered from 1, so k = 2 becomes the loaded text followed by " 3".
    // Without loaded texts, the captions build gave stay.
    if (texts().appliesTexts()) {
        const QString tray = texts().text(lang::MenuTechnical_bandeja);
        for (int k = 0; k < Trays; ++k)
            lbBandeja[k]->setText(tray + QLatin1Char(' ') + QString::number(k + 1));
    }
    adjustSize();
    setFixedSize(sizeHint());
}

void TFormTechnical::lbOff1Click(int n) {
    switchRelay(n, true);
}

void TFormTechnical::lbOn1Click(int n) {
    switchRelay(n, false);
}

void TFormTechnical::switchRelay(int n, bool on) {
    if (n == 0) // a picture without its tag stands for relay 1
        n = 1;
    // The pictures then follow relays_.relay(n) rather than `on`, so they show what the menu
    // holds.
    relays_.setRelay(n, on);
    if (n < 1 || n > Relays)
        return;
    lbOn[n - 1]->setVisible(relays_.relay(n));
    lbOff[n - 1]->setVisible(!relays_.relay(n));
}

TechnicalMenu TFormTechnical::fromControls() const {
    // The relays come from relays_, and the powers are filled over it from the editors.
    TechnicalMenu menu = relays_;
    powers_.read(&menu);
    return menu;
}

std::optional<ProgrammingWindow::MenuTransfer> TFormTechnical::sendTransfer() {
    const aparelho &e = equipment();
    const std::optional<TransferPlan> plan =
        TechnicalSendPlan(context().address, e.Family, e.VersionLevel, trayCount_, fromControls());
    if (!plan)
        return std::nullopt; // the editors hold no power that does not fit its field
    return MenuTransfer{
        *plan,
        {texts().text(lang::MenuTechnical_msg21), texts().text(lang::MenuTechnical_msg22)},
        {},
        [this](const TransferResult &) {
            // A leave asked while this "06" ran was deferred; it goes ahead now, whatever the
            // result.
            if (leaveWaiting_)
                leave();
        }};
}

void TFormTechnical::btnCancelaClick() {
    leave();
}

void TFormTechnical::reject() {
    // Only after "07" has finished does Esc or the close box reach the base class and close
    // normally.
    if (left_) {
        ProgrammingWindow::reject();
        return;
    }
    leave();
}

void TFormTechnical::leaveForExit() {
    // Set before leave() so that a closed port or a transfer that cannot start still closes the
    // window.
    exiting_ = true;
    leave();
}

void TFormTechnical::leave() {
    // While "07" is running, or once the window has left, a second request does nothing.
    if (left_ || leaving_)
        return;
    if (isBusy()) {
        // A "06" is on the line: "07" follows it.
        leaveWaiting_ = true;
        return;
    }
    // Cleared so that the follow-up of an earlier "06" does not call leave() again.
    leaveWaiting_ = false;
    if (!context().link->port().isOpen()) {
        // Nothing can reach the controller. The operator is told and may try again once the
        // line is back; a console that quits cannot wait for that.
        if (exiting_)
            closeAfterLeaving();
        else
            portIsOpen();
        return;
    }
    // Set before runTransfer so that any request arriving meanwhile returns at the guard.
    leaving_ = true;
    const bool started = runTransfer(
        TechnicalLeavePlan(context().address),
        {texts().text(lang::MenuTechnical_msg21), texts().text(lang::MenuTechnical_msg22)}, {},
        [this](const TransferResult &) { closeAfterLeaving(); });
    // When the plan did not start, leaving_ is reset so a later try can run. Unless the console is
    // quitting, the window stays open.
    if (!started) {
        leaving_ = false;
        if (exiting_)
            closeAfterLeaving();
    }
}

void TFormTechnical::closeAfterLeaving() {
    leaving_ = false;
    // left_ is set before done() so that hasLeft() and any later reject() see the window as gone;
    // done() closes without passing through reject().
    left_ = true;
    done(QDialog::Rejected);
    Q_EMIT left();
}
