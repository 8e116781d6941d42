/*
 * Checks how parse_results turns a whole report into a record, and how parse_table and trim behave
 * when called directly. Most cases take one sound report, kWorked, change one line of it with
 * replaceLine or its line endings with crlf, and look at what differs in the record or in the
 * error. Texts that fail must raise std::out_of_range or std::invalid_argument with an exact
 * message that counts lines from 1. Rows are compared by expectRows, which also handles NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "TestSupport.h"
#include "report/measurements.h"

namespace orvane {
namespace {

using namespace std::string_literals;
using Rows = std::vector<measurements_t::tbl_row_t>;

const std::string kHeader =
    "Date=12/03/2024\n"
    "Time=11:41:00\n"
    "Name of the experiment = Test 1\n"
    "Repeat No.=1\n"
    "BaseLine=10\n"
    "Absorb=20\n"
    "Pause=5\n"
    "Desorb=20\n"
    "Flush=10\n"
    "Wait=5\n"
    "Total Profile Time=70\n"
    "Acquired data point per second=2\n"
    "Total data point stored=140\n";
const std::string kTable =
    "Data Points\tS1\tS2\n"
    "1\t0.512\t0.498\t45.2\n"
    "2\t0.515\t\t45.3\n"
    "3\t0.517\n"
    "End of iteration.\n";
const std::string kWorked = kHeader + kTable;

void expectRows(const measurements_t& r, const Rows& rows) {
    // Stops this helper before the loop could index past the shorter of the two lists.
    ASSERT_EQ(r.tbl_rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(r.tbl_rows[i].id, rows[i].id) << "row " << i;
        EXPECT_TRUE(test::sameDouble(r.tbl_rows[i].humidity, rows[i].humidity)) << "row " << i;
        ASSERT_EQ(r.tbl_rows[i].readings.size(), rows[i].readings.size()) << "row " << i;
        for (std::size_t k = 0; k < rows[i].readings.size(); ++k) {
            EXPECT_TRUE(test::sameDouble(r.tbl_rows[i].readings[k], rows[i].readings[k]))
                << "row " << i << " reading " << k;
        }
    }
}

TEST(ParseResults, WorkedExample) {
    const auto r = measurements_t::parse_results(kWorked);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->date, "12/03/2024");
    EXPECT_EQ(r->time, "11:41:00");
    EXPECT_EQ(r->experiment_name, "Test 1");
    EXPECT_EQ(r->repeat_no, "1");
    EXPECT_EQ(r->baseline, 10);
    EXPECT_EQ(r->absorb, 20);
    EXPECT_EQ(r->pause, 5);
    EXPECT_EQ(r->desorb, 20);
    EXPECT_EQ(r->flush, 10);
    EXPECT_EQ(r->wait, 5);
    EXPECT_EQ(r->total_profile_time, 70);
    EXPECT_EQ(r->points_per_second, 2);
    EXPECT_EQ(r->points_stored, 140);
    // The two caption columns fix the width of each row: the empty reading of row 2, the missing
    // one of row 3 and the missing humidity become 0.0.
    expectRows(*r, {{1, {0.512, 0.498}, 45.2}, {2, {0.515, 0.0}, 45.3}, {3, {0.517, 0.0}, 0.0}});
}

// Edge cases of the format that give a record; each checks what differs from the worked example.
struct RecordCase {
    const char* name;
    std::string text;
    // Gets the parsed record and makes its own checks, so a case can look at just the fields it is
    // about.
    std::function<void(const measurements_t&)> check;
};

class ParseResultsRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ParseResultsRecord, Reads) {
    const auto r = measurements_t::parse_results(GetParam().text);
    // ASSERT, because the check below dereferences the record.
    ASSERT_TRUE(r);
    GetParam().check(*r);
}

// Replaces the line with the given number, counted from 1, and keeps its line feed; an empty
// replacement thus leaves a blank line. The text must have that many lines. For "a\nb\nc\n" and
// number 2, start is 2 and end is 3, so just the "b" is exchanged. The text is taken by value, so
// the shared constants stay as they are.
std::string replaceLine(std::string text, int number, const std::string& line) {
    std::size_t start = 0;
    for (int i = 1; i < number; ++i) start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start);
    return text.replace(start, end - start, line);
}

// Puts a carriage return before each line feed. Apply it after replaceLine, so that the new line
// gets one as well. A carriage return already there stays, and the line then ends in two.
std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

const RecordCase kRecordCases[] = {
    {"CrLfReadsLikeLf", crlf(kWorked),
     [](const measurements_t& r) {
         // The carriage return is trimmed from header values, and in the table it stands behind
         // the number, where the conversion stops.
         EXPECT_EQ(r.date, "12/03/2024");
         EXPECT_EQ(r.experiment_name, "Test 1");
         EXPECT_EQ(r.points_stored, 140);
         expectRows(r,
                    {{1, {0.512, 0.498}, 45.2}, {2, {0.515, 0.0}, 45.3}, {3, {0.517, 0.0}, 0.0}});
     }},
    {"NoTable", kHeader,
     [](const measurements_t& r) {
         EXPECT_EQ(r.points_stored, 140);
         EXPECT_TRUE(r.tbl_rows.empty());
     }},
    {"NoTableNoFinalLineFeed", kHeader.substr(0, kHeader.size() - 1),
     [](const measurements_t& r) {
         EXPECT_EQ(r.points_stored, 140);
         EXPECT_TRUE(r.tbl_rows.empty());
     }},
    {"EmptyText", "",
     [](const measurements_t& r) {
         // Fields that the text does not mention keep the defaults of a new record.
         EXPECT_EQ(r.date, "01/01/1970");
         EXPECT_TRUE(r.tbl_rows.empty());
     }},
    {"TableWithoutRows", "Data Points\tS1\tS2",
     [](const measurements_t& r) { EXPECT_TRUE(r.tbl_rows.empty()); }},
    {"ValueWithUnitText", replaceLine(kWorked, 5, "BaseLine=10 sec"),
     [](const measurements_t& r) { EXPECT_EQ(r.baseline, 10); }},
    {"FurtherEqualSignsStayInTheValue", replaceLine(kWorked, 3, "Name of the experiment=a=b"),
     [](const measurements_t& r) { EXPECT_EQ(r.experiment_name, "a=b"); }},
    {"TabsAroundAKeyAreNotTrimmed", replaceLine(kWorked, 1, "Date\t=x"),
     [](const measurements_t& r) { EXPECT_EQ(r.date, "01/01/1970"); }},
    {"SpacesAndCarriageReturnsAroundAValue", replaceLine(kWorked, 2, "  Time  =  11:42 \r"),
     [](const measurements_t& r) { EXPECT_EQ(r.time, "11:42"); }},
    {"RepeatNumberStaysText", replaceLine(kWorked, 4, "Repeat No.=0x1A"),
     [](const measurements_t& r) { EXPECT_EQ(r.repeat_no, "0x1A"); }},
    {"UnknownKeysAreIgnored", "Operator=Jo\nBaseLine=3\nbaseline=4\n",
     [](const measurements_t& r) { EXPECT_EQ(r.baseline, 3); }},
    {"LastOccurrenceWins", "BaseLine=3\nDate=a\nBaseLine=4\nDate=b\n",
     [](const measurements_t& r) {
         // Text and integer fields follow the same rule: a later line overwrites an earlier one.
         EXPECT_EQ(r.baseline, 4);
         EXPECT_EQ(r.date, "b");
     }},
    {"LinesWithoutEqualSignAreSkipped", "Report of the device\n\n  \nWait=7\n",
     [](const measurements_t& r) { EXPECT_EQ(r.wait, 7); }},
    {"HeaderIntegersTakeSignsAndWhiteSpace", "Pause=-5\nFlush=+6\nWait= \t 7\n",
     [](const measurements_t& r) {
         // The integer conversion skips leading white space, so the tab before the 7 does no harm.
         EXPECT_EQ(r.pause, -5);
         EXPECT_EQ(r.flush, 6);
         EXPECT_EQ(r.wait, 7);
     }},
    {"LowerCaseCaptionDoesNotStartTheTable", "data points\tS1\n1\t2\n",
     [](const measurements_t& r) { EXPECT_TRUE(r.tbl_rows.empty()); }},
    {"CaptionWithColonStartsTheTable", "Data Points:\tS1\n1\t2\t3\n",
     [](const measurements_t& r) {
         // The caption is recognised by its beginning, and the colon behind it does not matter.
         // One tab gives one sensor, so 2 is the reading and 3 the humidity.
         expectRows(r, {{1, {2.0}, 3.0}});
     }},
    {"CaptionLineHoldingAnEqualSignIsAlsoAKeyLine", "Data Points=x\tS1\n5\t1\t2\n",
     [](const measurements_t& r) {
         // The line passes as a key line with an unknown key and then opens the table; its single
         // tab again gives one sensor.
         expectRows(r, {{5, {1.0}, 2.0}});
     }},
    {"CaptionWithoutTabsHasNoSensors", "Data Points\n7\t45.5\n8\n",
     [](const measurements_t& r) {
         // With no sensors, the field right after the id is the humidity: 45.5 for point 7, and 0
         // for point 8, which has no such field.
         expectRows(r, {{7, {}, 45.5}, {8, {}, 0.0}});
     }},
    {"CaptionEndingInTabHasOneFieldFewer", "Data Points\tS1\tS2\t\n1\t0.5\t0.6\t45.2\n",
     [](const measurements_t& r) {
         // The last tab opens no further column, so there are two sensors and 45.2 is the
         // humidity.
         expectRows(r, {{1, {0.5, 0.6}, 45.2}});
     }},
    {"CaptionEndingInTabAndCarriageReturnShiftsHumidity",
     "Data Points\tS1\tS2\t\r\n1\t0.5\t0.6\t45.2\r\n",
     [](const measurements_t& r) {
         // Here the last tab is followed by a carriage return, which counts as the text of a third
         // column. So 45.2 becomes the third reading, and no field is left for the humidity.
         expectRows(r, {{1, {0.5, 0.6, 45.2}, 0.0}});
     }},
    {"ExtraFieldsAreIgnored", "Data Points\tS1\n1\t0.5\t45\tjunk\tmore\n",
     [](const measurements_t& r) {
         // Fields behind the humidity are not converted; otherwise "junk" would be an error.
         expectRows(r, {{1, {0.5}, 45.0}});
     }},
    {"DataLineEndingInTabOpensNoField", "Data Points\tS1\tS2\n1\t0.5\t\n",
     [](const measurements_t& r) {
         // A tab at the end of the line opens no field, so the second reading is missing, not
         // malformed, and becomes 0.
         expectRows(r, {{1, {0.5, 0.0}, 0.0}});
     }},
    {"EmptyHumidityIsZero", "Data Points\tS1\n1\t0.5\t\t\n",
     [](const measurements_t& r) {
         // The field between the two tabs is empty and reads as 0. A field holding just spaces
         // would be an error.
         expectRows(r, {{1, {0.5}, 0.0}});
     }},
    {"EndOfIterationEndsTheTable",
     "Data Points\tS1\n1\t1\nEnd of iteration.\n2\t2\nData Points\tS1\tS2\n3\t3\t3\n",
     [](const measurements_t& r) {
         // Reading stops at the end line, so neither the row behind it nor a second table is
         // added.
         expectRows(r, {{1, {1.0}, 0.0}});
     }},
    {"EndOfIterationWithCarriageReturnOrMoreText",
     "Data Points\tS1\n1\t1\nEnd of iteration. 7\r\nabc\n",
     [](const measurements_t& r) {
         // The end line is recognised by its beginning. The "abc" behind it would fail as an id if
         // it were read.
         expectRows(r, {{1, {1.0}, 0.0}});
     }},
    {"DecimalCommaReadsAsZero", "Data Points\tS1\n1\t0,512\t45,2\n",
     [](const measurements_t& r) {
         // Conversion stops at the comma: "0,512" gives 0 and "45,2" gives 45, without an error.
         expectRows(r, {{1, {0.0}, 45.0}});
     }},
    {"SpecialAndHexadecimalReadings", "Data Points\tS1\tS2\tS3\n1\tNaN\t-inf\t0x1p-1\t1e2\n",
     [](const measurements_t& r) {
         // 0x1p-1 is 1 * 2^-1 = 0.5. After three readings, 1e2 is the humidity, 100.
         expectRows(r, {{1,
                         {std::numeric_limits<double>::quiet_NaN(),
                          -std::numeric_limits<double>::infinity(), 0.5},
                         100.0}});
     }},
    {"IdsNeedNotBeInOrder", "Data Points\tS1\n5\t1\n-3\t2\n5\t3\n 7 \t4\n",
     [](const measurements_t& r) {
         // Rows stay in the order of the text, with repeated and negative ids; nothing is sorted
         // or merged.
         expectRows(r, {{5, {1.0}, 0.0}, {-3, {2.0}, 0.0}, {5, {3.0}, 0.0}, {7, {4.0}, 0.0}});
     }},
    {"DeclaredCountIsKeptAsItIs", replaceLine(kWorked, 13, "Total data point stored=999"),
     [](const measurements_t& r) {
         // The declared number of points is not compared with the rows: 999 stays beside 3 rows.
         EXPECT_EQ(r.points_stored, 999);
         EXPECT_EQ(r.tbl_rows.size(), 3u);
     }},
    {"TextEndsWithoutFinalLineFeed", "Data Points\tS1\n1\t0.5\n2\t0.6",
     [](const measurements_t& r) {
         // The end of the text closes the last row as a line feed would, and no end line is
         // required.
         expectRows(r, {{1, {0.5}, 0.0}, {2, {0.6}, 0.0}});
     }},
    {"ValuesBehindTheTableStartAreNotHeader", "Data Points\tS1\nEnd of iteration.\nWait=9\n",
     [](const measurements_t& r) {
         // Header lines are taken just up to the caption, so this key is passed over and wait
         // keeps its default.
         EXPECT_EQ(r.wait, 0);
         EXPECT_TRUE(r.tbl_rows.empty());
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParseResultsRecord, ::testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Malformed texts: the kind of error and the words of its message.
struct ErrorCase {
    const char* name;
    std::string text;
    bool outOfRange;  // std::out_of_range, otherwise std::invalid_argument
    // Compared in full, so a change to the wording of an error must be made here too.
    std::string message;
};

class ParseResultsError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseResultsError, FailsWithTheDocumentedKindAndMessage) {
    const ErrorCase& c = GetParam();
    try {
        measurements_t::parse_results(c.text);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_TRUE(c.outOfRange) << "out_of_range: " << e.what();
        EXPECT_EQ(e.what(), c.message);
    } catch (const std::invalid_argument& e) {
        EXPECT_FALSE(c.outOfRange) << "invalid_argument: " << e.what();
        EXPECT_EQ(e.what(), c.message);
    }
}

// An empty key or value and a number too large for its type raise std::out_of_range; text that is
// no number and a blank line in the table raise std::invalid_argument. Messages number readings
// from 1 and name the data point by its id. Quoted text shows control characters, quotes and
// backslashes as escapes and is cut after 60 characters, so a field of 100 x gives 60 of them and
// "...". The last-but-one group of readings includes -0x1p2000, whose size is beyond the 2^1024
// where doubles end.
const ErrorCase kErrorCases[] = {
    {"KeyEmpty", replaceLine(kWorked, 3, "=5"), true,
     "line 3: \"=5\": the key before \"=\" is empty"},
    {"KeyOnlySpaces", replaceLine(kWorked, 3, "   = 5"), true,
     "line 3: \"   = 5\": the key before \"=\" is empty"},
    {"ValueEmpty", replaceLine(kWorked, 3, "Name of the experiment="), true,
     "line 3: \"Name of the experiment=\": the value after \"=\" is empty"},
    {"ValueOnlyCarriageReturns", replaceLine(kWorked, 1, "Date=\r\r"), true,
     "line 1: \"Date=\\r\\r\": the value after \"=\" is empty"},
    {"ValueOnlySpacesAfterCarriageReturns", crlf(replaceLine(kWorked, 2, "Time=   ")), true,
     "line 2: \"Time=   \\r\": the value after \"=\" is empty"},
    {"EmptyValueOfAnUnknownKey", "Operator=\nData Points\tS1\n", true,
     "line 1: \"Operator=\": the value after \"=\" is empty"},
    {"BaseLineOutOfRange", replaceLine(kWorked, 5, "BaseLine=99999999999"), true,
     "line 5: value of \"BaseLine\" (\"99999999999\") is outside the 32-bit range"},
    {"BaseLineNotANumber", replaceLine(kWorked, 5, "BaseLine=abc"), false,
     "line 5: value of \"BaseLine\" (\"abc\") is not a whole number"},
    {"BlankLineInTable", replaceLine(kWorked, 16, ""), false,
     "line 16: blank line in the data-point table (expected a data point or \"End of "
     "iteration.\")"},
    {"CarriageReturnLineInTable", crlf(replaceLine(kWorked, 16, "")), false,
     "line 16: blank line in the data-point table (expected a data point or \"End of "
     "iteration.\")"},
    {"IdNotANumber", replaceLine(kWorked, 17, "abc\t0.517"), false,
     "line 17: data point id \"abc\" is not a number"},
    {"IdMissing", replaceLine(kWorked, 17, "\t0.517"), false,
     "line 17: data point id \"\" is not a number"},
    {"IdOutOfRange", replaceLine(kWorked, 16, "2147483648\t0.5"), true,
     "line 16: data point id \"2147483648\" is outside the 32-bit range"},
    {"ReadingNotANumber", replaceLine(kWorked, 15, "1\t0.512\tabc\t45.2"), false,
     "line 15: reading 2 of data point 1 (\"abc\") is not a number"},
    {"ReadingOnlySpaces", replaceLine(kWorked, 15, "1\t  \t0.498\t45.2"), false,
     "line 15: reading 1 of data point 1 (\"  \") is not a number"},
    {"LoneCarriageReturnField", crlf(replaceLine(kWorked, 16, "2\t0.515\t")), false,
     "line 16: reading 2 of data point 2 (\"\\r\") is not a number"},
    {"ReadingTooLarge", replaceLine(kWorked, 15, "1\t1e999\t0.498\t45.2"), true,
     "line 15: reading 1 of data point 1 (\"1e999\") is too large for a double"},
    {"HumidityNotANumber", replaceLine(kWorked, 15, "1\t0.512\t0.498\t%"), false,
     "line 15: humidity of data point 1 (\"%\") is not a number"},
    {"HumidityTooLarge", replaceLine(kWorked, 15, "1\t0.512\t0.498\t-0x1p2000"), true,
     "line 15: humidity of data point 1 (\"-0x1p2000\") is too large for a double"},
    {"EndOfIterationNeedsTheFullStop", "Data Points\tS1\n1\t1\nEnd of iteration\n", false,
     "line 3: data point id \"End of iteration\" is not a number"},
    {"LongTextIsCutInTheMessage", "Data Points\tS1\n1\t" + std::string(100, 'x') + "\n", false,
     "line 2: reading 1 of data point 1 (\"" + std::string(60, 'x') + "...\") is not a number"},
    {"ControlCharactersAreShown", "Data Points\tS1\n1\t\x01\x7f\"\\\n", false,
     "line 2: reading 1 of data point 1 (\"\\x01\\x7f\\\"\\\\\") is not a number"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParseResultsError, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseResults, EqualSignOnTheCaptionLineIsCheckedLikeAnyKeyLine) {
    // In the first text the value is just spaces. In the second the equal sign comes after the
    // sensor name, so the part before it is the key and nothing follows as the value.
    EXPECT_THROW(measurements_t::parse_results("Data Points=  \n1\t2\n"), std::out_of_range);
    EXPECT_THROW(measurements_t::parse_results("Data Points\tS1=\n"), std::out_of_range);
    // A value beginning with a tab is not empty: the line is a key line and the caption.
    const auto r = measurements_t::parse_results("Data Points=\tS1\n1\t2\t3\n");
    // The single tab gives one sensor, so 2 is the reading.
    ASSERT_EQ(r->tbl_rows.size(), 1u);
    EXPECT_EQ(r->tbl_rows[0].readings, std::vector<double>{2.0});
    // After the caption, an "=" is just text of a data line.
    EXPECT_THROW(measurements_t::parse_results("Data Points\tS1\n=5\n"), std::invalid_argument);
}

TEST(ParseTable, AppendsToRowsAlreadyThere) {
    measurements_t r;
    // A row already present shows whether parse_table replaces the rows or adds to them.
    r.tbl_rows.emplace_back(9, std::vector<double>{1.0}, 2.0);
    r.parse_table(kTable);
    expectRows(r, {{9, {1.0}, 2.0},
                   {1, {0.512, 0.498}, 45.2},
                   {2, {0.515, 0.0}, 45.3},
                   {3, {0.517, 0.0}, 0.0}});
    EXPECT_EQ(r.date, "01/01/1970");  // the header is not read
}

TEST(ParseTable, FailedReadLeavesTheRowsAsTheyWere) {
    measurements_t r;
    r.tbl_rows.emplace_back(9, std::vector<double>{1.0}, 2.0);
    try {
        // Two good rows come before the bad id, so adding rows directly while reading would leave
        // them behind.
        r.parse_table("Data Points\tS1\n1\t1\n2\t2\nx\t3\n");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        // Lines are counted from the caption line of the table text.
        EXPECT_STREQ(e.what(), "line 4: data point id \"x\" is not a number");
    }
    // The failed call added neither of the good rows: a table is taken over whole or not at all.
    expectRows(r, {{9, {1.0}, 2.0}});
}

TEST(ParseTable, EmptyTextReadsNoRows) {
    measurements_t r;
    // An empty text has no caption either, and is accepted as a table without rows.
    r.parse_table("");
    EXPECT_TRUE(r.tbl_rows.empty());
    r.parse_table("Data Points\tS1\n");
    EXPECT_TRUE(r.tbl_rows.empty());
}

TEST(ParseTable, ManyRowsKeepTheirOrderAndWidth) {
    std::string text = "Data Points\tA\tB\tC\n";
    for (int i = 0; i < 5000; ++i) {
        // Each line leaves the second reading empty and writes the third with an exponent: for i =
        // 3999 the line holds 3999.5, nothing, -3999e-3 and the humidity 99.
        text += std::to_string(i) + "\t" + std::to_string(i) + ".5\t\t-" + std::to_string(i) +
                "e-3\t" + std::to_string(i % 100) + "\n";
        if (i == 100) text += std::to_string(i) + "\n";  // a short line among long ones
    }
    measurements_t r;
    r.parse_table(text);
    // 5000 long lines and the one short line make 5001 rows.
    ASSERT_EQ(r.tbl_rows.size(), 5001u);
    // The short line has an id and nothing else, but its row is filled up to the three sensors of
    // the caption.
    for (const auto& row : r.tbl_rows) ASSERT_EQ(row.readings.size(), 3u);
    // The short line follows the row with id 100, so from index 101 on the index is one more than
    // the id: index 4000 holds id 3999 and index 102 holds id 101.
    EXPECT_EQ(r.tbl_rows[4000].id, 3999);
    EXPECT_DOUBLE_EQ(r.tbl_rows[4000].readings[0], 3999.5);
    EXPECT_DOUBLE_EQ(r.tbl_rows[4000].readings[2], -3.999);
    EXPECT_DOUBLE_EQ(r.tbl_rows[4000].humidity, 99.0);
    EXPECT_EQ(r.tbl_rows[102].id, 101);
}

struct TrimCase {
    std::string in;
    char ch;
    // A null pointer marks a text of which nothing would be left, which is an error and not an
    // empty result.
    const char* out;  // nullptr: std::out_of_range
};

TEST(Trim, CutsOnlyTheEnds) {
    // One call removes one kind of character from both ends and leaves the inside alone: trimming
    // spaces from " \ra\r " keeps the carriage returns, so removing both kinds takes two calls.
    // The s suffix is needed for the texts with NUL characters, which would otherwise end at the
    // first one.
    const TrimCase cases[] = {
        {"  a b  ", ' ', "a b"},   {"a", ' ', "a"},       {"\r\rx\r", '\r', "x"},
        {" \ra\r ", ' ', "\ra\r"}, {"xxaxx", 'x', "a"},   {"\t a \t", ' ', "\t a \t"},
        {"", ' ', nullptr},        {"   ", ' ', nullptr}, {"\r", '\r', nullptr},
        {"\0\0"s, '\0', nullptr},  {"\0a\0"s, '\0', "a"},
    };
    for (const TrimCase& c : cases) {
        if (c.out) {
            EXPECT_EQ(measurements_t::trim(c.in, c.ch), c.out) << ::testing::PrintToString(c.in);
        } else {
            // This is the same exception type that an empty key or value raises in parse_results.
            EXPECT_THROW(measurements_t::trim(c.in, c.ch), std::out_of_range)
                << ::testing::PrintToString(c.in);
        }
    }
}

}  // namespace
}  // namespace orvane
