// The report reader against hostile input: every committed fuzz seed and crash case, reports of
// extreme shape (100,000 sensors on one line, a line of 100 MB, a header key repeated 200,000
// times) and file names that shells and option parsers trip over. Each input gives a record or
// one of the reader's documented errors, never a crash or another kind of error.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "FsFaults.h"
#include "report/measurements.h"
#include "support/CaseName.h"

namespace fs = std::filesystem;
using orvane::measurements_t;
using orvane::openReport;
using namespace orvane::reliability;

namespace {

enum class Outcome { Record, InvalidArgument, OutOfRange, Other };

Outcome readOutcome(const std::string& path, std::string* message = nullptr) {
    try {
        auto record = openReport(path);
        return record ? Outcome::Record : Outcome::Other;
    } catch (const std::invalid_argument& e) {
        if (message) *message = e.what();
        return Outcome::InvalidArgument;
    } catch (const std::out_of_range& e) {
        if (message) *message = e.what();
        return Outcome::OutOfRange;
    } catch (const std::exception& e) {
        if (message) *message = e.what();
        return Outcome::Other;
    }
}

std::vector<fs::path> corpusFiles() {
    std::vector<fs::path> files;
    for (const char* sub :
         {"fuzz/corpus/report", "fuzz/regressions/report", "tests/data/reports"}) {
        const fs::path dir = fs::path(ORVANE_SOURCE_DIR) / sub;
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (e.is_regular_file()) files.push_back(e.path());
        }
    }
    return files;
}

const std::string kHeader =
    "Date=12/03/2024\nTime=11:41:00\nName of the experiment = Test 1\nRepeat No.=1\n"
    "Acquired data point per second=2\nTotal data point stored=3\n";

}  // namespace

// Seeds, fuzzing finds and the reader's own malformed reports: record or documented error, both
// through openReport and through parse_results on the raw bytes.
TEST(ReaderCorpus, EveryFileGivesARecordOrADocumentedError) {
    const auto files = corpusFiles();
    ASSERT_FALSE(files.empty()) << "no corpus under " << ORVANE_SOURCE_DIR;
    for (const auto& f : files) {
        std::string message;
        EXPECT_NE(readOutcome(f.string(), &message), Outcome::Other) << f << ": " << message;
        const std::string bytes = readFile(f.string());
        try {
            (void)measurements_t::parse_results(bytes);
        } catch (const std::invalid_argument&) {
        } catch (const std::out_of_range&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << f << ": parse_results raised an undocumented error: " << e.what();
        }
    }
}

TEST(HostileReport, HundredThousandSensorsOnOneLine) {
    constexpr int kSensors = 100000;
    std::string text = kHeader + "Data Points";
    for (int s = 0; s < kSensors; ++s) text += "\tS" + std::to_string(s + 1);
    text += "\n";
    for (int id = 1; id <= 3; ++id) {
        text += std::to_string(id);
        for (int s = 0; s < kSensors; ++s) text += (s % 2 ? "\t0.25" : "\t-1e-3");
        text += "\t45.5\n";
    }
    TempDir dir;
    writeFile(dir / "wide.txt", text);
    auto record = openReport(dir / "wide.txt");
    ASSERT_EQ(record->tbl_rows.size(), 3u);
    for (const auto& row : record->tbl_rows) {
        ASSERT_EQ(row.readings.size(), static_cast<std::size_t>(kSensors));
        EXPECT_DOUBLE_EQ(row.readings[0], -1e-3);
        EXPECT_DOUBLE_EQ(row.readings[kSensors - 1], 0.25);
        EXPECT_DOUBLE_EQ(row.humidity, 45.5);
    }
}

// A line of 100 MB in each place where a reader could choke on it: a header value, ignored extra
// fields of a data point, a text with no line feed at all, and a number of 100 MB of digits.
TEST(HostileReport, LinesOfHundredMegabytes) {
    constexpr std::size_t kLine = 100u << 20;
    TempDir dir;
    {
        writeFile(dir / "long-name.txt", "Name of the experiment=" + std::string(kLine, 'n') +
                                             "\nData Points\tS1\n1\t2\t3\n");
        auto record = openReport(dir / "long-name.txt");
        EXPECT_EQ(record->experiment_name.size(), kLine);
        ASSERT_EQ(record->tbl_rows.size(), 1u);
    }
    {
        std::string text = "Data Points\tS1\n1\t0.5\t40\t";
        text.append(kLine, 'x');
        text += "\n2\t0.75\t41\n";
        writeFile(dir / "long-row.txt", text);
        auto record = openReport(dir / "long-row.txt");
        ASSERT_EQ(record->tbl_rows.size(), 2u);
        EXPECT_DOUBLE_EQ(record->tbl_rows[1].readings[0], 0.75);
    }
    {
        writeFile(dir / "one-line.txt", std::string(kLine, 'z'));
        auto record = openReport(dir / "one-line.txt");
        EXPECT_TRUE(record->tbl_rows.empty());
    }
    {
        writeFile(dir / "long-number.txt", "Data Points\tS1\n1\t" + std::string(kLine, '9') + "\n");
        std::string message;
        EXPECT_EQ(readOutcome(dir / "long-number.txt", &message), Outcome::OutOfRange) << message;
        EXPECT_LT(message.size(), 4096u) << "the error quotes the whole 100 MB field";
    }
}

TEST(HostileReport, HeaderKeyRepeatedTwoHundredThousandTimes) {
    std::string text;
    for (int i = 0; i < 200000; ++i) {
        text += "Date=day " + std::to_string(i) + "\nBaseLine=" + std::to_string(i) + "\n";
    }
    text += "Data Points\tS1\n1\t2\t3\n";
    TempDir dir;
    writeFile(dir / "repeated.txt", text);
    auto record = openReport(dir / "repeated.txt");
    EXPECT_EQ(record->date, "day 199999");
    EXPECT_EQ(record->baseline, 199999);
    EXPECT_EQ(record->tbl_rows.size(), 1u);
}

class OddFileName : public ::testing::TestWithParam<const char*> {};

TEST_P(OddFileName, OpensAndNamesItInErrors) {
    TempDir dir;
    const std::string path = dir / GetParam();
    writeFile(path, kHeader + "Data Points\tS1\n1\t0.5\t45\n");
    auto record = openReport(path);
    ASSERT_EQ(record->tbl_rows.size(), 1u);
    EXPECT_EQ(record->experiment_name, "Test 1");

    const std::string missing = dir / (std::string("missing ") + GetParam());
    try {
        (void)openReport(missing);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const orvane::ReportFileNotFound& e) {
        EXPECT_EQ(e.path(), missing);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, OddFileName,
                         ::testing::Values("with spaces  in it.txt", "quote\"double.txt",
                                           "quote'single.txt", "Prüfung-Ωmega-試験.txt",
                                           "-leading-dash.txt", "--double-dash.txt",
                                           "back\\slash $HOME `x`.txt", " leading space.txt"),
                         [](const auto& info) { return orvane::test::caseName(info.param); });
