#include "programming/ui/tformprogress.h"

#include "settings/languagekeys.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

TFormProgress::TFormProgress(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TFormProgress"));
    // Never seen (no title bar), but it names the window to the desktop's task list.
    setWindowTitle(QString::fromUtf8(lang::Progresso_titulo.def));
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(8, 6, 8, 6);
    v->setSpacing(4);

    lbStatus = new QLabel(QStringLiteral("Enviando..."), frame);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    ProgressBar = new QProgressBar(frame);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setMinimum(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedHeight(16);
    Memo = new QPlainTextEdit(frame);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), frame);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnFechar);

    v->addWidget(lbStatus);
    v->addWidget(ProgressBar);
    v->addWidget(Memo, 1);
    v->addLayout(buttons);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::hide);
    setDetailsShown(false);
}

void TFormProgress::SetStatus(const QString &text) {
    lbStatus->setText(text);
}

void TFormProgress::SetMaximum(int n) {
    ProgressBar->setMaximum(n);
}

void TFormProgress::SetPosition(int n) {
    ProgressBar->setValue(qMin(n, ProgressBar->maximum()));
}

void TFormProgress::AddMessage(const QString &text) {
    Memo->appendPlainText(text);
}

void TFormProgress::ShowDetails() {
    setDetailsShown(true);
}

void TFormProgress::showForTransfer(QWidget *owner) {
    setOwner(owner ? owner->window() : nullptr);
    show();
    anchor();
    raise();
}

void TFormProgress::anchor() {
    // The window system judges a click by the window's transient parent, which Qt Widgets
    // takes from the parent widget only when the native window is made.
    QWidget *to = owner_ ? owner_.data() : parentWidget() ? parentWidget()->window() : nullptr;
    if (to && to->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(to->windowHandle());
}

void TFormProgress::setOwner(QWidget *owner) {
    if (owner_ == owner)
        return;
    if (owner_)
        owner_->removeEventFilter(this);
    owner_ = owner;
    if (owner_)
        owner_->installEventFilter(this);
}

bool TFormProgress::eventFilter(QObject *watched, QEvent *event) {
    // A failure left on show outlives the window that started the transfer (the technical
    // menu closes even when its closing command failed): it passes to the window below, the
    // one that is modal now, or it would take no click.
    if (watched == owner_ && event->type() == QEvent::Hide && !event->spontaneous()) {
        QWidget *below = owner_->parentWidget() ? owner_->parentWidget()->window() : nullptr;
        setOwner(below);
        if (isVisible())
            anchor();
    }
    return QWidget::eventFilter(watched, event);
}

void TFormProgress::showEvent(QShowEvent *event) {
    Memo->clear();
    setDetailsShown(false);
    centreOnScreen();
    QWidget::showEvent(event);
}

void TFormProgress::setDetailsShown(bool shown) {
    Memo->setVisible(shown);
    btnFechar->setVisible(shown);
    setFixedSize(WindowWidth, shown ? DetailsHeight : CompactHeight);
    if (isVisible())
        centreOnScreen();
}

void TFormProgress::centreOnScreen() {
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect r(QPoint(), size());
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
}
