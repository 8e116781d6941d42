#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace orvane::plot {

// Min/max decimation of one series for drawing: the index range [first, last) (clamped to the
// series) is split into `pixels` buckets of consecutive data points, and of each bucket the
// minimum and the maximum are kept, in their time order (one point when they are the same data
// point), so that no spike disappears. The first and the last finite point of the range are always
// kept. A range of at most 2 x `pixels` points is returned whole. Points are (time in seconds =
// index x `timeStep`, value); NaN and infinite values are left out (the line joins their finite
// neighbours). An empty range, an empty series or `pixels` 0 give no points.
std::vector<std::pair<double, double>> decimateMinMax(const std::vector<double>& values,
                                                      double timeStep, std::size_t first,
                                                      std::size_t last, std::size_t pixels);

}  // namespace orvane::plot
