#include "plot/ExampleReport.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace orvane::plot {

measurements_t exampleReport() {
    using namespace std::string_literals;
    measurements_t report;
    // Assigned as strings: GCC 12 misreads the inlined copy from a literal (-Wrestrict).
    report.date = "14/03/2025"s;
    report.time = "10:42:07"s;
    report.experiment_name = "Ethanol 50 ppm"s;
    report.repeat_no = "1"s;
    report.baseline = 60;
    report.absorb = 120;
    report.pause = 30;
    report.desorb = 120;
    report.flush = 60;
    report.wait = 30;
    report.total_profile_time = 420;
    report.points_per_second = 2;
    const int points = report.total_profile_time * report.points_per_second;
    report.points_stored = points;

    // Each sensor: a resting level, a rise while the gas is let in (Absorb), a hold (Pause), an
    // exponential fall back (Desorb, Flush), and a little noise. The noise comes straight from
    // mt19937, whose output is the same on every platform.
    std::mt19937 noise(20250314u);
    const auto jitter = [&noise] { return (static_cast<double>(noise()) / 4294967295.0) - 0.5; };
    constexpr int sensors = 8;
    report.tbl_rows.reserve(static_cast<std::size_t>(points));
    for (int r = 0; r < points; ++r) {
        const double t = r / 2.0;
        std::vector<double> readings;
        readings.reserve(sensors);
        for (int j = 0; j < sensors; ++j) {
            const double rest = 120.0 + 35.0 * j;
            const double gain = 260.0 - 22.0 * j;
            const double rise = 18.0 + 6.0 * j;
            const double fall = 25.0 + 5.0 * j;
            double level = 0.0;
            const double atPause = 1.0 - std::exp(-120.0 / rise);
            if (t < 60)
                level = 0.0;
            else if (t < 180)
                level = 1.0 - std::exp(-(t - 60) / rise);
            else if (t < 210)
                level = atPause;
            else
                level = atPause * std::exp(-(t - 210) / fall);
            readings.push_back(rest + gain * level + 3.0 * jitter());
        }
        report.tbl_rows.emplace_back(r + 1, std::move(readings), 41.5 + 0.4 * std::sin(t / 40.0));
    }
    return report;
}

}  // namespace orvane::plot
