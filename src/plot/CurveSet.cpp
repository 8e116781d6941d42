/*
 * Builds chart data from a report: phaseBands lays the phase durations end to end, and
 * makeCurveSet turns the row-wise readings into one series per sensor. The two are independent,
 * and makeCurveSet leaves the bands empty.
 */
#include "plot/CurveSet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvane::plot {

std::vector<PhaseBand> phaseBands(const measurements_t& report) {
    const std::array<std::pair<const char*, std::int32_t>, 6> phases{{
        {"BaseLine", report.baseline},
        {"Absorb", report.absorb},
        {"Pause", report.pause},
        {"Desorb", report.desorb},
        {"Flush", report.flush},
        {"Wait", report.wait},
    }};
    // 64-bit sum: six 32-bit durations cannot overflow it, so a wrapped sum never "adds up".
    std::int64_t sum = 0;
    for (const auto& [name, duration] : phases) {
        if (duration < 0) return {};
        sum += duration;
    }
    // Durations of 60, 120, 30, 120, 60 and 30 pass only with a total of 420; otherwise the bands
    // would not cover the profile.
    if (report.total_profile_time <= 0 || sum != report.total_profile_time) return {};

    std::vector<PhaseBand> bands;
    bands.reserve(phases.size());
    std::int64_t start = 0;
    for (const auto& [name, duration] : phases) {
        bands.push_back({name, static_cast<double>(start), static_cast<double>(start + duration)});
        start += duration;
    }
    return bands;
}

CurveSet makeCurveSet(const measurements_t& selected,
                      const std::vector<std::vector<double>>* normalized, double timeStep) {
    CurveSet curves;
    curves.timeStep = (timeStep > 0.0 && std::isfinite(timeStep)) ? timeStep : 1.0;
    const auto& rows = selected.tbl_rows;
    if (rows.empty()) return curves;

    // The first row fixes the number of curves: extra readings in later rows are dropped.
    const std::size_t sensors = rows.front().readings.size();
    constexpr double missing = std::numeric_limits<double>::quiet_NaN();
    curves.names.reserve(sensors);
    curves.series.assign(sensors, std::vector<double>(rows.size(), missing));
    for (std::size_t j = 0; j < sensors; ++j) curves.names.push_back("Sensor-" + std::to_string(j));

    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<double>* source = &rows[r].readings;
        // Rows beyond the end of `normalized` stay NaN instead of falling back to raw readings,
        // which would mix two scales in one curve.
        if (normalized) source = r < normalized->size() ? &(*normalized)[r] : nullptr;
        if (!source) continue;
        const std::size_t n = std::min(sensors, source->size());
        for (std::size_t j = 0; j < n; ++j) curves.series[j][r] = (*source)[j];
    }
    return curves;
}

}  // namespace orvane::plot
