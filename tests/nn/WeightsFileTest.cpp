/*
 * Saves a NeuralNetwork to a weights file, loads it back and works out the network's shape from
 * the file alone, checking bytes, values and error messages. setFileValues and fileValues walk a
 * network in the order of the numbers in the file, so one index means the same number in a vector,
 * a network and a file. The save checks compare raw bytes; many of the load and shape checks write
 * their own text, to cover short, overlong and malformed files.
 */
#include <gtest/gtest.h>

#include <csignal>
#ifdef __unix__
#include <sys/resource.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "nn/NeuralNetwork.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF pairs as they are on disk. A file that cannot be opened gives an empty
// string, so a comparison with known text fails instead of throwing.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Every value of the network in file order.
std::vector<double> fileValues(const NeuralNetwork& net) {
    // Means, standard deviations, input neurons, hidden neurons, output neuron; setFileValues must
    // keep to the same order. For knownNetwork that is 2 + 2 + 2*4 + 5*3 + 6 = 33 numbers.
    std::vector<double> v = net.norm_means;
    v.insert(v.end(), net.norm_stddevs.begin(), net.norm_stddevs.end());
    for (const auto& p : net.input_layer) v.insert(v.end(), p.weights.begin(), p.weights.end());
    for (const auto& p : net.hidden_layer) v.insert(v.end(), p.weights.begin(), p.weights.end());
    v.insert(v.end(), net.output_neuron.weights.begin(), net.output_neuron.weights.end());
    return v;
}

// The inverse of fileValues. The index k runs on through the parts without a bounds check, so v
// must hold at least net.shape().numbers() values.
void setFileValues(NeuralNetwork& net, const std::vector<double>& v) {
    std::size_t k = 0;
    for (double& x : net.norm_means) x = v[k++];
    for (double& x : net.norm_stddevs) x = v[k++];
    for (auto& p : net.input_layer)
        for (double& x : p.weights) x = v[k++];
    for (auto& p : net.hidden_layer)
        for (double& x : p.weights) x = v[k++];
    for (double& x : net.output_neuron.weights) x = v[k++];
}

// A network of 2 sensors, 3 data points and 5 hidden neurons whose values are 0.5, 1.5, ...
// with alternating signs, so that every number of the file is known.
NeuralNetwork knownNetwork() {
    NeuralNetwork net(2, 3, 5);
    std::vector<double> v(net.shape().numbers());
    // The division by 8 makes each magnitude an odd multiple of 1/16, from 0.0625 at k = 0 to
    // 4.0625 at k = 32. These are exact in binary and need at most five significant digits, so
    // six-digit text loses nothing and loaded values can be compared for equality.
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = (k % 2 ? -1.0 : 1.0) * (k + 0.5) / 8.0;
    setFileValues(net, v);
    return net;
}

// Lines in order: means, standard deviations, one line for each of 2 input neurons (3 + 1
// numbers), one for each of 5 hidden neurons (2 + 1), and the output neuron (5 + 1). The text must
// change together with the formula in knownNetwork.
const char* const kKnownFile =
    "0.0625 -0.1875 \r\n"
    "0.3125 -0.4375 \r\n"
    "0.5625 -0.6875 0.8125 -0.9375 \r\n"
    "1.0625 -1.1875 1.3125 -1.4375 \r\n"
    "1.5625 -1.6875 1.8125 \r\n"
    "-1.9375 2.0625 -2.1875 \r\n"
    "2.3125 -2.4375 2.5625 \r\n"
    "-2.6875 2.8125 -2.9375 \r\n"
    "3.0625 -3.1875 3.3125 \r\n"
    "-3.4375 3.5625 -3.6875 3.8125 -3.9375 4.0625 \r\n";

TEST(WeightsFileSave, TenLinesOfTheKnownNumbersWithCrLf) {
    test::TempDir dir;
    const std::string path = dir.file("net.nn");
    const auto result = knownNetwork().save_weights(path);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(readBytes(path), kKnownFile);
}

TEST(WeightsFileSave, LinesHoldTwoTwoFourFourThreeThreeThreeThreeThreeAndSix) {
    test::TempDir dir;
    const std::string path = dir.file("net.nn");
    ASSERT_TRUE(NeuralNetwork(2, 3, 5).save_weights(path));
    const std::string bytes = readBytes(path);
    std::vector<std::size_t> counts;
    std::size_t start = 0, end;
    while ((end = bytes.find("\r\n", start)) != std::string::npos) {
        const std::string line = bytes.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(line.back(), ' ');
        EXPECT_EQ(line.find("  "), std::string::npos);
        // One space follows each number and double spaces are ruled out above, so counting spaces
        // counts numbers: "0.0625 -0.1875 " has two.
        counts.push_back(static_cast<std::size_t>(std::count(line.begin(), line.end(), ' ')));
        start = end + 2;
    }
    EXPECT_EQ(start, bytes.size()) << "the last line ends with CR LF";
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 2, 4, 4, 3, 3, 3, 3, 3, 6}));
}

TEST(WeightsFileSave, RoundTripKeepsSixSignificantDigits) {
    test::TempDir dir;
    const std::string path = dir.file("net.nn");
    NeuralNetwork net(2, 3, 5);
    std::vector<double> v(net.shape().numbers());
    // Every third value from k = 0 on is negative and tiny, so the file mixes both notations:
    // -1.23457e-08 at k = 0, 0.246914 at k = 1.
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = 0.123456789 * (k + 1) * (k % 3 ? 1 : -1e-7);
    setFileValues(net, v);
    ASSERT_TRUE(net.save_weights(path));

    NeuralNetwork back(2, 3, 5);
    const LoadWeightsResult r = back.load_weights(path);
    EXPECT_TRUE(r.matches_shape());
    EXPECT_EQ(r.numbers_read, v.size());
    EXPECT_EQ(r.message(path), "");
    const auto got = fileValues(back);
    EXPECT_EQ(got[1], 0.123457 * 2);
    EXPECT_EQ(got[1], 0.246914);
    // Saving rounds to six digits, so a loaded value may differ from v[k]. The expected value is
    // v[k] printed with %.6g and parsed again, and it must match exactly.
    for (std::size_t k = 0; k < v.size(); ++k) {
        char ref[32];
        std::snprintf(ref, sizeof ref, "%.6g", v[k]);
        EXPECT_EQ(got[k], std::strtod(ref, nullptr)) << k;
    }
}

TEST(WeightsFileSave, SameBytesUnderTheDecimalCommaLocale) {
    // Declared first so that its lifetime covers both the save and the load. A system without such
    // a locale skips the test rather than failing it.
    test::DecimalCommaLocale locale;
    if (!locale.ok()) GTEST_SKIP() << test::kNoLocale;
    test::TempDir dir;
    const std::string path = dir.file("net.nn");
    ASSERT_TRUE(knownNetwork().save_weights(path));
    EXPECT_EQ(readBytes(path), kKnownFile);
    NeuralNetwork back(2, 3, 5);
    EXPECT_TRUE(back.load_weights(path).matches_shape());
    EXPECT_EQ(fileValues(back), fileValues(knownNetwork()));
}

TEST(WeightsFileSave, MissingFolderPrintsTheErrorLineAndCreatesNothing) {
    test::TempDir dir;
    const fs::path folder = dir / "missing";
    const std::string path = (folder / "net.nn").string();
    test::StreamCapture err(std::cerr);
    const SaveWeightsResult r = NeuralNetwork(2, 3, 5).save_weights(path);
    EXPECT_FALSE(r);
    // The error stream gets a fixed line without the path; the path and the cause are found in
    // r.error.
    EXPECT_EQ(err.text(), "Error: Could not open file for saving weights.\n");
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("the folder \"" + folder.string() + "\" does not exist"),
              std::string::npos)
        << r.error;
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

#ifdef __unix__
// While the process may write files of 64 bytes at most, writing the new file fails after it
// opened: the old file must come through unchanged, with no temporary file left beside it.
TEST(WeightsFileSave, FailedWriteLeavesTheOldFileAsItWas) {
    test::TempDir dir;
    const std::string path = dir.file("net.nn");
    writeBytes(path, "old contents\r\n");
    const NeuralNetwork net = knownNetwork();

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the file size limit raises SIGXFSZ, whose default action ends the process. With
    // the signal ignored, the write fails with an error that save_weights can report.
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, because an unprivileged process can raise that again but not
    // a lowered hard limit. The first three lines of kKnownFile already take 17 + 17 + 32 = 66
    // bytes, so the save must run into the limit.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveWeightsResult r;
    std::string err_text;
    {
        test::StreamCapture err(std::cerr);
        r = net.save_weights(path);
        err_text = err.text();
    }
    // The limit holds for the whole process and would hit later tests. It is lifted before the old
    // handler returns, so no write meets the small limit with the default action in force.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(r);
    EXPECT_EQ(err_text, "Error: Could not write file for saving weights.\n");
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    EXPECT_EQ(readBytes(path), "old contents\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}
#endif

TEST(WeightsFileSave, AFolderIsNotOverwritten) {
    test::TempDir dir;
    fs::create_directory(dir / "net.nn");
    test::StreamCapture err(std::cerr);
    const SaveWeightsResult r = knownNetwork().save_weights(dir.file("net.nn"));
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("folder"), std::string::npos) << r.error;
    EXPECT_TRUE(fs::is_directory(dir / "net.nn"));
}

TEST(WeightsFileSave, ReplacesAnOldFileWholeAndKeepsItsPermissionsAndLinks) {
    test::TempDir dir;
    const std::string path = dir.file("net.nn");
    // The old 5000 bytes outnumber the 267 new ones, so a save that failed to cut the file would
    // leave a tail of x behind.
    writeBytes(path, std::string(5000, 'x'));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(path, dir / "link.nn");

    // Saving goes through the link to its target. If the link itself were replaced, net.nn would
    // keep its old contents and the checks below would fail.
    ASSERT_TRUE(knownNetwork().save_weights(dir.file("link.nn")));
    EXPECT_TRUE(fs::is_symlink(dir / "link.nn"));
    EXPECT_EQ(readBytes(path), kKnownFile);
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
        << "no temporary file is left behind";
}

TEST(WeightsFileLoad, MissingFilePrintsTheErrorLineAndChangesNothing) {
    test::TempDir dir;
    const std::string path = dir.file("absent.nn");
    NeuralNetwork net = knownNetwork();
    test::StreamCapture err(std::cerr);
    const LoadWeightsResult r = net.load_weights(path);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(err.text(), "Error: Could not open file for loading weights.\n");
    EXPECT_NE(r.error.find(path), std::string::npos);
    EXPECT_EQ(r.message(path), r.error);
    EXPECT_EQ(fileValues(net), fileValues(knownNetwork()));
}

TEST(WeightsFileLoad, OnlyTheNormalisationLinesReplaceOnlyTheNormalisation) {
    test::TempDir dir;
    const std::string path = dir.file("norm.nn");
    writeBytes(path, "1 2 \r\n3 4 \r\n");
    NeuralNetwork net = knownNetwork();
    const LoadWeightsResult r = net.load_weights(path);
    EXPECT_EQ(net.norm_means, (std::vector<double>{1, 2}));
    EXPECT_EQ(net.norm_stddevs, (std::vector<double>{3, 4}));
    // Only the first 4 of 33 places change; the other 29 are the ones the message reports as left
    // alone.
    auto expected = fileValues(knownNetwork());
    expected[0] = 1, expected[1] = 2, expected[2] = 3, expected[3] = 4;
    EXPECT_EQ(fileValues(net), expected);
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.numbers_read, 4u);
    EXPECT_EQ(r.numbers_in_file, 4u);
    EXPECT_EQ(r.numbers_needed, 33u);
    EXPECT_FALSE(r.stopped_at_text);
    EXPECT_FALSE(r.matches_shape());
    EXPECT_EQ(r.message(path), "The weights file \"" + path +
                                   "\" holds 4 numbers; a network of 2 sensors, 3 data points "
                                   "and 5 hidden neurons needs 33. The last 29 values of the "
                                   "network were left as they were.");
}

struct LoadCase {
    const char* name;
    std::string text;            // file contents for a network of 1 sensor, 1 data point, H = 1
    std::vector<double> values;  // the network's values afterwards (it held 9 everywhere)
    // Numbers found before the end or the first non-number, counted past what the network needs:
    // 10 in "more numbers", of which 8 are used.
    std::size_t in_file;
    // True when text stopped the reading, even after the network was full, as in "word after all".
    bool at_text;
};

class WeightsFileLoadCases : public ::testing::TestWithParam<LoadCase> {};

TEST_P(WeightsFileLoadCases, ReadsUpToTheFirstNonNumber) {
    test::TempDir dir;
    const std::string path = dir.file("case.nn");
    writeBytes(path, GetParam().text);
    NeuralNetwork net(1, 1, 1);  // 2 + 2 + 2 + 2 = 8 numbers
    // 9 marks a value that the load did not touch, which shows where reading stopped.
    setFileValues(net, std::vector<double>(8, 9.0));
    const LoadWeightsResult r = net.load_weights(path);
    EXPECT_EQ(fileValues(net), GetParam().values);
    EXPECT_EQ(r.numbers_in_file, GetParam().in_file);
    EXPECT_EQ(r.stopped_at_text, GetParam().at_text);
    EXPECT_EQ(r.numbers_read, std::min<std::size_t>(GetParam().in_file, 8));
    EXPECT_EQ(r.matches_shape(), GetParam().in_file == 8 && !GetParam().at_text);
}

// In "decimal comma" the 3 of "3,5" still counts as a number and the comma stops the load, so 1, 2
// and 3 are stored and five values stay 9. Line ends are mere whitespace to the loader, so "one
// line" loads as well as "exact".
INSTANTIATE_TEST_SUITE_P(
    Files, WeightsFileLoadCases,
    ::testing::Values(
        LoadCase{
            "exact", "1 \r\n2 \r\n3 4 \r\n5 6 \r\n7 8 \r\n", {1, 2, 3, 4, 5, 6, 7, 8}, 8, false},
        LoadCase{"unix lines and tabs", "1\n2\n3\t4\n5 6\n7 8", {1, 2, 3, 4, 5, 6, 7, 8}, 8, false},
        LoadCase{"one line", "1 2 3 4 5 6 7 8", {1, 2, 3, 4, 5, 6, 7, 8}, 8, false},
        LoadCase{"more numbers", "1 2 3 4 5 6 7 8 9 10 \r\n", {1, 2, 3, 4, 5, 6, 7, 8}, 10, false},
        LoadCase{"decimal comma", "1 \r\n2 \r\n3,5 4 \r\n", {1, 2, 3, 9, 9, 9, 9, 9}, 3, true},
        LoadCase{"nan written", "1 \r\n2 \r\nnan 4 \r\n", {1, 2, 9, 9, 9, 9, 9, 9}, 2, true},
        LoadCase{"word after all", "1 2 3 4 5 6 7 8 end", {1, 2, 3, 4, 5, 6, 7, 8}, 8, true},
        LoadCase{"empty", "", {9, 9, 9, 9, 9, 9, 9, 9}, 0, false}),
    test::ByName());

// Loading must clear the velocity left by earlier training. The next step is then plain gradient
// descent, weight minus 0.5 times gradient; leftover velocity would push the result away from
// that.
TEST(WeightsFileLoad, ResetsTheMomentum) {
    test::TempDir dir;
    const std::string path = dir.file("net.nn");
    NeuralNetwork net = knownNetwork();
    const NNReport sample(1, std::vector<std::vector<double>>{{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}});
    test::StreamCapture out(std::cout);
    net.train({sample}, 0.5, 3);  // builds up velocity
    ASSERT_TRUE(net.save_weights(path));
    ASSERT_TRUE(net.load_weights(path).matches_shape());
    // Copied after the load, since the file rounded the weights to six digits and the gradient
    // must be taken at the weights that the next step starts from.
    const NeuralNetwork loaded = net;
    const auto g = loaded.loss_gradient(sample);
    net.train({sample}, 0.5, 1);
    for (std::size_t k = 0; k < g.output.size(); ++k) {
        EXPECT_NEAR(net.output_neuron.weights[k],
                    loaded.output_neuron.weights[k] - 0.5 * g.output[k], 1e-12);
    }
}

// The writer spells NaN as "nan", but the reader takes that for text. The NaN is the fourth number
// in file order, so the load stops after three.
TEST(WeightsFileLoad, ANaNNetworkIsSavedAsNanAndStopsTheLoad) {
    test::TempDir dir;
    const std::string path = dir.file("nan.nn");
    NeuralNetwork net = knownNetwork();
    net.norm_stddevs[1] = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(net.save_weights(path));
    EXPECT_EQ(readBytes(path).substr(0, 30), "0.0625 -0.1875 \r\n0.3125 nan \r\n");
    NeuralNetwork back(2, 3, 5);
    const LoadWeightsResult r = back.load_weights(path);
    EXPECT_EQ(r.numbers_read, 3u);
    EXPECT_TRUE(r.stopped_at_text);
    EXPECT_NE(r.message(path).find("before text that is not a number"), std::string::npos);
}

struct ShapeCase {
    std::size_t s, m, h;
};

class WeightsFileShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(WeightsFileShape, IsReadBackFromTheLines) {
    test::TempDir dir;
    const auto [s, m, h] = GetParam();
    const std::string path = dir.file("shape.nn");
    ASSERT_TRUE(NeuralNetwork(s, m, h).save_weights(path));
    const WeightsShapeResult r = read_weights_shape(path);
    ASSERT_TRUE(r.shape) << r.error;
    EXPECT_EQ(*r.shape, (WeightsShape{s, m, h}));

    // The same file with Unix line ends and a blank line at the end.
    std::string unix_text = readBytes(path);
    std::erase(unix_text, '\r');
    // The text already ends in a line feed, so the added ones form blank lines, which must not
    // count towards the layout.
    writeBytes(path, unix_text + "\n\n");
    const WeightsShapeResult u = read_weights_shape(path);
    ASSERT_TRUE(u.shape) << u.error;
    EXPECT_EQ(*u.shape, (WeightsShape{s, m, h}));
}

// Edge cases include no hidden neurons, no data points, and 8-4-8, where hidden lines and output
// line both hold 9 numbers.
INSTANTIATE_TEST_SUITE_P(Shapes, WeightsFileShape,
                         ::testing::Values(ShapeCase{2, 3, 5}, ShapeCase{1, 1, 0},
                                           ShapeCase{1, 0, 1}, ShapeCase{4, 60, 5},
                                           ShapeCase{3, 2, 1}, ShapeCase{8, 4, 8}),
                         [](const auto& info) {
                             const ShapeCase& c = info.param;
                             return std::to_string(c.s) + "_sensors_" + std::to_string(c.m) +
                                    "_measurements_" + std::to_string(c.h) + "_hidden";
                         });

struct BadFile {
    const char* name;
    std::string text;
    const char* says;
};

class WeightsFileBadShape : public ::testing::TestWithParam<BadFile> {};

TEST_P(WeightsFileBadShape, GivesNoShapeAndSaysWhy) {
    test::TempDir dir;
    const std::string path = dir.file("bad.nn");
    writeBytes(path, GetParam().text);
    const WeightsShapeResult r = read_weights_shape(path);
    EXPECT_FALSE(r.shape);
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(GetParam().says), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, WeightsFileBadShape,
    ::testing::Values(
        BadFile{"empty", "", "it is empty"}, BadFile{"blank", "\r\n \r\n", "it is empty"},
        BadFile{"norm only", "1 2 \r\n3 4 \r\n", "2 lines of numbers"},
        BadFile{"text", "Two lines of\r\nplain words\r\n",
                "it holds text, not numbers (line 1 has \"Two\")"},
        BadFile{"text after numbers", "1 2\r\n1 2\r\n1 x2\r\n1 2\r\n", "(line 3 has \"x2\")"},
        BadFile{"picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                "it holds binary data"},
        BadFile{"no sensors", "\r\n\r\n1 \r\n2 \r\n", "no normalisation values"},
        BadFile{"stddevs short", "1 2 \r\n3 \r\n1 2 \r\n1 2 \r\n1 2 3 \r\n1 \r\n",
                "line 2 holds 1 number where 2"},
        BadFile{"input lines differ", "1 2 \r\n3 4 \r\n1 2 3 \r\n1 2 \r\n1 2 3 \r\n1 2 \r\n",
                "line 4 holds 2 numbers where 3"},
        BadFile{"hidden line", "1 \r\n2 \r\n1 2 \r\n1 2 3 \r\n1 2 \r\n", "line 4 holds 3"},
        BadFile{"output line", "1 \r\n2 \r\n1 2 \r\n1 2 \r\n1 2 3 \r\n", "line 5 holds 3"},
        BadFile{"too few lines", "1 2 3 \r\n1 2 3 \r\n1 2 \r\n1 2 \r\n", "at least 6 lines"},
        BadFile{"blank line inside", "1 \r\n2 \r\n\r\n1 2 \r\n1 \r\n", "line 3 holds 0"}),
    test::ByName());

TEST(WeightsFileShapeRead, MissingFileSaysSo) {
    test::TempDir dir;
    const WeightsShapeResult r = read_weights_shape(dir.file("absent.nn"));
    EXPECT_FALSE(r.shape);
    EXPECT_NE(r.error.find("does not exist"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace orvane
