/*
 * Converts a fixed set of reports and compares the workbooks with stored ones made from the same
 * reports. Both tests fill a temporary folder through convertAll and go through the names from
 * workbookNames, which pair each new workbook with its stored counterpart. The first test compares
 * parsed cells, allowing numbers a tiny rounding difference. The second has LibreOffice turn both
 * sets into CSV and requires identical text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "batch/BatchJob.h"
#include "support/TempDir.h"
#include "support/Workbook.h"

namespace orvane {
namespace {

using test::TempDir;

// Holds the input in "reports" and the expected workbooks in "old-writer", under the names a
// conversion gives them.
const std::string kData = std::string(ORVANE_SOURCE_DIR) + "/tests/data/equivalence";

// Distance in units in the last place between two finite doubles of the same sign.
std::uint64_t ulpDistance(double a, double b) {
    // Read as integers, neighbouring doubles of one sign differ by 1: 1.0 is 0x3FF0000000000000
    // and the next double ends in 1. Across signs the difference means nothing and may overflow.
    std::int64_t ia, ib;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    // Subtracts the smaller from the larger, so the unsigned result cannot wrap.
    return ia > ib ? static_cast<std::uint64_t>(ia - ib) : static_cast<std::uint64_t>(ib - ia);
}

double parse(const std::string& repr) {
    double v = 0;
    // from_chars ignores the locale, so a decimal comma setting cannot change the value. Text that
    // is not a number leaves v at 0.
    std::from_chars(repr.data(), repr.data() + repr.size(), v);
    return v;
}

// Each report yields two workbooks, and its own extension stays in the name: "r.txt" gives
// "r.txt.xlsx" and "r.txt.report.xlsx".
std::vector<std::string> workbookNames() {
    std::vector<std::string> names;
    for (const std::string& report : listReportFiles(kData + "/reports")) {
        const std::string name = reportFileName(report);
        names.push_back(name + ".xlsx");
        names.push_back(name + ".report.xlsx");
    }
    return names;
}

// Converts the reports of the fixture with today's writer into `out`.
void convertAll(const std::string& out) {
    for (const std::string& report : listReportFiles(kData + "/reports")) {
        ConvertResult r = convertReport(report, out);
        // A skipped report fails here as well as a failed one. The assertion leaves this function
        // only; the calling test carries on.
        ASSERT_EQ(r.status, ConvertStatus::Converted) << r.error;
    }
}

TEST(WriterEquivalence, CellsMatchThePreviousWritersWorkbooks) {
    // Workbooks written once by the previous writer from the same reports: every cell must
    // have the same type, texts the same text, numbers the same value (that writer printed 16
    // significant digits, which can miss the double by one unit in the last place).
    TempDir dir;
    convertAll(dir.path());
    const std::vector<std::string> names = workbookNames();
    // Five reports with two workbooks each. Without this check an empty listing would let the loop
    // pass having compared nothing.
    ASSERT_EQ(names.size(), 10u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const test::Workbook now = test::readWorkbook(dir / name);
        const test::Workbook before = test::readWorkbook(kData + "/old-writer/" + name);
        ASSERT_TRUE(now.ok()) << now.error;
        ASSERT_TRUE(before.ok()) << before.error;
        EXPECT_EQ(now.sheets, before.sheets);
        EXPECT_EQ(now.freeze, before.freeze);
        EXPECT_EQ(now.widths, before.widths);
        // Equal counts, plus every stored position being found below, mean that the new workbook
        // has no extra cells either.
        ASSERT_EQ(now.cells.size(), before.cells.size());
        for (const auto& [at, old] : before.cells) {
            const auto found = now.cells.find(at);
            ASSERT_NE(found, now.cells.end()) << "row " << at.first << " column " << at.second;
            const test::WorkbookCell& cell = found->second;
            ASSERT_EQ(cell.type, old.type) << "row " << at.first << " column " << at.second;
            EXPECT_EQ(cell.bold, old.bold);
            if (cell.type == 'n') {
                // Distances 0, 1 and 2 pass. For example, 0.1 + 0.2 printed with 16 digits reads
                // back as 0.3, which is one unit away from the sum.
                EXPECT_LE(ulpDistance(parse(cell.value), parse(old.value)), 2u)
                    << "row " << at.first << " column " << at.second << ": " << cell.value << " vs "
                    << old.value;
            } else {
                EXPECT_EQ(cell.value, old.value) << "row " << at.first << " column " << at.second;
            }
        }
    }
}

TEST(WriterEquivalence, LibreOfficeShowsTheSameCellsAsForThePreviousWriter) {
    if (::access("/usr/bin/soffice", X_OK) != 0) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; .ci/run installs it";
    }
    TempDir dir;
    // Separate folders, because both sets produce CSV files with the same names and would
    // overwrite each other.
    const std::string now = dir / "now", before = dir / "before";
    ASSERT_EQ(::mkdir(now.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(before.c_str(), 0755), 0);
    convertAll(now);
    const std::vector<std::string> names = workbookNames();
    const auto toCsv = [&](const std::string& folder, const std::string& sourceFolder) {
        // The profile lies in the temporary folder, so a LibreOffice already running under the
        // user's own profile does not get in the way.
        std::vector<std::string> argv = {"/usr/bin/soffice",
                                         "-env:UserInstallation=file://" + dir.path() + "/profile",
                                         "--headless",
                                         "--convert-to",
                                         "csv",
                                         "--outdir",
                                         folder};
        // All workbooks go into one call, which starts LibreOffice once for each set.
        for (const std::string& name : names) argv.push_back(sourceFolder + "/" + name);
        const auto r = test::runProcess(argv);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    };
    toCsv(now, now);
    toCsv(before, kData + "/old-writer");
    for (const std::string& name : names) {
        // Cuts the four letters "xlsx" and keeps the dot, so "r.txt.xlsx" becomes "r.txt.csv".
        const std::string csv = name.substr(0, name.size() - 4) + "csv";
        const std::string shown = test::readFile(now + "/" + csv);
        // Two empty texts would also be equal, so the comparison below needs this to mean
        // something.
        EXPECT_FALSE(shown.empty()) << csv;
        EXPECT_EQ(shown, test::readFile(before + "/" + csv)) << csv;
    }
}

}  // namespace
}  // namespace orvane
