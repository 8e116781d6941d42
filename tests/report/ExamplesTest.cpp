// The example reports in examples/ and the report generator tools/make_report.py.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "report/measurements.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Mean of sensor k over the data points whose time (in seconds) lies in [from, to).
double meanOver(const measurements_t& r, std::size_t k, double from, double to) {
    double sum = 0.0;
    int n = 0;
    for (const auto& row : r.tbl_rows) {
        // Ids count from 1, so the first data point has time 0. The interval is open at its end,
        // so two windows that meet at a time do not both count the point there.
        const double t = (row.id - 1) * timeStep(r);
        if (t >= from && t < to) {
            sum += row.readings[k];
            ++n;
        }
    }
    // A window without points gives 0 instead of dividing by zero.
    return n ? sum / n : 0.0;
}

// A plausible report: a consistent header, and in every sensor a flat baseline, a rise while
// absorbing, a decay while desorbing and flushing, and a return to the baseline for the wait.
void expectPlausible(const measurements_t& r, std::size_t sensors) {
    // Returns from this helper before front() is used on an empty table.
    ASSERT_FALSE(r.tbl_rows.empty());
    EXPECT_EQ(r.tbl_rows.front().readings.size(), sensors);
    EXPECT_EQ(static_cast<std::int32_t>(r.tbl_rows.size()), r.points_stored);
    EXPECT_EQ(r.baseline + r.absorb + r.pause + r.desorb + r.flush + r.wait, r.total_profile_time);
    // The profile may hold room for more points than were stored, but not fewer: 70 seconds at 2
    // points per second allow up to 140.
    EXPECT_GE(r.total_profile_time * r.points_per_second, r.points_stored);
    // With phases of 10, 20, 5, 20, 10 and 5 seconds, absorbEnd is 30, desorbEnd 55 and flushEnd
    // 65, out of 70 in total.
    const double absorbEnd = r.baseline + r.absorb;
    const double desorbEnd = absorbEnd + r.pause + r.desorb;
    const double flushEnd = desorbEnd + r.flush;
    for (std::size_t k = 0; k < sensors; ++k) {
        const double base = meanOver(r, k, 0, r.baseline);
        // The peak is the mean over the last tenth of the absorb phase and the pause, [28, 35) in
        // that example. Dividing by 10.0 keeps fractions of a second that integer division would
        // drop.
        const double peak = meanOver(r, k, absorbEnd - r.absorb / 10.0, absorbEnd + r.pause);
        const double desorbed = meanOver(r, k, desorbEnd - r.desorb / 10.0, desorbEnd);
        const double waiting = meanOver(r, k, flushEnd, r.total_profile_time);
        EXPECT_GT(peak - base, 0.1) << "sensor " << k;
        // More than half of the rise must be gone by the end of desorbing: with base 1 and peak 2,
        // the value has to lie below 1.5, and during the wait within 0.1 of the base.
        EXPECT_LT(desorbed, peak - 0.5 * (peak - base)) << "sensor " << k;
        EXPECT_NEAR(waiting, base, 0.1 * (peak - base)) << "sensor " << k;
    }
    for (const auto& row : r.tbl_rows) {
        EXPECT_GT(row.humidity, 20.0);
        EXPECT_LT(row.humidity, 80.0);
    }
}

TEST(Examples, AreRealisticReports) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(test::sourcePath("examples"))) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("Test-report-") || entry.path().extension() != ".txt") continue;
        SCOPED_TRACE(name);
        ++count;
        const auto r = openReport(entry.path().string());
        expectPlausible(*r, 8);
        EXPECT_GE(r->tbl_rows.size(), 200u);
        EXPECT_FALSE(r->experiment_name.empty());
    }
    // Guards against a loop that passes because it matched no files.
    EXPECT_GE(count, 3);
}

class Generator : public ::testing::Test {
  protected:
    std::string make(const std::string& name, const std::string& options) {
        const std::string out = dir_ / name;
        const std::string command = std::string(ORVANE_PYTHON) + " " +
                                    test::sourcePath("tools/make_report.py") + " " + options +
                                    " -o " + out;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. After a failure the path is still returned.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return out;
    }
    test::TempDir dir_;
};

TEST_F(Generator, MakesReportsOfTheAskedShape) {
    const auto r = openReport(make("a.txt", "--points 700 --sensors 5 --rate 4 --seed 3"));
    expectPlausible(*r, 5);
    EXPECT_EQ(r->tbl_rows.size(), 700u);
    EXPECT_EQ(r->points_per_second, 4);

    const std::string crlf = make("crlf.txt", "--points 300 --crlf --name \"Run 7\"");
    // Checked on the raw bytes, because the parsed record looks the same for both line endings.
    EXPECT_NE(test::readFile(crlf).find("\r\n"), std::string::npos);
    const auto c = openReport(crlf);
    expectPlausible(*c, 8);
    EXPECT_EQ(c->experiment_name, "Run 7");
}

TEST_F(Generator, SeedRepeatsAReportAndTheClassSetsThePeak) {
    const std::string a = make("a.txt", "--seed 5");
    const std::string b = make("b.txt", "--seed 5");
    EXPECT_EQ(test::readFile(a), test::readFile(b));
    EXPECT_NE(test::readFile(a), test::readFile(make("c.txt", "--seed 6")));

    // Averaged over seeds, the absorb peak of a positive report stands well above a negative one.
    const auto rise = [&](const std::string& cls, int seed) {
        const auto r = openReport(make(cls + std::to_string(seed) + ".txt",
                                       "--class " + cls + " --seed " + std::to_string(seed)));
        double sum = 0.0;
        const double absorbEnd = r->baseline + r->absorb;
        for (std::size_t k = 0; k < 8; ++k) {
            // The rise is the mean of the last five seconds of absorbing minus the baseline mean,
            // averaged over the eight sensors.
            sum += meanOver(*r, k, absorbEnd - 5, absorbEnd) - meanOver(*r, k, 0, r->baseline);
        }
        return sum / 8;
    };
    // Both classes are compared under the same seed, one seed at a time.
    for (int seed = 1; seed <= 3; ++seed) {
        EXPECT_GT(rise("positive", seed), 1.5 * rise("negative", seed)) << seed;
    }
}

}  // namespace
}  // namespace orvane
