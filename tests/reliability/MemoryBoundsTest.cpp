// Memory bounded by what a report holds and by the run: limits checked while a report is read,
// rows grown from what was read rather than from the file's size, and a parallel conversion that
// holds only a bounded number of results finished out of order.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FsFaults.h"
#include "batch/BatchJob.h"
#include "report/measurements.h"

namespace fs = std::filesystem;
using namespace orvane;
using namespace orvane::reliability;

namespace {

std::string table(int sensors, int rows, const std::string& after = {}) {
    std::string text = "Date=1\nData Points";
    for (int s = 0; s < sensors; ++s) text += "\tS";
    text += "\n";
    for (int r = 1; r <= rows; ++r) {
        text += std::to_string(r);
        for (int s = 0; s < sensors; ++s) text += "\t0.5";
        text += "\t40\n";
    }
    return text + after;
}

struct LimitCase {
    const char* name;
    std::string text;
    ReportLimits limits;
    std::optional<ReportTooLarge::Limit> refused;  // nothing: read
    std::size_t count;                             // sensors, or the data points read
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class ReadWithin : public testing::TestWithParam<LimitCase> {};

TEST_P(ReadWithin, RefusesAsSoonAsTheReportShowsItIsTooLarge) {
    const LimitCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "r.txt", c.text);
    if (!c.refused) {
        const auto record = openReportWithin(dir / "r.txt", c.limits);
        EXPECT_EQ(record->tbl_rows.size(), c.count);
        return;
    }
    try {
        (void)openReportWithin(dir / "r.txt", c.limits);
        ADD_FAILURE() << "read a report beyond its limits";
    } catch (const ReportTooLarge& e) {
        EXPECT_EQ(e.limit(), *c.refused);
        EXPECT_EQ(e.count(), c.count);
    }
}

constexpr ReportLimits kTen{10, 10};
const char* const kBadRow = "x\tnot a number\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadWithin,
    testing::Values(
        LimitCase{"SensorsAtTheLimit", table(10, 3), kTen, std::nullopt, 3},
        LimitCase{"DataPointsAtTheLimit", table(2, 10), kTen, std::nullopt, 10},
        LimitCase{"NoLimits", table(20, 20), {}, std::nullopt, 20},
        LimitCase{"OneSensorTooMany", table(11, 3), kTen, ReportTooLarge::Limit::Sensors, 11},
        // Refused at the caption, before the malformed row below it is reached.
        LimitCase{"TooManySensorsBeforeABadRow", table(11, 0, kBadRow), kTen,
                  ReportTooLarge::Limit::Sensors, 11},
        LimitCase{"OneDataPointTooMany", table(2, 11), kTen, ReportTooLarge::Limit::DataPoints, 11},
        LimitCase{"TooManyDataPointsBeforeABadRow", table(2, 11, kBadRow), kTen,
                  ReportTooLarge::Limit::DataPoints, 11},
        // Lines after "End of iteration." are not data points.
        LimitCase{"RowsAfterTheEnd", table(2, 10, "End of iteration.\n1\t2\n2\t3\n"), kTen,
                  std::nullopt, 10}),
    [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// 60 GB on the disk's word, 24 KB of text and then a hole of NULs: the rows take what the rows
// read need, not what a file of 60 GB could hold.
TEST(ReadWithin, SparseFilePaddedWithNulsReadsItsRows) {
    TempDir dir;
    writeFile(dir / "sparse.txt", table(4, 200));
    ASSERT_EQ(truncate((dir / "sparse.txt").c_str(), 60ll << 30), 0);
    const auto record = openReport(dir / "sparse.txt");
    EXPECT_EQ(record->tbl_rows.size(), 200u);
}

// The same file with a line after its hole, and with the hole running to the end: the holes are
// passed without reading them, so the warning that text was left after the NUL comes at once and
// only when there is such text. A file system that does not report holes gets the warning in
// both cases, after a bounded look, rather than a read of 60 GB.
TEST(ReadWithin, SparseFileWarnsOfTextAfterItsHoleAtOnce) {
    constexpr off_t kSize = off_t{60} << 30;
    for (const bool textAtTheEnd : {false, true}) {
        SCOPED_TRACE(textAtTheEnd ? "text at the end" : "hole to the end");
        TempDir dir;
        const std::string path = dir / "sparse.txt";
        writeFile(path, table(4, 200) + std::string(1, '\0'));
        ASSERT_EQ(truncate(path.c_str(), kSize), 0);
        const int fd = ::open(path.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        if (textAtTheEnd) {
            ASSERT_EQ(::pwrite(fd, "1\t2\n", 4, kSize - 4), 4);
        }
        const off_t firstHole = ::lseek(fd, 0, SEEK_HOLE);
        const bool holesReported = firstHole >= 0 && firstHole < kSize - 4;
        ::close(fd);
        const ReportRead read = readReport(path);
        EXPECT_EQ(read.record->tbl_rows.size(), 200u);
        EXPECT_EQ(read.warnings.size(), textAtTheEnd || !holesReported ? 1u : 0u);
    }
}

// While the result of the first file waits for its handler, the workers may finish further files
// only up to a bound (twice the workers), however long the wait: results finished out of order
// are held, and an unbounded number of them could exhaust the memory of a big folder.
TEST(ConvertFilesBound, HoldsFewResultsWhileTheFirstWaits) {
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "out");
    constexpr int kFiles = 40;
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) {
        std::string name = "r";
        name += std::to_string(100 + i);
        name += ".txt";
        writeFile(dir / ("in/" + name), table(2, 20));
        paths.push_back(dir / ("in/" + name));
    }
    ConvertFilesOptions options;
    options.jobs = 3;
    const auto written = [&] {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(dir / "out"))
            n += e.path().extension() == ".xlsx";
        return n;
    };
    std::size_t writtenWhileWaiting = 0;
    std::size_t handled = 0;
    const ConvertRun run =
        convertFiles(paths, dir / "out", {}, options,
                     [&](std::size_t index, const std::string&, ConvertResult& r) {
                         EXPECT_EQ(r.status, ConvertStatus::Converted) << r.error;
                         ++handled;
                         if (index != 0) return;
                         // Until the files the bound allows are done, then a while longer.
                         const std::size_t bound = 2 * options.jobs;
                         for (int i = 0; i < 500 && written() < 2 * bound; ++i)
                             std::this_thread::sleep_for(std::chrono::milliseconds(10));
                         std::this_thread::sleep_for(std::chrono::milliseconds(300));
                         writtenWhileWaiting = written();
                     });
    EXPECT_EQ(run.workers, 3u) << run.fewerWorkers;
    EXPECT_EQ(handled, static_cast<std::size_t>(kFiles));
    // Two workbooks per file: file 0 and at most the five after it.
    EXPECT_LE(writtenWhileWaiting, 2 * 2 * options.jobs);
    EXPECT_GE(writtenWhileWaiting, 2u);
}

}  // namespace
