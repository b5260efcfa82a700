#pragma once

#include <QList>
#include <QPointF>

// The tray setpoint a recipe plans over time, as the recipe editor draws it: a wrong sign or
// a missing zero in one segment shows as a spike before the recipe reaches the dryer.

// One segment as the profile needs it.
struct ProfileSegment {
    int setpoint = 0; // °C
    int ramp = 0;     // °C/min or min, as the ramp kind says; with steps the second column's
                      // value (power), which only tells whether the segment is in use
    int minutes = 0;  // time held at the setpoint
};

// How a segment's setpoint is reached from the one before.
enum class ProfileRamp {
    Step,          // at once (power control, versions 1 and 3)
    RatePerMinute, // at ramp °C per minute (PID, ramp type 0); a rate of 0 steps
    Minutes,       // over ramp minutes (PID, ramp type 1)
};

// Points (x in minutes from the first segment, y in °C) of the planned setpoint. The tray's
// temperature before the first segment is not part of the recipe, so the curve starts at the
// first setpoint. Segments after the last one that holds any value are unused and left out;
// a segment with no time between others is drawn, as the spike it makes. With openEndMinutes
// the list's last segment has no duration of its own (version 1's second) and is drawn held
// for that long.
QList<QPointF> setpointProfile(const QList<ProfileSegment> &segments, ProfileRamp ramp,
                               int openEndMinutes = 0);
