/*
 * Checks how a sample is compared with a network, and samples with one another, together with the
 * wording of each refusal. sampleFit gathers the facts once; fits and fitMessage then judge them
 * for one FitCheck, and fitProblem does both in one call, so the tests require the three to agree.
 * sameShapeProblem compares a list of samples with its first one, and the network's own
 * normalisation methods must refuse with the same text. In the case tables an empty message means
 * that nothing is wrong.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "nn/NeuralNetwork.h"
#include "nn/SampleFit.h"

namespace orvane {
namespace {

using Rows = std::vector<std::vector<double>>;

// Three data points of two readings each.
const Rows kEven = {{1, 2}, {3, 4}, {5, 6}};
// The third data point has one reading only.
const Rows kUneven = {{1, 2}, {3, 4}, {5}};

// One network, one sample and one kind of check. `stored` is separate from `sensors` so that a
// network can hold fewer normalisation values than it has sensors.
struct FitCase {
    const char* name;
    FitCheck check;
    Rows rows;
    std::size_t sensors, data_points, stored;  // the network: S, M and its normalisation values
    std::string message;                       // empty: the sample fits
};

// GoogleTest finds this overload by argument type and prints the case's name in a failure instead
// of its raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class SampleFitCases : public testing::TestWithParam<FitCase> {};

TEST_P(SampleFitCases, FitsOrSaysWhyInTheWordsOfTheCheck) {
    const FitCase& c = GetParam();
    // The hidden size of 5 appears in none of the expected messages.
    NeuralNetwork network(c.sensors, c.data_points, 5);
    network.norm_means.assign(c.stored, 0.0);
    // One deviation more than means makes the counts differ. In NormalizationTooFewValues there is
    // 1 mean and there are 2 deviations; a check that counted the deviations would accept the
    // sample of 2 readings.
    network.norm_stddevs.assign(c.stored + 1, 1.0);  // the shorter of the two counts
    const NNReport sample(1, c.rows);

    const SampleFit fit = sampleFit(network, sample);
    EXPECT_EQ(fit.fits(c.check), c.message.empty());
    EXPECT_EQ(fitMessage(fit, c.check), c.message);
    // An empty optional means the sample fits, and value_or turns it into the empty text the cases
    // use for that.
    EXPECT_EQ(fitProblem(network, sample, c.check).value_or(""), c.message);
}

// The checks differ in what they compare. Layout wants equal data points and readings;
// Normalization ignores data points and accepts fewer readings than stored values, so 2 readings
// fit 3 values; Classification wants equal counts and enough values; TickedSensors looks at the
// sensor count alone, so 3 data points fit a network of 7. An empty sample has 0 readings: Layout
// accepts it for a network of 0 data points, while Classification and TickedSensors refuse it.
// Classification counts an uneven sample's sensors by its first row.
INSTANTIATE_TEST_SUITE_P(
    Checks, SampleFitCases,
    testing::Values(
        FitCase{"LayoutFits", FitCheck::Layout, kEven, 2, 3, 2, ""},
        FitCase{"LayoutOfNoDataPointsFitsANetworkOfNone", FitCheck::Layout, {}, 2, 0, 2, ""},
        FitCase{"LayoutOtherDataPoints", FitCheck::Layout, kEven, 2, 4, 2,
                "the network takes 4 data points of 2 sensor readings, the sample has 3 data "
                "points of 2 readings"},
        FitCase{"LayoutOneReadingTooMany", FitCheck::Layout, kEven, 1, 3, 1,
                "the network takes 3 data points of 1 sensor reading, the sample has 3 data "
                "points of 2 readings"},
        FitCase{"LayoutUneven", FitCheck::Layout, kUneven, 2, 3, 2,
                "the network takes 3 data points of 2 sensor readings, the sample has 3 data "
                "points whose readings differ in number (data point 1 has 2, data point 3 has "
                "1)"},
        FitCase{"NormalizationOfFewerReadingsFits", FitCheck::Normalization, kEven, 3, 9, 3, ""},
        FitCase{"NormalizationOfNoDataPointsFits", FitCheck::Normalization, {}, 2, 3, 0, ""},
        FitCase{"NormalizationTooFewValues", FitCheck::Normalization, kEven, 2, 3, 1,
                "the network holds normalisation values for 1 sensor, the sample has 2 "
                "readings per data point"},
        FitCase{"NormalizationUneven", FitCheck::Normalization, kUneven, 2, 3, 2,
                "the sample has 3 data points whose readings differ in number (data point 1 "
                "has 2, data point 3 has 1)"},
        FitCase{"ClassificationFits", FitCheck::Classification, kEven, 2, 3, 2, ""},
        FitCase{"ClassificationOtherSensors", FitCheck::Classification, kEven, 3, 3, 3,
                "The network was trained on reports with 3 data points and 3 selected sensors; "
                "this report has 3 data points and 2 selected sensors."},
        FitCase{"ClassificationOfNoDataPoints",
                FitCheck::Classification,
                {},
                1,
                0,
                1,
                "The network was trained on reports with 0 data points and 1 selected sensor; "
                "this report has 0 data points and 0 selected sensors."},
        FitCase{"ClassificationUnevenNamesTheFirstRow", FitCheck::Classification, kUneven, 2, 3, 2,
                "The network was trained on reports with 3 data points and 2 selected sensors; "
                "this report has 3 data points and 2 selected sensors."},
        FitCase{"ClassificationTooFewValues", FitCheck::Classification, kEven, 2, 3, 1,
                "The network holds normalisation values for 1 sensor; this report has 2 "
                "selected sensors."},
        FitCase{"TickedSensorsOfOtherDataPointsFit", FitCheck::TickedSensors, kEven, 2, 7, 2, ""},
        FitCase{"TickedSensorsFewer", FitCheck::TickedSensors, kEven, 3, 3, 3,
                "The network was trained with 3 sensors, but 2 sensors are ticked. Tick the "
                "sensors the network was trained with to normalise the readings."},
        FitCase{"TickedSensorsOneOfTwo",
                FitCheck::TickedSensors,
                {{1}, {2}},
                2,
                2,
                2,
                "The network was trained with 2 sensors, but 1 sensor is ticked. Tick the "
                "sensors the network was trained with to normalise the readings."},
        FitCase{"TickedSensorsNone",
                FitCheck::TickedSensors,
                {},
                1,
                2,
                1,
                "The network was trained with 1 sensor, but 0 sensors are ticked. Tick the "
                "sensors the network was trained with to normalise the readings."}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

TEST(ShapeOf, FindsTheFirstRowOfAnotherLength) {
    // Row 0 sets the length, 3. Row 2 is the first to differ and is kept with its length 1; row 3,
    // with length 2, is not mentioned.
    const RowsShape shape = shapeOf({{1, 2, 3}, {4, 5, 6}, {7}, {8, 9}});
    EXPECT_EQ(shape.data_points, 4u);
    EXPECT_EQ(shape.readings, 3u);
    ASSERT_TRUE(shape.uneven_row);
    // The index counts from 0, whereas the messages count data points from 1 and would call this
    // row data point 3.
    EXPECT_EQ(*shape.uneven_row, 2u);
    EXPECT_EQ(shape.uneven_readings, 1u);
    // With no rows there is no reading count to give, so that half of the text is dropped.
    EXPECT_EQ(describeRows(shapeOf({})), "0 data points");
    EXPECT_EQ(describeRows(shapeOf({{1}})), "1 data point of 1 reading");
}

// `samples` holds bare rows; the test wraps them into reports with the same label, since the
// comparison is about shape.
struct ShapeCase {
    const char* name;
    std::vector<Rows> samples;
    std::string message;  // empty: all have the first one's shape
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class SameShapeCases : public testing::TestWithParam<ShapeCase> {};

// The first sample that differs is named, and an uneven first sample is not compared with
// itself. compute_normalization_values and normalize_data refuse with the same words.
TEST_P(SameShapeCases, NamesTheFirstSampleThatDiffers) {
    const ShapeCase& c = GetParam();
    std::vector<NNReport> samples;
    for (const Rows& rows : c.samples) samples.emplace_back(1, rows);
    const std::optional<std::string> problem = sameShapeProblem(samples);
    EXPECT_EQ(problem.value_or(""), c.message);

    // Two sensors and three data points match kEven, and means of 0 with deviations of 1 are
    // usable values, so a refusal comes from the samples and not from the network.
    NeuralNetwork network(2, 3, 5);
    network.norm_means = {0.0, 0.0};
    network.norm_stddevs = {1.0, 1.0};
    // The two lambdas have different types, and a braced list needs a single one, hence the
    // std::function wrappers.
    for (const auto& run :
         {std::function<void()>([&] { network.compute_normalization_values(samples); }),
          std::function<void()>([&] {
              // normalize_data changes the reports it is given, so it works on a copy and
              // `samples` stays as built.
              std::vector<NNReport> copy = samples;
              network.normalize_data(copy);
          })}) {
        // The order matters: NoSamples has an empty message, so the first half ends the test
        // before front() is called on an empty vector.
        if (c.message.empty() || samples.front().rows.empty()) continue;
        try {
            run();
            // Reached when no exception came. It does not end the test, so the other method is
            // still tried.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Samples are counted from 1 in the texts. An uneven first sample is described by itself, whatever
// follows it; a later one is described and then set against the first, as in UnevenLater. For
// lists with several samples, the one named is the earliest that differs.
INSTANTIATE_TEST_SUITE_P(
    Samples, SameShapeCases,
    testing::Values(
        ShapeCase{"AllAlike", {kEven, kEven, kEven}, ""}, ShapeCase{"NoSamples", {}, ""},
        ShapeCase{"OneUnevenSampleAlone",
                  {kUneven},
                  "sample 1 has 3 data points whose readings differ in number (data point 1 has "
                  "2, data point 3 has 1)"},
        ShapeCase{"UnevenFirstSample",
                  {kUneven, kEven},
                  "sample 1 has 3 data points whose readings differ in number (data point 1 has "
                  "2, data point 3 has 1)"},
        ShapeCase{"FewerDataPointsLater",
                  {kEven, kEven, {{1, 2}, {3, 4}}},
                  "sample 3 has 2 data points of 2 readings, the first sample has 3 data points "
                  "of 2 readings"},
        ShapeCase{"UnevenLater",
                  {kEven, kUneven},
                  "sample 2 has 3 data points whose readings differ in number (data point 1 has "
                  "2, data point 3 has 1), the first sample has 3 data points of 2 readings"},
        ShapeCase{"NarrowerLater",
                  {kEven, {{1}, {3}, {5}}},
                  "sample 2 has 3 data points of 1 reading, the first sample has 3 data points "
                  "of 2 readings"}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane
