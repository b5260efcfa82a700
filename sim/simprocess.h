#pragma once

namespace sim {

struct Equipment;

// A small physical model of one freeze dryer: freezing, condenser pull-down, vacuum
// pump-down, then drying steps on rising shelf setpoints, products lagging the shelves.
// Advanced in simulated seconds; the state codes follow each family's state texts.
void advanceProcess(Equipment &e, double seconds);

// What "04" and "05" do to the model.
void startProcess(Equipment &e);
void stopProcess(Equipment &e);

} // namespace sim
