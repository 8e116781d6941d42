/*
 * Checks training from labelled reports to a kept network, and the evidence reported about it.
 * Generated sets go into trainNetwork, which runs one or more seeded starts and keeps one, or into
 * crossValidate, which deals the reports into folds and judges them with networks trained on the
 * others. Data, seeds and settings are fixed, so results can be compared across runs. The
 * remaining cases pin the texts and arithmetic built on a Confusion, whose four counts are
 * Positive called Positive, Positive called Negative, Negative called Positive and Negative called
 * Negative.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "nn/Training.h"
#include "nn/TrainingRun.h"

namespace orvane {
namespace {

using Rows = std::vector<std::vector<double>>;

// `count` reports of each class, `sensors` x `points`: Positive curves rise higher than Negative
// ones, with noise, so that a network separates them.
std::vector<NNReport> separableSet(std::size_t count, std::size_t sensors = 3,
                                   std::size_t points = 30, unsigned seed = 1) {
    std::mt19937 engine(seed);
    std::normal_distribution<double> noise(0.0, 0.05);
    std::vector<NNReport> set;
    // The Positive reports come first, then the Negative ones. Later tests count on this order
    // when they change reports by index.
    for (int label : {1, 0}) {
        for (std::size_t n = 0; n < count; ++n) {
            Rows rows(points, std::vector<double>(sensors));
            for (std::size_t t = 0; t < points; ++t) {
                for (std::size_t c = 0; c < sensors; ++c) {
                    const double x = static_cast<double>(t) / static_cast<double>(points);
                    // The amplitudes 1.5 and 1.0 put the classes up to 0.5 apart, ten times the
                    // noise deviation of 0.05. Each further sensor is shifted by 0.1, so that the
                    // columns are not alike.
                    rows[t][c] = (label ? 1.5 : 1.0) * std::sin(3.0 * x) + 0.1 * c + noise(engine);
                }
            }
            set.emplace_back(label, std::move(rows));
        }
    }
    return set;
}

// Noise with labels drawn at random: nothing to learn.
std::vector<NNReport> randomLabelSet(std::size_t count, unsigned seed) {
    std::mt19937 engine(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<NNReport> set;
    std::vector<int> labels(count, 0);
    // Half the labels are 1, rounded down, and the shuffle changes just their order. A count of 40
    // thus has exactly 20 of each class.
    for (std::size_t i = 0; i < count / 2; ++i) labels[i] = 1;
    std::shuffle(labels.begin(), labels.end(), engine);
    for (int label : labels) {
        Rows rows(20, std::vector<double>(2));
        for (auto& row : rows) {
            for (double& v : row) v = noise(engine);
        }
        set.emplace_back(label, std::move(rows));
    }
    return set;
}

// Matches the three columns separableSet makes by default; sets of another width need their own
// list.
const std::vector<std::int32_t> kSensors{0, 1, 2};

TrainingSettings settings(std::uint32_t seed, std::uint64_t epochs = 40, unsigned restarts = 1) {
    TrainingSettings s;
    s.learning_rate = 0.05;
    s.epochs = epochs;
    s.seed = seed;
    s.restarts = restarts;
    // These cases are about which of the random starts is kept and how folds are dealt; the
    // rule for weak networks and the linear fit have their own cases.
    s.allow_weak = true;
    s.start = StartKind::Random;
    return s;
}

std::string savedBytes(const NeuralNetwork& net, const test::TempDir& dir, const char* name) {
    const std::string path = dir.file(name);
    // A failed save is recorded here without ending the test, since the fatal macros cannot be
    // used in a function that returns a value.
    EXPECT_TRUE(net.save_weights(path));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TrainNetwork, TheSameSeedGivesTheSameWeightsFileByteForByte) {
    const auto set = separableSet(4);
    test::TempDir dir;
    const auto a = trainNetwork(set, kSensors, settings(42));
    const auto b = trainNetwork(set, kSensors, settings(42));
    const auto other = trainNetwork(set, kSensors, settings(43));
    ASSERT_TRUE(a && b && other);
    EXPECT_EQ(savedBytes(*a->network, dir, "a.nn"), savedBytes(*b->network, dir, "b.nn"));
    // The comparison with another seed shows that the equality above is not due to a file that
    // ignores the weights.
    EXPECT_NE(savedBytes(*a->network, dir, "a.nn"), savedBytes(*other->network, dir, "c.nn"));
    EXPECT_EQ(a->seed, 42u);
}

TEST(TrainNetwork, SeparatesASeparableSetAndReportsEveryEpoch) {
    const auto set = separableSet(4);
    std::vector<double> losses;
    const auto trained = trainNetwork(set, kSensors, settings(7),
                                      [&](unsigned start, std::uint64_t epoch, double loss) {
                                          EXPECT_EQ(start, 0u);
                                          // Epochs are reported from 1 upwards without a gap: with
                                          // 0 losses stored, the next report must be epoch 1.
                                          EXPECT_EQ(epoch, losses.size() + 1);
                                          losses.push_back(loss);
                                          return true;
                                      });
    ASSERT_TRUE(trained);
    ASSERT_EQ(losses.size(), 40u);
    EXPECT_LT(losses.back(), losses.front());
    // Four reports of each class, with no wrong call in the two middle counts.
    EXPECT_EQ(trained->training, (Confusion{4, 0, 0, 4}));
    EXPECT_TRUE(trainingAccuracyWarning(trained->training).empty());
    EXPECT_LT(trained->loss, losses.front());
    // The samples given are not normalised in place.
    EXPECT_EQ(set.front().rows, separableSet(4).front().rows);
}

// Trained long on reports it tells apart, a network aiming at 0 and 1 grows its weights until
// every score is all but certain; aiming at 0.05 and 0.95 it settles near those targets, which is
// what keeps a new report from being called with a certainty the training never earned.
TEST(TrainNetwork, LabelSmoothingKeepsTheScoresOfWellSeparatedReportsNearItsTargets) {
    const auto set = separableSet(4);
    const auto extremes = [&](double smoothing) {
        TrainingSettings s = settings(7, 3000);
        // Without weight decay, the smoothing is what differs between the two runs and what can
        // hold the scores back.
        s.weight_decay = 0.0;
        s.label_smoothing = smoothing;
        const auto trained = trainNetwork(set, kSensors, s);
        EXPECT_TRUE(trained);
        // Each bound starts at the far end of the range, so the first score of its class replaces
        // it.
        double lo = 1.0, hi = 0.0;
        std::vector<NNReport> normalised = set;
        // The network was trained on normalised readings, so the samples need the same treatment
        // before predict. This works on the copy, because both runs share `set`.
        trained->network->normalize_data(normalised);
        for (const NNReport& sample : normalised) {
            const double p = trained->network->predict(sample);
            if (sample.label == 1) {
                lo = std::min(lo, p);
            } else {
                hi = std::max(hi, p);
            }
        }
        EXPECT_EQ(trained->training, (Confusion{4, 0, 0, 4})) << smoothing;
        return std::pair{lo, hi};  // the least certain Positive, the least certain Negative
    };
    const auto [plainLo, plainHi] = extremes(0.0);
    EXPECT_GT(plainLo, 0.99);
    EXPECT_LT(plainHi, 0.01);
    const auto [smoothLo, smoothHi] = extremes(0.05);
    // The bounds form a band around the targets 0.95 and 0.05: still clearly on the right side,
    // but short of the certainty the run without smoothing reaches.
    EXPECT_GT(smoothLo, 0.85);
    EXPECT_LT(smoothHi, 0.15);
    EXPECT_LT(smoothLo, 0.99);
    EXPECT_GT(smoothHi, 0.01);
}

TEST(TrainNetwork, KeepsTheStartWithTheLowestLossAmongConsecutiveSeeds) {
    const auto set = separableSet(3);
    const auto best = trainNetwork(set, kSensors, settings(100, 40, 4));
    ASSERT_TRUE(best);
    // Start k uses the first seed plus k, so four starts from 100 cover 100 to 103.
    EXPECT_EQ(best->seed, 100u + best->start);
    // Runs the same four seeds one at a time. None may end with a lower loss than the kept start,
    // and the run with the winning seed must give the same output weights.
    for (std::uint32_t seed = 100; seed < 104; ++seed) {
        const auto single = trainNetwork(set, kSensors, settings(seed, 40));
        ASSERT_TRUE(single);
        EXPECT_GE(single->loss, best->loss) << seed;
        if (seed == best->seed) {
            EXPECT_EQ(single->network->output_neuron.weights, best->network->output_neuron.weights);
        }
    }
}

TEST(TrainNetwork, StopsWhenAsked) {
    int calls = 0;
    EXPECT_FALSE(trainNetwork(separableSet(2), kSensors, settings(1),
                              [&](unsigned, std::uint64_t, double) { return ++calls < 3; }));
    // The third call returns false. No further epoch may be reported after it, and the result is
    // empty, not a half-trained network.
    EXPECT_EQ(calls, 3);
}

// `says` is the part of the error text that tells an overflowing value from a vanishing deviation.
struct UnsoundCase {
    const char* name;
    double base;  // every reading of sensor 1 is base + step * (its position)
    double step;
    const char* says;
};

class TrainNetworkUnsound : public ::testing::TestWithParam<UnsoundCase> {};

TEST_P(TrainNetworkUnsound, RefusesNormalisationValuesThatCannotBeDividedBy) {
    auto set = separableSet(2, 3, 10);
    // Counts on across reports and rows: 4 reports of 10 rows give positions 0 to 39.
    double k = 0;
    for (NNReport& s : set) {
        for (auto& row : s.rows) row[1] = GetParam().base + GetParam().step * k++;
    }
    try {
        // Column 1 holds the sensor numbered 4, so the message must say Sensor-4 and not the
        // column.
        trainNetwork(set, {0, 4, 6}, settings(1));
        FAIL() << "trained";
    } catch (const TrainingSetError& e) {
        const std::string what = e.what();
        // A result of 0 from rfind with start position 0 means that the text begins with this
        // prefix.
        EXPECT_EQ(what.rfind("Sensor-4 ", 0), 0u) << what;
        EXPECT_NE(what.find(GetParam().says), std::string::npos) << what;
    }
}

// Two readings of 1.7e308 already add up to more than a double can hold. Differences around 1e-310
// have squares near 1e-620, far below the smallest double, so they become zero although the
// readings do differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrainNetworkUnsound,
    ::testing::Values(UnsoundCase{"MeanOverflows", 1.7e308, 1e292, "not a finite number"},
                      UnsoundCase{"DeviationUnderflowsToZero", 1e-300, 1e-310, "too small"},
                      UnsoundCase{"SubnormalReadings", 0.0, 1e-315, "too small"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrainNetwork, AStartThatEndsWithNonFiniteWeightsIsNeverKept) {
    TrainingSettings s = settings(1, 20);
    // A step this large drives the weights out of the range of a double. settings() allows weak
    // networks, so the case also shows that the allowance does not extend to non-finite weights.
    s.learning_rate = 1e308;
    try {
        trainNetwork(separableSet(2), kSensors, s);
        FAIL() << "a network with non-finite weights was kept";
    } catch (const TrainingError& e) {
        EXPECT_NE(std::string(e.what()).find("smaller learning rate"), std::string::npos);
    }
}

TEST(TrainNetwork, ReportsItCannotTellApartAreRefusedOrKeptMarkedWeak) {
    // Both classes the same readings: nothing tells them apart, whatever the start.
    auto same = separableSet(3);
    // Reports 3 to 5 are the Negative ones and take over the readings of Positive reports 0 to 2.
    for (std::size_t i = 3; i < same.size(); ++i) same[i].rows = same[i - 3].rows;
    TrainingSettings s = settings(5, 40, 2);
    s.allow_weak = false;
    try {
        trainNetwork(same, kSensors, s);
        FAIL() << "a network that cannot tell its reports apart was kept";
    } catch (const WeakNetworkError& e) {
        const std::string text = e.what();
        // Two starts are asked for, but the search may go on to startBound(2) before it gives up,
        // and the text names that larger number.
        EXPECT_NE(text.find("None of the " + std::to_string(startBound(2)) + " starts"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("Likely cause"), std::string::npos) << text;
    }
    // The same data and seed as before; the allowance turns the refusal into a network marked as
    // weak.
    s.allow_weak = true;
    const auto kept = trainNetwork(same, kSensors, s);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->weak);
    EXPECT_EQ(kept->starts, startBound(2));
    // Twins get the same score, so a right call on one is a wrong call on the other. With 2 of 3
    // Positive right, 1 of 3 Negative is, and the balanced accuracy is (2/3 + 1/3) / 2 = 0.5. The
    // small margin allows for rounding.
    EXPECT_LT(balancedAccuracy(kept->training), kWeakBalancedAccuracy + 1e-9);
}

TEST(TrainNetwork, AWeakStartIsFollowedByFurtherStartsUntilASoundOne) {
    // A few epochs at a small rate leave some starts with hardly varying scores; whenever that
    // happens to every asked-for start, further starts follow and a sound one is kept.
    TrainingSettings s = settings(0, 6, 1);
    s.learning_rate = 0.02;
    s.allow_weak = false;
    const auto set = separableSet(3);
    unsigned retried = 0, sound = 0;
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        s.seed = seed;
        std::optional<TrainedNetwork> t;
        try {
            t = trainNetwork(set, kSensors, s);
        } catch (const WeakNetworkError&) {
            // For this seed not one start within the bound was sound. That is a permitted outcome
            // and is left out of both counts.
            continue;
        }
        ASSERT_TRUE(t);
        EXPECT_FALSE(t->weak);
        EXPECT_GE(balancedAccuracy(t->training), kWeakBalancedAccuracy);
        EXPECT_GE(t->spread, kWeakSpread);
        // One start is asked for and starts count from 0, so a search that ends at start 2 has run
        // 3.
        EXPECT_EQ(t->starts, t->start + 1) << "the first sound start ends the search";
        ++sound;
        if (t->starts > 1) ++retried;
    }
    EXPECT_GT(retried, 0u) << "no seed needed a further start: the case shows nothing";
    // Some seeds must also succeed at their first start, otherwise the settings would be too harsh
    // to show the normal path.
    EXPECT_GT(sound, retried);
}

TEST(EvidenceLines, BalancedAccuracyAndTrainingFarBelowCrossValidation) {
    EXPECT_EQ(balancedAccuracyLine(Confusion{19, 1, 2, 18}),
              "Balanced accuracy: 92.5 % (Positive 19 of 20, Negative 18 of 20)");
    // The mean of the two class rates: (2/5 + 40/40) / 2 = 70 %. Plain accuracy would be 42 of 45,
    // about 93 %, and hide the weak Positive class.
    EXPECT_EQ(balancedAccuracyLine(Confusion{2, 3, 0, 40}),
              "Balanced accuracy: 70.0 % (Positive 2 of 5, Negative 40 of 40)");
    EXPECT_DOUBLE_EQ(balancedAccuracy(Confusion{0, 20, 0, 20}), 0.5);
    CrossValidation cv;
    cv.folds = 5;
    cv.confusion = Confusion{15, 5, 4, 16};  // 77.5 %
    EXPECT_EQ(trainingBelowCrossValidationWarning(Confusion{20, 0, 20, 0}, cv)
                  .rfind("The training accuracy (50.0 %) is far below the cross-validated accuracy "
                         "(77.5 %)",
                         0),
              0u);
    // 29 of 40 is 72.5 %, just 5 points below the 77.5 % of the cross-validation, which is not far
    // enough for a warning.
    EXPECT_EQ(trainingBelowCrossValidationWarning(Confusion{14, 6, 5, 15}, cv), "");
}

TEST(CrossValidation, FoldsAreTheSmallerClassUpToFive) {
    const struct {
        // The fold count is the smaller class, capped at 5, and 0 when that class has fewer than
        // two reports: 10 and 4 give 4, while 1 and 9 give 0.
        std::size_t positives, negatives, folds;
    } cases[] = {{0, 9, 0}, {1, 9, 0}, {2, 2, 2}, {3, 10, 3}, {10, 4, 4}, {5, 5, 5}, {20, 20, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(crossValidationFolds(c.positives, c.negatives), c.folds)
            << c.positives << " P, " << c.negatives << " N";
    }
    EXPECT_EQ(crossValidationTooFewText(),
              "Cross-validation needs at least 2 reports of each class");
    // One report per class is too few. This is an exception, as the empty result stands for a run
    // that was stopped.
    EXPECT_THROW(crossValidate(separableSet(1), kSensors, settings(1)), std::invalid_argument);
}

TEST(CrossValidation, CallsEveryReportOfASeparableSetRightWhateverTheThreads) {
    const auto set = separableSet(6);
    const auto one = crossValidate(set, kSensors, settings(3), 1);
    // Eight threads against one: the confusion must not depend on how the folds are shared out.
    const auto many = crossValidate(set, kSensors, settings(3), 8);
    ASSERT_TRUE(one && many);
    EXPECT_EQ(one->folds, 5u);
    EXPECT_EQ(one->failed_folds, 0u);
    // The counts add up to the 12 reports, so each report was judged once.
    EXPECT_EQ(one->confusion, (Confusion{6, 0, 0, 6}));
    EXPECT_EQ(many->confusion, one->confusion);
}

TEST(CrossValidation, RandomLabelsComeOutNearHalf) {
    // The network fits its own reports, but what it learnt tells nothing about the others.
    std::size_t correct = 0, total = 0;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const auto set = randomLabelSet(40, seed);
        const auto cv = crossValidate(set, {0, 1}, settings(seed, 60));
        ASSERT_TRUE(cv);
        correct += cv->confusion.correct();
        total += cv->confusion.reports();
    }
    // Three sets of 40 reports, each report judged once.
    EXPECT_EQ(total, 120u);
    const double accuracy = static_cast<double>(correct) / static_cast<double>(total);
    // For 120 fair guesses the deviation is about 0.046, so 0.3 and 0.7 lie more than four
    // deviations from one half. A result outside would suggest that held-out reports influenced
    // the training.
    EXPECT_GT(accuracy, 0.3);
    EXPECT_LT(accuracy, 0.7);
}

TEST(CrossValidation, ReportsProgressOverAllFoldsAndStopsWhenAsked) {
    const auto set = separableSet(3);
    std::uint64_t last = 0, total = 0;
    ASSERT_TRUE(crossValidate(set, kSensors, settings(1, 10, 2), 4,
                              [&](std::uint64_t done, std::uint64_t all) {
                                  // Progress must rise by exactly one per call even with four
                                  // threads. The lambda writes its variables without a lock, so it
                                  // relies on the calls not overlapping.
                                  EXPECT_EQ(done, last + 1);
                                  last = done;
                                  total = all;
                                  return true;
                              }));
    // At least the planned epochs; more when a fold's starts were weak and further ones followed.
    EXPECT_GE(total, 3u * 2u * 10u);
    // Whatever the total grew to, the last report must reach it.
    EXPECT_EQ(last, total);
    EXPECT_FALSE(crossValidate(set, kSensors, settings(1, 10), 4,
                               [](std::uint64_t done, std::uint64_t) { return done < 5; }));
}

TEST(CrossValidation, AFoldThatCannotTrainCountsItsReportsAsWrong) {
    // Sensor 1 varies only in the first Positive and the first Negative report, which both land
    // in fold 0: the other folds see it constant when fold 0 is held out.
    auto set = separableSet(2, 2, 10);
    for (NNReport& s : set) {
        for (auto& row : s.rows) row[1] = 5.0;
    }
    // Reports 0 and 1 are Positive, 2 and 3 Negative, so these are the first of each class.
    set[0].rows[0][1] = 6.0;
    set[2].rows[0][1] = 4.0;
    const auto cv = crossValidate(set, {0, 1}, settings(1, 10));
    ASSERT_TRUE(cv);
    EXPECT_EQ(cv->folds, 2u);
    EXPECT_EQ(cv->failed_folds, 1u);
    EXPECT_EQ(cv->confusion.reports(), 4u);
    // The two reports of the failed fold count as wrong. The other fold may add errors of its own
    // after so few epochs, hence a lower bound.
    EXPECT_GE(cv->confusion.positive_as_negative + cv->confusion.negative_as_positive, 2u);
}

// Pinned: a cross-validation run with a given seed must deal the same fold seeds on every
// machine and in every later version, or its accuracy could not be reproduced.
TEST(FoldSeed, IsTheSameKnownValueEverywhere) {
    struct Case {
        std::uint32_t seed;
        std::size_t fold;
        std::uint32_t expected;
    };
    // Seeds and folds enter separately: (1, 1) and (2, 0) have the same sum but different results.
    // The last row takes the largest 32-bit seed.
    const Case cases[] = {
        {0, 0, 2298633409u}, {1, 0, 4250506607u}, {1, 1, 2488299554u},
        {2, 0, 3851721801u}, {9, 3, 3304734194u}, {4294967295u, 4, 611664028u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(foldSeed(c.seed, c.fold), c.expected) << c.seed << ", fold " << c.fold;
    }
}

TEST(EvidenceLines, ExactTexts) {
    EXPECT_EQ(trainingAccuracyLine(Confusion{3, 0, 0, 3}),
              "Training accuracy: 100.0 % (6 of 6 reports)");
    CrossValidation cv;
    cv.folds = 5;
    // 19 + 19 right calls out of 40 reports give 95.0 %.
    cv.confusion = Confusion{19, 1, 1, 19};
    EXPECT_EQ(crossValidatedAccuracyLine(cv),
              "Cross-validated accuracy: 95.0 % (38 of 40 reports, 5-fold)");
    EXPECT_EQ(confusionLine(cv.confusion),
              "Confusion (true P: called P, N; true N: called P, N): 19 1; 1 19");
    EXPECT_EQ(trainingAccuracyLine(Confusion{1, 1, 0, 1}),
              "Training accuracy: 66.7 % (2 of 3 reports)");
    // One Positive report was called Negative, the second of the four counts, so 1 of 3 is wrong.
    EXPECT_EQ(trainingAccuracyWarning(Confusion{1, 1, 0, 1}),
              "The network calls 1 of its 3 training reports wrongly: this start did not "
              "separate them.");
}

// A score of exactly 0.5 counts as Positive. NaN and an absent score are entered as the opposite
// of the true label: the Positive report goes to the second count, the Negative one to the third.
TEST(ConfusionAdd, ThresholdHalfAndNoScoreIsWrong) {
    Confusion c;
    c.add(1, 0.5);
    c.add(1, std::numeric_limits<double>::quiet_NaN());
    c.add(0, 0.4999);
    c.add(0, std::nullopt);
    EXPECT_EQ(c, (Confusion{1, 1, 1, 1}));
}

}  // namespace
}  // namespace orvane
