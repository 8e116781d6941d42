/*
 * Checks the CSV export from a single field up to whole files. The field tests call appendCsvField
 * directly for quoting, for the replacement of invalid UTF-8 and for the apostrophe put before
 * formula-like text. The file tests compare complete bytes: SaveCsv sets the reference, and
 * SaveCsvRows must give the same file from rows that PlacedRows makes on request. The last test
 * covers a path that cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/CsvFile.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

using test::readFile;
using test::TempDir;

TEST(CsvField, QuotedOnlyWhenItHoldsASeparatorAQuoteOrALineEnd) {
    // A quote inside a quoted field is doubled, so say "hi" gains two outer quotes and two inner
    // ones. Surrounding spaces alone cause no quoting, and a byte that is not UTF-8 becomes U+FFFD
    // whether or not the field is quoted.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"4.5", "4.5"},
        {"40,2", "\"40,2\""},  // a humidity with a decimal comma
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"line\nfeed", "\"line\nfeed\""},
        {" spaced ", " spaced "},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
        {"bad\xFF", "bad\xEF\xBF\xBD"},
        {"bad\xFF,x", "\"bad\xEF\xBF\xBD,x\""},
    };
    for (const auto& [text, expected] : cases) {
        // The field is appended to what the string already holds, so each case needs a fresh one.
        std::string out;
        appendCsvField(text, out);
        EXPECT_EQ(out, expected) << text;
    }
}

// Fields a spreadsheet program would evaluate are made inert with an apostrophe; numbers, negative
// ones included, stay numbers.
TEST(CsvField, FormulaLikeTextIsInertAndNumbersStayNumbers) {
    struct Case {
        const char* text;
        const char* expected;
        RegionalFormat format = RegionalFormat::invariant();
    };
    // A leading minus is settled by the rest of the text: "-2+3" is no number and gets the
    // apostrophe, "-1.5" is one and stays bare. "-40,2" goes either way with the format, and is
    // quoted in both cases because of its comma. "-Infinity" also stays as it is, although
    // cellNumber treats it as text. In "a=1" the sign is not in first place, so nothing is added.
    const std::vector<Case> cases = {
        {"=1+1", "\"'=1+1\""},
        {"=HYPERLINK(\"http://x\",\"a\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"a\"\")\""},
        {"+5", "\"'+5\""},
        {"-2+3", "\"'-2+3\""},
        {"-", "\"'-\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\tcmd", "\"'\tcmd\""},
        {"\rcmd", "\"'\rcmd\""},
        {"=bad\xFF", "\"'=bad\xEF\xBF\xBD\""},
        {"-1.5", "-1.5"},
        {"-1E-05", "-1E-05"},
        {"-1.23456789012346E+17", "-1.23456789012346E+17"},
        {"-Infinity", "-Infinity"},
        {"-40,2", "\"-40,2\"", RegionalFormat::decimalComma()},
        {"-40,2", "\"'-40,2\""},  // not a number of an invariant table
        {"a=1", "a=1"},
    };
    for (const Case& c : cases) {
        std::string out;
        appendCsvField(c.text, out, c.format);
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

// Rows made on request from their place, in ranges or only in order: numbers, text that needs
// quotes, and every 13th row short of its last cell.
class PlacedRows : public SheetRows {
  public:
    PlacedRows(std::size_t rows, bool ranges) : rows_(rows), ranges_(ranges) {}
    std::size_t columnCount() const override { return 3; }
    // The middle name holds a comma and quotes, so the header line needs the same escaping as the
    // cells.
    std::string columnName(std::size_t c) const override { return c == 1 ? "B,\"x\"" : "C"; }
    std::size_t rowCount() const override { return rows_; }
    const RegionalFormat& numberFormat() const override { return format_; }
    void forEachRow(const Visit& visit) const override { make(0, rows_, visit); }
    // False tells the caller that no row was visited and that it has to use forEachRow instead.
    bool forEachRowIn(std::size_t first, std::size_t last, const Visit& visit) const override {
        if (ranges_) make(first, last, visit);
        return ranges_;
    }
    // A cell depends on its place alone, so the reference table and both ways of making rows agree
    // without sharing data. Row 5 gives 5, then a,"5 and then 5.25.
    static std::string cell(std::size_t r, std::size_t c) {
        if (c == 0) return std::to_string(r);
        if (c == 1) return r % 5 == 0 ? "a,\"" + std::to_string(r) : "t";
        return std::to_string(r % 977) + ".25";
    }
    // Rows 0, 13, 26 and so on have two cells, so even the first row of a file is a short one.
    static std::size_t width(std::size_t r) { return r % 13 == 0 ? 2 : 3; }

  private:
    void make(std::size_t first, std::size_t last, const Visit& visit) const {
        // The strings live outside the row, so its cells stay valid during the visit even if they
        // merely refer to them.
        std::vector<std::string> texts(3);
        // The end is clamped to the row count, so a range may reach past the last row.
        for (std::size_t r = first; r < std::min(last, rows_); ++r) {
            Row row(width(r));
            for (std::size_t c = 0; c < row.size(); ++c) {
                texts[c] = cell(r, c);
                row[c] = texts[c];
            }
            visit(row);
        }
    }
    std::size_t rows_;
    bool ranges_;
    RegionalFormat format_ = RegionalFormat::invariant();
};

TEST(SaveCsvRows, GivesTheTablesFileByteForByteHoweverTheRowsAreMade) {
    // One range, many ranges with a last short one, and none at all.
    for (const std::size_t n : {std::size_t{0}, std::size_t{30}, std::size_t{50001}}) {
        SCOPED_TRACE(n);
        TempDir dir;
        DataTable table("Test");
        for (std::size_t c = 0; c < 3; ++c) table.addColumn(PlacedRows(0, false).columnName(c));
        for (std::size_t r = 0; r < n; ++r) {
            DataRow row = table.newRow();
            // Cells beyond the row's width are left unset, which is the table's counterpart of a
            // row with two cells.
            for (std::size_t c = 0; c < PlacedRows::width(r); ++c)
                row.set(c, PlacedRows::cell(r, c));
            table.addRow(row);
        }
        SaveCsv(table, dir / "table.csv");
        SaveCsvRows(PlacedRows(n, true), dir / "ranges.csv", SaveOptions{});
        SaveCsvRows(PlacedRows(n, false), dir / "order.csv", SaveOptions{});
        const std::string expected = readFile(dir / "table.csv");
        EXPECT_EQ(readFile(dir / "ranges.csv"), expected);
        EXPECT_EQ(readFile(dir / "order.csv"), expected);
    }
}

TEST(SaveCsv, HeaderThenRowsAsWideAsTheHeaderWithCrLf) {
    TempDir dir;
    DataTable t("t");
    for (const char* name : {"Name", "Sensor-0", "Note"}) t.addColumn(name);
    DataRow full = t.newRow();
    full.set(0, "Maximum amplitude");
    full.set(1, "1E-05");
    full.set(2, "a, b");
    t.addRow(full);
    DataRow sparse = t.newRow();
    // The two cells left unset still get their separators, hence "x,," in the expected text.
    sparse.set(0, "x");
    t.addRow(sparse);
    SaveCsv(t, dir / "t.csv");
    EXPECT_EQ(readFile(dir / "t.csv"),
              "Name,Sensor-0,Note\r\nMaximum amplitude,1E-05,\"a, b\"\r\nx,,\r\n");

    // Replacing keeps nothing of the old file.
    DataTable empty("e");
    empty.addColumn("Only");
    // The second table is shorter than the first, so any bytes left from the old file would show
    // after its header.
    SaveCsv(empty, dir / "t.csv");
    EXPECT_EQ(readFile(dir / "t.csv"), "Only\r\n");
}

TEST(SaveCsv, FailureNamesThePathAndLeavesNothing) {
    TempDir dir;
    DataTable t("t");
    t.addColumn("A");
    // One path lies in a folder that does not exist and the other is empty; the error must give
    // back either one unchanged.
    for (const std::string& path : {dir / "missing/t.csv", std::string()}) {
        try {
            SaveCsv(t, path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const ExportError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_FALSE(e.reason().empty());
        }
    }
    // Neither a partial file nor the missing folder may have been created.
    EXPECT_TRUE(test::listFolder(dir.path()).empty());
}

}  // namespace
}  // namespace orvane
