#pragma once

class TAnalogMeter;

// The console's vacuum gauge: 167 x 149, "uHg" at the bottom, 0..2000 uHg in five ticks,
// green/yellow/red zones (the zone limits are the caller's: they are settings).
void setUpVacuumGauge(TAnalogMeter &m);
