#pragma once

#include <optional>
#include <string>

namespace orvane::plot {

// A step of 1, 2 or 5 times a power of ten that splits `range` (> 0, finite) into about `ticks`
// parts; fewer than one part counts as one.
double niceStep(double range, double ticks);

// printf format for tick labels at `step` (> 0): "%.Nf" with as many decimals as the step needs
// ("%.0f" for 1 and more), "%.3g" for steps from 1e7 up or below 1e-6, where plain digits would
// crowd the axis.
std::string tickLabelFormat(double step);

struct AxisTicks {
    double anchor = 0.0;    // a tick at this value: the largest multiple of the step <= min
    double interval = 1.0;  // the step between ticks
    std::string labelFormat;
};

// The ticks of an axis showing [min, max] over `length` pixels: about one label per 90 px across
// a horizontal axis or per 45 px up a vertical one; a length of 0 or less (a plot area not laid
// out yet) gets 8 parts. Nothing for a range that is not > 0 and finite (NaN included).
std::optional<AxisTicks> axisTicks(double min, double max, double length, bool horizontal);

}  // namespace orvane::plot
