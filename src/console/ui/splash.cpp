/*
 * Draws a fixed-size, frameless splash window, centred on the primary screen's available area,
 * entirely in paintEvent: a vertical gradient, a pattern of faint line crystals and centred lines
 * of text.
 */
#include "console/ui/splash.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include <cmath>

TAbertura::TAbertura(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TAbertura"));
    setFixedSize(783, 477);
    // Without a primary screen the window stays where Qt places it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TAbertura::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x16, 0x2e, 0x47));
    sky.setColorAt(1, QColor(0x3d, 0x6d, 0x8f));
    p.fillRect(rect(), sky);
    // Frost crystals: the cold the machines work in.
    p.setPen(QPen(QColor(255, 255, 255, 40), 2));
    for (int i = 0; i < 14; ++i) {
        // Positions are spread by fixed multipliers modulo the window size: for i = 3, x = 411 %
        // 783 = 411, y = 60 + 267 % 357 = 327 and the radius is 14 + 3 * 9 = 41; y always stays
        // between 60 and height - 61.
        const QPointF c((i * 137) % width(), 60 + (i * 89) % (height() - 120));
        const qreal r = 14 + (i % 4) * 9;
        // Three lines through the centre at 0, 60 and 120 degrees, each 2r long, make a
        // six-pointed star.
        for (int k = 0; k < 3; ++k) {
            const qreal a = k * 3.14159265 / 3;
            p.drawLine(c + QPointF(r * std::cos(a), r * std::sin(a)),
                       c - QPointF(r * std::cos(a), r * std::sin(a)));
        }
    }
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(30);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 90, width(), 70), Qt::AlignCenter,
               QStringLiteral("Tavrel - Liofilizador"));
    f.setBold(false);
    f.setPointSizeF(15);
    p.setFont(f);
    p.drawText(QRectF(0, 190, width(), 40), Qt::AlignCenter,
               QStringLiteral("Sistema de Monitoramento de Liofilizadores "));
    p.drawText(QRectF(0, 232, width(), 40), Qt::AlignCenter, QStringLiteral("Ver. 3.0 - Build 06"));
    f.setPointSizeF(10);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRectF(0, height() - 60, width(), 30), Qt::AlignCenter,
               QStringLiteral("Suporte técnico: consulte o fornecedor do seu equipamento"));
}
