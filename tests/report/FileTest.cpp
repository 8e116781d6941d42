/*
 * Checks what openReport does with the things a path can lead to: a readable file, nothing at all,
 * a folder, a device, a pipe, or a file that cannot be opened or read. The fixture gives each test
 * a temporary folder, and its errorOf helper opens a path, checks the error's type and the path it
 * carries, and returns the message for an exact comparison. Files under /proc and /dev provide
 * conditions that an ordinary temporary file cannot.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "report/measurements.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

class ReportFile : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return dir_ / name; }
    void write(const std::string& name, const std::string& bytes) const {
        test::writeFile(path(name), bytes);
    }

    // The error that openReport raises for `file`, checked to be a ReportFileError naming it.
    template <class Error>
    std::string errorOf(const std::string& file) {
        try {
            // Returning normally is a failure too: control then reaches the ADD_FAILURE behind the
            // handlers. ADD_FAILURE is used because FAIL cannot stand in a function that returns a
            // string.
            openReport(file);
        } catch (const Error& e) {
            EXPECT_EQ(e.path(), file);
            return e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "other error: " << e.what();
            return {};
        }
        ADD_FAILURE() << "no error for " << file;
        return {};
    }

    test::TempDir dir_;
};

TEST_F(ReportFile, ReadsAFile) {
    // One tab in the caption means one sensor, so 2 is the reading and 3 the humidity.
    write("r.txt", "Date=1\nData Points\tS1\n1\t2\t3\n");
    const auto r = openReport(path("r.txt"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->date, "1");
    ASSERT_EQ(r->tbl_rows.size(), 1u);
}

TEST_F(ReportFile, MissingFileIsNotFound) {
    const std::string file = path("missing.txt");
    EXPECT_EQ(errorOf<ReportFileNotFound>(file), "report file \"" + file + "\" not found");
    EXPECT_EQ(errorOf<ReportFileNotFound>(""), "report file \"\" not found");
}

TEST_F(ReportFile, MissingFolderIsAnotherFileError) {
    // The system reports ENOENT both for a missing file and for a missing folder, so the reader
    // has to tell the two apart itself.
    const std::string file = path("no-such-folder/r.txt");
    try {
        openReport(file);
        FAIL() << "no error";
    } catch (const ReportFileNotFound& e) {
        FAIL() << "a missing folder is not a missing file: " << e.what();
    } catch (const ReportFileError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot open report file \"" + file + "\": the folder \"" +
                                             path("no-such-folder") + "\" does not exist");
    }
}

TEST_F(ReportFile, FolderFileOnThePathDeviceAndPipeAreFileErrors) {
    fs::create_directory(path("folder"));
    EXPECT_EQ(errorOf<ReportFileError>(path("folder")),
              "cannot open report file \"" + path("folder") + "\": Is a directory");
    write("plain", "x");
    EXPECT_EQ(errorOf<ReportFileError>(path("plain/r.txt")),
              "cannot open report file \"" + path("plain/r.txt") + "\": Not a directory");
    // /dev/zero has no end, so an attempt to read it to the end would not return.
    EXPECT_EQ(errorOf<ReportFileError>("/dev/zero"),
              "cannot open report file \"/dev/zero\": not a regular file");
    // A pipe with no writer must not block the reader.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(errorOf<ReportFileError>(path("fifo")),
              "cannot open report file \"" + path("fifo") + "\": not a regular file");
    // System calls take the path as a C string and would see just the part before the NUL, a
    // different file. The message shows the NUL as \0.
    const std::string withNul = path("a") + std::string(1, '\0') + "b";
    EXPECT_EQ(errorOf<ReportFileError>(withNul),
              "cannot open report file \"" + path("a") + "\\0b\": the path holds a NUL character");
}

TEST_F(ReportFile, ReadErrorIsAFileError) {
    // Reading /proc/self/mem at offset 0 fails with EIO: a regular file that cannot be read.
    EXPECT_EQ(errorOf<ReportFileError>("/proc/self/mem"),
              "cannot read report file \"/proc/self/mem\": Input/output error");
}

TEST_F(ReportFile, NoAccessIsAFileError) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root: file modes do not stop reading";
    write("secret.txt", "Date=1\n");
    // Removing the file later depends on the rights of its folder, not on this mode.
    ASSERT_EQ(chmod(path("secret.txt").c_str(), 0), 0);
    EXPECT_EQ(errorOf<ReportFileError>(path("secret.txt")),
              "cannot open report file \"" + path("secret.txt") + "\": Permission denied");
}

TEST_F(ReportFile, FileWithoutSizeIsReadToItsEnd) {
    // Files in /proc report a size of 0; their text is read all the same.
    const auto r = openReport("/proc/self/status");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->tbl_rows.empty());
}

TEST_F(ReportFile, MessagesDoNotFollowTheProcessLocale) {
    test::DecimalCommaLocale german;
    if (!german.ok()) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    fs::create_directory(path("folder"));
    // strerror may translate its text by the process locale; the expected words here stay English.
    EXPECT_EQ(errorOf<ReportFileError>(path("folder")),
              "cannot open report file \"" + path("folder") + "\": Is a directory");
}

}  // namespace
}  // namespace orvane
