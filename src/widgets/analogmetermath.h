#pragma once

// The gauge's arithmetic, kept free of painting so every number the dial is built from can be
// checked on its own. Angles are degrees measured from straight down (6 o'clock), growing
// clockwise on screen; screen y grows downward.

#include <QPoint>
#include <QSize>
#include <QString>

namespace meter {

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int roundHalfEven(double v);

// Sine and cosine of an angle in degrees, exact at multiples of 30 and 90 degrees so that
// points on the axes and at 30-degree steps land where the arithmetic says.
double sinDeg(double degrees);
double cosDeg(double degrees);

// Distance from the centre to the ellipse with radii a (horizontal) and b (vertical) along
// the direction at angle theta; 0 for a degenerate ellipse.
double ellipseRadius(double a, double b, double theta);

// Offset from the centre of the point at angle theta on the ellipse (a, b), each component
// rounded to the nearest integer with ties to even.
QPoint pointOffset(double a, double b, double theta);

// Same point without rounding, for smooth outlines.
QPointF pointOffsetF(double a, double b, double theta);

// Qt's arcs (QPainterPath::arcTo, drawArc, drawPie) take the ellipse's parametric angle,
// in degrees counter-clockwise from 3 o'clock. This is the parametric angle of the point in
// direction theta (our convention) on the ellipse (a, b).
double qtArcAngle(double a, double b, double theta);

// Parametric span from direction a0 to direction a1 on the ellipse (a, b): negative, as the
// dial grows clockwise.
double qtArcSpan(double a, double b, double a0, double a1);

// Largest vertical radius l such that an ellipse with vertical radius l and horizontal radius
// w / 2 still fits, from its top down to its points at the start angle s, into the height h.
int fitVerticalRadius(int h, int w, float s);

struct Scale {
    float Min = 0;
    float Max = 100;
    int AngularRange = 270;
    bool LogScale = false;

    float StartAngle() const { return (360 - AngularRange) / 2.0f; }
};

// Angle of a value with the scale's own mapping (logarithmic when LogScale is on).
float valueToAngle(const Scale &scale, float v);

// Angle of a value with the linear mapping, whatever LogScale says: ticks and their labels
// are always spread evenly.
float linearAngle(const Scale &scale, float v);

// Value placed at tick i of count (count >= 2): evenly spaced on the linear scale; the label
// of a logarithmic scale shows Min * (Max / Min) ^ (i / (count - 1)) instead.
float tickValue(const Scale &scale, int i, int count);
float tickLabelValue(const Scale &scale, int i, int count);

struct Geometry {
    int Margin = 0;
    int CenterX = 0;
    int CenterY = 0;
    QSize OuterRadii; // width = horizontal radius, height = vertical radius
    QSize InnerRadii;

    friend bool operator==(const Geometry &, const Geometry &) = default;
};

// Layout of a dial of w x h pixels whose text lines are lineHeight high.
Geometry computeGeometry(int w, int h, int lineHeight, float startAngle);

// Length by which the ticks reach inward from the inner ellipse: (W + H) div 35.
int tickLength(int w, int h);

// Labels sit this far inside the inner end of their tick: touching it, the tick reads as a
// minus sign ("-20" for 20) or a dash.
constexpr int TickLabelGap = 2;

// Knob radius: knobSize * (W + H) div 400.
int knobRadius(int knobSize, int w, int h);

// Top-left corner of a tick label of the given text size whose anchor (the inner end of the
// tick) is p, at tick angle e: the label is pushed inward so it never crosses its tick.
QPoint tickLabelTopLeft(QPoint p, QSize text, float e);

// Caption tops. Below the dial the caption is centred between the face and the value line;
// above, between the top of the face and the centre.
int captionTopBottom(const Geometry &g, int h, int lineHeight, int textHeight, int vertAdj);
int captionTopTop(const Geometry &g, int vertAdj);

// Value or tick text: fixed point with `digits` decimals, scientific once the integer part
// needs more than `precision` digits. With abbreviate, 1000 and above read as k and a
// million and above as M, the letter standing where the decimal separator would be.
QString formatNumber(double v, int precision, int digits, bool abbreviate,
                     const QString &decimalPoint);

} // namespace meter
