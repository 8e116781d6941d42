// Weights files that are not files: devices that stream for ever, pipes that block or can be read
// only once, and a sparse file far longer than any network this program builds. Each is refused
// at once with its reason, before a byte of it is held; a regular file still loads.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "FsFaults.h"
#include "nn/NeuralNetwork.h"
#include "nn/WeightsFile.h"

using namespace orvane;
using namespace orvane::reliability;

namespace {

// A network of 1 sensor, 2 data points and 1 hidden neuron: 2 + 1 x 3 + 1 x 2 + 2 = 9 numbers.
const char* const kWeights = "0.5 \r\n0.25 \r\n1 2 3 \r\n4 5 \r\n6 7 \r\n";

struct SourceCase {
    const char* name;
    // Makes the source in `dir` (and keeps what must stay open in `fd`); returns its path.
    std::string (*make)(const TempDir& dir, int& fd);
    const char* reason;  // part of the error, or nullptr: the file loads
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class WeightsSource : public testing::TestWithParam<SourceCase> {};

TEST_P(WeightsSource, IsRefusedAtOnceOrLoads) {
    const SourceCase& c = GetParam();
    TempDir dir;
    int fd = -1;
    const std::string path = c.make(dir, fd);
    const WeightsFileText file = read_weights_file(path);
    const WeightsShapeResult shape = read_weights_shape(path);
    NeuralNetwork network(1, 2, 1);
    const LoadWeightsResult loaded = network.load_weights(path);
    if (fd >= 0) close(fd);
    if (!c.reason) {
        ASSERT_TRUE(file.text) << file.error;
        ASSERT_TRUE(shape.shape) << shape.error;
        EXPECT_EQ(*shape.shape, (WeightsShape{1, 2, 1}));
        EXPECT_TRUE(loaded.matches_shape()) << loaded.message(path);
        return;
    }
    EXPECT_FALSE(file.text);
    EXPECT_NE(file.error.find(c.reason), std::string::npos) << file.error;
    EXPECT_NE(file.error.find(path), std::string::npos) << file.error;
    EXPECT_FALSE(shape.shape);
    EXPECT_FALSE(loaded.opened);
    EXPECT_EQ(loaded.error, file.error);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, WeightsSource,
    testing::Values(
        SourceCase{"RegularFile",
                   [](const TempDir& d, int&) {
                       writeFile(d / "n.nn", kWeights);
                       return d / "n.nn";
                   },
                   nullptr},
        SourceCase{"ZeroDevice", [](const TempDir&, int&) { return std::string("/dev/zero"); },
                   "not a regular file"},
        SourceCase{"RandomDevice", [](const TempDir&, int&) { return std::string("/dev/urandom"); },
                   "not a regular file"},
        // Opening a FIFO without a writer would wait for one for ever.
        SourceCase{"FifoWithoutWriter",
                   [](const TempDir& d, int&) {
                       EXPECT_EQ(mkfifo((d / "n.nn").c_str(), 0600), 0);
                       return d / "n.nn";
                   },
                   "not a regular file"},
        // What <(cat n.nn) gives: a pipe holding a whole weights file, readable once.
        SourceCase{"PipeHoldingAWeightsFile",
                   [](const TempDir&, int& fd) {
                       int fds[2];
                       EXPECT_EQ(pipe(fds), 0);
                       const std::string text = kWeights;
                       EXPECT_EQ(write(fds[1], text.data(), text.size()),
                                 static_cast<ssize_t>(text.size()));
                       close(fds[1]);
                       fd = fds[0];
                       return "/proc/self/fd/" + std::to_string(fds[0]);
                   },
                   "not a regular file"},
        SourceCase{"SparseFileLongerThanTheLargestNetwork",
                   [](const TempDir& d, int&) {
                       writeFile(d / "n.nn", kWeights);
                       EXPECT_EQ(truncate((d / "n.nn").c_str(),
                                          static_cast<off_t>(largestWeightsFileBytes() + 1)),
                                 0);
                       return d / "n.nn";
                   },
                   "longer than a weights file of the largest network"},
        SourceCase{"Folder", [](const TempDir& d, int&) { return d.path(); }, "it is a folder"}),
    [](const testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

}  // namespace
