/*
 * Checks that readTrainingSet builds a labelled training set from report files, and which lists of
 * files it refuses. The tests write small reports into a temporary directory, pass the paths as a
 * Positive and a Negative list, and look at the samples or at the text of the TrainingSetError.
 * Samples and names follow the order of the lists, Positive before Negative.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "nn/Training.h"
#include "support/Reports.h"

namespace orvane {
namespace {

void writeReport(const std::string& path, const std::vector<std::vector<double>>& readings) {
    test::writeFile(path, test::reportText(readings, 1));
}

TEST(ReadTrainingSetFromFiles, ReadsReportsWithTheReportReader) {
    test::TempDir dir;
    const std::string p = dir.file("p.txt"), n = dir.file("n.txt");
    writeReport(p, {{1, 10, 100}, {2, 20, 200}});
    writeReport(n, {{3, 30, 300}, {4, 40, 400}});
    // Sensors 0 and 2 are selected, so the row {1, 10, 100} must arrive as {1, 100}.
    const auto set = readTrainingSet({p}, {n}, std::vector<std::int32_t>{0, 2});
    ASSERT_TRUE(set);
    ASSERT_EQ(set->samples.size(), 2u);
    EXPECT_EQ(set->samples[0].label, 1);
    EXPECT_EQ(set->samples[0].rows, (std::vector<std::vector<double>>{{1, 100}, {2, 200}}));
    EXPECT_EQ(set->samples[1].label, 0);
    EXPECT_EQ(set->samples[1].rows, (std::vector<std::vector<double>>{{3, 300}, {4, 400}}));
    // The set keeps the sensors' original numbers, not their new column positions 0 and 1.
    EXPECT_EQ(set->sensors, (std::vector<std::int32_t>{0, 2}));
}

TEST(ReadTrainingSetFromFiles, TheSameReportInBothListsIsRefusedByItsBytes) {
    test::TempDir dir;
    const std::string p = dir.file("p.txt"), n = dir.file("n.txt"), copy = dir.file("copy.txt");
    writeReport(p, {{1, 10}, {2, 20}});
    writeReport(n, {{3, 30}, {4, 40}});
    writeReport(copy, {{1, 10}, {2, 20}});
    // `named` lists the paths the refusal must quote. For files that merely share their bytes that
    // is both paths, as either could be the misplaced one.
    const struct {
        std::vector<std::string> positive, negative;
        std::vector<std::string> named;
    } cases[] = {
        {{p}, {n, p}, {p}},           // the same path
        {{n, p}, {copy}, {copy, p}},  // another file with the same bytes
    };
    for (const auto& c : cases) {
        try {
            readTrainingSet(c.positive, c.negative, std::nullopt);
            // Not fatal, so the second case still runs when the first is accepted.
            ADD_FAILURE() << "not refused";
        } catch (const TrainingSetError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("in both the Positive and the Negative list"), std::string::npos)
                << text;
            for (const std::string& name : c.named) {
                // The quotes are part of the search, so a path that is just the tail of another
                // quoted path does not count.
                EXPECT_NE(text.find("\"" + name + "\""), std::string::npos) << text;
            }
        }
    }
    // Twice in one list stays allowed: two identical samples of one class.
    const auto twice = readTrainingSet({p, copy}, {n}, std::nullopt);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->samples.size(), 3u);
    EXPECT_EQ(twice->profiles.size(), 3u);
    // The names line up with the samples: both Positive files in the order given, then the
    // Negative one.
    EXPECT_EQ(twice->names, (std::vector<std::string>{p, copy, n}));
}

TEST(ReadTrainingSetFromFiles, AMissingFileIsNamed) {
    test::TempDir dir;
    const std::string p = dir.file("p.txt"), missing = dir.file("missing.txt");
    // The Positive report exists and is readable, so the error can come from the missing file
    // alone.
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
