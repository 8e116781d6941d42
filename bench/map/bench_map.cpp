// Time of the map of 200 reports of 8 sensors x 600 data points (88 features): the features
// (the results tables) once, then the components, the projection and both tables, which is what
// the goal of 0.5 s covers.
// Usage: bench_map [repeats]   (default 20; the figure printed is the median)
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "map/MapFeatures.h"
#include "map/MapTables.h"
#include "table/NumberText.h"

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    constexpr std::size_t kReports = 200, kSensors = 8, kPoints = 600;
    int repeats = 20;
    // Text that is not a number leaves the default of 20 in place.
    if (argc > 1)
        std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), repeats);

    std::mt19937 engine(1);
    std::normal_distribution<double> noise(0.0, 0.02);
    std::vector<orvane::measurements_t> reports(kReports);
    orvane::FeatureSet set;
    std::vector<std::string> files;
    for (std::size_t r = 0; r < kReports; ++r) {
        const bool positive = r % 2 == 0;
        // Even reports are positive, odd ones negative. The noise adds a spread of only 0.05 *
        // 0.02 = 0.001 against a gap of 0.4, so gains near 1.2 and 0.8 keep the two groups well
        // apart.
        const double gain = (positive ? 1.2 : 0.8) + 0.05 * noise(engine);
        for (std::size_t t = 0; t < kPoints; ++t) {
            orvane::measurements_t::tbl_row_t row;
            row.id = static_cast<std::int32_t>(t + 1);
            for (std::size_t c = 0; c < kSensors; ++c) {
                // x runs from 0 to 599/600 and the bump peaks at x = 0.3, that is t = 180. There
                // sensor 1 of a positive report reads about 1.1 + 1.2 * 1.1 = 2.42.
                const double x = static_cast<double>(t) / kPoints;
                row.readings.push_back(1.0 + 0.1 * c +
                                       gain * (1 + 0.1 * c) * std::exp(-4 * (x - 0.3) * (x - 0.3)) +
                                       noise(engine));
            }
            reports[r].tbl_rows.push_back(std::move(row));
        }
        // Reports 0 to 179 are labelled, 90 of each class; the last 20 are the unlabelled ones to
        // project. Entry r of classes, files and rows belongs to the same report, so the three
        // must be filled in the same order.
        set.classes.push_back(
            r < 180 ? (positive ? orvane::MapClass::Positive : orvane::MapClass::Negative)
                    : orvane::MapClass::Unlabelled);
        files.push_back("report-" + std::to_string(r) + ".txt");
    }
    std::vector<std::int32_t> sensors(kSensors);
    for (std::size_t c = 0; c < kSensors; ++c) sensors[c] = static_cast<std::int32_t>(c);

    const auto f0 = Clock::now();
    for (std::size_t r = 0; r < kReports; ++r) {
        // The feature names are asked for with the first report only; the others are computed from
        // the same sensor list.
        set.rows.push_back(
            *orvane::reportFeatures(reports[r], sensors, 1.0, 5, r == 0 ? &set.names : nullptr));
    }
    const double featuresMs = std::chrono::duration<double, std::milli>(Clock::now() - f0).count();

    std::vector<double> times;
    std::size_t components = 0, cells = 0;
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = Clock::now();
        const orvane::ReportMap map = orvane::computeMap(set);
        const orvane::DataTable scores = orvane::mapScoresTable(map, files, set.classes);
        const orvane::DataTable loadings = orvane::mapLoadingsTable(map);
        // Adding up the sizes uses both tables, and a total of zero makes the exit status 1.
        cells +=
            scores.rowCount() * scores.columnCount() + loadings.rowCount() * loadings.columnCount();
        // The clock is read before the map and the tables are destroyed, so freeing them is not
        // counted.
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        components = map.components();
    }
    // The median is read by position and needs sorted times: of 20 it is index 10, the upper of
    // the two middle ones.
    std::sort(times.begin(), times.end());
    std::printf(
        "features of %zu reports of %zu sensors x %zu data points (%zu features): %.1f ms\n"
        "map (components, projection of 20 unlabelled, both tables): median %.3f ms "
        "of %d runs, %zu components (goal: under 500 ms)\n",
        kReports, kSensors, kPoints, set.names.size(), featuresMs, times[times.size() / 2], repeats,
        components);
    return cells > 0 ? 0 : 1;
}
