/*
 * Checks the contents of the one-page verdict that verdictSheet builds from a report file and a
 * network file, without drawing anything. weightsText and writeNetwork make a network whose score
 * is known beforehand, with or without the model card beside it. The first test follows what the
 * card adds (sensors, seed, accuracy), the second what remains without one and which inputs give a
 * sheet with a reason and which an exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/VerdictSheet.h"
#include "nn/ModelCard.h"
#include "nn/Sha256.h"
#include "support/Reports.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

using test::TempDir;
using test::writeFile;

// A weights file for `sensors` x `points` with five hidden neurons whose output neuron is all
// zeros: every finite sample scores exactly 0.5.
std::string weightsText(int sensors, int points) {
    std::string text;
    const auto line = [&text](int count, const char* value) {
        for (int i = 0; i < count; ++i) {
            text += value;
            text += ' ';
        }
        text += "\r\n";
    };
    // The layout in lines: two with a value per sensor, one per sensor with a value more than
    // there are data points, five for the hidden neurons with a value more than there are sensors,
    // and a last one of 5 + 1 values. For 2 sensors and 30 points that makes 10 lines.
    line(sensors, "1");
    line(sensors, "0.5");
    for (int s = 0; s < sensors; ++s) line(points + 1, "0.01");
    for (int h = 0; h < 5; ++h) line(sensors + 1, "0.1");
    line(6, "0");
    return text;
}

// A network of two sensors over 30 data points and, when asked, its card naming sensors 1 and 3.
std::string writeNetwork(const TempDir& dir, bool card) {
    const std::string path = dir / "net.nn";
    const std::string weights = weightsText(2, 30);
    writeFile(path, weights);
    if (card) {
        ModelCard c;
        c.sensors = {1, 3};
        c.kept_seed = 1234;
        c.written = "2026-05-04T13:02:11Z";
        c.weights_file = "net.nn";
        // The hash is taken from the very text written to the weights file, so the card belongs to
        // these weights.
        c.weights_sha256 = sha256Hex(weights);
        CrossValidation cv;
        cv.folds = 2;
        // 2 + 1 reports called rightly out of 2 + 1 + 1 give the 75.0 % (3 of 4) that the sheet
        // shows.
        cv.confusion.positive_as_positive = 2;
        cv.confusion.negative_as_negative = 1;
        cv.confusion.negative_as_positive = 1;
        c.cross_validation = cv;
        writeFile(modelCardPath(path), modelCardJson(c));
    }
    return path;
}

std::vector<std::string> columns(const DataTable& t) { return t.columnNames(); }

TEST(VerdictSheet, HoldsTheReportTheNetworksSensorsAndItsCard) {
    TempDir dir;
    const std::string report = dir / "run.txt";
    test::ReportContent content;
    content.name = "Coffee blend A";
    writeFile(report, test::reportText(content));
    VerdictSheetSettings settings;
    settings.program = "Orvane PASS/FAIL 9.9";
    settings.written = "2026-06-01T00:00:00Z";
    const VerdictSheet sheet = verdictSheet(report, writeNetwork(dir, true), settings);

    EXPECT_EQ(sheet.fileName, "run.txt");
    EXPECT_EQ(sheet.sha256, *sha256OfFile(report));
    ASSERT_TRUE(sheet.pScore);
    EXPECT_EQ(*sheet.pScore, 0.5);
    EXPECT_EQ(sheet.verdict, "Positive");  // on the threshold counts as Positive
    EXPECT_EQ(sheet.curves.names, (std::vector<std::string>{"Sensor-1", "Sensor-3"}));
    // The curves are indexed by position among the card's sensors, so series 1 is sensor 3, here
    // at data point 4.
    EXPECT_EQ(sheet.curves.series[1][4], test::defaultReading(4, 3));
    EXPECT_EQ(sheet.curves.phases.size(), 6u);
    EXPECT_EQ(columns(sheet.results), (std::vector<std::string>{"Name", "Sensor-1", "Sensor-3"}));
    EXPECT_EQ(sheet.results.rowCount(), 11u);
    EXPECT_EQ(sheet.header[2],
              (std::pair<std::string, std::string>{"Name of the experiment", "Coffee blend A"}));
    EXPECT_EQ(sheet.networkFile, "net.nn");
    EXPECT_EQ(sheet.seed, "1234");
    EXPECT_EQ(sheet.trainedAt, "2026-05-04T13:02:11Z");
    EXPECT_EQ(sheet.crossValidated, "75.0 % (3 of 4 reports, 2-fold)");
    EXPECT_EQ(sheet.sensors, "1, 3");
    EXPECT_TRUE(sheet.warnings.empty());
    EXPECT_EQ(sheet.program, "Orvane PASS/FAIL 9.9");
}

TEST(VerdictSheet, WithoutACardOrAFittingReportTheSheetSaysWhy) {
    TempDir dir;
    const std::string network = writeNetwork(dir, false);
    const std::string report = dir / "short.txt";
    test::ReportContent content;
    // Two sensors fit the network, so the number of data points is the only thing that does not.
    content.sensors = 2;
    content.points = 12;  // the network takes 30
    writeFile(report, test::reportText(content));
    const VerdictSheet sheet = verdictSheet(report, network, {});
    EXPECT_FALSE(sheet.pScore);
    EXPECT_EQ(sheet.verdict.rfind("Not classified: ", 0), 0u) << sheet.verdict;
    ASSERT_EQ(sheet.warnings.size(), 1u);
    EXPECT_NE(sheet.warnings[0].find("no model card"), std::string::npos) << sheet.warnings[0];
    EXPECT_EQ(sheet.curves.names, (std::vector<std::string>{"Sensor-0", "Sensor-1"}));
    EXPECT_TRUE(sheet.seed.empty());

    writeFile(dir / "bad.txt", "Date=1\nData Points\tS1\n1\tabc\n");
    // Caught by hand because the message is checked as well: it has to name the file. An
    // unreadable report throws, while one that merely does not fit gives a sheet with the reason.
    try {
        verdictSheet(dir / "bad.txt", network, {});
        ADD_FAILURE() << "a report that does not read gave a sheet";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("bad.txt: "), std::string::npos) << e.what();
    }
    EXPECT_THROW(verdictSheet(report, dir / "missing.nn", {}), std::runtime_error);
}

}  // namespace
}  // namespace orvane
