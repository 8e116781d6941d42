/*
 * Makes device report texts in memory, so that tests need no recorded report. curveReport fills a
 * table of smooth, rounded readings and passes it to reportText, which writes the header, the
 * captions, a tab-separated line per data point and the closing line. Nothing is random or kept
 * between calls, so equal arguments give equal text.
 */
#include "Reports.h"

#include <charconv>
#include <cmath>

namespace orvane::test {

namespace {

void appendNumber(std::string& out, double v) {
    char buf[64];
    // Gives the shortest digits that read back as the same double, whatever the locale; 64 bytes
    // hold the longest such text.
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

}  // namespace

std::string reportText(const std::vector<std::vector<double>>& readings, int rate) {
    std::string text =
        "Date=12/03/2024\nTime=11:41:00\nName of the experiment = Test\nRepeat No.=1\n"
        "BaseLine=10\nAbsorb=20\nPause=5\nDesorb=20\nFlush=10\nWait=5\nTotal Profile Time=70\n";
    if (rate != 0) text += "Acquired data point per second=" + std::to_string(rate) + "\n";
    text += "Total data point stored=" + std::to_string(readings.size()) + "\n";
    text += "Data Points";
    const std::size_t sensors = readings.empty() ? 0 : readings.front().size();
    for (std::size_t s = 0; s < sensors; ++s) text += "\tS" + std::to_string(s + 1);
    // The humidity has no caption: every caption after "Data Points" counts as a sensor.
    text += "\n";
    for (std::size_t r = 0; r < readings.size(); ++r) {
        text += std::to_string(r + 1);
        for (double v : readings[r]) {
            text += '\t';
            appendNumber(text, v);
        }
        text += '\t';
        // The remainder keeps the humidity between 40 and 49.9: r = 25 gives 42.5, and r = 100
        // starts again at 40.
        appendNumber(text, 40.0 + static_cast<double>(r % 100) / 10.0);
        text += '\n';
    }
    text += "End of iteration.\n";
    return text;
}

std::string curveReport(std::size_t sensors, std::size_t points, unsigned seed, int rate) {
    std::vector<std::vector<double>> rows(points, std::vector<double>(sensors));
    for (std::size_t p = 0; p < points; ++p) {
        // A single point would divide 0 by 0, so it takes x = 0.
        const double x = points > 1 ? static_cast<double>(p) / static_cast<double>(points - 1) : 0;
        const double shape = std::sin(3.14159265358979 * x);
        for (std::size_t s = 0; s < sensors; ++s) {
            // With 3 points and seed 0, sensor 0 at p = 1 has shape 1 and gain 0.3, and 7 % 5 adds
            // 0.002: the reading is 0.802.
            const double gain = 0.3 + 0.1 * static_cast<double>(s) + 0.05 * seed;
            // Rounded to 6 decimals, as the device writes its readings.
            rows[p][s] =
                std::round((0.5 + gain * shape * shape + 0.001 * ((p * 7 + s + seed) % 5)) * 1e6) /
                1e6;
        }
    }
    return reportText(rows, rate);
}

}  // namespace orvane::test
