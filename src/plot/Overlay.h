#pragma once

#include <string>
#include <vector>

#include "plot/CurveSet.h"

// Curves of several reports drawn over one another, the first as the reference: the same
// sensors of each, on the reference's time grid, and optionally each minus the reference.
namespace orvane::plot {

// The value of `values` (a data point every `timeStep` seconds from 0) at `t` seconds, linear
// between the two data points around it; NaN before the first or after the last data point, and
// next to a value that is not a number.
double valueAt(const std::vector<double>& values, double timeStep, double t);

// `values` taken every `step` seconds, on a grid of `targetStep` seconds over the same time:
// floor((n - 1) x step / targetStep) + 1 points (a report at another rate keeps its duration).
std::vector<double> resample(const std::vector<double>& values, double step, double targetStep);

struct OverlayMember {
    std::string label;  // the report's file name, for the legend
    CurveSet curves;    // its curves; `sensors` says which sensor each is
};

// The overlay of `members` (the first is the reference): for every curve of the reference, the
// curve of the same sensor of each member (by CurveSet::sensors, else by position), resampled to
// the reference's time step, named "<label> <curve name>" and coloured by member. A member that
// lacks a sensor just has no curve for it. With `difference`, the members after the first only,
// each curve minus the reference's curve of the same sensor at the same time (NaN where the
// reference has no data point, beyond its end). Phases, title and file name are the reference's.
CurveSet overlay(const std::vector<OverlayMember>& members, bool difference);

}  // namespace orvane::plot
