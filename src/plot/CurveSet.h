#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plot/Decimate.h"
#include "report/measurements.h"

namespace orvane::plot {

// One shaded phase of the measuring profile, in seconds from the start of the record.
struct PhaseBand {
    std::string name;
    double startSeconds = 0.0;
    double endSeconds = 0.0;
};

// Everything the chart window draws. Texts are display text (UTF-8).
struct CurveSet {
    std::vector<std::string> names;  // legend names, as the table shows them ("Sensor-0"...)
    std::vector<std::vector<double>> series;  // one per curve, one value per data point
    double timeStep = 1.0;                    // seconds between data points (> 0)
    std::vector<PhaseBand> phases;            // empty = draw no bands
    std::string title;                        // chart title, e.g. experiment name and file name
    std::string fileName;                     // window title "Curves - <fileName>"; may be empty
    // The report index of each curve's sensor (as ticked), when known; empty: the positions.
    std::vector<std::int32_t> sensors;
    // The colour of each curve, as an index into the window's colours; empty: one per curve.
    std::vector<std::size_t> colours;
};

// The six phases BaseLine, Absorb, Pause, Desorb, Flush and Wait as consecutive bands from 0 s,
// all six (a phase of duration 0 gives an empty band), when no duration is negative and they add
// up to total_profile_time, which must be > 0; otherwise no bands.
std::vector<PhaseBand> phaseBands(const measurements_t& report);

// Curves of a record already cut to the ticked sensors: one per reading position of the first
// row, named "Sensor-{position}", one value per row. `normalized` (rows x sensors, e.g. the
// normalised sample rows) replaces the readings when given; a value missing from a short row
// (of either source) is NaN. A `timeStep` that is not > 0 becomes 1. Title, file name and
// phases are left for the caller.
CurveSet makeCurveSet(const measurements_t& selected,
                      const std::vector<std::vector<double>>* normalized, double timeStep);

}  // namespace orvane::plot
