#pragma once

#include "report/measurements.h"

namespace orvane::plot {

// A built-in example report for the chart's screenshots: "Ethanol 50 ppm", eight sensors over the
// six phases of a 420 s profile at 2 points per second (840 data points). Each sensor rests, rises
// while the gas is let in (Absorb), holds (Pause) and falls back (Desorb, Flush), with a little
// noise from a fixed seed: every call, on every platform, gives the same record.
measurements_t exampleReport();

}  // namespace orvane::plot
