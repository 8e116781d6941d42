/*
 * Checks the workbook export by saving tables and reading the files back with a separate reader,
 * or by looking at the worksheet XML where the spelling of a number matters. A first group covers
 * contents: cell types, widths, names, replaced characters and the size limits. A second group
 * makes saves fail, through bad input, paths, permissions, a full disk or a killed process, and
 * then checks that the old file is unchanged and the folder holds nothing new. MadeRows feeds
 * SaveSheetRows the same cells as a table, so both routes can be compared. The last tests save
 * from several threads at once.
 */
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "export/ExcelWrapper.h"
#include "support/CaseName.h"
#include "support/Locale.h"
#include "support/Workbook.h"
#include "table/NumberText.h"

namespace orvane {
namespace {

using test::readFile;
using test::readWorkbook;
using test::TempDir;
using test::Workbook;

// A row given fewer texts than there are columns leaves its remaining cells unset.
DataTable tableOf(const std::vector<std::string>& columns,
                  const std::vector<std::vector<std::string>>& rows,
                  RegionalFormat format = RegionalFormat::invariant()) {
    DataTable t("Test", std::move(format));
    for (const std::string& c : columns) t.addColumn(c);
    for (const auto& cells : rows) {
        DataRow row = t.newRow();
        for (std::size_t i = 0; i < cells.size(); ++i) row.set(i, cells[i]);
        t.addRow(row);
    }
    return t;
}

// All cell texts of a table, row by row, for before/after comparisons.
std::vector<std::vector<std::string>> contents(const DataTable& t) {
    // The texts are copied into strings of their own, so the snapshot does not change along with
    // the table.
    std::vector<std::vector<std::string>> out;
    for (std::size_t r = 0; r < t.rowCount(); ++r) {
        std::vector<std::string> row;
        for (std::size_t c = 0; c < t.columnCount(); ++c) row.emplace_back(t.cell(r, c));
        out.push_back(row);
    }
    return out;
}

// Saving must fail with an ExportError whose text holds `reason` and names the path.
void expectSaveFails(const DataTable& t, const std::string& path, const std::string& sheet,
                     const std::string& reason) {
    // Only ExportError is caught; an exception of another type leaves this function and fails the
    // calling test.
    try {
        ExcelWrapper::SaveDataTable(t, path, sheet);
        ADD_FAILURE() << "saving to " << path << " succeeded";
    } catch (const ExportError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(e.reason().find(reason), std::string::npos) << e.what();
        EXPECT_EQ(e.path(), path);
    }
}

// The count includes the entries "." and ".." and the descriptor opendir itself holds, so the
// number means something only when compared with another call. It is 0 if the folder cannot be
// opened.
int openFileCount() {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    while (d && readdir(d)) ++n;
    if (d) closedir(d);
    return n;
}

TEST(SaveDataTable, IndependentReaderSeesSheetHeaderValuesAndTypes) {
    TempDir dir;
    // The table has a decimal comma, so "45,2" must be stored as 45.2, while "4.5" is still read
    // as a number. The cells mix these with texts that look numeric but must stay text, such as
    // "007" and "+5".
    DataTable t = tableOf({"Name", "Sensor-0", "Sensor-1", "Humidity"},
                          {{"Maximum amplitude", "3", "4.5", "45,2"},
                           {"Time to stabilize", "-1", "1E-05", "45"},
                           {"Skewness of curve", "NaN", "Infinity", "-Infinity"},
                           {"Sizes", "1.23456789012346E+17", "", "007"},
                           {"F\xC3\xBC\xC3\x9F"
                            "e",
                            "0.333333333333333", "12345678901234567890", "+5"}},
                          RegionalFormat::decimalComma());
    const auto before = contents(t);
    ExcelWrapper::SaveDataTable(t, dir / "t.xlsx", "Table");
    // The table must be the same after the save, so the conversion may not write back into its
    // cells.
    EXPECT_EQ(contents(t), before);
    EXPECT_EQ(t.name(), "Test");

    Workbook wb = readWorkbook(dir / "t.xlsx");
    ASSERT_TRUE(wb.ok()) << wb.error;
    EXPECT_EQ(wb.sheets, std::vector<std::string>{"Table"});
    EXPECT_EQ(wb.freeze, "A2");
    // Header cells are text and bold, and the row below them is not bold, so the style must end
    // with the header.
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(wb.typeAt(1, c), 's');
        EXPECT_TRUE((wb.cells[{1, c}].bold)) << "header cell " << c;
        EXPECT_FALSE((wb.cells[{2, c}].bold)) << "body cell " << c;
    }
    EXPECT_EQ(wb.at(1, 1), "Name");
    EXPECT_EQ(wb.at(1, 4), "Humidity");

    struct Expect {
        int row, col;
        char type;
        std::string value;
    };
    // Sheet rows count from 1 and the first is the header, so the table's row 0 is row 2 here.
    // Numbers come back in the reader's float spelling, which turns "3" into "3.0" and "1E-05"
    // into "1e-05"; text cells must match to the letter.
    const Expect cells[] = {
        {2, 1, 's', "Maximum amplitude"},
        {2, 2, 'n', "3.0"},
        {2, 3, 'n', "4.5"},
        {2, 4, 'n', "45.2"},
        {3, 2, 'n', "-1.0"},
        {3, 3, 'n', "1e-05"},
        {3, 4, 'n', "45.0"},
        {4, 2, 's', "NaN"},
        {4, 3, 's', "Infinity"},
        {4, 4, 's', "-Infinity"},
        {5, 2, 'n', "1.23456789012346e+17"},
        {5, 4, 's', "007"},
        {6, 1, 's',
         "F\xC3\xBC\xC3\x9F"
         "e"},
        {6, 2, 'n', "0.333333333333333"},
        {6, 3, 's', "12345678901234567890"},
        {6, 4, 's', "+5"},
    };
    for (const Expect& e : cells) {
        EXPECT_EQ(wb.typeAt(e.row, e.col), e.type) << "row " << e.row << " col " << e.col;
        EXPECT_EQ(wb.at(e.row, e.col), e.value) << "row " << e.row << " col " << e.col;
    }
    // The table holds an empty string in this place. The reader must find no type there, not even
    // that of an empty text.
    EXPECT_EQ(wb.typeAt(5, 3), 0) << "an empty cell stays blank";
    EXPECT_EQ(wb.rowCount(), 6);

    // Widths follow the contents: the long names need more than the default width.
    ASSERT_EQ(wb.widths.count("A"), 1u);
    // Column A holds names of 17 characters and column C a digit string of 20. Nothing in column D
    // is longer than the nine characters of "-Infinity", so it must come out narrower than A.
    EXPECT_GE(wb.widths["A"], 17.0);
    EXPECT_GE(wb.widths["C"], 20.0);
    EXPECT_LT(wb.widths["D"], wb.widths["A"]);
}

TEST(SaveDataTable, NumbersAreWrittenWithAPointUnderADecimalCommaLocale) {
    TempDir dir;
    {
        test::DecimalCommaLocale german;
        if (!german.ok()) GTEST_SKIP() << test::kNoLocale;
        // The table is built and saved while the locale writes a decimal comma, so a number
        // formatted or parsed through the C library on the way would show it.
        DataTable t = tableOf({"ID", "Sensor-0"}, {{"1", "0.1"}, {"2", "-2.5E-07"}});
        ExcelWrapper::SaveDataTable(t, dir / "de.xlsx", "Table");
    }
    // Everything is checked only after the process locale is back to "C".
    std::string xml = test::worksheetXml(dir / "de.xlsx");
    // The XML is searched for the exact spelling, because a reader's own number conversion would
    // hide a changed text such as 0.10.
    EXPECT_NE(xml.find("<v>0.1</v>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<v>-2.5E-07</v>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("0,1"), std::string::npos) << xml;
    Workbook wb = readWorkbook(dir / "de.xlsx");
    ASSERT_TRUE(wb.ok()) << wb.error;
    EXPECT_EQ(wb.at(2, 2), "0.1");
}

TEST(SaveDataTable, ThreadLocaleIsRestored) {
    TempDir dir;
    char buf[16];
    {
        test::DecimalCommaLocale german;
        if (!german.ok()) GTEST_SKIP() << test::kNoLocale;
        ExcelWrapper::SaveDataTable(tableOf({"A"}, {{"1"}}), dir / "a.xlsx", "Table");
        // This runs after the save but inside the locale's scope. If the save switched the thread
        // to "C" and left it there, the buffer would hold 0.5 instead of 0,5.
        std::snprintf(buf, sizeof buf, "%.1f", 0.5);
    }
    EXPECT_STREQ(buf, "0,5");
}

TEST(SaveDataTable, ReplacesAnExistingFileKeepingItsModeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir / "t.xlsx";
    ExcelWrapper::SaveDataTable(tableOf({"A"}, {{"old"}}), path, "Table");
    // The mode is set between the two saves, so the second must carry it over to the new contents;
    // a file created afresh with default rights would lose it.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ExcelWrapper::SaveDataTable(tableOf({"A"}, {{"new"}}), path, "Table");
    EXPECT_EQ(readWorkbook(path).at(2, 1), "new");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits, which stat puts in the same field.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A temporary file with any name would appear as a second entry.
    EXPECT_EQ(test::listFolder(dir.path()), std::vector<std::string>{"t.xlsx"});
}

TEST(SaveDataTable, SavingThroughALinkReplacesTheLinkedFile) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    ExcelWrapper::SaveDataTable(tableOf({"A"}, {{"old"}}), dir / "real/t.xlsx", "Table");
    // The target is relative, and so is resolved against the folder of the link, not the working
    // directory.
    std::filesystem::create_symlink("real/t.xlsx", dir / "link.xlsx");
    ExcelWrapper::SaveDataTable(tableOf({"A"}, {{"new"}}), dir / "link.xlsx", "Table");
    // Renaming a new file onto the link's own path would replace the link and leave the old
    // contents in the real folder.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.xlsx"));
    EXPECT_EQ(readWorkbook(dir / "real/t.xlsx").at(2, 1), "new");
    // The target's folder is checked too, as a temporary file could just as well be left beside
    // the real file.
    EXPECT_EQ(test::listFolder(dir / "real"), std::vector<std::string>{"t.xlsx"});
}

TEST(SaveDataTable, EmptyTableGivesAnEmptyWorksheet) {
    TempDir dir;
    // With no columns there is not even a header row, yet the workbook must open and have its
    // sheet.
    ExcelWrapper::SaveDataTable(DataTable("empty"), dir / "e.xlsx", "Table");
    Workbook wb = readWorkbook(dir / "e.xlsx");
    ASSERT_TRUE(wb.ok()) << wb.error;
    EXPECT_EQ(wb.sheets, std::vector<std::string>{"Table"});
    EXPECT_TRUE(wb.cells.empty());
}

TEST(SaveDataTable, TextThatXmlCannotHoldIsStoredAsReplacementCharacters) {
    TempDir dir;
    // The length is given because the constructor from a C string would stop at the NUL and keep
    // only "a".
    std::string withNul("a\0b", 3);
    DataTable t = tableOf(
        {"A"}, {{"bad \xFF byte"}, {withNul}, {"tab\tand\x01control"}, {"<&>\"'"}, {"\xE2\x82"}});
    ExcelWrapper::SaveDataTable(t, dir / "x.xlsx", "Table");
    Workbook wb = readWorkbook(dir / "x.xlsx");
    ASSERT_TRUE(wb.ok()) << wb.error;
    EXPECT_EQ(wb.at(2, 1), "bad \xEF\xBF\xBD byte");
    EXPECT_EQ(wb.at(3, 1),
              "a\xEF\xBF\xBD"
              "b");
    // The comparison ends after seven characters, just before the control character; the tab among
    // them must survive.
    EXPECT_EQ(wb.at(4, 1).substr(0, 7), "tab\tand");
    EXPECT_EQ(wb.at(5, 1), "<&>\"'");
    // An unfinished sequence gives one replacement character for each of its bytes, here two.
    EXPECT_EQ(wb.at(6, 1), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(SaveDataTable, SheetNameOfThirtyOneCharactersFits) {
    TempDir dir;
    std::string umlauts;
    // Each of these characters takes two bytes, so the name is 62 bytes long. A limit counted in
    // bytes would refuse it.
    for (int i = 0; i < 31; ++i) umlauts += "\xC3\xA4";
    for (const std::string& name : {std::string(31, 'x'), umlauts}) {
        ExcelWrapper::SaveDataTable(tableOf({"A"}, {{"1"}}), dir / "s.xlsx", name);
        EXPECT_EQ(readWorkbook(dir / "s.xlsx").sheets, std::vector<std::string>{name});
    }
}

class BadSheetName : public testing::TestWithParam<const char*> {};

// The file already exists with contents that are no workbook, so reading it back shows whether the
// save touched it before the name was checked.
TEST_P(BadSheetName, FailsBeforeAnythingIsWritten) {
    TempDir dir;
    const std::string path = dir / "t.xlsx";
    test::writeFile(path, "previous contents");
    expectSaveFails(tableOf({"A"}, {{"1"}}), path, GetParam(), "worksheet name");
    EXPECT_EQ(readFile(path), "previous contents");
    EXPECT_EQ(test::listFolder(dir.path()), std::vector<std::string>{"t.xlsx"});
}

// The long name has 26 letters and 6 digits, 32 characters in all and one more than fits. An
// apostrophe is tried at either end, the other forbidden characters in the middle, and the last
// name is not valid UTF-8.
INSTANTIATE_TEST_SUITE_P(Names, BadSheetName,
                         testing::Values("", "abcdefghijklmnopqrstuvwxyz012345", "a[b", "a]b",
                                         "a:b", "a*b", "a?b", "a/b", "a\\b", "'ab", "ab'",
                                         "bad \xFF"),
                         test::ByText());

TEST(SaveDataTable, TablesBeyondAWorksheetFailBeforeAnythingIsWritten) {
    TempDir dir;
    const std::string path = dir / "t.xlsx";
    test::writeFile(path, "previous contents");

    DataTable wide("wide");
    // One column beyond the limit is enough; the table has no rows, so the header alone must be
    // refused.
    for (std::size_t c = 0; c < kWorksheetMaxColumns + 1; ++c) wide.addColumn("c");
    expectSaveFails(wide, path, "Table", "16,384 columns");

    // Rows without cells cost nothing to write, so the limit itself can be tried.
    DataTable tall("tall");
    // The header takes one sheet row, so the loop stops at 1,048,575 table rows, which fill the
    // sheet exactly. The row added after the save is the first that does not fit.
    for (std::size_t r = 0; r + 1 < kWorksheetMaxRows; ++r) tall.addRow(tall.newRow());
    ExcelWrapper::SaveDataTable(tall, dir / "fits.xlsx", "Table");
    tall.addRow(tall.newRow());
    expectSaveFails(tall, path, "Table", "at most 1,048,576 rows");

    EXPECT_EQ(readFile(path), "previous contents");
    EXPECT_EQ(test::listFolder(dir.path()), (std::vector<std::string>{"fits.xlsx", "t.xlsx"}));
}

// Rows made on request, in ranges (measured in parallel when many) or only in order; each cell
// text is a function of its place, and `overlong` rows get a cell too long for a worksheet.
class MadeRows : public SheetRows {
  public:
    MadeRows(std::size_t rows, bool ranges, std::vector<std::size_t> overlong = {})
        : rows_(rows), ranges_(ranges), overlong_(std::move(overlong)) {}
    std::size_t columnCount() const override { return 3; }
    std::string columnName(std::size_t c) const override { return "C" + std::to_string(c); }
    std::size_t rowCount() const override { return rows_; }
    const RegionalFormat& numberFormat() const override { return format_; }
    void forEachRow(const Visit& visit) const override { make(0, rows_, visit); }
    // The result says whether ranges are supported. With false nothing has been visited, and the
    // caller has to go through forEachRow.
    bool forEachRowIn(std::size_t first, std::size_t last, const Visit& visit) const override {
        if (ranges_) make(first, last, visit);
        return ranges_;
    }
    static std::string cell(std::size_t r, std::size_t c) {
        if (c == 0) return std::to_string(r);
        // Column 1 is nearly always "t". In rows divisible by 7919 it is a run of x as long as the
        // row number modulo 50: empty in row 0, 19 in row 7919. Among 100,000 rows the longest
        // run, 45, is in row 39595, so a column width is right only if the rows in the middle are
        // measured too.
        if (c == 1) return std::string(r % 7919 == 0 ? r % 50 : 1, r % 7919 == 0 ? 'x' : 't');
        return numberText(static_cast<double>(r) / 8);
    }

  private:
    void make(std::size_t first, std::size_t last, const Visit& visit) const {
        std::vector<std::string> texts(3);
        Row row(3);
        for (std::size_t r = first; r < std::min(last, rows_); ++r) {
            for (std::size_t c = 0; c < 3; ++c) texts[c] = cell(r, c);
            // The row numbers given to the constructor count from 0 without the header. The text
            // put in is one character over the cell limit.
            if (std::find(overlong_.begin(), overlong_.end(), r) != overlong_.end()) {
                texts[2] = std::string(kCellMaxCharacters + 1, 'y');
            }
            for (std::size_t c = 0; c < 3; ++c) row[c] = texts[c];
            visit(row);
        }
    }
    std::size_t rows_;
    bool ranges_;
    std::vector<std::size_t> overlong_;
    RegionalFormat format_ = RegionalFormat::invariant();
};

TEST(SaveSheetRows, GivesTheTablesSheetHoweverTheRowsAreMeasured) {
    // Few rows (kept between the passes) and many (measured in pieces when they can be made in
    // ranges): the XML is the table's, column widths included.
    for (std::size_t n : {std::size_t{40}, std::size_t{100000}}) {
        SCOPED_TRACE(n);
        TempDir dir;
        DataTable table("Test");
        for (std::size_t c = 0; c < 3; ++c) table.addColumn("C" + std::to_string(c));
        for (std::size_t r = 0; r < n; ++r) {
            DataRow row = table.newRow();
            for (std::size_t c = 0; c < 3; ++c) row.set(c, MadeRows::cell(r, c));
            table.addRow(row);
        }
        ExcelWrapper::SaveDataTable(table, dir / "table.xlsx", "Table");
        ExcelWrapper::SaveSheetRows(MadeRows(n, true), dir / "ranges.xlsx", "Table");
        ExcelWrapper::SaveSheetRows(MadeRows(n, false), dir / "order.xlsx", "Table");
        // The worksheet XML is compared instead of the whole file, since a workbook also carries
        // the time of its save.
        const std::string xml = test::worksheetXml(dir / "table.xlsx");
        EXPECT_EQ(test::worksheetXml(dir / "ranges.xlsx"), xml);
        EXPECT_EQ(test::worksheetXml(dir / "order.xlsx"), xml);
    }
}

TEST(SaveSheetRows, NamesTheFirstOverlongCellHoweverTheRowsAreMeasured) {
    TempDir dir;
    for (bool ranges : {true, false}) {
        try {
            // The rows are listed out of order, and far enough apart that separate pieces may find
            // them. The error must still name the earliest: row 123 counted from 0 is sheet row
            // 125, after one for the header and one for counting from 1.
            ExcelWrapper::SaveSheetRows(MadeRows(100000, ranges, {99000, 70000, 123}),
                                        dir / "o.xlsx", "Table");
            ADD_FAILURE() << "an overlong cell was written";
        } catch (const ExportError& e) {
            EXPECT_NE(e.reason().find("the cell at row 125, column 3 holds 32,768 characters"),
                      std::string::npos)
                << e.reason();
        }
    }
    // Both rounds use the same path, so a file left by either one would be found here.
    EXPECT_TRUE(test::listFolder(dir.path()).empty());
}

TEST(SaveDataTable, WidestTableFits) {
    TempDir dir;
    DataTable wide("wide");
    for (std::size_t c = 0; c < kWorksheetMaxColumns; ++c) wide.addColumn("c");
    DataRow row = wide.newRow();
    // Only the last cell is set, so the reader finds the text in column 16,384 only if the
    // position is written correctly after a long run of blanks.
    row.set(kWorksheetMaxColumns - 1, "last");
    wide.addRow(row);
    ExcelWrapper::SaveDataTable(wide, dir / "w.xlsx", "Table");
    EXPECT_EQ(readWorkbook(dir / "w.xlsx").at(2, static_cast<int>(kWorksheetMaxColumns)), "last");
}

TEST(SaveDataTable, FailureHalfWayKeepsTheOldFileAndLeavesNothingBehind) {
    TempDir dir;
    const std::string path = dir / "t.xlsx";
    test::writeFile(path, "previous contents");
    std::vector<std::vector<std::string>> rows(2000, {"1.5", "text"});
    // The bad row comes after 2,000 good ones, so a check made while going through the rows has
    // much behind it when it fails.
    rows.push_back({"1", std::string(kCellMaxCharacters + 1, 'x')});
    const int filesBefore = openFileCount();
    expectSaveFails(tableOf({"A", "B"}, rows), path, "Table", "at most 32,767");
    // An equal count shows that the failed save closed whatever it had opened.
    EXPECT_EQ(openFileCount(), filesBefore);
    EXPECT_EQ(readFile(path), "previous contents");
    EXPECT_EQ(test::listFolder(dir.path()), std::vector<std::string>{"t.xlsx"});
}

// Two tests rely on this size: the save must pass the 64 KiB limit of the killed process and
// overfill the 192 KiB file system. A smaller table would let both saves succeed.
DataTable bigTable() {
    // About 60,000 distinct numbers: far more than 192 KiB once written, even compressed.
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 10000; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < 6; ++c) row.push_back(numberText(r * 7.123456789 + c * 0.987654321));
        rows.push_back(row);
    }
    return tableOf({"A", "B", "C", "D", "E", "F"}, rows);
}

TEST(SaveDataTable, ProcessKilledInTheMiddleOfASaveLeavesNothingBehind) {
    TempDir dir;
    // An O_TMPFILE file has no name, so the kernel frees it when its process dies. Without that
    // support a killed process could not clean up after itself, so the test is skipped.
    const int probe = open(dir.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) GTEST_SKIP() << "the file system of " << dir.path() << " has no O_TMPFILE";
    close(probe);
    const std::string path = dir / "t.xlsx";
    test::writeFile(path, "previous contents");
    // Built before the fork, so the child has nothing to do but save.
    const DataTable big = bigTable();
    pid_t pid = fork();
    if (pid == 0) {
        // The kernel kills the process (SIGXFSZ) at the first write past 64 KiB.
        struct rlimit none {
            0, 0
        }, small{64 * 1024, 64 * 1024};
        // A core limit of 0 keeps the signal from leaving a core dump.
        setrlimit(RLIMIT_CORE, &none);
        setrlimit(RLIMIT_FSIZE, &small);
        // An ignored SIGXFSZ would be inherited through the fork, and the write would then fail
        // with an error instead of killing the process.
        signal(SIGXFSZ, SIG_DFL);
        try {
            ExcelWrapper::SaveDataTable(big, path, "Table");
        } catch (...) {
        }
        // Reached only if the save was not killed. Leaving by _exit keeps the child from returning
        // into the test, where it would run the destructor of the TempDir it shares with its
        // parent.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A normal exit means the limit was never hit, and the checks below would then prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not interrupted";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(readFile(path), "previous contents");
    EXPECT_EQ(test::listFolder(dir.path()), std::vector<std::string>{"t.xlsx"});
}

struct PathCase {
    const char* name;
    std::function<std::string(const TempDir&)> makePath;  // sets up the folder, gives the path
    const char* reason;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class PathError : public testing::TestWithParam<PathCase> {};

TEST_P(PathError, NamesThePathAndTheReason) {
    TempDir dir;
    const std::string path = GetParam().makePath(dir);
    // Listed after makePath, which may itself have put a folder or a file there; only what the
    // save adds counts.
    const auto before = test::listFolder(dir.path());
    expectSaveFails(tableOf({"A"}, {{"1"}}), path, "Table", GetParam().reason);
    EXPECT_EQ(test::listFolder(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathError,
    testing::Values(PathCase{"PathIsAFolder",
                             [](const TempDir& d) {
                                 std::filesystem::create_directory(d / "folder.xlsx");
                                 return d / "folder.xlsx";
                             },
                             "the path is a folder"},
                    PathCase{"NoSuchFolder", [](const TempDir& d) { return d / "missing/t.xlsx"; },
                             "does not exist"},
                    PathCase{"ParentIsAFile",
                             [](const TempDir& d) {
                                 // An ordinary file stands where the path needs a folder, which
                                 // the system reports differently from a missing folder.
                                 test::writeFile(d / "file", "x");
                                 return d / "file/t.xlsx";
                             },
                             "a part of the path is not a folder"}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// Runs body in a child process that writes as an unprivileged user, so that file modes apply
// even when the tests run as root; returns the child's exit code.
int asUnprivilegedUser(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        // The group is changed first, because after the change of user the process would no longer
        // have the right to do it. Without root both calls are left out, as file modes apply
        // already. Code 99 marks a failed change, so body must not return it.
        if (geteuid() == 0 && (setegid(65534) != 0 || seteuid(65534) != 0)) _exit(99);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus the signal's number, so an abort (6) appears as 134
    // and not as a result of body.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(SaveDataTable, NoPermissionToWriteInTheFolder) {
    TempDir dir;
    const std::string folder = dir / "locked";
    std::filesystem::create_directory(folder);
    test::writeFile(folder + "/t.xlsx", "previous contents");
    // Without write permission on the folder no file can be created or renamed in it, whatever the
    // mode of the file inside.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    // The other user must be able to pass through the outer folder; otherwise the save would fail
    // there and not at the locked one.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    // The child can hand back nothing but an exit code, so the outcome is turned into a number
    // here and checked in the parent.
    int rc = asUnprivilegedUser([&] {
        try {
            ExcelWrapper::SaveDataTable(tableOf({"A"}, {{"1"}}), folder + "/t.xlsx", "Table");
        } catch (const ExportError& e) {
            return e.reason().find("no permission") != std::string::npos ? 0 : 2;
        }
        return 1;
    });
    // Write permission is restored before any check, so that the folder can be emptied again when
    // the tests do not run as root.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(rc, 0) << "1: saved, 2: another reason, 99: could not drop privileges";
    EXPECT_EQ(readFile(folder + "/t.xlsx"), "previous contents");
    EXPECT_EQ(test::listFolder(folder), std::vector<std::string>{"t.xlsx"});
}

// A small tmpfs for the tests that need a full or read-only file system; needs root.
class SmallFileSystem {
  public:
    // A failed mount is only recorded, and callers must ask mounted() before using the path, which
    // would otherwise be a plain folder on the normal disk. Declare the object after its TempDir:
    // it is then destroyed first and unmounts before the folder around it is removed.
    explicit SmallFileSystem(const TempDir& dir) : path_(dir / "fs") {
        std::filesystem::create_directory(path_);
        mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=192k") == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) umount(path_.c_str());
    }
    bool mounted() const { return mounted_; }
    // The same mount point is changed in place, so files written before stay readable.
    bool remountReadOnly() {
        return mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=192k") == 0;
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool mounted_ = false;
};

TEST(SaveDataTable, DiskFullKeepsTheOldFileAndFreesTheSpace) {
    TempDir dir;
    SmallFileSystem small(dir);
    if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    const std::string path = small.path() + "/t.xlsx";
    // The first save has to fit into the 192 KiB, so that there is an old file to lose.
    ExcelWrapper::SaveDataTable(tableOf({"A"}, {{"old"}}), path, "Table");
    // Kept as raw bytes, which is stricter than reading the cells back.
    const std::string old = readFile(path);
    expectSaveFails(bigTable(), path, "Table", "disk is full");
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(test::listFolder(small.path()), std::vector<std::string>{"t.xlsx"});
    // The space is given back: a small table fits again.
    ExcelWrapper::SaveDataTable(tableOf({"A"}, {{"again"}}), path, "Table");
    EXPECT_EQ(readWorkbook(path).at(2, 1), "again");
}

TEST(SaveDataTable, ReadOnlyFileSystem) {
    TempDir dir;
    SmallFileSystem small(dir);
    if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    const std::string path = small.path() + "/t.xlsx";
    ExcelWrapper::SaveDataTable(tableOf({"A"}, {{"old"}}), path, "Table");
    const std::string old = readFile(path);
    // If the remount failed, the next save would succeed and the error would point to the wrong
    // cause, so the test stops here.
    ASSERT_TRUE(small.remountReadOnly());
    expectSaveFails(tableOf({"A"}, {{"new"}}), path, "Table", "read-only");
    EXPECT_EQ(readFile(path), old);
}

TEST(SaveDataTable, SeveralThreadsSaveAtOnce) {
    TempDir dir;
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread writes only its own element, so no lock is
    // needed.
    std::vector<std::string> errors(6);
    for (int i = 0; i < 6; ++i) {
        // The counter is captured by value; by reference, a thread could see the number of a later
        // round.
        threads.emplace_back([&, i] {
            try {
                std::vector<std::vector<std::string>> rows;
                for (int r = 0; r < 500; ++r)
                    rows.push_back({std::to_string(i), numberText(r * 0.5)});
                ExcelWrapper::SaveDataTable(tableOf({"File", "Value"}, rows),
                                            dir / ("t" + std::to_string(i) + ".xlsx"), "Table");
            } catch (const std::exception& e) {
                // An exception that left the thread's function would end the whole program, so its
                // text is kept and checked after the join.
                errors[i] = e.what();
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(errors[i], "");
        Workbook wb = readWorkbook(dir / ("t" + std::to_string(i) + ".xlsx"));
        ASSERT_TRUE(wb.ok()) << wb.error;
        // The thread's number is in each of its rows, so a file mixed up with another thread's
        // would show here. The reader gives it as a float, such as "3.0".
        EXPECT_EQ(wb.at(2, 1), std::to_string(i) + ".0");
        // Sheet row 501 is the last one: the row made with r = 499, whose value is 499 * 0.5 =
        // 249.5.
        EXPECT_EQ(wb.at(501, 2), "249.5");
    }
}

TEST(SaveDataTable, CreationTimeIsStampedPerWorkbookOnEveryThread) {
    // Workbooks saved on several threads at once each carry the time of their own save.
    TempDir dir;
    // The four threads read one shared table, so saving must not change anything in it.
    const DataTable t = tableOf({"A"}, {{"1"}});
    // The clock is read before the first thread starts and after the last has ended, so each stamp
    // must lie between the two.
    const std::time_t before = std::time(nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back(
            [&, i] { ExcelWrapper::SaveDataTable(t, dir / (std::to_string(i) + ".xlsx"), "T"); });
    }
    for (std::thread& th : threads) th.join();
    const std::time_t after = std::time(nullptr);
    for (int i = 0; i < 4; ++i) {
        // The time is read from the document properties. It comes without a time zone, so it is
        // marked as UTC before it becomes seconds; otherwise Python would take it as local time.
        const auto r = test::runProcess(
            {"/usr/bin/python3", "-c",
             "import sys, openpyxl\n"
             "print(int(openpyxl.load_workbook(sys.argv[1]).properties.created"
             ".replace(tzinfo=__import__('datetime').timezone.utc).timestamp()))\n",
             dir / (std::to_string(i) + ".xlsx")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const long stamped = std::stol(r.out);
        // One second of slack on either side allows for times cut or rounded to whole seconds.
        EXPECT_GE(stamped, before - 1);
        EXPECT_LE(stamped, after + 1);
    }
}

}  // namespace
}  // namespace orvane
