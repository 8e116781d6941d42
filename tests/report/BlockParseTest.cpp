// The data-point table is parsed in blocks on the worker pool. Whatever the block size, a
// reading gives what one block for the whole table gives: the same rows, the same warning counts,
// and for a malformed table the error of its first bad line, of the same kind and text.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/ReportReader.h"
#include "report/measurements.h"
#include "support/SameDouble.h"

namespace orvane {
namespace {

// What a reading ended with: the rows and tab counts, or the error's kind and text.
struct Outcome {
    std::string error;  // "<kind>: <what>", empty when the table was read
    std::vector<measurements_t::tbl_row_t> rows;
    std::size_t withoutTab = 0;
    std::size_t firstWithoutTab = 0;
};

Outcome readWithBlocks(const std::string& text, std::size_t blockBytes, std::size_t maxRows) {
    const std::size_t before = ReportReader::setBlockBytes(blockBytes);
    Outcome out;
    measurements_t record;
    ReportLimits limits;
    limits.maxDataPoints = maxRows;
    try {
        ReportReader reader(record, ReportReader::Start::header, limits);
        std::size_t at = 0;
        bool more = true;
        while (more && at <= text.size()) {
            const std::size_t nl = std::min(text.find('\n', at), text.size());
            more = reader.line(std::string_view(text).substr(at, nl - at));
            at = nl + 1;
        }
        reader.finish();
        out.rows = record.tbl_rows;
        out.withoutTab = reader.linesWithoutTab();
        out.firstWithoutTab = reader.firstLineWithoutTab();
    } catch (const ReportTooLarge& e) {
        out.error = std::string("too large: ") + e.what();
    } catch (const std::out_of_range& e) {
        out.error = std::string("out_of_range: ") + e.what();
    } catch (const std::invalid_argument& e) {
        out.error = std::string("invalid_argument: ") + e.what();
    }
    ReportReader::setBlockBytes(before);
    return out;
}

void expectSame(const Outcome& got, const Outcome& want) {
    ASSERT_EQ(got.error, want.error);
    ASSERT_EQ(got.rows.size(), want.rows.size());
    for (std::size_t r = 0; r < want.rows.size(); ++r) {
        ASSERT_EQ(got.rows[r].id, want.rows[r].id) << "row " << r;
        ASSERT_EQ(got.rows[r].readings.size(), want.rows[r].readings.size()) << "row " << r;
        for (std::size_t s = 0; s < want.rows[r].readings.size(); ++s) {
            ASSERT_TRUE(test::sameDouble(got.rows[r].readings[s], want.rows[r].readings[s]))
                << "row " << r << " sensor " << s;
        }
        ASSERT_TRUE(test::sameDouble(got.rows[r].humidity, want.rows[r].humidity)) << "row " << r;
    }
    EXPECT_EQ(got.withoutTab, want.withoutTab);
    EXPECT_EQ(got.firstWithoutTab, want.firstWithoutTab);
}

// The faults a data-point line can have, each as the line that replaces a good one.
const std::vector<std::string> kFaults = {
    "",                       // blank line
    "x\t1\t2\t40",            // id not a number
    "99999999999\t1\t2\t40",  // id outside 32 bits
    "7\t1.5x\t2\t40",         // reading not a number
    "7\t1\t2\tdamp",          // humidity not a number
    "7 1 2 40",               // no tab: a warning, not an error
    "7\t1e999\t2\t40",        // a reading too large for a double
    "7\t\t\t",                // empty fields read as 0
    "7\t1\t2\t40\t5\t6",      // more fields than sensors
    "7\t-0\t0.000\t-1e-320",  // signed zero and a subnormal
};

// A report of `rows` good data points with the given faults put in at the given lines of the
// table (1-based data points), optionally without its end line.
std::string report(std::size_t rows, const std::vector<std::pair<std::size_t, std::size_t>>& faults,
                   bool ended, std::mt19937& rng) {
    std::string text = "Date=12/03/2024\nBaseLine=10\nData Points\tS1\tS2\n";
    std::uniform_real_distribution<double> reading(-5, 5);
    for (std::size_t r = 1; r <= rows; ++r) {
        bool replaced = false;
        for (const auto& [at, fault] : faults) {
            if (at == r && !replaced) {
                text += kFaults[fault];
                replaced = true;
            }
        }
        if (!replaced) {
            text += std::to_string(r) + '\t' + std::to_string(reading(rng)) + '\t' +
                    std::to_string(reading(rng)) + "\t4" + std::to_string(r % 10);
            if (r % 97 == 0) text += '\r';
        }
        text += '\n';
    }
    if (ended) text += "End of iteration.\nafter\tthe\tend\n";
    return text;
}

TEST(BlockParse, EveryBlockSizeGivesTheReadingOfOneBlock) {
    std::mt19937 rng(20261220);
    const std::size_t oneBlock = std::size_t{1} << 30;
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::size_t rows = 1 + rng() % 3000;
        std::vector<std::pair<std::size_t, std::size_t>> faults;
        const std::size_t count = rng() % 4;
        for (std::size_t f = 0; f < count; ++f) {
            faults.emplace_back(1 + rng() % rows, rng() % kFaults.size());
        }
        // Now and then a limit on the data points, below or above the count.
        const std::size_t maxRows = rng() % 3 == 0 ? 1 + rng() % (rows + 10) : 0;
        const std::string text = report(rows, faults, rng() % 5 != 0, rng);
        const Outcome want = readWithBlocks(text, oneBlock, maxRows);
        for (const std::size_t blockBytes : {std::size_t{1}, std::size_t{100}, std::size_t{4096}}) {
            SCOPED_TRACE("block " + std::to_string(blockBytes));
            expectSame(readWithBlocks(text, blockBytes, maxRows), want);
        }
    }
}

TEST(BlockParse, TheFirstBadLineWinsOverLaterOnesAndOverTheLimit) {
    // Bad lines at 10 and 2,500, and a limit of 2,000 data points: the error of line 10 of the
    // table (line 13 of the report), whichever block each falls in.
    std::mt19937 rng(5);
    const std::string text = report(3000, {{10, 1}, {2500, 0}}, true, rng);
    for (const std::size_t blockBytes : {std::size_t{1}, std::size_t{64}, std::size_t{1} << 20}) {
        const Outcome got = readWithBlocks(text, blockBytes, 2000);
        EXPECT_NE(got.error.find("line 13:"), std::string::npos) << got.error;
        EXPECT_EQ(got.error.rfind("invalid_argument: ", 0), 0u) << got.error;
    }
    // Without the early fault the limit comes first, before line 2,500 is looked at.
    const std::string late = report(3000, {{2500, 0}}, true, rng);
    EXPECT_EQ(readWithBlocks(late, 64, 2000).error.rfind("too large: ", 0), 0u);
}

}  // namespace
}  // namespace orvane
