#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "nn/ReportNetwork.h"
#include "nn/Training.h"

namespace orvane {
namespace {

using Rows = std::vector<std::vector<double>>;

// A record with one row per entry of `readings`, numbered from 1.
measurements_t record(const Rows& readings) {
    measurements_t m;
    for (std::size_t r = 0; r < readings.size(); ++r) {
        m.tbl_rows.emplace_back(static_cast<std::int32_t>(r + 1), readings[r], 40.0);
    }
    return m;
}

struct SizingCase {
    const char* name;
    Rows readings;
    std::vector<std::int32_t> sensors;
    WeightsShape shape;  // of the network; zero when none is made
    const char* error;   // part of the error text when no network is made
};

TEST(NetworkSizedFor, TakesTheSelectedSensorsAndTheDataPoints) {
    const Rows threeByFour = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    const SizingCase cases[] = {
        {"all sensors", threeByFour, {0, 1, 2, 3}, {4, 3, kHiddenLayerSize}, ""},
        {"two of four", threeByFour, {1, 3}, {2, 3, kHiddenLayerSize}, ""},
        {"one data point", {{1, 2}}, {0}, {1, 1, kHiddenLayerSize}, ""},
        {"no sensor ticked", threeByFour, {}, {}, "No sensor is selected"},
        {"no data points", {}, {0}, {}, "has no data points"},
    };
    for (const SizingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const measurements_t report = record(c.readings);
        const SizedNetwork sized = networkSizedFor(report, c.sensors);
        if (c.shape.num_sensors == 0) {
            EXPECT_FALSE(sized.network);
            EXPECT_NE(sized.error.find(c.error), std::string::npos) << sized.error;
            continue;
        }
        ASSERT_TRUE(sized.network) << sized.error;
        EXPECT_EQ(sized.network->shape(), c.shape);
        EXPECT_TRUE(sized.error.empty());
        // The record keeps every sensor.
        ASSERT_FALSE(report.tbl_rows.empty());
        EXPECT_EQ(report.tbl_rows.front().readings.size(), c.readings.front().size());
    }
}

}  // namespace
}  // namespace orvane
