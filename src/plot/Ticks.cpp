/*
 * Picks a round tick spacing for an axis and a label format to match it.
 */
#include "plot/Ticks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvane::plot {

double niceStep(double range, double ticks) {
    const double raw = range / std::max(ticks, 1.0);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double mantissa = raw / power;
    // For range 100 and 8 ticks, raw is 12.5, power 10 and mantissa 1.25, giving a step of 10.
    const double step = mantissa < 1.5 ? 1.0 : mantissa < 3.5 ? 2.0 : mantissa < 7.5 ? 5.0 : 10.0;
    return step * power;
}

std::string tickLabelFormat(double step) {
    if (step >= 1e7 || step < 1e-6) return "%.3g";
    // A step of 0.05 has logarithm -1.3, floored to -2: two decimals. The 1e-9 guards exact powers
    // of ten against a logarithm just below the whole number.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, decimals).ptr;
    return "%." + std::string(digits, end) + "f";
}

std::optional<AxisTicks> axisTicks(double min, double max, double length, bool horizontal) {
    const double range = max - min;
    if (!(range > 0.0) || !std::isfinite(range)) return std::nullopt;
    const double ticks = length > 0 ? length / (horizontal ? 90.0 : 45.0) : 8.0;
    const double step = niceStep(range, ticks);
    // Flooring goes down for negatives too: min -3 with step 2 anchors at -4.
    return AxisTicks{std::floor(min / step) * step, step, tickLabelFormat(step)};
}

}  // namespace orvane::plot
