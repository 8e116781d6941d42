#include <gtest/gtest.h>

#include <fstream>
#include <locale>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "nn/Training.h"

namespace orvane {
namespace {

// A small report in the device's format: header lines, then the tab-separated data points
// (id, one reading per sensor, humidity) under a caption line that names the sensors.
void writeReport(const std::string& path, const std::vector<std::vector<double>>& readings) {
    std::ofstream out(path, std::ios::binary);
    out.imbue(std::locale::classic());
    out << "Date = 01/02/2024\nTime = 10:00:00\nName of the experiment = test\n"
        << "Acquired data point per second = 1\nTotal data point stored = " << readings.size()
        << "\nData Points";
    for (std::size_t c = 0; c < readings.front().size(); ++c) out << "\tS" << c + 1;
    out << "\n";
    int id = 1;
    for (const auto& row : readings) {
        out << id++;
        for (double v : row) out << '\t' << v;
        out << "\t45.5\n";
    }
    out << "End of iteration.\n";
}

TEST(ReadTrainingSetFromFiles, ReadsReportsWithTheReportReader) {
    test::TempDir dir;
    const std::string p = dir.file("p.txt"), n = dir.file("n.txt");
    writeReport(p, {{1, 10, 100}, {2, 20, 200}});
    writeReport(n, {{3, 30, 300}, {4, 40, 400}});
    const auto set = readTrainingSet({p}, {n}, std::vector<std::int32_t>{0, 2});
    ASSERT_TRUE(set);
    ASSERT_EQ(set->samples.size(), 2u);
    EXPECT_EQ(set->samples[0].label, 1);
    EXPECT_EQ(set->samples[0].rows, (std::vector<std::vector<double>>{{1, 100}, {2, 200}}));
    EXPECT_EQ(set->samples[1].label, 0);
    EXPECT_EQ(set->samples[1].rows, (std::vector<std::vector<double>>{{3, 300}, {4, 400}}));
    EXPECT_EQ(set->sensors, (std::vector<std::int32_t>{0, 2}));
}

TEST(ReadTrainingSetFromFiles, AMissingFileIsNamed) {
    test::TempDir dir;
    const std::string p = dir.file("p.txt"), missing = dir.file("missing.txt");
    writeReport(p, {{1, 10}, {2, 20}});
    try {
        readTrainingSet({p}, {missing}, std::nullopt);
        FAIL() << "no error";
    } catch (const TrainingSetError& e) {
        EXPECT_NE(std::string(e.what()).find("\"" + missing + "\""), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace orvane
