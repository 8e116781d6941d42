/*
 * Checks the decision taken on a weights file before loading: the shape it was saved with is
 * compared with that of the network in use. An empty result lets the load go ahead, and a text is
 * the refusal to show. The well-formed files come from save_weights itself, so these tests follow
 * the format it writes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "nn/NeuralNetwork.h"
#include "nn/WeightsFileCheck.h"

namespace orvane {
namespace {

// 2 sensors, 3 data points and 5 hidden neurons, the same order as in the NeuralNetwork
// constructor.
const WeightsShape kInUse{2, 3, 5};

TEST(WeightsFileRefusal, AFileOfTheNetworksShapeIsLoaded) {
    test::TempDir dir;
    const std::string path = dir.file("same.nn");
    ASSERT_TRUE(NeuralNetwork(2, 3, 5).save_weights(path));
    EXPECT_EQ(weightsFileRefusal(path, "same.nn", kInUse), std::nullopt);
}

TEST(WeightsFileRefusal, AnotherShapeIsRefusedNamingBoth) {
    test::TempDir dir;
    const std::string path = dir.file("other.nn");
    ASSERT_TRUE(NeuralNetwork(4, 60, 5).save_weights(path));
    // The path to open and the name to show are separate arguments; the message must use the
    // second.
    EXPECT_EQ(weightsFileRefusal(path, "C:/shown/other.nn", kInUse),
              "The weights file 'C:/shown/other.nn' was saved for a network of 4 sensors, 60 data "
              "points and 5 hidden neurons; the network in use has 2 sensors, 3 data points and 5 "
              "hidden neurons. Nothing was loaded.");
}

TEST(WeightsFileRefusal, LinesThatGiveNoShapeAreRefusedWithTheReason) {
    test::TempDir dir;
    const std::string path = dir.file("bad.nn");
    // The temporary stream closes at the end of this statement, so the text is written before the
    // check reads it. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << "1 2 \r\n3 4 \r\n";
    const std::optional<std::string> refusal = weightsFileRefusal(path, "bad.nn", kInUse);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->rfind("The weights file 'bad.nn' cannot be loaded: ", 0), 0u) << *refusal;
    EXPECT_NE(refusal->find("2 lines of numbers"), std::string::npos) << *refusal;
    // The file is named once, as shown to the user.
    EXPECT_EQ(refusal->find(path), std::string::npos) << *refusal;
}

// Loading reports why such a file did not open; refusing it here would hide that reason.
TEST(WeightsFileRefusal, AMissingFileOrAFolderIsLeftToTheLoad) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("folder.nn"));
    for (const char* name : {"absent.nn", "folder.nn"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(weightsFileRefusal(dir.file(name), name, kInUse), std::nullopt);
    }
}

}  // namespace
}  // namespace orvane
