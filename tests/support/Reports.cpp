/*
 * Builds device report texts in memory. Both reportText overloads take the header and caption line
 * from headerText, then append tab-separated data rows and the closing line; one asks for each
 * value by point and sensor, the other copies a given matrix. curveReport fills such a matrix and
 * hands it to the second overload. The built-in curves use neither random numbers nor the clock,
 * so equal arguments give equal text.
 */
#include "support/Reports.h"

#include <charconv>
#include <cmath>

namespace orvane::test {

namespace {

void appendNumber(std::string& out, double v) {
    char buf[64];
    // to_chars ignores the locale, so the text has a decimal point even while DecimalCommaLocale
    // is active. The shortest form of a double takes at most 24 characters, which fits buf.
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

void headerLine(std::string& out, const char* key, const std::string& value) {
    out += key;
    out += value;
    out += '\n';
}

// Header lines and, unless left out, the caption line.
std::string headerText(const ReportContent& c) {
    std::string text;
    headerLine(text, "Date=", c.date);
    headerLine(text, "Time=", c.time);
    headerLine(text, "Name of the experiment = ", c.name);
    headerLine(text, "Repeat No.=", "1");
    headerLine(text, "BaseLine=", std::to_string(c.baseline));
    headerLine(text, "Absorb=", std::to_string(c.absorb));
    headerLine(text, "Pause=", std::to_string(c.pause));
    headerLine(text, "Desorb=", std::to_string(c.desorb));
    headerLine(text, "Flush=", std::to_string(c.flush));
    headerLine(text, "Wait=", std::to_string(c.wait));
    headerLine(text, "Total Profile Time=", std::to_string(c.totalProfileTime));
    if (c.pointsPerSecond != 0) {
        headerLine(text, "Acquired data point per second=", std::to_string(c.pointsPerSecond));
    }
    headerLine(text, "Total data point stored=", std::to_string(c.pointsStored));
    if (!c.dataPointsLine) return text;
    // The humidity has no caption: every caption after "Data Points" counts as a sensor.
    text += "Data Points";
    for (int s = 0; s < c.sensors; ++s) text += "\tS" + std::to_string(s + 1);
    text += '\n';
    return text;
}

}  // namespace

double defaultReading(int point, int sensor) {
    // Point 0 of sensor 1 gives 0.5 + 0.05 + 0.1288 + 0.003, rounded to 0.6818.
    const double v = 0.5 + 0.05 * sensor + 0.2 * std::sin(0.21 * point + 0.7 * sensor) +
                     0.001 * ((point * 7 + sensor * 3) % 11);
    return std::round(v * 10000.0) / 10000.0;
}

double defaultHumidity(int point) { return 40.2 + 0.5 * point; }

std::string reportText(const ReportContent& c) {
    std::string text = headerText(c);
    // headerText has left out the caption line too, so the text ends without the closing line.
    if (!c.dataPointsLine) return text;
    for (int p = 0; p < c.points; ++p) {
        text += std::to_string(p + 1);
        for (int s = 0; s < c.sensors; ++s) {
            text += '\t';
            appendNumber(text, c.reading ? c.reading(p, s) : defaultReading(p, s));
        }
        text += '\t';
        appendNumber(text, c.humidity ? c.humidity(p) : defaultHumidity(p));
        text += '\n';
    }
    text += "End of iteration.\n";
    return text;
}

std::string reportText(const std::vector<std::vector<double>>& readings, int rate) {
    ReportContent c;
    c.name = "Test";
    c.pointsPerSecond = rate;
    c.pointsStored = static_cast<int>(readings.size());
    // The captions follow the width of the first row; without rows the caption line names no
    // sensor.
    c.sensors = readings.empty() ? 0 : static_cast<int>(readings.front().size());
    std::string text = headerText(c);
    // Rows may differ in width: each line holds the readings of its row.
    for (std::size_t r = 0; r < readings.size(); ++r) {
        text += std::to_string(r + 1);
        for (double v : readings[r]) {
            text += '\t';
            appendNumber(text, v);
        }
        text += '\t';
        // The humidity repeats every 100 rows: 40 in row 0, 49.9 in row 99, 40 again in row 100.
        appendNumber(text, 40.0 + static_cast<double>(r % 100) / 10.0);
        text += '\n';
    }
    text += "End of iteration.\n";
    return text;
}

std::string curveReport(std::size_t sensors, std::size_t points, unsigned seed, int rate) {
    std::vector<std::vector<double>> rows(points, std::vector<double>(sensors));
    for (std::size_t p = 0; p < points; ++p) {
        // A single point gets 0, as points - 1 would be a zero divisor.
        const double x = points > 1 ? static_cast<double>(p) / static_cast<double>(points - 1) : 0;
        const double shape = std::sin(3.14159265358979 * x);
        for (std::size_t s = 0; s < sensors; ++s) {
            // Sensor 2 with seed 1 has the gain 0.55, so point 5 of 11, where shape is 1, reads
            // 0.5 + 0.55 + 0.003 = 1.053.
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
