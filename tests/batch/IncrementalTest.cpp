// Taking reports as a production line hands them over: files and folders mixed, subfolders,
// reports left alone when their workbooks are up to date, and a folder watched for new ones.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "batch/BatchJob.h"
#include "batch/FolderWatch.h"
#include "batch/ReportInputs.h"
#include "batch/UpToDate.h"
#include "nn/Sha256.h"
#include "support/Capture.h"
#include "support/Reports.h"
#include "support/Workbook.h"
#include "xlsx/ZipReader.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempDir;
using test::writeFile;

std::vector<std::string> pathsOf(const ReportInputs& in, const std::string& root) {
    std::vector<std::string> out;
    for (const ReportInput& r : in.reports) {
        out.push_back(r.folder + "|" + fs::path(r.path).lexically_relative(root).string());
    }
    return out;
}

TEST(CollectReports, FilesAndFoldersMixedInTheirOrder) {
    TempDir dir;
    fs::create_directories(dir / "lot/sub");
    writeFile(dir / "b.txt", "x");
    writeFile(dir / "a.log", "x");  // given by name: taken whatever its name
    writeFile(dir / "lot/c.txt", "x");
    writeFile(dir / "lot/a.txt", "x");
    writeFile(dir / "lot/sub/d.txt", "x");
    fs::create_directory(dir / "other");
    writeFile(dir / "other/a.txt", "x");
    const ReportInputs in =
        collectReports({dir / "b.txt", dir / "lot", dir / "a.log", dir / "other/a.txt"}, false);
    EXPECT_EQ(pathsOf(in, dir.path()),
              (std::vector<std::string>{"|b.txt", "|lot/a.txt", "|lot/c.txt", "|a.log"}));
    ASSERT_EQ(in.skipped.size(), 1u);
    EXPECT_NE(in.skipped[0].find("other/a.txt: skipped: another report of this name"),
              std::string::npos)
        << in.skipped[0];
    EXPECT_THROW(collectReports({dir / "missing"}, false), BatchError);
}

TEST(CollectReports, RecursiveFollowsNoLinkOutOfTheFolderAndNoLoop) {
    TempDir dir;
    fs::create_directories(dir / "in/2024-06/late");
    fs::create_directories(dir / "in/2024-07");
    fs::create_directories(dir / "outside");
    writeFile(dir / "in/top.txt", "x");
    writeFile(dir / "in/2024-06/a.txt", "x");
    writeFile(dir / "in/2024-06/late/b.txt", "x");
    writeFile(dir / "in/2024-07/a.txt", "x");
    writeFile(dir / "outside/secret.txt", "x");
    fs::create_directory_symlink(dir / "in", dir / "in/2024-07/loop");
    fs::create_directory_symlink(dir / "outside", dir / "in/away");
    fs::create_symlink(dir / "outside/secret.txt", dir / "in/2024-07/secret.txt");
    fs::create_symlink(dir / "in/top.txt", dir / "in/2024-07/top-again.txt");

    const ReportInputs in = collectReports({dir / "in"}, true);
    EXPECT_EQ(pathsOf(in, dir / "in"),
              (std::vector<std::string>{"|top.txt", "2024-06|2024-06/a.txt",
                                        "2024-06/late|2024-06/late/b.txt", "2024-07|2024-07/a.txt",
                                        "2024-07|2024-07/top-again.txt"}));
    const auto said = [&](const std::string& part) {
        for (const std::string& line : in.skipped) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(said("away: skipped: a link to a folder outside the input folder"));
    EXPECT_TRUE(said("2024-07/secret.txt: skipped: a link to a file outside the input folder"));
    EXPECT_TRUE(said("2024-07/loop: skipped: a folder already visited (a link that loops)"));
}

// Converts `name` of `in` into `out` with workbooks that name its SHA-256.
void convert(const std::string& report, const std::string& out, const ConvertSettings& s = {}) {
    fs::create_directories(out);
    ConvertResult r;
    test::stderrOf([&] { r = convertReport(report, out, s); });
    ASSERT_EQ(r.status, ConvertStatus::Converted) << r.error;
}

bool upToDate(const std::string& report, const std::string& out, const ConvertSettings& s = {}) {
    return outputsUpToDate(report, out, sha256OfFile(report).value_or(""), s);
}

TEST(UpToDate, AfterTouchingEditingAndDeletingOutputs) {
    TempDir dir;
    const std::string report = dir / "r.txt";
    writeFile(report, test::curveReport(2, 40, 1));
    writeFile(dir / "other.txt", test::curveReport(2, 40, 2));
    convert(report, dir / "out");
    EXPECT_TRUE(upToDate(report, dir / "out"));

    ConvertSettings other;
    other.threshold = 0.5;
    EXPECT_FALSE(upToDate(report, dir / "out", other)) << "made with another threshold";
    other = {};
    other.format = OutputFormat::Both;
    EXPECT_FALSE(upToDate(report, dir / "out", other)) << "no CSV files yet";

    // A workbook older than the report (the report touched after it): converted again.
    fs::last_write_time(dir / "out/r.txt.xlsx", fs::last_write_time(report) - 1s);
    EXPECT_FALSE(upToDate(report, dir / "out"));
    convert(report, dir / "out");
    EXPECT_TRUE(upToDate(report, dir / "out"));

    // A results workbook that is another report's: its properties give it away.
    convert(dir / "other.txt", dir / "elsewhere");
    fs::copy_file(dir / "elsewhere/other.txt.report.xlsx", dir / "out/r.txt.report.xlsx",
                  fs::copy_options::overwrite_existing);
    EXPECT_FALSE(upToDate(report, dir / "out"));
    convert(report, dir / "out");

    // A workbook that is not one any more (edited into plain text), or gone.
    writeFile(dir / "out/r.txt.xlsx", "edited");
    EXPECT_FALSE(upToDate(report, dir / "out"));
    convert(report, dir / "out");
    fs::remove(dir / "out/r.txt.report.xlsx");
    EXPECT_FALSE(upToDate(report, dir / "out"));

    // The report edited: its SHA-256 no longer matches.
    convert(report, dir / "out");
    writeFile(report, test::curveReport(2, 41, 1));
    fs::last_write_time(report, fs::last_write_time(dir / "out/r.txt.xlsx"));
    EXPECT_FALSE(upToDate(report, dir / "out"));
}

TEST(ZipReader, ReadsAWorkbooksPropertiesAndRefusesOtherFiles) {
    TempDir dir;
    writeFile(dir / "r.txt", test::curveReport(2, 10, 1));
    convert(dir / "r.txt", dir.path());
    const std::optional<std::string> core =
        xlsx::readZipEntry(dir / "r.txt.xlsx", "docProps/core.xml");
    ASSERT_TRUE(core);
    EXPECT_NE(core->find("SHA-256: " + *sha256OfFile(dir / "r.txt")), std::string::npos) << *core;
    EXPECT_FALSE(xlsx::readZipEntry(dir / "r.txt.xlsx", "no/such.xml"));
    EXPECT_FALSE(xlsx::readZipEntry(dir / "r.txt", "docProps/core.xml"));
    EXPECT_FALSE(xlsx::readZipEntry(dir / "r.txt.xlsx", "docProps/core.xml", 10)) << "too big";
    // Cut short: the directory is gone.
    std::string bytes = test::readFile(dir / "r.txt.xlsx");
    writeFile(dir / "cut.xlsx", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(xlsx::readZipEntry(dir / "cut.xlsx", "docProps/core.xml"));
}

// A FIFO where a workbook or a report is looked into (--skip-up-to-date, watch): refused at once,
// never opened in a way that waits for a writer.
TEST(ZipReader, APipeNamedLikeAnInputIsNeverWaitedOn) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "r.txt.xlsx").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "r.txt").c_str(), 0600), 0);
    EXPECT_FALSE(xlsx::readZipEntry(dir / "r.txt.xlsx", "docProps/core.xml"));
    EXPECT_FALSE(FolderWatch::endsComplete(dir / "r.txt"));
}

// Polls `watch` until it hands over something or `limit` passes; generous, for a loaded machine.
std::vector<ReportInput> waitFor(FolderWatch& watch, std::chrono::seconds limit = 20s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        std::vector<ReportInput> ready = watch.wait(200ms);
        if (!ready.empty()) return ready;
    }
    return {};
}

TEST(FolderWatch, AReportWrittenInPiecesIsHandedOverOnceComplete) {
    TempDir dir;
    FolderWatch watch(dir.path(), false, 60s);  // only the end line makes it complete
    const std::string text = test::curveReport(2, 200, 1);
    {
        std::ofstream out(dir / "slow.txt", std::ios::binary);
        for (std::size_t at = 0; at < text.size(); at += text.size() / 5 + 1) {
            out << text.substr(at, text.size() / 5 + 1) << std::flush;
            // Half a report is never complete, however long one waits.
            if (at + text.size() / 5 + 1 < text.size()) {
                EXPECT_TRUE(watch.wait(100ms).empty()) << "handed over at byte " << at;
            }
        }
    }
    const std::vector<ReportInput> ready = waitFor(watch);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].path, dir / "slow.txt");
    EXPECT_EQ(test::readFile(ready[0].path), text);
    EXPECT_TRUE(watch.wait(300ms).empty()) << "handed over once";

    // Changed: handed over again.
    writeFile(dir / "slow.txt", test::curveReport(2, 150, 2));
    ASSERT_EQ(waitFor(watch).size(), 1u);
    // Not a report by its name, or one seen as it is now: nothing.
    writeFile(dir / "notes.log", "End of iteration.\n");
    EXPECT_TRUE(watch.wait(300ms).empty());
}

TEST(FolderWatch, WithoutTheEndLineAReportIsTakenAfterItsSizeSettles) {
    TempDir dir;
    fs::create_directory(dir / "2024-06");
    FolderWatch watch(dir.path(), true, 300ms);
    std::string text = test::curveReport(2, 30, 1);
    text.resize(text.rfind("End of iteration."));
    fs::create_directory(dir / "2024-07");
    // A folder made after the watch began is watched too.
    std::this_thread::sleep_for(100ms);
    writeFile(dir / "2024-07/cut.txt", text);
    const std::vector<ReportInput> ready = waitFor(watch);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].folder, "2024-07");
    EXPECT_FALSE(FolderWatch::endsComplete(ready[0].path)) << "taken because it settled";
}

}  // namespace
}  // namespace orvane
