#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Device report texts written by the tests.
namespace orvane::test {

// What a test report holds. The defaults make a valid report of 30 data points of 8 smooth
// sensor curves; a test changes the fields its case is about.
struct ReportContent {
    ReportContent() = default;  // not an aggregate: reportText({{1, 2}}) means readings
    std::string date = "12/03/2024";
    std::string time = "11:41:00";
    std::string name = "Test 1";
    int baseline = 10, absorb = 20, pause = 5, desorb = 20, flush = 10, wait = 5;
    int totalProfileTime = 70;
    int pointsPerSecond = 2;  // 0 leaves the header line out
    int pointsStored = 140;   // the header's count; the reader does not compare it with the data
    int sensors = 8;
    int points = 30;             // 0: a "Data Points" line without data points
    bool dataPointsLine = true;  // false: the header alone
    // Reading of a sensor at a data point (both counted from 0), and the humidity of a data
    // point; empty functions give defaultReading and defaultHumidity.
    std::function<double(int point, int sensor)> reading;
    std::function<double(int point)> humidity;
};

// A different smooth curve per sensor, rounded to four decimals.
double defaultReading(int point, int sensor);
// 40.2 at the first data point, rising by 0.5 per data point.
double defaultHumidity(int point);

// The report's text: header lines, the caption line "Data Points\tS1…", one line per data point
// (id from 1, the readings, the humidity; numbers as the shortest text that reads back exactly),
// "End of iteration.".
std::string reportText(const ReportContent& content);

// A report with one data point per row of `readings` (ids from 1; humidity 40 + row / 10, with
// one decimal) and the header "Acquired data point per second=<rate>" unless rate is 0.
std::string reportText(const std::vector<std::vector<double>>& readings, int rate = 2);

// A report of `points` data points of `sensors` smooth curves; `seed` varies the curves, so that
// two reports of different seeds differ in every sensor.
std::string curveReport(std::size_t sensors, std::size_t points, unsigned seed, int rate = 2);

}  // namespace orvane::test
