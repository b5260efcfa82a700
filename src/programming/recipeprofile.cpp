/*
 * Turns recipe segments into the points of the planned setpoint curve. setpointProfile trims
 * trailing unused segments, then walks the rest, adding a ramp time from rampMinutes before each
 * segment after the first and a flat hold drawn as two points.
 */
#include "programming/recipeprofile.h"

#include <cmath>

namespace {

bool unused(const ProfileSegment &s) {
    return s.setpoint == 0 && s.ramp == 0 && s.minutes == 0;
}

// From 20 °C to 50 °C at a rate of 10 gives 3 minutes. A rate of 0 or below steps, and negative
// ramp minutes count as 0.
double rampMinutes(ProfileRamp ramp, const ProfileSegment &s, int from) {
    switch (ramp) {
    case ProfileRamp::Step:
        return 0;
    case ProfileRamp::RatePerMinute:
        return s.ramp > 0 ? std::abs(s.setpoint - from) / double(s.ramp) : 0;
    case ProfileRamp::Minutes:
        return std::max(0, s.ramp);
    }
    return 0;
}

} // namespace

QList<QPointF> setpointProfile(const QList<ProfileSegment> &segments, ProfileRamp ramp,
                               int openEndMinutes) {
    qsizetype used = segments.size();
    while (used > 0 && unused(segments[used - 1]))
        --used;
    QList<QPointF> points;
    double t = 0;
    for (qsizetype i = 0; i < used; ++i) {
        const ProfileSegment &s = segments[i];
        if (i > 0) {
            const int from = segments[i - 1].setpoint;
            t += rampMinutes(ramp, s, from);
        }
        points << QPointF(t, s.setpoint);
        const bool openEnd = i == segments.size() - 1 && openEndMinutes > 0;
        t += openEnd ? openEndMinutes : std::max(0, s.minutes);
        points << QPointF(t, s.setpoint);
    }
    return points;
}
