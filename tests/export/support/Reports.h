#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Test support: device report texts for the batch and command-line tests.
namespace orvane::test {

// A report with one data point per row of `readings` (ids from 1; humidity 40 + row / 10, with
// one decimal) and the header "Acquired data point per second=<rate>" unless rate is 0.
std::string reportText(const std::vector<std::vector<double>>& readings, int rate = 2);

// A report of `points` data points of `sensors` smooth curves; `seed` varies the curves, so that
// two reports of different seeds differ in every sensor.
std::string curveReport(std::size_t sensors, std::size_t points, unsigned seed, int rate = 2);

}  // namespace orvane::test
