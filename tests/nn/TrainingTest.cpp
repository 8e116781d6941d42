/*
 * Checks the path from report files to a verdict: reading and labelling a training set, building
 * and normalising a network on it, running epochs, and scoring one report against a threshold.
 * Reports are small in-memory tables served through a fake opener, so a test can see which paths
 * were opened and in what order, and can make an open fail. The table-driven error cases look for
 * fragments of the message, so the words that name the file, sensor or data point are under test
 * too. Code that prints runs under a capture of std::cout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "nn/Training.h"

namespace orvane {
namespace {

using Rows = std::vector<std::vector<double>>;
using Selection = std::optional<std::vector<std::int32_t>>;

// A record with one row per entry of `readings`, numbered from 1, humidity 40 + row.
measurements_t record(const Rows& readings) {
    measurements_t m;
    for (std::size_t r = 0; r < readings.size(); ++r) {
        // `r` counts from 0, so the first row gets id 1 and humidity 40.0, the second id 2 and
        // 41.0.
        m.tbl_rows.emplace_back(static_cast<std::int32_t>(r + 1), readings[r], 40.0 + r);
    }
    return m;
}

// Reports of 3 data points and 4 sensors that differ from file to file.
Rows readingsFor(int n) {
    // For n = 1 the rows are {2, 10, 99, 5}, {3, 12, 101, 5} and {5, 13, 100, 5}. Sensor 3 reads 5
    // whatever n is, so a set that selects it has a constant sensor unless the test changes a
    // reading first.
    return {{1.0 + n, 10.0, 100.0 - n, 5.0},
            {2.0 + n, 11.0 + n, 101.0, 5.0},
            {3.0 + 2 * n, 13.0, 99.0 + n, 5.0}};
}

// Stands in for openReport: known paths give records, "broken.txt" a reader error.
struct FakeFiles {
    std::map<std::string, measurements_t> files;
    std::vector<std::string> opened;

    // The returned function captures `this`, so the FakeFiles object must outlive it and stay
    // where it is.
    ReportOpener reader() {
        return [this](const std::string& path) {
            // Recorded before the lookups, so a path that then fails to open is listed as well.
            opened.push_back(path);
            if (path == "broken.txt") throw std::invalid_argument("line 7: \"x\" is not a number");
            auto it = files.find(path);
            if (it == files.end()) throw ReportFileNotFound(path, "file not found: " + path);
            // Hands out a copy, so a path opened twice gives equal but independent records.
            return std::make_unique<measurements_t>(it->second);
        };
    }
};

FakeFiles standardFiles() {
    // r0 to r3 share 3 data points and 4 sensors. The next three break that shape: short.txt has 2
    // data points, empty.txt has none, and narrow.txt has 2 sensors.
    FakeFiles f;
    for (int n = 0; n < 4; ++n) f.files["r" + std::to_string(n) + ".txt"] = record(readingsFor(n));
    f.files["short.txt"] = record({{1, 2, 3, 4}, {5, 6, 7, 8}});
    f.files["empty.txt"] = record({});
    f.files["narrow.txt"] = record({{1, 2}, {3, 4}, {5, 6}});
    // Non-finite readings at data point 2 of sensor 2 (0-based), the rest like r1.txt.
    const std::pair<const char*, double> odd[] = {
        {"nan.txt", std::numeric_limits<double>::quiet_NaN()},
        {"inf.txt", std::numeric_limits<double>::infinity()},
        {"-inf.txt", -std::numeric_limits<double>::infinity()}};
    for (const auto& [name, value] : odd) {
        f.files[name] = record(readingsFor(1));
        f.files[name].tbl_rows[1].readings[2] = value;
    }
    return f;
}

// An NNReport takes the readings of a record, one row per data point, plus the label given by the
// caller. An empty record is accepted here and gives no rows; it is readTrainingSet that refuses
// one.
TEST(NNReportFromRecord, KeepsReadingsInOrderAndDropsIdAndHumidity) {
    const measurements_t m = record({{1.5, 2.5}, {3.5, 4.5}, {5.5, 6.5}});
    const NNReport s(1, m);
    EXPECT_EQ(s.label, 1);
    EXPECT_EQ(s.rows, (Rows{{1.5, 2.5}, {3.5, 4.5}, {5.5, 6.5}}));
    EXPECT_TRUE(NNReport(0, measurements_t{}).rows.empty());
}

// Five paths give five samples: r2.txt is listed twice, so it is opened and kept twice. With the
// Positive files first, `positive_count` also marks the index where label 0 begins.
TEST(ReadTrainingSet, PositiveFirstCutToTheSelectionWithOneCallPerFile) {
    FakeFiles f = standardFiles();
    int calls = 0;
    const auto set = readTrainingSet(
        {"r0.txt", "r1.txt"}, {"r2.txt", "r2.txt", "r3.txt"}, Selection{{0, 2}},
        [&] { return ++calls, true; }, f.reader());
    ASSERT_TRUE(set);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(f.opened,
              (std::vector<std::string>{"r0.txt", "r1.txt", "r2.txt", "r2.txt", "r3.txt"}));
    ASSERT_EQ(set->samples.size(), 5u);
    EXPECT_EQ(set->positive_count, 2u);
    std::vector<int> labels;
    for (const auto& s : set->samples) labels.push_back(s.label);
    EXPECT_EQ(labels, (std::vector<int>{1, 1, 0, 0, 0}));
    // This is r1.txt with columns 0 and 2 kept: its first row {2, 10, 99, 5} becomes {2, 99}.
    EXPECT_EQ(set->samples[1].rows, (Rows{{2, 99}, {3, 101}, {5, 100}}));
    EXPECT_EQ(set->samples[2].rows, set->samples[3].rows);
    EXPECT_EQ(set->sensors, (std::vector<std::int32_t>{0, 2}));
}

TEST(ReadTrainingSet, NoSelectionTakesEverySensorAndStopsWhenAsked) {
    FakeFiles f = standardFiles();
    // With 5.0 left in place, sensor 3 would be the same in both files and the set would be
    // refused for it.
    f.files["r0.txt"].tbl_rows[0].readings[3] = 6.0;  // sensor 3 varies now
    const auto all = readTrainingSet({"r0.txt"}, {"r1.txt"}, std::nullopt, {}, f.reader());
    ASSERT_TRUE(all);
    EXPECT_EQ(all->sensors, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(all->samples[0].rows.front().size(), 4u);

    int calls = 0;
    // The callback returns true on its first call and false on the second, which ends the reading
    // with an empty result instead of an exception.
    const auto stopped = readTrainingSet(
        {"r0.txt", "r1.txt"}, {"r2.txt"}, Selection{{0}}, [&] { return ++calls < 2; }, f.reader());
    EXPECT_FALSE(stopped);
    EXPECT_EQ(calls, 2);
}

// `says` holds fragments that must each occur in the message, so the wording around them may
// change. A nullopt in `sensors` selects every sensor, which is not the same as a selection
// holding an empty list.
struct SetError {
    const char* name;
    std::vector<std::string> positive, negative;
    Selection sensors;
    std::vector<const char*> says;
};

class ReadTrainingSetErrors : public ::testing::TestWithParam<SetError> {};

TEST_P(ReadTrainingSetErrors, NameTheFileAndTheProblem) {
    FakeFiles f = standardFiles();
    const SetError& c = GetParam();
    // Only TrainingSetError is caught. The reader's std::invalid_argument for broken.txt must
    // arrive converted, with the file name added, or it escapes and fails the test.
    try {
        readTrainingSet(c.positive, c.negative, c.sensors, {}, f.reader());
        FAIL() << "no error";
    } catch (const TrainingSetError& e) {
        const std::string what = e.what();
        for (const char* part : c.says) EXPECT_NE(what.find(part), std::string::npos) << what;
    }
}

// An empty first file is refused for having no data points, while an empty later one fails the
// comparison with the first file's 3. In the "-inf.txt" case sensor 2 is the only one selected, so
// it is column 0 after the cut, yet the message must say Sensor-2. In the last case sensor 1
// varies and sensor 3 reads 5 in all three files, so the message names Sensor-3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTrainingSetErrors,
    ::testing::Values(SetError{"unparsable",
                               {"r0.txt"},
                               {"broken.txt"},
                               Selection{{0}},
                               {"\"broken.txt\"", "line 7: \"x\" is not a number"}},
                      SetError{"missing",
                               {"gone.txt"},
                               {"r0.txt"},
                               Selection{{0}},
                               {"\"gone.txt\"", "file not found"}},
                      SetError{"sensor not in report",
                               {"r0.txt"},
                               {"narrow.txt"},
                               Selection{{0, 2}},
                               {"\"narrow.txt\"", "sensor 2"}},
                      SetError{"first has no data points",
                               {"empty.txt"},
                               {"r0.txt"},
                               Selection{{0}},
                               {"\"empty.txt\"", "no data points"}},
                      SetError{"other length",
                               {"r0.txt"},
                               {"short.txt"},
                               Selection{{0}},
                               {"\"short.txt\" has 2 data points", "\"r0.txt\" has 3"}},
                      SetError{"later without data points",
                               {"r0.txt"},
                               {"empty.txt"},
                               Selection{{0}},
                               {"\"empty.txt\" has 0 data points"}},
                      SetError{"other sensors",
                               {"r0.txt"},
                               {"narrow.txt"},
                               std::nullopt,
                               {"\"narrow.txt\" has 2 readings", "same sensors"}},
                      SetError{"no sensor",
                               {"r0.txt"},
                               {"r1.txt"},
                               Selection{std::vector<std::int32_t>{}},
                               {"No sensor is selected"}},
                      SetError{"no files", {}, {}, Selection{{0}}, {"no training reports"}},
                      SetError{"NaN reading",
                               {"r0.txt"},
                               {"nan.txt"},
                               Selection{{0, 2}},
                               {"\"nan.txt\"", "not a number at data point 2, Sensor-2"}},
                      SetError{"infinite reading",
                               {"inf.txt"},
                               {"r0.txt"},
                               std::nullopt,
                               {"\"inf.txt\"", "infinite at data point 2, Sensor-2"}},
                      SetError{"minus infinite reading",
                               {"r0.txt"},
                               {"r1.txt", "-inf.txt"},
                               Selection{{2}},
                               {"\"-inf.txt\"", "infinite at data point 2, Sensor-2"}},
                      SetError{"constant sensor",
                               {"r0.txt", "r1.txt"},
                               {"r2.txt"},
                               Selection{{1, 3}},
                               {"Sensor-3 has the same reading", "untick it"}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores here, so "sensor not in report"
        // becomes sensor_not_in_report. The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

// The NaN sits in sensor 2, outside the selection {0, 1}, so the check for non-finite readings
// must look at selected columns only.
TEST(ReadTrainingSet, ANonFiniteReadingOfAnUntickedSensorDoesNotMatter) {
    FakeFiles f = standardFiles();
    const auto set = readTrainingSet({"r0.txt"}, {"nan.txt"}, Selection{{0, 1}}, {}, f.reader());
    ASSERT_TRUE(set);
    EXPECT_EQ(set->samples.size(), 2u);
}

// The selection is present but holds an empty list. The empty `opened` shows that this is checked
// before the first open.
TEST(ReadTrainingSet, NoSensorIsRefusedBeforeAnyFileIsRead) {
    FakeFiles f = standardFiles();
    EXPECT_THROW(readTrainingSet({"r0.txt"}, {"r1.txt"}, Selection{std::vector<std::int32_t>{}}, {},
                                 f.reader()),
                 TrainingSetError);
    EXPECT_TRUE(f.opened.empty());
}

// A sensor is constant only if one value fills its column across all rows of all reports. In
// `varied` the first column is 1 throughout the first report and changes only in the last row of
// the second; in the other column a difference of 0.000001 is enough to count as varying.
TEST(FindConstantSensor, OnlyAColumnEqualEverywhereCounts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<NNReport> varied{NNReport(1, Rows{{1, 7}, {1, 7}}),
                                       NNReport(0, Rows{{1, 7}, {2, 7.000001}})};
    EXPECT_FALSE(findConstantSensor(varied, {4, 6}));
    const std::vector<NNReport> constant{NNReport(1, Rows{{1, 7}, {2, 7}}),
                                         NNReport(0, Rows{{3, 7}, {4, 7}})};
    // The second argument maps columns to sensor numbers: column 1 is 7 in all four rows, and
    // index 1 of {4, 6} gives Sensor-6.
    const auto message = findConstantSensor(constant, {4, 6});
    ASSERT_TRUE(message);
    EXPECT_EQ(message->rfind("Sensor-6 ", 0), 0u) << *message;
    // NaN does not equal itself, so a column of NaN is not reported as constant.
    const std::vector<NNReport> with_nan{NNReport(1, Rows{{nan}, {nan}})};
    EXPECT_FALSE(findConstantSensor(with_nan, {0}));
}

TEST(BuildAndNormalize, PrintsTheCountSizesFromTheFirstSampleAndNormalises) {
    std::vector<NNReport> samples{NNReport(1, readingsFor(0)), NNReport(1, readingsFor(1)),
                                  NNReport(0, readingsFor(2)), NNReport(0, readingsFor(3))};
    // Sensor 3 would otherwise be 5 everywhere, and a column without spread cannot be scaled to a
    // mean square of 1. Now its first row holds 5 in Positive and 4 in Negative samples.
    for (auto& s : samples) s.rows[0][3] = 4.0 + s.label;
    test::StreamCapture out(std::cout);
    // Normalises `samples` in place; the loops below read the new values from the same vector.
    const auto net = buildAndNormalize(samples);
    EXPECT_EQ(out.text(), "4");
    EXPECT_EQ(net->num_sensors(), 4u);
    EXPECT_EQ(net->num_measurements(), 3u);
    EXPECT_EQ(net->hidden_layer_size(), kHiddenLayerSize);
    // 4 samples of 3 rows give 12 readings per sensor. A mean square of 1 over these 12 means the
    // variance is divided by 12, not 11, and is taken across the whole set, not per report.
    for (std::size_t c = 0; c < 4; ++c) {
        double sum = 0.0, squares = 0.0;
        for (const auto& s : samples) {
            for (const auto& row : s.rows) sum += row[c], squares += row[c] * row[c];
        }
        EXPECT_NEAR(sum / 12.0, 0.0, 1e-12) << c;
        EXPECT_NEAR(squares / 12.0, 1.0, 1e-12) << c;
    }
    std::vector<NNReport> none;
    EXPECT_THROW(buildAndNormalize(none), std::invalid_argument);
}

// One Positive and one Negative file, 100 epochs as the window runs them: the sample count
// with no line end, directly followed by 100 lines "Epoch 1/1 completed".
TEST(TrainEpochs, SampleCountThenOneLinePerEpochCall) {
    std::vector<NNReport> samples{NNReport(1, readingsFor(0)), NNReport(0, readingsFor(1))};
    // Gives sensor 3 some spread before normalising: 1 or 0 in the first row, 5 in the others.
    for (auto& s : samples) s.rows[0][3] = s.label;
    test::StreamCapture out(std::cout);
    // The capture has to be in place by now, since the sample count is printed here and not by
    // trainEpochs.
    auto net = buildAndNormalize(samples);
    int epochs_seen = 0;
    EXPECT_TRUE(trainEpochs(*net, samples, 0.01, 100, [&] { return ++epochs_seen, true; }));
    EXPECT_EQ(epochs_seen, 100);
    std::string expected = "2";
    for (int e = 0; e < 100; ++e) expected += "Epoch 1/1 completed\n";
    EXPECT_EQ(out.text(), expected);
    // Runs after the text comparison, so its output cannot disturb that check. A callback that
    // returns false makes the result false.
    EXPECT_FALSE(trainEpochs(*net, samples, 0.01, 5, [] { return false; }));
}

// Provides a network sized for 3 data points and 2 sensors, with normalisation values but no
// epochs run. Its weights need no known values, because the score is compared with the same
// network's own prediction.
class Classify : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<NNReport> samples{NNReport(1, Rows{{1, 5}, {2, 6}, {3, 8}}),
                                      NNReport(0, Rows{{4, 1}, {2, 2}, {0, 3}})};
        test::StreamCapture out(std::cout);
        net = buildAndNormalize(samples);
    }
    std::unique_ptr<NeuralNetwork> net;
};

// Keeping columns 1 and 2 leaves {1, 5}, {2, 6}, {3, 8}, so the 9s must not reach the network. The
// expected score takes the same steps by hand, which is why exact equality can be asked for.
TEST_F(Classify, ScoresTheNormalisedSelectionWithoutTouchingTheRecord) {
    const measurements_t report = record({{9, 1, 5}, {9, 2, 6}, {9, 3, 8}});
    const Classification c = classifyReport(*net, report, Selection{{1, 2}});
    ASSERT_TRUE(c.p_score) << c.error;
    NNReport expected(0, Rows{{1, 5}, {2, 6}, {3, 8}});
    net->normalize_data(expected);
    EXPECT_EQ(*c.p_score, net->predict(expected));
    EXPECT_EQ(report.tbl_rows[0].readings, (std::vector<double>{9, 1, 5}));
}

struct Mismatch {
    const char* name;
    Rows readings;
    Selection sensors;
    const char* says;
};

// Classify already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ClassifyMismatch : public Classify, public ::testing::WithParamInterface<Mismatch> {};

TEST_P(ClassifyMismatch, SaysWhatTheNetworkExpectsAndWhatTheReportHas) {
    const Classification c = classifyReport(*net, record(GetParam().readings), GetParam().sensors);
    // A mismatch is returned, not thrown: `p_score` stays empty and `error` carries the text.
    EXPECT_FALSE(c.p_score);
    EXPECT_NE(c.error.find(GetParam().says), std::string::npos) << c.error;
}

// A report without rows counts as 0 selected sensors even though two are ticked. Sensor 5 does not
// exist in rows of 2 readings, so that case gets a message of its own instead of a count.
INSTANTIATE_TEST_SUITE_P(
    Reports, ClassifyMismatch,
    ::testing::Values(
        Mismatch{"fewer points",
                 {{1, 2}, {3, 4}},
                 std::nullopt,
                 "trained on reports with 3 data points and 2 selected sensors; this report has "
                 "2 data points and 2 selected sensors."},
        Mismatch{"more sensors",
                 {{1, 2, 3}, {3, 4, 5}, {5, 6, 7}},
                 std::nullopt,
                 "this report has 3 data points and 3 selected sensors"},
        Mismatch{
            "one sensor ticked", {{1, 2}, {3, 4}, {5, 6}}, Selection{{1}}, "1 selected sensor."},
        Mismatch{"no rows", {}, Selection{{0, 1}}, "0 data points and 0 selected sensors"},
        Mismatch{"sensor not in report",
                 {{1, 2}, {3, 4}, {5, 6}},
                 Selection{{0, 5}},
                 "does not fit this report"}),
    test::ByName());

TEST_F(Classify, TooFewNormalisationValuesIsAMismatchToo) {
    // The shape still fits with 3 data points and 2 sensors; only the stored means are too few, so
    // comparing shapes alone would miss this.
    net->norm_means.resize(1);
    const Classification c = classifyReport(*net, record({{1, 2}, {3, 4}, {5, 6}}), std::nullopt);
    EXPECT_FALSE(c.p_score);
    EXPECT_NE(c.error.find("normalisation values for 1 sensor"), std::string::npos) << c.error;
}

struct VerdictCase {
    double p, threshold;
    Verdict verdict;
};

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, ComparesWithTheThreshold) {
    EXPECT_EQ(verdictFor(GetParam().p, GetParam().threshold), GetParam().verdict);
}

// A score equal to the threshold is Positive, as 0.5 against 0.5 and 0.0 against 0.0 show. A
// threshold above 1 is accepted, which makes 0.9 against 5.0 Negative. NaN needs its own verdict
// because ordered comparisons with it are false, so a plain `p >= threshold` would call it
// Negative.
INSTANTIATE_TEST_SUITE_P(Scores, Verdicts,
                         ::testing::Values(VerdictCase{0.25, 0.5, Verdict::Negative},
                                           VerdictCase{0.5, 0.5, Verdict::Positive},
                                           VerdictCase{0.75, 0.5, Verdict::Positive},
                                           VerdictCase{0.9, 5.0, Verdict::Negative},
                                           VerdictCase{0.0, 0.0, Verdict::Positive},
                                           VerdictCase{std::numeric_limits<double>::quiet_NaN(),
                                                       0.5, Verdict::Unclassifiable}),
                         [](const auto& info) {
                             return "p_" + test::numberName(info.param.p) + "_threshold_" +
                                    test::numberName(info.param.threshold);
                         });

TEST(VerdictText, Texts) {
    EXPECT_EQ(verdictText(Verdict::Negative), "This report is Negative");
    EXPECT_EQ(verdictText(Verdict::Positive), "This report is Positive");
    EXPECT_NE(verdictText(Verdict::Unclassifiable).find("cannot be classified"), std::string::npos);
}

}  // namespace
}  // namespace orvane
