// bench_trend [runs]: times a trend of many runs (default 10,000):
//   1. reading their summary workbook back and computing the trend of one column,
//   2. with the window: opening the summary, the first paint, zoom steps in and out (the wheel's
//      step) and pan steps, each painted; the frames per second are 1000 / the median step.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "export/ExcelWrapper.h"
#include "table/NumberText.h"
#include "trend/DateTimeText.h"
#include "trend/SummaryTrend.h"

#ifdef ORVANE_BENCH_CHART
#include <QApplication>
#include <QChart>
#include <QGraphicsView>

#include "ui/chart/TrendChartWindow.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string ms(double value) {
    char text[32];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return std::string(text, ec == std::errc() ? end : text) + " ms";
}

// Works on a copy, so the caller's list keeps its order. An empty list gives 0; an even count
// gives the upper middle value, index 10 of 20.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// A summary of `runs` runs a minute apart: a P score near 0.9 with a slow drift and a few
// Negative runs, and 8 sensors x 11 features of noise, as convert --summary writes it.
orvane::DataTable makeSummary(std::size_t runs) {
    // The columns are added in the order of the numeric indexes used below: 0 to 2 for the file,
    // status and date, 3 to 90 for the features, 91 to 93 for the scores and verdict. Feature f of
    // sensor s is at 3 + 11 * s + f, so the last one is 3 + 77 + 10 = 90. Another column added in
    // front would shift all of these.
    orvane::DataTable t("Summary");
    for (const char* c : {"File", "Status", "Date and time"}) t.addColumn(c);
    for (int s = 0; s < 8; ++s) {
        for (int f = 0; f < 11; ++f) {
            t.addColumn("Sensor-" + std::to_string(s) + " Feature " + std::to_string(f));
        }
    }
    for (const char* c : {"P score", "N score", "Verdict"}) t.addColumn(c);
    // The fixed seed makes the summary the same for the same number of runs.
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 0.01);
    for (std::size_t r = 0; r < runs; ++r) {
        orvane::DataRow row = t.newRow();
        row.set(0, "run" + std::to_string(r) + ".txt");
        row.set(1, "converted");
        row.set(2, orvane::trend::isoDateTime(1.7e9 + 60.0 * static_cast<double>(r)));
        for (std::size_t c = 3; c < 3 + 88; ++c) row.set(c, orvane::numberText(1 + noise(random)));
        // Runs 13, 1010, 2007 and so on are Negative, 11 of them in 10,000, so the trend has clear
        // outliers at known places.
        const bool negative = r % 997 == 13;
        // The sine moves the score between 0.88 and 0.92 before noise, with one period in about
        // 3,140 runs, so 10,000 runs show roughly three slow waves. A Negative run is fixed at
        // 0.2.
        const double p =
            negative ? 0.2 : 0.9 + 0.02 * std::sin(static_cast<double>(r) / 500.0) + noise(random);
        row.set(91, orvane::numberText(p));
        // Taken from the unrounded p, so the two scores add up to 1 except for the rounding of
        // their texts.
        row.set(92, orvane::numberText(1 - p));
        row.set(93, negative ? "Negative" : "Positive");
        t.addRow(row);
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t runs = 10'000;
    // An argument that does not start with a number leaves the default of 10,000.
    if (argc > 1) std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), runs);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench-trend-" + std::to_string(runs) + ".xlsx"))
            .string();
    // The date-time as a date cell, as the batch run writes it.
    const orvane::DataTable table = makeSummary(runs);
    // Written before any timing starts, so neither making nor saving the workbook is part of a
    // figure.
    orvane::ExcelWrapper::SaveDataTables({{&table, "Summary", {2}}}, path);
    std::cout << "Trend of " << runs << " runs (" << path << ")" << std::endl;

    std::vector<double> reads, trends;
    // Declared outside the loop because each pass reads the workbook into it and then computes the
    // trend from it, with the two parts timed separately.
    orvane::trend::SummaryTable summary;
    for (int i = 0; i < 5; ++i) {
        auto start = Clock::now();
        summary = orvane::trend::readSummary(path);
        reads.push_back(msSince(start));
        start = Clock::now();
        // The same reference in all five passes, of kind First with a count of 100, so each pass
        // does the same work.
        orvane::trend::TrendReference first;
        first.kind = orvane::trend::TrendReference::Kind::First;
        first.first = 100;
        const auto trend = orvane::trend::computeTrend(summary, "P score", first);
        trends.push_back(msSince(start));
    }
    std::cout << "  read the summary back                  " << ms(median(reads))
              << " (median of 5)" << std::endl;
    std::cout << "  trend of the P score, limits and rules " << ms(median(trends))
              << " (median of 5)" << std::endl;

#ifdef ORVANE_BENCH_CHART
    // Must be set before QApplication is constructed, which is when Qt loads its platform plugin.
    // A value from the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orvane::ui::ScriptedDialogs dialogs;
    orvane::ui::TrendChartWindow window(dialogs);
    window.resize(1200, 700);
    auto* view = qobject_cast<QGraphicsView*>(window.chartView());
    auto start = Clock::now();
    // The window is given the path and not the table read above, so the workbook has to stay on
    // disk until here, and this figure includes opening it.
    window.openSummary(QString::fromStdString(path));
    window.show();
    QApplication::processEvents();
    view->viewport()->repaint();
    std::cout << "  window: open, show, first paint        " << ms(msSince(start)) << std::endl;

    // Each step is followed by a repaint() that draws before it returns, so no painting is left
    // over for the next step's time.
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
    // The rate follows from the step time alone: 16.7 ms gives 1000 / 16.7, rounded to 60 frames
    // per second.
    const auto report = [](const char* what, double step) {
        std::cout << "  " << what << ms(step) << " (median of 20, " << std::round(1000.0 / step)
                  << " frames per second)" << std::endl;
    };
    // The empty step leaves only the repaint, a baseline for the steps below that also change the
    // view.
    report("paint, every run shown               ", paintedSteps([] {}, 20));
    // The order of these reports matters, as each starts from the view the last one left. Twenty
    // steps of 1.25 multiply to about 87, so the pan steps that follow move a strongly enlarged
    // view, and the twenty steps of 1 / 1.25 then undo the enlargement.
    report("zoom in step (x 1.25)                ", paintedSteps([&] { chart->zoom(1.25); }, 20));
    report("pan step, zoomed in                  ",
           paintedSteps([&] { chart->scroll(10, 0); }, 20));
    report("zoom out step                        ",
           paintedSteps([&] { chart->zoom(1 / 1.25); }, 20));
    // Called outside paintedSteps, so the call itself is not timed, only the paints after it.
    window.resetZoom();
    report("paint after a reset of the zoom      ", paintedSteps([] {}, 20));
#else
    std::cout << "  (window not built: configure with ORVANE_WITH_GUI=ON)" << std::endl;
#endif
    // Removed last, after the reads and the window have used it.
    std::filesystem::remove(path);
    return 0;
}
