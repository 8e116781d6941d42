/*
 * Checks computeMap, which standardises the features of the labelled reports, finds their
 * principal components and places each report on them. Small sets with results worked out by hand
 * pin the kept features, explained shares, loadings, scores and notes. Further tests check
 * properties that hold without known numbers: the sign rule, independence from units, and
 * unlabelled reports that are projected without changing the map. The last ones cover the limit on
 * components, refused input and the class texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "map/ReportMap.h"

namespace orvane {
namespace {

// Loadings and scores pass through square roots and sums, so they match the exact values only up
// to rounding.
constexpr double kTolerance = 1e-12;
const double kRoot2 = std::sqrt(2.0);
constexpr MapClass P = MapClass::Positive;
constexpr MapClass N = MapClass::Negative;
constexpr MapClass U = MapClass::Unlabelled;

using Matrix = std::vector<std::vector<double>>;

// Compares sizes before cells, because indexing past the end of the shorter matrix would be
// undefined. A failed ASSERT leaves only this function; the calling test goes on with its next
// check.
void expectNear(const Matrix& actual, const Matrix& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].size(), expected[i].size()) << what << " row " << i;
        for (std::size_t j = 0; j < actual[i].size(); ++j) {
            EXPECT_NEAR(actual[i][j], expected[i][j], kTolerance)
                << what << "[" << i << "][" << j << "]";
        }
    }
}

struct KnownMapCase {
    const char* name;
    FeatureSet set;
    // Names of the features that stay in the map, in input order; the rows of the loadings follow
    // this order.
    std::vector<std::string> kept;
    // Share of the total variance for each component, as a fraction of 1.
    std::vector<double> explained;
    Matrix loadings;  // [kept feature][component]
    Matrix scores;    // [report][component]
    std::vector<std::string> notes;
};

void PrintTo(const KnownMapCase& c, std::ostream* os) { *os << c.name; }

// Two features 1..4 in two orders: correlation 0.8, so the components are their sum and their
// difference with variances 1.8 and 0.2, and each deviation is sqrt(5/3).
KnownMapCase correlatedPointEight() {
    // The deviations from the mean 2.5 are -1.5, -0.5, 0.5 and 1.5, their squares add up to 5, and
    // dividing by 4 - 1 gives 5/3.
    const double sd = std::sqrt(5.0 / 3.0);
    // Standardises a pair of deviations and projects it on the unit direction (1, 1)/sqrt(2):
    // sum(-1.5, -1.5) is -3 / 1.291 / 1.414, about -1.643.
    const auto sum = [&](double a, double b) { return (a + b) / sd / kRoot2; };
    // The same for the direction (1, -1)/sqrt(2): diff(-0.5, 0.5) is about -0.548, and two equal
    // deviations give 0.
    const auto diff = [&](double a, double b) { return (a - b) / sd / kRoot2; };
    // Two standardised features have a total variance of 2, so the variances 1.8 and 0.2 become
    // the shares 0.9 and 0.1.
    return {"CorrelationPointEight",
            {{"a", "b"}, {{1, 1}, {2, 3}, {3, 2}, {4, 4}}, {P, P, N, N}},
            {"a", "b"},
            {0.9, 0.1},
            {{1 / kRoot2, 1 / kRoot2}, {1 / kRoot2, -1 / kRoot2}},
            {{sum(-1.5, -1.5), diff(-1.5, -1.5)},
             {sum(-0.5, 0.5), diff(-0.5, 0.5)},
             {sum(0.5, -0.5), diff(0.5, -0.5)},
             {sum(1.5, 1.5), diff(1.5, 1.5)}},
            {}};
}

class KnownMap : public testing::TestWithParam<KnownMapCase> {};

TEST_P(KnownMap, HasTheComponentsWorkedOutByHand) {
    const KnownMapCase& c = GetParam();
    const ReportMap map = computeMap(c.set);
    EXPECT_EQ(map.features, c.kept);
    // Stops here when the number of components is wrong, since the loop below indexes both lists.
    ASSERT_EQ(map.explained.size(), c.explained.size());
    for (std::size_t i = 0; i < c.explained.size(); ++i) {
        EXPECT_NEAR(map.explained[i], c.explained[i], kTolerance) << "component " << i;
    }
    expectNear(map.loadings, c.loadings, "loadings");
    expectNear(map.scores, c.scores, "scores");
    EXPECT_EQ(map.notes, c.notes);
}

// The scores follow from the standardised columns: 1, 2, 3 and 2, 4, 6 both become -1, 0, 1, so
// the first report scores 2 * (-1/sqrt(2)) = -sqrt(2). With one feature left the loading is 1 and
// the scores are -1, 0, 1 themselves. A single labelled report makes every column constant, so
// nothing is kept, yet the report still has its own, empty, row of scores.
INSTANTIATE_TEST_SUITE_P(
    Sets, KnownMap,
    testing::Values(
        // Perfectly correlated: one component carries everything; the second, of variance 0,
        // would have no defined direction and is dropped.
        KnownMapCase{"TwoPerfectlyCorrelatedFeatures",
                     {{"x", "y"}, {{1, 2}, {2, 4}, {3, 6}}, {P, N, N}},
                     {"x", "y"},
                     {1.0},
                     {{1 / kRoot2}, {1 / kRoot2}},
                     {{-kRoot2}, {0}, {kRoot2}},
                     {}},
        // Opposed: the largest loadings tie, and the first one is made positive.
        KnownMapCase{"TwoOpposedFeatures",
                     {{"x", "y"}, {{1, 30}, {2, 20}, {3, 10}}, {P, P, N}},
                     {"x", "y"},
                     {1.0},
                     {{1 / kRoot2}, {-1 / kRoot2}},
                     {{-kRoot2}, {0}, {kRoot2}},
                     {}},
        KnownMapCase{"AConstantColumnIsLeftOutAndNamed",
                     {{"x", "c", "d"}, {{1, 5, 7}, {2, 5, 7}, {3, 5, 7}}, {P, N, N}},
                     {"x"},
                     {1.0},
                     {{1.0}},
                     {{-1}, {0}, {1}},
                     {"Left out of the map, the same in every labelled report: c, d"}},
        KnownMapCase{"AColumnWithNaNIsLeftOutAndNamed",
                     {{"x", "s"},
                      {{1, 0.5}, {2, std::numeric_limits<double>::quiet_NaN()}, {3, 1}},
                      {P, N, N}},
                     {"x"},
                     {1.0},
                     {{1.0}},
                     {{-1}, {0}, {1}},
                     {"Left out of the map, not a number in at least one labelled report: s"}},
        KnownMapCase{"OneReportHasNoComponents",
                     {{"x", "y"}, {{1, 2}}, {P}},
                     {},
                     {},
                     {},
                     {{}},
                     {"Left out of the map, the same in every labelled report: x, y"}},
        correlatedPointEight()),
    [](const testing::TestParamInfo<KnownMapCase>& info) { return info.param.name; });

// Reports with three features that vary independently enough for three components.
FeatureSet spreadSet() {
    return {{"f0", "f1", "f2"},
            {{0.3, -2, 10}, {1.7, 4, 12}, {-0.4, 1, 9}, {2.2, -3, 15}, {0.9, 0.5, 11}, {1.1, 2, 8}},
            {P, P, P, N, N, N}};
}

TEST(SignRule, LargestLoadingOfEveryComponentIsPositiveWhateverTheInputsOrientation) {
    const FeatureSet set = spreadSet();
    FeatureSet negated = set;
    // Negating both features of a pair leaves their correlation as it was, so the components are
    // the same and the sign rule turns them the same way.
    for (auto& row : negated.rows) {
        for (double& x : row) x = -x;
    }
    const ReportMap map = computeMap(set);
    const ReportMap mirrored = computeMap(negated);
    ASSERT_EQ(map.components(), 3u);
    for (std::size_t c = 0; c < map.components(); ++c) {
        std::size_t largest = 0;
        for (std::size_t f = 0; f < map.loadings.size(); ++f) {
            // The strict comparison keeps the first feature on a tie, in line with the rule that
            // the first of equal loadings is made positive.
            if (std::abs(map.loadings[f][c]) > std::abs(map.loadings[largest][c])) largest = f;
        }
        EXPECT_GT(map.loadings[largest][c], 0) << "component " << c;
    }
    // Negating every feature mirrors the reports, not the components.
    expectNear(mirrored.loadings, map.loadings, "loadings");
    Matrix negatedScores = map.scores;
    for (auto& row : negatedScores) {
        for (double& s : row) s = -s;
    }
    expectNear(mirrored.scores, negatedScores, "scores");
}

TEST(Standardising, UnitsOfAFeatureDoNotChangeTheMap) {
    const FeatureSet set = spreadSet();
    FeatureSet rescaled = set;
    // Subtracting the mean removes the 7 and dividing by the deviation removes the 1000. The
    // factor has to be positive: a negative one would flip the feature's sign and with it the map.
    for (auto& row : rescaled.rows) row[1] = 1000 * row[1] + 7;
    const ReportMap a = computeMap(set), b = computeMap(rescaled);
    expectNear(b.loadings, a.loadings, "loadings");
    expectNear(b.scores, a.scores, "scores");
    // Three features have at most three components, so together these explain the whole variance.
    EXPECT_NEAR(b.explained[0] + b.explained[1] + b.explained[2], 1.0, kTolerance);
}

TEST(Projection, AnUnlabelledReportMovesNothingAndLiesWhereItsFeaturesPutIt) {
    const FeatureSet labelled = spreadSet();
    FeatureSet withNew = labelled;
    withNew.rows.push_back({1.0, 0.0, 20.0});  // far outside: it would tilt the components
    withNew.classes.push_back(U);
    withNew.rows.push_back(labelled.rows[2]);  // a copy of a labelled report
    withNew.classes.push_back(U);

    const ReportMap alone = computeMap(labelled);
    const ReportMap map = computeMap(withNew);
    // Compared exactly, without a tolerance: unlabelled rows must not enter these sums at all, so
    // not even the last digit may move.
    EXPECT_EQ(map.means, alone.means);
    EXPECT_EQ(map.deviations, alone.deviations);
    expectNear(map.loadings, alone.loadings, "loadings");
    EXPECT_EQ(map.explained, alone.explained);
    // The first six rows are the labelled reports in input order; the two added ones come after
    // them.
    expectNear(Matrix(map.scores.begin(), map.scores.begin() + 6), alone.scores, "labelled");

    // The copy lies exactly on its labelled twin.
    expectNear({map.scores[7]}, {map.scores[2]}, "copy");
    // The new report: its standardised features times the loadings.
    for (std::size_t c = 0; c < map.components(); ++c) {
        // Row 6 is the first added report. No feature was left out of this set, so feature f of
        // the input is also row f of the means, deviations and loadings.
        double score = 0;
        for (std::size_t f = 0; f < 3; ++f) {
            score += (withNew.rows[6][f] - map.means[f]) / map.deviations[f] * map.loadings[f][c];
        }
        EXPECT_NEAR(map.scores[6][c], score, kTolerance) << "component " << c;
    }
}

TEST(Projection, AnUnlabelledReportWithoutANumberHasNoScores) {
    FeatureSet set = spreadSet();
    // A NaN in a labelled report would drop the feature from the map. In an unlabelled one it
    // costs only that report its place, so all three components remain and there is no note.
    set.rows.push_back({1.0, std::numeric_limits<double>::quiet_NaN(), 10});
    set.classes.push_back(U);
    const ReportMap map = computeMap(set);
    ASSERT_EQ(map.components(), 3u);
    // Each score is a sum over all features, so one missing number leaves none of them defined.
    for (double s : map.scores[6]) EXPECT_TRUE(std::isnan(s));
    EXPECT_TRUE(map.notes.empty());
}

TEST(Components, NoMoreThanLabelledReportsLessOne) {
    // Five features, three labelled reports: at most two directions of spread.
    FeatureSet set{{"a", "b", "c", "d", "e"},
                   {{1, 0, 3, 2, 7}, {2, 5, 1, 2.5, 6}, {0, 1, 1, 9, 6.5}, {4, 4, 4, 4, 4}},
                   {P, N, P, U}};
    // After the mean is taken off, the three labelled rows add up to zero, so the third follows
    // from the other two and only two directions remain. The fourth report does not raise the
    // limit but still gets its row of scores.
    const ReportMap map = computeMap(set);
    EXPECT_EQ(map.components(), 2u);
    EXPECT_NEAR(map.explained[0] + map.explained[1], 1.0, kTolerance);
    EXPECT_EQ(map.scores.size(), 4u);
}

TEST(Components, MismatchedRowsAreRefused) {
    // The first set has a row that is one cell short, the second has two rows but only one class.
    EXPECT_THROW(computeMap({{"a", "b"}, {{1, 2}, {3}}, {P, N}}), std::invalid_argument);
    EXPECT_THROW(computeMap({{"a"}, {{1}, {3}}, {P}}), std::invalid_argument);
}

TEST(Components, ClassTexts) {
    EXPECT_STREQ(mapClassText(P), "Positive");
    EXPECT_STREQ(mapClassText(N), "Negative");
    EXPECT_STREQ(mapClassText(U), "unlabelled");
}

}  // namespace
}  // namespace orvane
