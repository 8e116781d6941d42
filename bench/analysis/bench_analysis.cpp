// Times the complete results table (nine builders, each with its own transposition and copies)
// and the sensor-values table of a generated report.
//
//   bench_analysis [data points = 1000000] [sensors = 16] [repeats = 5]
//
// Figures are the best of the repeats, on one thread.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "analysis/CurveAnalysis.h"
#include "analysis/ResultsTable.h"
#include "analysis/SensorValues.h"
#include "analysis/SortValues.h"

namespace {

using Clock = std::chrono::steady_clock;

// A measuring run as the device writes it: per sensor a baseline, a rise while absorbing, a
// fall while desorbing, noise; readings and humidity rounded to two decimals as in report text.
orvane::measurements_t makeRecord(std::size_t points, std::size_t sensors) {
    orvane::measurements_t record;
    record.points_per_second = 10;
    record.points_stored = static_cast<std::int32_t>(points);
    record.tbl_rows.reserve(points);
    // The fixed seed gives the same record for the same two sizes, so separate runs time equal
    // work.
    std::mt19937 gen(2806241141u);
    std::normal_distribution<double> noise(0.0, 0.4);
    // The phases scale with the length: at 1,000,000 points the rise starts at t = 200,000, the
    // fall at 600,000, and tau is 50,001 rows. Each phase lasts 0.4 of the record, about 8 tau, so
    // the curve all but levels off before the next one.
    const double absorbAt = 0.2 * static_cast<double>(points);
    const double desorbAt = 0.6 * static_cast<double>(points);
    const double tau = 0.05 * static_cast<double>(points) + 1;
    for (std::size_t r = 0; r < points; ++r) {
        const double t = static_cast<double>(r);
        std::vector<double> readings(sensors);
        for (std::size_t s = 0; s < sensors; ++s) {
            const double base = 200.0 + 35.0 * static_cast<double>(s);
            const double height = 80.0 + 10.0 * static_cast<double>(s);
            double x = base;
            // The fall is subtracted while the rise term goes on, so x has no jump at desorbAt and
            // returns towards base. Before noise, sensor 0 climbs from 200 to about 280 and back;
            // one tau after absorbAt it stands near 200 + 80 * 0.632 = 250.6.
            if (t >= absorbAt) x += height * (1.0 - std::exp(-(t - absorbAt) / tau));
            if (t >= desorbAt) x -= height * (1.0 - std::exp(-(t - desorbAt) / tau));
            readings[s] = std::round((x + noise(gen)) * 100.0) / 100.0;
        }
        const double humidity = std::round((45.0 + 5.0 * std::sin(t * 1e-4)) * 100.0) / 100.0;
        record.tbl_rows.emplace_back(static_cast<std::int32_t>(r + 1), std::move(readings),
                                     humidity);
    }
    return record;
}

// Keeps the smallest time, because interruptions by other processes only lengthen a run. The
// repeats share whatever work captures by reference, so changes made there carry over to the next
// call. With no repeats the result would be 1e300; main rules that out.
double bestSeconds(int repeats, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// The divisor cells must not be zero. For example, 0.8 s over 16,000,000 cells prints 800.0 ms and
// 50.00 ns.
void report(const std::string& what, double seconds, double cells) {
    std::cout << std::left << std::setw(34) << what << std::right << std::fixed
              << std::setprecision(1) << std::setw(9) << seconds * 1e3 << " ms  "
              << std::setprecision(2) << std::setw(7) << seconds * 1e9 / cells
              << " ns per data point and sensor\n";
}

// Only a missing argument gets the fallback; text that does not begin with a number reads as 0,
// which main refuses.
std::size_t argument(int argc, char** argv, int i, std::size_t fallback) {
    return argc > i ? static_cast<std::size_t>(std::strtoull(argv[i], nullptr, 10)) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t points = argument(argc, argv, 1, 1000000);
    const std::size_t sensors = argument(argc, argv, 2, 16);
    const int repeats = static_cast<int>(argument(argc, argv, 3, 5));
    if (points == 0 || sensors == 0 || repeats < 1) {
        std::cerr << "usage: bench_analysis [data points >= 1] [sensors >= 1] [repeats >= 1]"
                  << std::endl;
        return 2;
    }
    const double cells = static_cast<double>(points) * static_cast<double>(sensors);

    std::cout << "report: " << points << " data points x " << sensors << " sensors, best of "
              << repeats << "\n";
    const orvane::measurements_t record = makeRecord(points, sensors);
    // Worked out once here, so that this call adds nothing to the figures of the builders that
    // take ts.
    const double ts = orvane::timeStep(record);

    orvane::DataTable results("report-values");
    report("results table (fillResultsTable)",
           bestSeconds(repeats, [&] { orvane::fillResultsTable(record, results, 1.0, 5); }), cells);

    struct Builder {
        const char* name;
        std::function<void(orvane::DataTable&)> run;
    };
    // The lambdas hold references to record and ts, which both outlive this list. The 1.0 and 5
    // repeat what fillResultsTable was given, so the stabilize figure is for the same settings.
    const std::vector<Builder> builders = {
        {"  amplitude", [&](auto& t) { orvane::dataRowCalculateAmplitude(record, t); }},
        {"  trapezoidal area", [&](auto& t) { orvane::dataRowTrapezoidalArea(record, t); }},
        {"  time to stabilize",
         [&](auto& t) { orvane::dataRowTimeToStabilize(record, t, 1.0, 5); }},
        {"  ratio of deviations", [&](auto& t) { orvane::dataRowCalculateSDRatio(record, t); }},
        {"  gradients", [&](auto& t) { orvane::dataRowCalculateMaxMinGradient(record, t); }},
        {"  smoothness", [&](auto& t) { orvane::dataRowComputeSmoothness(record, t, ts); }},
        {"  curve length", [&](auto& t) { orvane::dataRowCalculateCurveLength(record, t, ts); }},
        {"  skewness", [&](auto& t) { orvane::dataRowCalculateSkewness(record, t); }},
        {"  surface to volume",
         [&](auto& t) { orvane::dataRowSurfaceAreaToVolumeRatio(record, t, ts); }},
    };
    // The builders write to a copy, so that results keeps what fillResultsTable left for the check
    // at the end.
    orvane::DataTable scratch = results;
    for (const auto& b : builders) {
        report(b.name, bestSeconds(repeats, [&] { b.run(scratch); }), cells);
    }
    report("  of which transposition",
           bestSeconds(repeats,
                       [&] {
                           auto series = orvane::transpose_sensor_values(record.tbl_rows);
                           // Testing the result gives the transposition a visible use, so it
                           // cannot be dropped as dead work. The series is freed before the lambda
                           // returns, so that time counts too.
                           if (series.empty()) std::abort();
                       }),
           cells);

    const std::vector<double> first = orvane::transpose_sensor_values(record.tbl_rows).front();
    // One series is sorted, so the divisor is its length and not points times sensors.
    const double sortCells = static_cast<double>(first.size());
    report("sort one series: sortAscending",
           bestSeconds(repeats,
                       [&] {
                           // Each repeat sorts a fresh copy, since from the second on it would
                           // otherwise meet sorted values. Both sorts pay for the same copy, so
                           // the difference between their figures comes from the sorting.
                           std::vector<double> copy = first;
                           orvane::sortAscending(copy);
                       }),
           sortCells);
    report("sort one series: std::sort",
           bestSeconds(repeats,
                       [&] {
                           std::vector<double> copy = first;
                           std::sort(copy.begin(), copy.end());
                       }),
           sortCells);

    orvane::DataTable values("sensor-values", orvane::RegionalFormat::decimalComma());
    report("sensor values (addSensorValueRows)",
           bestSeconds(repeats,
                       [&] {
                           // The table outlives the repeats, so the columns of the previous one
                           // are cleared before new ones are added; the rows come last, once their
                           // columns exist.
                           values.clearColumns();
                           orvane::addSensorValueColumns(values, sensors);
                           orvane::addSensorValueRows(values, record);
                       }),
           cells);
    std::cout << "sensor-values table: " << values.rowCount() << " rows, "
              << values.storageBytes() / (1024 * 1024) << " MiB of cells\n";
    // The same table was filled on every repeat, so the 11 rows also show that fills do not pile
    // up: five that did would leave 55.
    return results.rowCount() == 11 ? 0 : 1;
}
