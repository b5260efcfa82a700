#include "widgets/analogmetermath.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <numbers>

namespace meter {

int roundHalfEven(double v) {
    // nearbyint follows the current rounding mode; make sure it is to-nearest (ties to even).
    const int saved = std::fegetround();
    if (saved != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    if (saved != FE_TONEAREST)
        std::fesetround(saved);
    return static_cast<int>(r);
}

double sinDeg(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360.0;
    const double k = a / 30.0;
    if (k == std::floor(k)) {
        switch (static_cast<int>(k)) {
        case 0:
        case 6:
            return 0.0;
        case 1:
        case 5:
            return 0.5;
        case 3:
            return 1.0;
        case 7:
        case 11:
            return -0.5;
        case 9:
            return -1.0;
        default:
            break; // 60, 120, 240, 300: irrational, fall through to the library
        }
    }
    return std::sin(a * std::numbers::pi / 180.0);
}

double cosDeg(double degrees) {
    return sinDeg(degrees + 90.0);
}

double ellipseRadius(double a, double b, double theta) {
    if (a <= 0 || b <= 0)
        return 0;
    if (a == b)
        return a; // exact for circles, so ties in pointOffset stay ties
    const double c = cosDeg(theta);
    const double s = sinDeg(theta);
    return a * b / std::sqrt(a * a * c * c + b * b * s * s);
}

QPointF pointOffsetF(double a, double b, double theta) {
    const double r = ellipseRadius(a, b, theta);
    return {-r * sinDeg(theta), r * cosDeg(theta)};
}

QPoint pointOffset(double a, double b, double theta) {
    const QPointF p = pointOffsetF(a, b, theta);
    return {roundHalfEven(p.x()), roundHalfEven(p.y())};
}

double qtArcAngle(double a, double b, double theta) {
    // Our direction theta is Qt's polar angle 270 - theta; on an ellipse x = a cos t,
    // y = b sin t, the direction alpha is reached at t = atan2(a sin alpha, b cos alpha).
    const double alpha = 270.0 - theta;
    return std::atan2(a * sinDeg(alpha), b * cosDeg(alpha)) * 180.0 / std::numbers::pi;
}

double qtArcSpan(double a, double b, double a0, double a1) {
    const double polar = a0 - a1;
    double span = qtArcAngle(a, b, a1) - qtArcAngle(a, b, a0);
    // Polar and parametric angles agree on the axes, so the spans differ by less than 90
    // degrees: bring the parametric one within a half turn of the polar one.
    while (span - polar > 180.0)
        span -= 360.0;
    while (span - polar < -180.0)
        span += 360.0;
    return span;
}

int fitVerticalRadius(int h, int w, float s) {
    if (s >= 90)
        return h;
    const float c = static_cast<float>(w / 2.0 * cosDeg(s));
    const float sn = static_cast<float>(sinDeg(s));
    auto reach = [&](int l) {
        const float lf = static_cast<float>(l);
        return lf + lf * c / std::sqrt(lf * lf * sn * sn + c * c);
    };
    // For any sane width reach(l) >= l, so l never needs to pass h; the bound only keeps a
    // degenerate (negative) width from looping for ever.
    const int bound = std::max(h, 0) + 1;
    int l = h / 2;
    while (l <= bound && reach(l) < static_cast<float>(h))
        ++l;
    return l - 1;
}

float valueToAngle(const Scale &scale, float v) {
    if (!scale.LogScale)
        return linearAngle(scale, v);
    const float start = scale.StartAngle();
    // A degenerate range has no direction to offer: everything sits at the start.
    if (scale.Min <= 0 || v <= 0 || scale.Max <= scale.Min)
        return start;
    return start + std::log10(v / scale.Min) * static_cast<float>(scale.AngularRange) /
                       std::log10(scale.Max / scale.Min);
}

float linearAngle(const Scale &scale, float v) {
    const float start = scale.StartAngle();
    if (scale.Max <= scale.Min)
        return start;
    return start +
           (v - scale.Min) * static_cast<float>(scale.AngularRange) / (scale.Max - scale.Min);
}

float tickValue(const Scale &scale, int i, int count) {
    if (count < 2)
        return scale.Min;
    return scale.Min + static_cast<float>(i) * (scale.Max - scale.Min) / (count - 1);
}

float tickLabelValue(const Scale &scale, int i, int count) {
    if (!scale.LogScale || count < 2 || scale.Min <= 0)
        return tickValue(scale, i, count);
    return scale.Min *
           std::pow(scale.Max / scale.Min, static_cast<float>(i) / static_cast<float>(count - 1));
}

Geometry computeGeometry(int w, int h, int lineHeight, float startAngle) {
    Geometry g;
    g.Margin = (w + h) / 40;
    const int availH = h - 2 * g.Margin - (lineHeight + 2);
    const int availW = w - 2 * g.Margin;
    const int ry = fitVerticalRadius(availH, availW, startAngle);
    g.CenterY = g.Margin + ry;
    g.CenterX = w / 2;
    const int rx = g.CenterX - g.Margin;
    g.OuterRadii = QSize(rx, ry);
    const int t = (w + h) / 25;
    g.InnerRadii = QSize(rx - t, ry - t);
    return g;
}

int tickLength(int w, int h) {
    return (w + h) / 35;
}

int knobRadius(int knobSize, int w, int h) {
    return knobSize * (w + h) / 400;
}

QPoint tickLabelTopLeft(QPoint p, QSize text, float e) {
    const int w = text.width();
    const int h = text.height();
    auto part = [](int len, float num) { return static_cast<int>(static_cast<float>(len) * num); };
    if (e < 45)
        return {p.x() - w, p.y() - h};
    if (e == 45)
        return {p.x(), p.y() - h};
    if (e < 135)
        return {p.x(), p.y() - part(h, (135 - e) / 90)};
    if (e <= 225)
        return {p.x() - part(w, (e - 135) / 90), p.y()};
    if (e < 315)
        return {p.x() - w, p.y() - part(h, (e - 225) / 90)};
    return {p.x() - part(w, 1 - (e - 315) / 90), p.y() - h};
}

int captionTopBottom(const Geometry &g, int h, int lineHeight, int textHeight, int vertAdj) {
    const int ring = g.OuterRadii.height() - g.InnerRadii.height();
    return (g.Margin + g.CenterY + h - lineHeight - 2 - ring) / 2 + vertAdj - textHeight / 2;
}

int captionTopTop(const Geometry &g, int vertAdj) {
    return (2 * g.CenterY - g.Margin - g.InnerRadii.height() - 1) / 2 + vertAdj;
}

QString formatNumber(double v, int precision, int digits, bool abbreviate,
                     const QString &decimalPoint) {
    QString letter;
    if (abbreviate) {
        if (v >= 1000000.0) {
            v /= 1000000.0;
            letter = QStringLiteral("M");
        } else if (v >= 1000.0) {
            v /= 1000.0;
            letter = QStringLiteral("k");
        }
    }
    QString text = QString::number(v, 'f', digits);
    qsizetype intDigits = text.indexOf(u'.');
    if (intDigits < 0)
        intDigits = text.size();
    if (text.startsWith(u'-'))
        --intDigits;
    if (intDigits > precision)
        text = QString::number(v, 'E', std::max(precision - 1, 0));
    // A value that rounds to zero reads "0", not "-0".
    if (text.startsWith(u'-') && std::all_of(text.begin() + 1, text.end(),
                                             [](QChar ch) { return !ch.isDigit() || ch == u'0'; }))
        text.remove(0, 1);
    text.replace(u'.', letter.isEmpty() ? decimalPoint : letter);
    return text;
}

} // namespace meter
