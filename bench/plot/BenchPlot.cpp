// bench_plot [points [sensors]]: times what opening a large report's chart costs.
//   1. turning a record into curves (makeCurveSet),
//   2. min/max decimation of every curve to 1,000 pixels,
//   3. the same through MinMaxIndex, as the window does on every zoom and pan step,
//   4. with the window: setCurves + first paint, panning steps and zooming out again.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "plot/CurveSet.h"

#ifdef ORVANE_BENCH_CHART
#include <QApplication>
#include <QChart>
#include <QGraphicsView>
#include <QValueAxis>

#include "ui/chart/CurveChartWindow.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock cannot be set back, so a change of the system time during a run cannot distort
// a figure or turn it negative.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Fixed notation with one decimal: 1234.56 becomes "1234.6 ms". A value too long for the buffer
// makes to_chars fail, and the text is then just " ms".
std::string ms(double value) {
    char text[32];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return std::string(text, ec == std::errc() ? end : text) + " ms";
}

// Reads a positive count and takes the fallback for anything else. The whole text must be a
// number, so "12x" falls back although from_chars reads 12 from it; "0" falls back through the
// last test, and "-5" because an unsigned value takes no sign.
std::size_t argument(int argc, char** argv, int index, std::size_t fallback) {
    if (argc <= index) return fallback;
    std::size_t value = 0;
    const char* text = argv[index];
    const auto [end, ec] = std::from_chars(text, text + std::strlen(text), value);
    return ec == std::errc() && *end == '\0' && value > 0 ? value : fallback;
}

// A record of `points` rows: slow curves with noise and a few spikes, like a long run.
orvane::measurements_t makeRecord(std::size_t points, std::size_t sensors) {
    orvane::measurements_t report;
    report.points_per_second = 10;
    report.tbl_rows.reserve(points);
    // A fixed seed gives the same record on every run with the same arguments, which keeps the
    // timings comparable.
    std::mt19937 random(7);
    for (std::size_t r = 0; r < points; ++r) {
        std::vector<double> readings(sensors);
        for (std::size_t j = 0; j < sensors; ++j) {
            const double t = static_cast<double>(r) / static_cast<double>(points);
            // Sensor j runs through j + 1 slow cycles between 0 and 200 * (j + 1), plus noise from
            // 0 to 9.99. With 16 sensors the last one therefore reaches about 3200, and the curves
            // differ in both height and speed.
            readings[j] =
                100.0 * static_cast<double>(j + 1) * (1.0 + std::sin(6.283 * t * (j + 1))) +
                static_cast<double>(random() % 1000) / 100.0;
        }
        // Single-row spikes at rows 5, 99,996, 199,987 and so on, 11 in a million rows. The sensor
        // varies with the row: of 16, row 5 hits index 5 and row 99,996 index 12. Such a lone peak
        // is what a min/max decimation has to keep.
        if (r % 99'991 == 5) readings[r % sensors] += 5000.0;
        report.tbl_rows.emplace_back(static_cast<std::int32_t>(r), std::move(readings), 40.0);
    }
    return report;
}

// Sorts its own copy, so the caller's order stays. It needs at least one value; for an even count
// it takes the upper middle one, index 10 of 20.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t points = argument(argc, argv, 1, 1'000'000);
    const std::size_t sensors = argument(argc, argv, 2, 16);
    constexpr std::size_t pixels = 1000;
    std::cout << "bench_plot: " << points << " data points x " << sensors << " sensors"
              << std::endl;

    const orvane::measurements_t record = makeRecord(points, sensors);
    auto start = Clock::now();
    orvane::plot::CurveSet curves =
        orvane::plot::makeCurveSet(record, nullptr, orvane::timeStep(record));
    std::cout << "  makeCurveSet (record to curves)        " << ms(msSince(start)) << std::endl;

    std::vector<double> runs;
    std::size_t kept = 0;
    for (int run = 0; run < 7; ++run) {
        start = Clock::now();
        // Reset in each run, so the printed count is that of one pass over all curves and not the
        // sum of seven.
        kept = 0;
        for (const auto& series : curves.series)
            kept += orvane::plot::decimateMinMax(series, curves.timeStep, 0, series.size(), pixels)
                        .size();
        runs.push_back(msSince(start));
    }
    std::cout << "  decimate all curves to " << pixels << " pixels     " << ms(median(runs))
              << " (median of 7, " << kept << " points kept)" << std::endl;

    start = Clock::now();
    // Building the indexes is timed on its own, as it is paid once per record, while the
    // decimations timed after it are repeated for every view.
    std::vector<orvane::plot::MinMaxIndex> indexes;
    indexes.reserve(curves.series.size());
    for (const auto& series : curves.series) indexes.emplace_back(series);
    std::cout << "  MinMaxIndex of all curves              " << ms(msSince(start)) << std::endl;
    // One time covers the decimation of every curve over the rows from first to last; the points
    // themselves are dropped. Building the indexes is not included, so the figure compares
    // directly with the plain decimation above.
    const auto timeIndexed = [&](std::size_t first, std::size_t last) {
        std::vector<double> times;
        for (int run = 0; run < 7; ++run) {
            const auto t0 = Clock::now();
            for (const auto& index : indexes) index.decimate(curves.timeStep, first, last, pixels);
            times.push_back(msSince(t0));
        }
        return median(times);
    };
    std::cout << "  indexed decimation, whole record       " << ms(timeIndexed(0, points))
              << " (median of 7)" << std::endl;
    // The middle tenth: rows 450,000 to 550,000 of a million. Multiplying before dividing keeps
    // the integer arithmetic from rounding 45 / 100 down to 0.
    std::cout << "  indexed decimation, a tenth            "
              << ms(timeIndexed(points * 45 / 100, points * 55 / 100)) << " (median of 7)"
              << std::endl;
    // The indexes were built from the series in curves, which are moved into the window below, so
    // they are dropped first.
    indexes.clear();

#ifdef ORVANE_BENCH_CHART
    // Qt picks its platform plugin when QApplication is constructed, so this has to come before
    // it. A platform already set in the environment is kept, which allows a run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orvane::ui::ScriptedDialogs dialogs;
    orvane::ui::CurveChartWindow window(dialogs);
    window.resize(1200, 700);
    auto* view = qobject_cast<QGraphicsView*>(window.chartView());

    start = Clock::now();
    // The curves are moved, not copied, so curves must not be read after this line.
    window.setCurves(std::move(curves));
    window.show();
    // Delivers the pending show and layout events, so that the repaint that follows draws the
    // window at its final size.
    QApplication::processEvents();
    view->viewport()->repaint();
    std::cout << "  chart window: setCurves, show, paint   " << ms(msSince(start)) << std::endl;

    // repaint() paints before it returns, whereas update() would only queue a paint and could
    // merge several steps into one. Each time thus holds one step and its own painting.
    const auto paintedSteps = [&](auto step, int count) {
        std::vector<double> times;
        for (int i = 0; i < count; ++i) {
            const auto t0 = Clock::now();
            step();
            view->viewport()->repaint();
            times.push_back(msSince(t0));
        }
        return median(times);
    };
    QChart* chart = window.chart();
    const double panAll = paintedSteps([&] { chart->scroll(10, 0); }, 20);
    std::cout << "  pan step, whole record shown           " << ms(panAll) << " (median of 20)"
              << std::endl;
    // Both bounds are computed from the old maximum before setRange changes it. This call lies
    // outside the timed steps, so the pan figure has no zoom in it.
    window.timeAxis()->setRange(window.timeAxis()->max() * 0.45, window.timeAxis()->max() * 0.55);
    const double panTenth = paintedSteps([&] { chart->scroll(10, 0); }, 20);
    std::cout << "  pan step, a tenth of the record shown  " << ms(panTenth) << " (median of 20)"
              << std::endl;
    const double reset = paintedSteps([&] { window.resetZoom(); }, 5);
    std::cout << "  reset zoom to the whole record         " << ms(reset) << " (median of 5)"
              << std::endl;
#else
    std::cout << "  (chart window not built: configure with ORVANE_WITH_GUI=ON)" << std::endl;
#endif
    return 0;
}
