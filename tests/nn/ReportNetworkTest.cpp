/*
 * Checks the two steps between a measurement record and a network: sizing a new network for the
 * ticked sensors, and normalising a record's readings with the values a network holds. Both hand
 * back either a result or an error text, and the tests look at both halves. The records come from
 * record(), and the normalisation tests share the small network of twoSensorNetwork(). The input
 * record must come out of both steps unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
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
        // Row numbers start at 1 while `r` starts at 0. The 40.0 is the same in each row and no
        // test here looks at it.
        m.tbl_rows.emplace_back(static_cast<std::int32_t>(r + 1), readings[r], 40.0);
    }
    return m;
}

// A default `shape` has zero sensors, and the loop takes that as the sign that an error is
// expected.
struct SizingCase {
    const char* name;
    Rows readings;
    std::vector<std::int32_t> sensors;
    WeightsShape shape;  // of the network; zero when none is made
    const char* error;   // part of the error text when no network is made
};

TEST(NetworkSizedFor, TakesTheSelectedSensorsAndTheDataPoints) {
    // Three data points of four sensors. The shape lists sensors first, so ticking {1, 3} gives
    // {2, 3, kHiddenLayerSize}.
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
            // Skips the checks below, which dereference the network.
            continue;
        }
        // Fatal on purpose: going on would dereference an empty network.
        ASSERT_TRUE(sized.network) << sized.error;
        EXPECT_EQ(sized.network->shape(), c.shape);
        EXPECT_TRUE(sized.error.empty());
        // The record keeps every sensor.
        ASSERT_FALSE(report.tbl_rows.empty());
        // Ticking two of four sensors narrows the network, while the rows of the record stay four
        // wide.
        EXPECT_EQ(report.tbl_rows.front().readings.size(), c.readings.front().size());
    }
}

// A network trained with two sensors: means 10 and 100, deviations 2 and 50.
NeuralNetwork twoSensorNetwork() {
    NeuralNetwork network(2, 3, kHiddenLayerSize);
    // The position in both vectors is the sensor's column, so a reading of 150 in the second
    // column becomes (150 - 100) / 50 = 1.
    network.norm_means = {10.0, 100.0};
    network.norm_stddevs = {2.0, 50.0};
    return network;
}

TEST(NormalizedReadings, EachColumnWithItsSensorsValues) {
    const NeuralNetwork network = twoSensorNetwork();
    // Five data points where the network was built for three: only the sensors must agree.
    const measurements_t selected = record({{10, 100}, {12, 150}, {8, 0}, {11, 125}, {14, 200}});
    const NormalizedReadings normalized = normalizedReadings(&network, selected);
    ASSERT_TRUE(normalized.rows) << normalized.error;
    const Rows expected = {{0, 0}, {1, 1}, {-1, -2}, {0.5, 0.5}, {2, 2}};
    // Exact comparison works because the expected values, such as (11 - 10) / 2 = 0.5, have exact
    // binary forms.
    EXPECT_EQ(*normalized.rows, expected);
    EXPECT_TRUE(normalized.error.empty());
    // The record keeps its readings.
    EXPECT_EQ(selected.tbl_rows[1].readings, (std::vector<double>{12, 150}));
}

TEST(NormalizedReadings, RefusedWithoutANetworkOrForAnotherSensorCount) {
    const NeuralNetwork network = twoSensorNetwork();
    // `network` is a plain pointer, null for the untrained case, so the network declared above has
    // to outlive the cases.
    struct Case {
        const char* name;
        const NeuralNetwork* network;
        Rows readings;
        const char* error;
    };
    const Case cases[] = {
        {"no network", nullptr, {{1, 2}}, "Model is not trained yet, can't normalize data"},
        {"one sensor ticked",
         &network,
         {{1}, {2}},
         "The network was trained with 2 sensors, but 1 sensor is ticked. Tick the sensors the "
         "network was trained with to normalise the readings."},
        {"three sensors ticked",
         &network,
         {{1, 2, 3}},
         "The network was trained with 2 sensors, but 3 sensors are ticked. Tick the sensors the "
         "network was trained with to normalise the readings."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NormalizedReadings normalized = normalizedReadings(c.network, record(c.readings));
        EXPECT_FALSE(normalized.rows);
        // The whole text is compared, including the change between "1 sensor is" and "3 sensors
        // are".
        EXPECT_EQ(normalized.error, c.error);
    }
}

TEST(NormalizedReadings, RowsOfDifferingLengthsAreAnError) {
    const NeuralNetwork network = twoSensorNetwork();
    // Uneven rows have no single sensor count to report, so they end in an exception and not in
    // the `error` text used for a wrong count.
    EXPECT_THROW(normalizedReadings(&network, record({{1, 2}, {3}})), std::invalid_argument);
}

}  // namespace
}  // namespace orvane
