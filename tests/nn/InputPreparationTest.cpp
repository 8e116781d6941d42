/*
 * Checks how a report becomes the input of a network. fitInputSpec chooses block size and humidity
 * from the training reports, prepareSample applies that spec to one report or says why it cannot,
 * and recordTrainingProfile stores what the prepared training inputs looked like. profileWarnings
 * then compares a later report with that record. The order matters: the profile is recorded from
 * prepared samples, so the spec has to be settled first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "nn/InputPreparation.h"

namespace orvane {
namespace {

using Rows = std::vector<std::vector<double>>;

// Builds a profile whose baseline covers baselineSeconds times rate data points, so profileOf(2,
// 1, ...) means the first two. The other phases are the same in each profile, so tests differ only
// in what they pass.
ReportProfile profileOf(std::int32_t baselineSeconds, std::int32_t rate,
                        std::vector<double> humidity, std::size_t sensors = 2) {
    ReportProfile p;
    p.points_per_second = rate;
    p.phases = {baselineSeconds, 2, 0, 1, 0, 0};
    p.humidity = std::move(humidity);
    p.sensors = sensors;
    return p;
}

TEST(FitInputSpec, AboutSixtyBlocksPerSensorWithTheLeftOverRecorded) {
    // The block sizes follow points / 60 rounded to the nearest whole number and never below 1: 90
    // / 60 = 1.5 gives 2, while 89 / 60 = 1.48 gives 1. Blocks times block size plus the left over
    // is again the number of points, as in 60 * 10 + 5 = 605.
    const struct {
        std::size_t points, block, blocks, left;
    } cases[] = {{600, 10, 60, 0}, {605, 10, 60, 5}, {130, 2, 65, 0}, {100, 2, 50, 0},
                 {90, 2, 45, 0},   {89, 1, 89, 0},   {45, 1, 45, 0},  {1, 1, 1, 0}};
    for (const auto& c : cases) {
        const InputSpec spec = fitInputSpec(InputKind::RelativeToBaseline, c.points, {});
        EXPECT_EQ(spec.block_size, c.block) << c.points;
        EXPECT_EQ(spec.blocks, c.blocks) << c.points;
        EXPECT_EQ(spec.left_over, c.left) << c.points;
        EXPECT_EQ(spec.data_points, c.points);
    }
    // Raw inputs are not averaged, so each data point is a block of its own.
    const InputSpec raw = fitInputSpec(InputKind::Raw, 600, {});
    EXPECT_EQ(raw.block_size, 1u);
    EXPECT_EQ(raw.blocks, 600u);
    EXPECT_FALSE(raw.humidity);
}

TEST(FitInputSpec, HumidityOnlyWhenEveryReportHasOneThatVaries) {
    const ReportProfile varying = profileOf(2, 1, {40, 41, 42});
    // Constant within the report, yet it can still tell reports apart when another one has a
    // different value.
    const ReportProfile other = profileOf(2, 1, {50, 50, 50});
    // A column of zeros counts as having no humidity.
    const ReportProfile none = profileOf(2, 1, {0, 0, 0});
    const auto humidity = [](std::vector<ReportProfile> profiles) {
        return fitInputSpec(InputKind::RelativeToBaseline, 3, profiles).humidity;
    };
    EXPECT_TRUE(humidity({varying, other}));
    EXPECT_TRUE(humidity({other, profileOf(2, 1, {55, 55, 55})}));  // differs between reports
    EXPECT_FALSE(humidity({varying, none}));                        // one report has none
    EXPECT_FALSE(humidity({other, other}));                         // one value everywhere
    // The same two profiles turn the humidity on for relative inputs above; raw inputs leave it
    // out.
    EXPECT_FALSE(fitInputSpec(InputKind::Raw, 3, {varying, other}).humidity);
}

// Sets the blocks by hand, because fitInputSpec would choose a block size of 1 for reports this
// short. For 7 points it gives 3 blocks and 1 point left over.
InputSpec blocksOfTwo(std::size_t points, bool humidity) {
    InputSpec spec;
    spec.kind = InputKind::RelativeToBaseline;
    spec.data_points = points;
    spec.block_size = 2;
    spec.blocks = points / 2;
    spec.left_over = points % 2;
    spec.humidity = humidity;
    return spec;
}

TEST(PrepareSample, ReadingsOverTheirBaselineMeanAveragedOverBlocks) {
    // BaseLine 2 s at 1 point per second: the first two data points.
    const NNReport raw(1, Rows{{2, 10}, {2, 10}, {4, 10}, {6, 20}, {2, 5}, {2, 5}, {99, 99}});
    const ReportProfile profile = profileOf(2, 1, {40, 42, 50, 50, 30, 34, 0});
    // The ids 3 and 5 only name the two columns, which are still read at index 0 and 1. For the
    // second block, 4 and 6 over the mean 2 are 2 and 3, averaged to 2.5; 10 and 20 over 10
    // average to 1.5.
    const PreparedSample p = prepareSample(blocksOfTwo(7, true), raw, profile, {3, 5}, "r.txt");
    ASSERT_TRUE(p.sample) << p.error;
    EXPECT_EQ(p.sample->label, 1);
    // Sensor columns relative to 2 and 10; the humidity as it is; the 7th point left over.
    EXPECT_EQ(p.sample->rows, (Rows{{1, 1, 41}, {2.5, 1.5, 50}, {1, 0.5, 32}}));

    // A rate of 0 counts one data point per second, as the time step does.
    const PreparedSample noRate =
        prepareSample(blocksOfTwo(7, false), raw, profileOf(2, 0, {}), {3, 5}, "r.txt");
    // Multiplying 2 s by a rate of 0 would leave no baseline points. The same blocks as above show
    // that the first two points are still used.
    ASSERT_TRUE(noRate.sample) << noRate.error;
    EXPECT_EQ(noRate.sample->rows, (Rows{{1, 1}, {2.5, 1.5}, {1, 0.5}}));

    // Raw inputs are the readings themselves.
    const PreparedSample same = prepareSample(InputSpec{}, raw, profile, {3, 5}, "r.txt");
    ASSERT_TRUE(same.sample);
    // All seven rows come through, including the last one that the blocks leave out.
    EXPECT_EQ(same.sample->rows, raw.rows);
}

TEST(PrepareSample, RefusesWhatCannotBeTakenRelativeToItsBaseline) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case breaks one condition of a report with 4 data points, of which the first two are
    // the baseline. The parts in says must all appear in the error, but the wording between them
    // is free. Sensors are named by id, so the second column is Sensor-5, and data points are
    // counted from 1.
    const struct {
        const char* name;
        Rows rows;
        ReportProfile profile;
        bool humidity;
        std::vector<const char*> says;
    } cases[] = {
        {"baseline mean 0",
         Rows{{1, 0}, {1, 0}, {1, 3}, {1, 4}},
         profileOf(2, 1, {}),
         false,
         {"\"r.txt\"", "Sensor-5", "mean of 0"}},
        {"baseline not finite",
         Rows{{nan, 1}, {1, 1}, {1, 3}, {1, 4}},
         profileOf(2, 1, {}),
         false,
         {"Sensor-3", "no finite value"}},
        {"no BaseLine phase",
         Rows{{1, 1}, {1, 1}, {1, 3}, {1, 4}},
         profileOf(0, 1, {}),
         false,
         {"\"r.txt\"", "no BaseLine phase"}},
        {"other number of data points",
         Rows{{1, 1}, {1, 1}, {1, 3}},
         profileOf(2, 1, {}),
         false,
         {"3 data points", "reports of 4"}},
        {"data points of differing lengths",
         Rows{{1, 1}, {1, 1}, {1}, {1, 4}},
         profileOf(2, 1, {}),
         false,
         {"1 reading at data point 3"}},
        {"no humidity where the network takes it",
         Rows{{1, 1}, {1, 1}, {1, 3}, {1, 4}},
         profileOf(2, 1, {}),
         true,
         {"no humidity column"}},
    };
    for (const auto& c : cases) {
        const PreparedSample p = prepareSample(blocksOfTwo(4, c.humidity), NNReport(0, c.rows),
                                               c.profile, {3, 5}, "r.txt");
        EXPECT_FALSE(p.sample) << c.name;
        for (const char* part : c.says) {
            EXPECT_NE(p.error.find(part), std::string::npos) << c.name << ": " << p.error;
        }
    }
}

TEST(ProfileWarnings, NoneForTheTrainingReportsOneForEachWayAReportDiffers) {
    const InputSpec base = blocksOfTwo(4, true);
    const std::vector<NNReport> raw = {NNReport(1, Rows{{1, 1}, {1, 1}, {2, 3}, {2, 4}}),
                                       NNReport(0, Rows{{1, 1}, {1, 1}, {1.5, 2}, {1.5, 2}})};
    const std::vector<ReportProfile> profiles = {profileOf(2, 1, {40, 40, 45, 45}),
                                                 profileOf(2, 1, {50, 50, 55, 55})};
    // Works on a copy, so that base stays without a training profile for the last check.
    InputSpec spec = base;
    std::vector<NNReport> prepared;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        prepared.push_back(*prepareSample(spec, raw[i], profiles[i], {0, 1}, "").sample);
    }
    // Takes the ranges from the prepared inputs, not from the raw readings. The block means run
    // from 1 to 2 for Sensor-0, from 1 to 3.5 for Sensor-1 and from 40 to 55 for the humidity.
    recordTrainingProfile(spec, prepared, profiles);
    EXPECT_EQ(spec.profile.points_per_second, 1);
    EXPECT_EQ(spec.profile.report_sensors, 2u);
    // Two sensor columns and the humidity column.
    ASSERT_EQ(spec.profile.input_min.size(), 3u);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        EXPECT_TRUE(profileWarnings(spec, prepared[i], profiles[i], {0, 1}).empty()) << i;
    }

    // Prepares the rows with the trained spec and returns the warnings for them. A refused report
    // fails the test and gives an empty list, so the missing sample is not dereferenced.
    const auto warnings = [&](const Rows& rows, ReportProfile profile) {
        const PreparedSample p = prepareSample(spec, NNReport(0, rows), profile, {0, 1}, "");
        EXPECT_TRUE(p.sample) << p.error;
        return p.sample ? profileWarnings(spec, *p.sample, profile, {0, 1})
                        : std::vector<std::string>{};
    };
    const Rows inRange{{1, 1}, {1, 1}, {1.8, 2.5}, {1.8, 2.5}};
    EXPECT_TRUE(warnings(inRange, profiles[0]).empty());

    ReportProfile rate = profiles[0];
    rate.points_per_second = 2;
    rate.phases[0] = 1;  // the same two baseline points
    const auto r = warnings(inRange, rate);
    // The baseline covers the same data points, so the inputs are unchanged: only the rate and the
    // phase durations are reported, and no range.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], "its rate (2 points per second) differs from the training reports' (1)");
    EXPECT_EQ(r[1].rfind("its phase durations (BaseLine 1, Absorb 2", 0), 0u) << r[1];

    ReportProfile more = profiles[0];
    // Only the count in the profile changes; the rows still hold the two sensors the network
    // takes, so they can be prepared.
    more.sensors = 8;
    EXPECT_EQ(warnings(inRange, more),
              std::vector<std::string>{"it has 8 sensors, the training reports had 2"});

    // Sensor 1 rising to 9 times its baseline where training saw at most 4: far outside.
    const auto far = warnings(Rows{{1, 1}, {1, 1}, {1.8, 9}, {1.8, 9}}, profiles[0]);
    ASSERT_EQ(far.size(), 1u);
    EXPECT_EQ(far[0],
              "its inputs of Sensor-1 lie far outside the range the network was trained on");
    ReportProfile humid = profiles[0];
    // Humidity is not divided by its baseline, so 95 is compared directly with the 40 to 55 seen
    // in training.
    humid.humidity = {95, 95, 95, 95};
    EXPECT_EQ(warnings(inRange, humid),
              std::vector<std::string>{
                  "its inputs of the humidity lie far outside the range the network was trained "
                  "on"});

    // A spec without a training profile (a card written before it) checks nothing.
    EXPECT_TRUE(profileWarnings(base, prepared[0], more, {0, 1}).empty());
}

}  // namespace
}  // namespace orvane
