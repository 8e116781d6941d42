#pragma once

// What the tests that run orvane-cli as a separate process share: the program's path, a small
// report, and checks on the files it writes.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Reports.h"

namespace orvane::reliability {

inline const std::string kCli = ORVANE_CLI_PATH;

inline std::string smallReport(int seed, int sensors = 4, int points = 200) {
    orvane::test::ReportContent c;
    c.name = "Run " + std::to_string(seed);
    c.sensors = sensors;
    c.points = points;
    // Readings 0.100 to 0.196.
    c.reading = [seed](int p, int s) { return (100 + ((p + 1) * (s + 1) + seed) % 97) / 1000.0; };
    c.humidity = [](int) { return 45.5; };
    return orvane::test::reportText(c);
}

// "r<i>.txt", built by appending (GCC 12 at -O3 warns falsely on "r" + std::to_string(i)).
inline std::string numberedName(int i) {
    std::string name = "r";
    name += std::to_string(i);
    name += ".txt";
    return name;
}

// A workbook is complete when it is a zip archive that ends with its end-of-central-directory
// record (a file cut short by a full disk does not).
inline bool completeWorkbook(const std::string& bytes) {
    return bytes.size() > 22 && bytes.compare(0, 2, "PK") == 0 &&
           bytes.rfind(std::string("PK\x05\x06", 4)) != std::string::npos &&
           bytes.size() - bytes.rfind(std::string("PK\x05\x06", 4)) >= 22;
}

inline std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace orvane::reliability
