// The data-point table is parsed in blocks on the worker pool. Whatever the block size, and
// whether its lines come one by one or in runs (as a file's pieces bring them), a reading gives
// what one block of lines taken one by one gives: the same rows, the same warning counts, and for
// a malformed table the error of its first bad line, of the same kind and text.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "report/ReportFile.h"
#include "report/ReportReader.h"
#include "report/measurements.h"
#include "support/SameDouble.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

// What a reading ended with: the rows and tab counts, or the error's kind and text.
struct Outcome {
    std::string error;  // "<kind>: <what>", empty when the table was read
    std::vector<measurements_t::tbl_row_t> rows;
    std::size_t withoutTab = 0;
    std::size_t firstWithoutTab = 0;
    std::vector<std::string> warnings;  // of a file
};

// `piece` 0: the lines are handed over one by one; else the text in pieces of that many bytes
// through a LineSplitter, which hands over runs of lines.
Outcome readWithBlocks(const std::string& text, std::size_t blockBytes, std::size_t maxRows,
                       std::size_t piece = 0) {
    const std::size_t before = ReportReader::setBlockBytes(blockBytes);
    Outcome out;
    measurements_t record;
    ReportLimits limits;
    limits.maxDataPoints = maxRows;
    try {
        ReportReader reader(record, ReportReader::Start::header, limits);
        if (piece == 0) {
            std::size_t at = 0;
            bool more = true;
            // As the file reader does: a final line feed opens no further line.
            while (more && at < text.size()) {
                const std::size_t nl = std::min(text.find('\n', at), text.size());
                more = reader.line(std::string_view(text).substr(at, nl - at));
                at = nl + 1;
            }
        } else {
            LineSplitter lines;
            bool more = true;
            for (std::size_t at = 0; more && at < text.size(); at += piece) {
                more = lines.feed(std::string_view(text).substr(at, piece), reader);
            }
            if (more) lines.finish(reader);
        }
        reader.finish();
        out.rows = record.tbl_rows;
        out.withoutTab = reader.linesWithoutTab();
        out.firstWithoutTab = reader.firstLineWithoutTab();
    } catch (const ReportTooLarge& e) {
        out.error = std::string("too large: ") + e.what();
    } catch (const std::length_error& e) {
        out.error = std::string("length_error: ") + e.what();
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
    EXPECT_EQ(got.warnings, want.warnings);
}

// A report file read in pieces of `piece` bytes, in blocks of `blockBytes`.
Outcome readFile(const std::string& path, std::size_t piece, std::size_t blockBytes) {
    const std::size_t before = ReportReader::setBlockBytes(blockBytes);
    Outcome out;
    try {
        ReportRead read = readReportInPieces(path, piece);
        out.rows = read.record->tbl_rows;
        out.warnings = read.warnings;
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    ReportReader::setBlockBytes(before);
    return out;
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
    "7\t1E-3\t2.5E+2\t4E1",   // capital exponents: no end line for all their "E"
    "End of iteration.",      // the table's end
    "End of iteration.\r",    // the end with a carriage return
    "End of iteration. (1)",  // what follows the end text on its line does not matter
    " End of iteration.",     // not at the line's start: a bad data point
    "End of iteration",       // without its full stop: a bad data point
    "\r",                     // a lone carriage return
    "\t\t",                   // tabs only
    "Data Points\tS1\tS2",    // a second caption inside the table
};

// A report of `rows` good data points with the given faults put in at the given lines of the
// table (1-based data points), optionally without its end line, and then optionally without the
// line feed of its last line.
std::string report(std::size_t rows, const std::vector<std::pair<std::size_t, std::size_t>>& faults,
                   bool ended, std::mt19937& rng, bool lastLineFeed = true) {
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
    if (!lastLineFeed) text.pop_back();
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
        const std::string text = report(rows, faults, rng() % 5 != 0, rng, rng() % 4 != 0);
        const Outcome want = readWithBlocks(text, oneBlock, maxRows);
        // Block sizes by lines one by one and by runs of lines from pieces of every size (a
        // piece of 1 byte brings no complete line; one of 1 MiB the whole table).
        const std::pair<std::size_t, std::size_t> ways[] = {
            {100, 0},     {4096, 0},        {1, 5000},     {100, 97},       {4096, 1},
            {4096, 5000}, {4096, 1u << 20}, {oneBlock, 1}, {oneBlock, 4096}};
        for (const auto& [blockBytes, piece] : ways) {
            SCOPED_TRACE("block " + std::to_string(blockBytes) + ", pieces of " +
                         std::to_string(piece));
            expectSame(readWithBlocks(text, blockBytes, maxRows, piece), want);
        }
    }
}

TEST(BlockParse, RunsOfLinesMeetTheLimitsAtTheLineThatMeetsThemOneByOne) {
    std::mt19937 rng(7);
    const std::size_t oneBlock = std::size_t{1} << 30;
    // The limit on data points at each line near a run's end, the end line just after it.
    const std::string text = report(600, {}, true, rng);
    for (std::size_t limit = 595; limit <= 601; ++limit) {
        const Outcome want = readWithBlocks(text, oneBlock, limit);
        for (const std::size_t piece : {std::size_t{64}, std::size_t{1} << 20}) {
            SCOPED_TRACE("limit " + std::to_string(limit) + ", pieces of " + std::to_string(piece));
            expectSame(readWithBlocks(text, 4096, limit, piece), want);
        }
    }
    // Lines of ids only under a caption of 16,382 sensors: the readings they would hold as 0
    // reach the limit on memory at one line, within a run.
    std::string wide = "Data Points";
    for (int s = 1; s <= 16382; ++s) wide += "\tS" + std::to_string(s);
    wide += '\n';
    for (int r = 1; r <= 700; ++r) wide += std::to_string(r) + '\n';
    wide += "End of iteration.\n";
    const Outcome want = readWithBlocks(wide, oneBlock, 0);
    ASSERT_NE(want.error.find("line 514: the data-point lines hold far fewer readings"),
              std::string::npos)
        << want.error;
    for (const std::size_t piece : {std::size_t{100}, std::size_t{1} << 20}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        expectSame(readWithBlocks(wide, 4096, 0, piece), want);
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

// A table of many blocks in a file: in UTF-16 with and without a byte-order mark, in the report
// code page, and cut at a NUL inside a line, read in pieces of every size, gives the rows of its
// text read line by line and the same warnings.
TEST(BlockParse, AFilesTableReadsAsItsLinesInEveryEncoding) {
    std::mt19937 rng(11);
    const std::string table = report(3000, {{40, 5}, {41, 5}, {2000, 9}}, true, rng);
    ASSERT_EQ(table.find('E'), table.find("End of iteration."));
    const std::string cutAt = "\n1500\t";
    const std::size_t cut = table.find(cutAt) + cutAt.size() + 3;

    const auto utf16 = [](const std::string& text, bool bigEndian) {
        std::string out;
        for (const char c : text) {
            out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return out;
    };
    struct File {
        const char* name;
        std::string bytes;
        std::string text;  // what its lines read as
    };
    const File files[] = {
        {"UTF-8", table, table},
        {"UTF-16 LE with a mark", "\xFF\xFE" + utf16(table, false), table},
        {"UTF-16 BE without a mark", utf16(table, true), table},
        {"code page", "Name of the experiment=Caf\xE9\n" + table,
         "Name of the experiment=Caf\xE9\n" + table},
        {"cut at a NUL", table.substr(0, cut) + std::string(1, '\0') + table.substr(cut),
         table.substr(0, cut)},
    };
    test::ReportCodePageScope codePage("WINDOWS-1252");
    ASSERT_TRUE(codePage.ok());
    test::TempDir dir;
    for (const File& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = dir.file("r.txt");
        test::writeFile(path, file.bytes);
        Outcome want = readWithBlocks(file.text, std::size_t{1} << 30, 0);
        ASSERT_EQ(want.error, "");
        ASSERT_EQ(want.withoutTab, 2u);
        const std::string tabs = "2 data-point line(s) hold no tab (the first is line " +
                                 std::to_string(want.firstWithoutTab) + ")";
        want.withoutTab = want.firstWithoutTab = 0;
        const Outcome first = readFile(path, 5, 4096);
        ASSERT_FALSE(first.warnings.empty());
        EXPECT_NE(first.warnings.front().find(tabs), std::string::npos) << first.warnings.front();
        if (file.text.size() < table.size()) {
            EXPECT_NE(first.warnings.back().find("the text ends at a NUL character"),
                      std::string::npos)
                << first.warnings.back();
        }
        want.warnings = first.warnings;
        for (const auto& [piece, blockBytes] : {std::pair<std::size_t, std::size_t>{5, 4096},
                                                {4096, 100},
                                                {1u << 20, 4096},
                                                {4096, std::size_t{1} << 30}}) {
            SCOPED_TRACE("pieces of " + std::to_string(piece) + ", block " +
                         std::to_string(blockBytes));
            expectSame(readFile(path, piece, blockBytes), want);
        }
    }
}

}  // namespace
}  // namespace orvane
