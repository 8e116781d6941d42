// Every file of the report corpus (tests/data/reports, made by make_corpus.py) read three ways:
// by openReport, by openReport with the file read in tiny pieces, and by decoding the whole file
// and calling parse_results. All three must give the same record or the same error.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "TestSupport.h"
#include "report/ReportFile.h"
#include "report/ReportText.h"
#include "report/measurements.h"

namespace orvane {
namespace {

// What reading a file gives: a record, or an error kind with its message.
struct Outcome {
    // Null when the read threw.
    std::unique_ptr<measurements_t> record;
    std::string error;  // "invalid_argument: ...", "out_of_range: ...", empty for a record
};

// Puts the kind of the exception in front of its message, so the right words under the wrong kind
// still count as a difference. Exceptions outside these two families are not caught and fail the
// test that called.
Outcome outcomeOf(const std::function<std::unique_ptr<measurements_t>()>& read) {
    Outcome o;
    try {
        o.record = read();
    } catch (const std::invalid_argument& e) {
        o.error = std::string("invalid_argument: ") + e.what();
    } catch (const std::out_of_range& e) {
        o.error = std::string("out_of_range: ") + e.what();
    }
    return o;
}

// Takes the whole file at once, so a mistake in joining pieces shows up in the other ways of
// reading but not in this one.
std::unique_ptr<measurements_t> readWhole(const std::string& path) {
    std::string text;
    MarshalString(decodeReportText(test::readFile(path)), text);
    return measurements_t::parse_results(text);
}

// The record that most of the readable files share, whatever their encoding. Its numbers agree
// with each other: the phases 10 + 20 + 5 + 20 + 10 + 5 give the profile time of 70, and 70 at 2
// points per second gives 140 points stored.
measurements_t workedExample() {
    measurements_t r;
    r.date = "12/03/2024";
    r.time = "11:41:00";
    r.experiment_name = "Test 1";
    r.repeat_no = "1";
    r.baseline = 10;
    r.absorb = 20;
    r.pause = 5;
    r.desorb = 20;
    r.flush = 10;
    r.wait = 5;
    r.total_profile_time = 70;
    r.points_per_second = 2;
    r.points_stored = 140;
    // Each row is the id, the readings of the two sensors, then the humidity.
    r.tbl_rows = {{1, {0.512, 0.498}, 45.2}, {2, {0.515, 0.0}, 45.3}, {3, {0.517, 0.0}, 0.0}};
    return r;
}

measurements_t headerOnly() {
    measurements_t r = workedExample();
    r.tbl_rows.clear();
    return r;
}

measurements_t withName(const std::string& name) {
    measurements_t r = workedExample();
    r.experiment_name = name;
    return r;
}

// Replaces data point 3 and leaves the first two as they are, for files whose text breaks off in
// the last row.
measurements_t withLastRow(measurements_t::tbl_row_t row) {
    measurements_t r = workedExample();
    r.tbl_rows.back() = std::move(row);
    return r;
}

// Starts from an empty record instead of the worked example: the fields after the name keep their
// defaults and there are no rows. The single byte C3 is U+00C3 in Windows-1252, which is C3 83 in
// UTF-8.
measurements_t truncatedInCharacter() {
    measurements_t r;
    r.date = "12/03/2024";
    r.time = "11:41:00";
    r.experiment_name = "Caf\xC3\x83";  // the cut-off lead byte, read from Windows-1252
    return r;
}

// When `record` is set, `error` is not compared. When it is null, the read must fail with exactly
// `error`, including the kind in front.
struct CorpusCase {
    const char* file;
    std::function<measurements_t()> record;  // empty when the read fails
    std::string error;
};

const std::string kFFFD = "\xEF\xBF\xBD";
// Must stay above kCases, which copies it into its error texts while it is being initialised:
// within one source file, such objects are initialised in the order they are written.
const std::string kBlank =
    "blank line in the data-point table (expected a data point or \"End of iteration.\")";

const CorpusCase kCases[] = {
    {"worked-example.txt", workedExample, ""},
    {"worked-example-crlf.txt", workedExample, ""},
    {"utf8-bom.txt", workedExample, ""},
    {"utf16le-bom.txt", workedExample, ""},
    {"utf16be-bom.txt", workedExample, ""},
    {"utf32le-bom.txt", workedExample, ""},
    {"utf32be-bom.txt", workedExample, ""},
    {"truncated-utf16.txt", workedExample, ""},
    {"several-tables.txt", workedExample, ""},
    {"rows-after-end.txt", workedExample, ""},
    {"no-table.txt", headerOnly, ""},
    {"no-table-no-final-lf.txt", headerOnly, ""},
    // Recognised as UTF-16 by the NUL in every other byte.
    {"utf16le-no-bom.txt", workedExample, ""},
    {"utf16be-no-bom.txt", workedExample, ""},
    {"empty.txt", [] { return measurements_t(); }, ""},
    {"binary.bin", [] { return measurements_t(); }, ""},
    {"non-ascii-name.txt", [] { return withName("Caf\xC3\xA9 \xE2\x98\x95 10\xC2\xB5l"); }, ""},
    // Not UTF-8: read from Windows-1252, where 0x82 is a low quotation mark.
    {"malformed-utf8.txt",
     [] {
         // The literal is split before "B" because B is a hex digit and would otherwise be taken
         // into the escape \x83. The file's bytes FF, C3, E2 and 82 become C3 BF, C3 83, C3 A2 and
         // E2 80 9A.
         return withName(
             "A\xC3\xBF\xC3\x83"
             "B\xC3\xA2\xE2\x80\x9A");
     },
     ""},
    {"tab-cr-caption.txt",
     [] {
         measurements_t r = headerOnly();
         // The row counts three sensors here, so 45.2, the humidity in the worked example, becomes
         // the third reading and the humidity is left at 0.
         r.tbl_rows = {{1, {0.512, 0.498, 45.2}, 0.0}};
         return r;
     },
     ""},
    {"no-tabs-caption.txt",
     [] {
         measurements_t r = headerOnly();
         // With no sensors in the caption, a row has no readings and the field after the id is the
         // humidity.
         r.tbl_rows = {{7, {}, 45.5}, {8, {}, 0.0}};
         return r;
     },
     ""},
    {"nul-inside.txt",
     [] {
         // The last row is kept although it breaks off: its first reading arrives as 0.5 instead
         // of 0.517, and the rest is 0.
         return withLastRow({3, {0.5, 0.0}, 0.0});
     },
     ""},
    {"truncated-in-row.txt",
     [] {
         return withLastRow({3, {0.5, 0.0}, 0.0});
     },
     ""},
    {"truncated-in-character.txt", truncatedInCharacter, ""},
    {"blank-line-in-table.txt", nullptr, "invalid_argument: line 16: " + kBlank},
    {"blank-crlf-line-in-table.txt", nullptr, "invalid_argument: line 16: " + kBlank},
    {"key-empty.txt", nullptr, "out_of_range: line 3: \"=5\": the key before \"=\" is empty"},
    {"value-empty.txt", nullptr,
     "out_of_range: line 3: \"Name of the experiment=\": the value after \"=\" is empty"},
    {"value-only-cr.txt", nullptr,
     "out_of_range: line 1: \"Date=\\r\": the value after \"=\" is empty"},
    {"unknown-key-empty-value.txt", nullptr,
     "out_of_range: line 2: \"Operator=  \": the value after \"=\" is empty"},
    {"baseline-out-of-range.txt", nullptr,
     "out_of_range: line 5: value of \"BaseLine\" (\"99999999999\") is outside the 32-bit range"},
    {"baseline-abc.txt", nullptr,
     "invalid_argument: line 5: value of \"BaseLine\" (\"abc\") is not a whole number"},
    {"id-out-of-range.txt", nullptr,
     "out_of_range: line 16: data point id \"2147483648\" is outside the 32-bit range"},
    {"id-abc.txt", nullptr, "invalid_argument: line 17: data point id \"abc\" is not a number"},
    {"reading-abc.txt", nullptr,
     "invalid_argument: line 15: reading 2 of data point 1 (\"abc\") is not a number"},
    {"reading-too-large.txt", nullptr,
     "out_of_range: line 15: reading 1 of data point 1 (\"1e999\") is too large for a double"},
    {"humidity-abc.txt", nullptr,
     "invalid_argument: line 15: humidity of data point 1 (\"%\") is not a number"},
    {"lone-cr-field.txt", nullptr,
     "invalid_argument: line 16: reading 2 of data point 2 (\"\\r\") is not a number"},
    {"utf16le-bom-reading-abc.txt", nullptr,
     "invalid_argument: line 15: reading 2 of data point 1 (\"abc\") is not a number"},
};

class Corpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(Corpus, GivesItsDocumentedRecordOrErrorHoweverItIsRead) {
    const CorpusCase& c = GetParam();
    const std::string path = test::corpusPath(c.file);
    std::vector<std::pair<std::string, Outcome>> outcomes;
    outcomes.emplace_back("openReport", outcomeOf([&] { return openReport(path); }));
    outcomes.emplace_back("whole text", outcomeOf([&] { return readWhole(path); }));
    // Such small pieces put cuts inside byte-order marks, multi-byte characters and CR LF pairs,
    // so the reader has to carry unfinished ones over to the next piece.
    for (std::size_t piece : {1u, 2u, 3u, 5u, 7u, 13u}) {
        outcomes.emplace_back("pieces of " + std::to_string(piece),
                              outcomeOf([&] { return openReportInPieces(path, piece); }));
    }
    for (const auto& [how, o] : outcomes) {
        SCOPED_TRACE(std::string(c.file) + " read by " + how);
        if (c.record) {
            // Has to be an ASSERT, since the next line dereferences the record.
            ASSERT_TRUE(o.record) << o.error;
            EXPECT_TRUE(test::sameRecord(*o.record, c.record()));
        } else {
            EXPECT_FALSE(o.record);
            EXPECT_EQ(o.error, c.error);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Corpus, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // Test names may not hold dots or hyphens, so "no-table.txt" becomes "no_table_txt". Two files
    // that differ only in such characters would get the same name, which the framework rejects.
    for (const char* p = info.param.file; *p; ++p) name += std::isalnum(*p) ? *p : '_';
    return name;
});

TEST(CorpusCodePage, CharactersOutsideTheCodePageArriveAsQuestionMarks) {
    test::CodePageScope cp("WINDOWS-1252");
    ASSERT_TRUE(cp.ok());
    const auto r = openReport(test::corpusPath("non-ascii-name.txt"));
    // Windows-1252 has E9 and B5 for the accented letter and the micro sign but nothing for
    // U+2615, which becomes "?". Converting back for display cannot restore it.
    EXPECT_EQ(r->experiment_name, "Caf\xE9 ? 10\xB5l");
    EXPECT_EQ(ansiToDisplay(r->experiment_name), "Caf\xC3\xA9 ? 10\xC2\xB5l");
    const auto bad = openReportInPieces(test::corpusPath("malformed-utf8.txt"), 3);
    // These bytes were decoded from Windows-1252 and encoded to it again, so they come out as they
    // stand in the file.
    EXPECT_EQ(bad->experiment_name,
              "A\xFF\xC3"
              "B\xE2\x82");
    EXPECT_TRUE(
        test::sameRecord(*openReport(test::corpusPath("utf16be-bom.txt")), workedExample()));
}

// The reader converts numbers without the process locale: a decimal-comma locale, set in the C
// library and as the C++ global locale (as a window program does), changes no record.
TEST(CorpusLocale, SameRecordsUnderADecimalCommaLocale) {
    std::vector<std::string> files;
    for (const CorpusCase& c : kCases) {
        // Files that fail to read are left out, because openReport would throw here and end the
        // test.
        if (c.record) files.push_back(test::corpusPath(c.file));
    }
    files.push_back(test::sourcePath("examples/Test-report-2806241141.txt"));
    std::vector<std::unique_ptr<measurements_t>> plain;
    // These reads must come before the locale changes, as they are what the later ones are
    // compared with.
    for (const auto& f : files) plain.push_back(openReport(f));

    test::DecimalCommaLocale german;
    if (!german.ok()) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(test::sameRecord(*openReport(files[i]), *plain[i])) << files[i];
    }
    // A conversion that followed the locale would read "0,5" as 0.5 and stop at the point in
    // "1.5", giving 1. The expected 0 and 1.5 show that the comma is no decimal mark and the point
    // still is.
    const auto r = measurements_t::parse_results("Data Points\tS1\n1\t0,5\t1.5\n");
    EXPECT_EQ(r->tbl_rows[0].readings[0], 0.0);
    EXPECT_EQ(r->tbl_rows[0].humidity, 1.5);
}

}  // namespace
}  // namespace orvane
