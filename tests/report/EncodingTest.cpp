// Reports in the encodings of other machines, and reports that lost their content on the way,
// read the three ways of the corpus test: openReport, openReport in tiny pieces, and the whole
// text decoded and handed to parse_results.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "report/ReportFile.h"
#include "report/ReportText.h"
#include "report/measurements.h"
#include "support/EncodedReports.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

using test::DamagedCase;
using test::EncodedCase;

using namespace std::string_literals;

// The rows of the report that every encoded case carries.
void expectTheRows(const measurements_t& r) {
    // ASSERT leaves just this helper, before the loop could index past the end; the calling test
    // goes on.
    ASSERT_EQ(r.tbl_rows.size(), 3u);
    const std::int32_t ids[] = {1, 2, 3};
    // Exact comparison works because the decimals in the report and these literals convert to the
    // same nearest double. Empty or missing fields read as 0.0.
    const std::vector<double> readings[] = {{0.512, 0.498}, {0.515, 0.0}, {0.517, 0.0}};
    const double humidity[] = {45.2, 45.3, 0.0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.tbl_rows[i].id, ids[i]);
        EXPECT_EQ(r.tbl_rows[i].readings, readings[i]);
        EXPECT_EQ(r.tbl_rows[i].humidity, humidity[i]);
    }
}

class EncodedReport : public ::testing::TestWithParam<EncodedCase> {};

TEST_P(EncodedReport, ReadsTheNameAndTheTableHoweverItIsRead) {
    const EncodedCase& c = GetParam();
    test::TempDir dir;
    const std::string path = dir.file("r.txt");
    test::writeFile(path, c.bytes);
    // A case with an empty codePage runs under WINDOWS-1252. The scope is opened before the first
    // decoding, so that the six reads below share one code page.
    test::ReportCodePageScope codePage(*c.codePage ? c.codePage : "WINDOWS-1252");
    ASSERT_TRUE(codePage.ok());

    std::string whole;
    MarshalString(decodeReportText(c.bytes), whole);
    std::vector<std::pair<std::string, std::unique_ptr<measurements_t>>> reads;
    reads.emplace_back("whole text", measurements_t::parse_results(whole));
    reads.emplace_back("openReport", openReport(path));
    // With one byte per piece, a character of several bytes is split at each of its inner
    // boundaries. The odd sizes 3 and 7 also end a piece in the middle of a two-byte unit, and 300
    // gives longer pieces.
    for (std::size_t piece : {1u, 3u, 7u, 300u}) {
        reads.emplace_back("pieces of " + std::to_string(piece), openReportInPieces(path, piece));
    }
    for (const auto& [how, r] : reads) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(r);
        // The name is compared in its display form, since its stored bytes depend on the code page
        // in force.
        EXPECT_EQ(ansiToDisplay(r->experiment_name), c.shownName);
        EXPECT_EQ(r->date, "12/03/2024");
        EXPECT_EQ(r->points_stored, 140);
        expectTheRows(*r);
    }
    EXPECT_TRUE(readReport(path).warnings.empty());
}

// gtest puts the prefix before the suite name, as in Encodings/EncodedReport, so the plain TEST
// below can use the name EncodedReport too. Case names must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Encodings, EncodedReport, ::testing::ValuesIn(test::encodedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// In a code page other than UTF-8 the name keeps what the code page holds.
TEST(EncodedReport, ByteTextInWindows1252HoldsTheLettersOfAWindows1252Report) {
    test::CodePageScope cp("WINDOWS-1252");
    ASSERT_TRUE(cp.ok());
    test::TempDir dir;
    const std::string path = dir.file("r.txt");
    test::writeFile(path, test::reportWithName("Name of the experiment=Caf\xE9 \x80"));
    // In Windows-1252 both letters are single bytes, E9 and 80, so the name comes back with the
    // bytes it had in the file.
    EXPECT_EQ(openReportInPieces(path, 2)->experiment_name, "Caf\xE9 \x80");
}

class DamagedReport : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedReport, GivesTheRecordAndAWarningNamingTheFile) {
    const DamagedCase& c = GetParam();
    test::TempDir dir;
    const std::string path = dir.file("damaged.txt");
    test::writeFile(path, c.bytes);
    for (std::size_t piece : {1u, 5u, 1u << 20}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        const ReportRead read = readReportInPieces(path, piece);
        ASSERT_TRUE(read.record);
        EXPECT_EQ(read.record->tbl_rows.size(), c.rows);
        // An empty warning text marks a case that must read without one; continue moves on to the
        // next piece size. The front() in the message is evaluated just when the check fails, so
        // there is a warning to show.
        if (*c.warning == '\0') {
            EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
            continue;
        }
        ASSERT_EQ(read.warnings.size(), 1u);
        EXPECT_NE(read.warnings[0].find("\"" + path + "\": "), std::string::npos)
            << read.warnings[0];
        EXPECT_NE(read.warnings[0].find(c.warning), std::string::npos) << read.warnings[0];
        EXPECT_EQ(read.warnings[0].find('\n'), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Contents, DamagedReport, ::testing::ValuesIn(test::damagedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedReport, TheNulWarningGivesWhereTheTextEnded) {
    test::TempDir dir;
    const std::string path = dir.file("cut.txt");
    // The s suffix keeps the text behind the NUL. Seven bytes precede it, so its offset counted
    // from 0 is 7, and the whole text has 27 bytes.
    test::writeFile(path, "Date=1\n\0Data Points\tS1\n1\t2\n"s);
    const ReportRead read = readReport(path);
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_EQ(read.warnings[0], "\"" + path +
                                    "\": the text ends at a NUL character at byte 7 of 27; the "
                                    "rest of the file is not read");
}

}  // namespace
}  // namespace orvane
