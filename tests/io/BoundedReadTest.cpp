// The one reader every input goes through: what it reads, what it refuses at once and what it
// refuses while reading. Device nodes are made in the test's scratch folder (root only).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include "io/BoundedRead.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace orvane;
using orvane::test::TempDir;
using orvane::test::writeFile;

namespace {

struct BoundedCase {
    const char* name;
    // Makes the file in `dir`; returns its path, or "" when this machine cannot make it.
    std::string (*make)(const TempDir& dir);
    std::uint64_t maxBytes;
    io::ReadRefusal refusal;
    const char* reason;  // part of the reason; the text read when nothing is refused
};

void PrintTo(const BoundedCase& c, std::ostream* os) { *os << c.name; }

class BoundedRead : public testing::TestWithParam<BoundedCase> {};

TEST_P(BoundedRead, ReadsOnlyARegularFileWithinItsCap) {
    const BoundedCase& c = GetParam();
    TempDir dir;
    const std::string path = c.make(dir);
    if (path.empty()) GTEST_SKIP() << "needs root for a device node";
    const io::BoundedText read = io::readBounded(path, c.maxBytes, "a test file");
    EXPECT_EQ(read.refusal, c.refusal) << read.error;
    if (c.refusal == io::ReadRefusal::none) {
        ASSERT_TRUE(read.text) << read.error;
        EXPECT_EQ(*read.text, c.reason);
        return;
    }
    EXPECT_FALSE(read.text);
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BoundedRead,
    testing::Values(
        BoundedCase{"RegularFileAtItsCap",
                    [](const TempDir& d) {
                        writeFile(d / "f", "12345");
                        return d / "f";
                    },
                    5, io::ReadRefusal::none, "12345"},
        // No cap at all (a file only looked into): the largest cap reads like any other.
        BoundedCase{"RegularFileWithTheLargestCap",
                    [](const TempDir& d) {
                        writeFile(d / "f", "12345");
                        return d / "f";
                    },
                    std::numeric_limits<std::uint64_t>::max(), io::ReadRefusal::none, "12345"},
        // Refused on the file system's word, before a byte is read: a sparse file costs nothing.
        BoundedCase{"SparseFileOverItsCap",
                    [](const TempDir& d) {
                        writeFile(d / "f", "x");
                        fs::resize_file(d / "f", std::uintmax_t{1} << 40);
                        return d / "f";
                    },
                    std::uint64_t{1} << 30, io::ReadRefusal::tooLong,
                    "longer than 1073741824 bytes, more than a test file can be"},
        // A /proc file says it has 0 bytes and holds more: refused once reading passes the cap.
        BoundedCase{"FileThatHoldsMoreThanItsSizeSays",
                    [](const TempDir&) { return std::string("/proc/self/maps"); }, 16,
                    io::ReadRefusal::tooLong, "longer than 16 bytes"},
        // Opening a FIFO for reading would wait for a writer for ever.
        BoundedCase{"FifoWithoutAWriter",
                    [](const TempDir& d) {
                        EXPECT_EQ(::mkfifo((d / "p").c_str(), 0600), 0);
                        return d / "p";
                    },
                    1 << 20, io::ReadRefusal::notRegular,
                    "it is a pipe (FIFO), not a regular file"},
        BoundedCase{"LinkToAZeroDevice",
                    [](const TempDir& d) {
                        // The numbers of /dev/zero, made in the scratch folder.
                        if (::mknod((d / "zero").c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0)
                            return std::string();
                        fs::create_symlink("zero", d / "link");
                        return d / "link";
                    },
                    1 << 20, io::ReadRefusal::notRegular, "it is a device, not a regular file"},
        BoundedCase{"Folder", [](const TempDir& d) { return d.path(); }, 1 << 20,
                    io::ReadRefusal::folder, "it is a folder"},
        BoundedCase{"Missing", [](const TempDir& d) { return d / "none"; }, 1 << 20,
                    io::ReadRefusal::failed, "the file does not exist"},
        BoundedCase{"NulInThePath", [](const TempDir& d) { return d / std::string("a\0b", 3); },
                    1 << 20, io::ReadRefusal::failed, "the path holds a NUL character"}),
    [](const testing::TestParamInfo<BoundedCase>& info) { return info.param.name; });

}  // namespace
