#include "console/ui/overviewtile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

const QColor OnlineBackground(0xee, 0xf4, 0xfa);
const QColor AlarmBackground(0xfb, 0xe1, 0xe1);
const QColor OfflineBackground(0xd4, 0xd4, 0xd4);
const QColor OfflineText(0x5a, 0x5a, 0x5a);
const QColor AlarmRed(0xc6, 0x28, 0x28);
const QColor OfflineGrey(0x80, 0x80, 0x80);
const QColor NoAlarmGreen(0x2e, 0x7d, 0x32);
const QColor Border(0x9a, 0xa5, 0xb1);
const QColor SelectedBorder(0x1f, 0x5f, 0xa8);
const QColor AddressBlue(0x3d, 0x6d, 0x8f);
constexpr int SelectedBorderWidth = 3;

QLabel *label(QWidget *parent, const char *name, Qt::Alignment alignment = Qt::AlignLeft) {
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Names come from the settings: "<b>" in one is text, not markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(alignment | Qt::AlignVCenter);
    return l;
}

ElidedLabel *elided(QWidget *parent, const char *name, Qt::TextElideMode mode = Qt::ElideRight) {
    auto *l = new ElidedLabel(parent, mode);
    l->setObjectName(QLatin1String(name));
    return l;
}

void setText(QLabel *label, const QString &text) {
    if (label->text() != text)
        label->setText(text);
}

} // namespace

ElidedLabel::ElidedLabel(QWidget *parent, Qt::TextElideMode mode) : QLabel(parent), mode_(mode) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("M…")),
            QLabel::minimumSizeHint().height()};
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text(), mode_, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QString shown = shownText();
    p.setPen(palette().color(foregroundRole()));
    p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shown);
    // The whole text is one pointer rest away when it does not fit.
    const QString tip = shown == text() ? QString() : text();
    if (toolTip() != tip)
        setToolTip(tip);
}

OverviewTile::OverviewTile(int address, QWidget *parent) : QFrame(parent), address_(address) {
    setObjectName(QStringLiteral("tile%1").arg(address));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The address tells tiles apart whatever their names: it is the one thing of an equipment
    // the line itself fixes.
    lbEndereco = label(this, "lbEndereco", Qt::AlignRight);
    lbName = elided(this, "lbName", Qt::ElideMiddle);
    QFont bold = lbName->font();
    bold.setBold(true);
    lbName->setFont(bold);
    lbEndereco->setFont(bold);
    lbEndereco->setText(QString::number(address));
    lbEndereco->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("00")));
    QPalette blue = lbEndereco->palette();
    blue.setColor(QPalette::WindowText, AddressBlue);
    lbEndereco->setPalette(blue);
    // A model is a short text of the controller's: shown whole, never cut. Room for one of
    // thirteen digits is kept from the start, so the window that opens before any
    // equipment has answered is wide enough once the models come.
    lbModel = label(this, "lbModel");
    lbModel->setMinimumWidth(lbModel->fontMetrics().horizontalAdvance(QString(13, u'0')));
    lbAlarmes = label(this, "lbAlarmes", Qt::AlignHCenter);
    lbAlarmes->setFont(bold);
    lbAlarmes->setContentsMargins(5, 0, 5, 0);
    // Red says enough: in bold it would take the width a fifth column needs at 1024 pixels.
    lbGravando = label(this, "lbGravando", Qt::AlignRight);
    QPalette red = lbGravando->palette();
    red.setColor(QPalette::WindowText, AlarmRed);
    lbGravando->setPalette(red);
    // Two lines for the state: the longest states do not fit one line of a tile.
    lbStatus = label(this, "lbStatus");
    lbStatus->setFont(bold);
    lbStatus->setWordWrap(true);
    lbStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbStatus->setFixedHeight(2 * QFontMetrics(bold).lineSpacing());

    lbbVacuo = label(this, "lbbVacuo");
    lbVacuo = label(this, "lbVacuo", Qt::AlignRight);
    lbbCond = label(this, "lbbCond");
    lbCond = label(this, "lbCond", Qt::AlignRight);
    lbbBand = label(this, "lbbBand");
    lbBand = label(this, "lbBand", Qt::AlignRight);
    lbbDecorrido = elided(this, "lbbDecorrido");
    lbDecorrido = label(this, "lbDecorrido", Qt::AlignRight);

    auto *grid = new QGridLayout(this);
    // Five tiles across a 1024-pixel screen: every pixel of padding counts five times.
    const int m = SelectedBorderWidth + 2;
    grid->setContentsMargins(m, m - 1, m, m - 1);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(0);
    // The name takes what the address and the alarm count leave; the model what the recording
    // mark leaves.
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(lbEndereco);
    top->addWidget(lbName, 1);
    top->addWidget(lbAlarmes);
    grid->addLayout(top, 0, 0, 1, 2);
    auto *second = new QHBoxLayout;
    second->setSpacing(6);
    second->addWidget(lbModel, 1);
    second->addWidget(lbGravando);
    grid->addLayout(second, 1, 0, 1, 2);
    grid->addWidget(lbStatus, 2, 0, 1, 2);
    // Each reading is a line of its own: a caption on the left, its value on the right. No
    // column is shared, so a long caption ("Condensador") takes no room from a long value (a
    // tray range) of another line.
    const std::pair<QLabel *, QLabel *> rows[] = {
        {lbbVacuo, lbVacuo}, {lbbCond, lbCond}, {lbbBand, lbBand}, {lbbDecorrido, lbDecorrido}};
    int row = 3;
    for (const auto &[caption, value] : rows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        // The elapsed time is longer than the other readings: its caption takes what is left.
        line->addWidget(caption, caption == lbbDecorrido ? 1 : 0);
        if (caption != lbbDecorrido)
            line->addStretch(1);
        line->addWidget(value);
        grid->addLayout(line, row++, 0, 1, 2);
    }
    grid->setColumnStretch(0, 1);
    showLook();
}

void OverviewTile::setCaptions(const Captions &captions) {
    captions_ = captions;
    setText(lbbVacuo, captions.vacuum);
    setText(lbbCond, captions.condenser);
    setText(lbbBand, captions.trays);
    setToolTip(captions.hint);
    // The range takes the room the widest usual one needs, so a tile keeps its width as the
    // readings change.
    lbBand->setMinimumWidth(
        lbBand->fontMetrics().horizontalAdvance(QStringLiteral("+00.0 .. +00.0 °C")));
    // The recording mark keeps its room while there is none: a tile must not grow wider than
    // its column when a recording starts.
    lbGravando->setMinimumWidth(
        lbGravando->fontMetrics().horizontalAdvance(QStringLiteral("● ") + captions.recording));
    setText(lbGravando, view_.recording ? QStringLiteral("● ") + captions_.recording : QString());
    showAlarms();
}

void OverviewTile::showView(const TileView &view) {
    if (shown_ && view == view_)
        return;
    const bool first = !shown_;
    const TileView old = std::exchange(view_, view);
    shown_ = true;
    setText(lbName, view.name);
    setText(lbModel, view.model);
    setText(lbStatus, view.state);
    setText(lbVacuo, view.vacuum);
    setText(lbCond, view.condenser);
    setText(lbBand, view.trays);
    setText(lbbDecorrido, view.elapsedCaption);
    setText(lbDecorrido, view.elapsed);
    if (first || old.recording != view.recording)
        setText(lbGravando,
                view.recording ? QStringLiteral("● ") + captions_.recording : QString());
    if (first || old.alarms != view.alarms || old.online != view.online ||
        old.answering != view.answering) {
        showAlarms();
        showLook();
    }
    if (first || old.name != view.name)
        setAccessibleName(view.name);
}

QSize OverviewTile::sizeHint() const {
    const QSize hint = QFrame::sizeHint();
    const QMargins m = layout()->contentsMargins();
    const int name = lbName->fontMetrics().horizontalAdvance(lbName->text());
    const int top = m.left() + lbEndereco->sizeHint().width() + 6 + name + 6 +
                    lbAlarmes->sizeHint().width() + m.right();
    return hint.expandedTo({top, hint.height()});
}

void OverviewTile::showAlarms() {
    setText(lbAlarmes, captions_.alarms.contains(QLatin1String("%1"))
                           ? captions_.alarms.arg(view_.alarms)
                           : captions_.alarms + QString::number(view_.alarms));
    // No alarm on a dryer that answers is the usual case: it stays quiet, green text on the
    // tile; a count to look at, or a dryer that cannot be seen, gets a filled badge.
    const bool quiet = view_.answering && view_.alarms == 0;
    QPalette pal = lbAlarmes->palette();
    pal.setColor(QPalette::Window, alarmColor());
    pal.setColor(QPalette::WindowText, quiet ? alarmColor() : QColor(Qt::white));
    lbAlarmes->setPalette(pal);
    lbAlarmes->setAutoFillBackground(!quiet);
}

void OverviewTile::showLook() {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background());
    pal.setColor(QPalette::WindowText, view_.answering ? QColor(Qt::black) : OfflineText);
    setPalette(pal);
    update();
}

// A dryer that does not answer looks as one that is offline: nothing on it is the present.
QColor OverviewTile::background() const {
    if (!view_.answering)
        return OfflineBackground;
    return view_.alarms > 0 ? AlarmBackground : OnlineBackground;
}

// An alarm shows red whatever the link does: the link alarm of an equipment that stopped
// answering is one of them.
QColor OverviewTile::alarmColor() const {
    if (view_.alarms > 0)
        return AlarmRed;
    return view_.answering ? NoAlarmGreen : OfflineGrey;
}

void OverviewTile::setSelected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

void OverviewTile::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    p.fillRect(rect(), background());
    const int width = selected_ ? SelectedBorderWidth : 1;
    QPen pen(selected_ ? SelectedBorder : Border, width);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal inset = width / 2.0;
    p.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(width + 1, width + 1, -width - 1, -width - 1);
        focus.backgroundColor = background();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void OverviewTile::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void OverviewTile::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        // As a button does: letting go outside the tile takes the click back.
        if (rect().contains(event->position().toPoint()))
            emit chosen(address_);
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void OverviewTile::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        emit chosen(address_);
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        emit stepRequested(address_, event->key());
        event->accept();
        return;
    default:
        break;
    }
    QFrame::keyPressEvent(event);
}

void OverviewTile::focusInEvent(QFocusEvent *event) {
    QFrame::focusInEvent(event);
    update();
}

void OverviewTile::focusOutEvent(QFocusEvent *event) {
    QFrame::focusOutEvent(event);
    update();
}
