/*
 * Checks that WorkbookReader gives back what Workbook wrote, that it reads a file saved by
 * openpyxl, and that it throws ReadError with a fitting message for input it cannot use. A test
 * puts a file into a temporary directory, through writeBook, a Python child process or raw bytes,
 * and then opens it by path. Grids are compared flattened to one string by cellsOf, or cell by
 * cell through at(). Refusals are caught by hand where the message matters, since EXPECT_THROW
 * sees only the type.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/Workbook.h"
#include "xlsx/Workbook.h"
#include "xlsx/WorkbookReader.h"

#ifndef ORVANE_PYTHON
#define ORVANE_PYTHON "/usr/bin/python3"
#endif

namespace orvane::xlsx {
namespace {

using test::TempDir;

// "t:text" or "n:number" per cell, "" for an empty one; rows joined by '|'.
std::string cellsOf(const ReadSheet& sheet) {
    // Separators are written for empty rows and cells too, so position shows in the result: two
    // empty cells before a number give ",,n:1E-05". A Boolean cell adds no text and looks like an
    // empty one here.
    std::string out;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        if (r > 0) out += '|';
        for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
            if (c > 0) out += ',';
            const ReadCell& cell = sheet.rows[r][c];
            if (cell.kind == ReadCell::Kind::Text) out += "t:" + cell.text;
            if (cell.kind == ReadCell::Kind::Number) out += "n:" + cell.text;
        }
    }
    return out;
}

// Returns void because ASSERT_GE needs that; a failed open ends this function only, not the
// calling test.
void writeBook(const std::string& path, StringStorage strings) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    {
        // The inner scope destroys the Workbook while its descriptor is still open; the descriptor
        // is closed by this function afterwards.
        WorkbookOptions options;
        options.strings = strings;
        Workbook book(fd, std::move(options));
        // No beginRow() here: the first cell opens row 1 by itself.
        book.addSheet("First").text("other");
        Sheet& s = book.addSheet("Summary");
        s.beginRow();
        s.text("File", CellStyle::Bold);
        s.text("Sensor-0 Maximum amplitude", CellStyle::Bold);
        s.beginRow();
        s.text("a & <b>.txt");
        s.number(12.5, "12.5");
        s.beginRow();
        // The control character cannot stand in XML as it is, and the two trailing spaces would
        // vanish if whitespace were trimmed.
        s.text("tab\there\x01 \xC3\xA9t\xC3\xA9  ");
        s.number(std::numeric_limits<double>::quiet_NaN());
        s.beginRow(1);  // one empty row above
        s.skipCells(2);
        s.number(1e-05, "1E-05");
        book.close();
    }
    ::close(fd);
}

// Five rows: the "||" encloses the empty fourth one left by beginRow(1). NaN comes back as text,
// while 1e-05 keeps the spelling "1E-05" it was given.
const std::string kExpected =
    "t:File,t:Sensor-0 Maximum amplitude|t:a & <b>.txt,n:12.5|"
    "t:tab\there\x01 \xC3\xA9t\xC3\xA9  ,t:NaN||,,n:1E-05";

TEST(WorkbookReader, ReadsBackWhatTheWriterWroteWithInlineAndSharedTexts) {
    for (const StringStorage strings : {StringStorage::Inline, StringStorage::Shared}) {
        TempDir dir;
        writeBook(dir / "s.xlsx", strings);
        const WorkbookReader reader(dir / "s.xlsx");
        EXPECT_EQ(reader.sheetNames(), (std::vector<std::string>{"First", "Summary"}));
        EXPECT_EQ(cellsOf(reader.sheet("Summary")), kExpected);
        EXPECT_EQ(cellsOf(reader.sheet("First")), "t:other");
    }
}

TEST(WorkbookReader, ReadsAWorkbookSavedByAnotherWriter) {
    TempDir dir;
    const std::string path = dir / "o.xlsx";
    const auto r =
        test::runProcess({ORVANE_PYTHON, "-c",
                          "import sys, openpyxl\n"
                          "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Summary'\n"
                          "ws.append(['File', 'P score']); ws.append(['x.txt', 0.25])\n"
                          "ws['D5'] = 'far'; ws['B3'] = True\n"
                          "wb.save(sys.argv[1])\n",
                          path});
    // A script that fails for whatever reason skips the test and shows its error output.
    if (r.exitCode != 0) GTEST_SKIP() << "openpyxl is not installed: " << r.err;
    const ReadSheet sheet = WorkbookReader(path).sheet("Summary");
    EXPECT_EQ(sheet.at(0, 0).text, "File");
    EXPECT_EQ(sheet.at(1, 1).kind, ReadCell::Kind::Number);
    EXPECT_EQ(sheet.at(1, 1).text, "0.25");
    EXPECT_EQ(sheet.at(2, 1).kind, ReadCell::Kind::Boolean);
    EXPECT_EQ(sheet.at(4, 3).text, "far");
    // A gap inside a row that has cells, then a place outside the grid: both must read as Empty.
    EXPECT_EQ(sheet.at(4, 2).kind, ReadCell::Kind::Empty);
    EXPECT_EQ(sheet.at(9, 9).kind, ReadCell::Kind::Empty);
}

// A sheet whose cells name places far beyond what its text could fill (a row number of four
// billion, a cell in the last column) is refused instead of being held as a grid that size.
TEST(WorkbookReader, RefusesASheetTooSparseToHold) {
    TempDir dir;
    // Two cases, the second being four adjacent literals joined. ZZZ is column 18278, so its four
    // rows would need 73112 grid cells for four values.
    for (const char* rows : {"<row r=\"4000000000\"><c t=\"b\"><v>1</v></c></row>",
                             "<row><c r=\"ZZZ1\" t=\"b\"><v>1</v></c></row>"
                             "<row><c r=\"ZZZ2\" t=\"b\"><v>1</v></c></row>"
                             "<row><c r=\"ZZZ3\" t=\"b\"><v>1</v></c></row>"
                             "<row><c r=\"ZZZ4\" t=\"b\"><v>1</v></c></row>"}) {
        const std::string path = dir / "sparse.xlsx";
        // The archive holds just the parts that lead to the sheet: its name gives rId1, and rId1
        // gives the part's path.
        const auto r = test::runProcess(
            {ORVANE_PYTHON, "-c",
             "import sys, zipfile\n"
             "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
             "z.writestr('xl/workbook.xml', '<workbook><sheets><sheet name=\"S\" sheetId=\"1\" "
             "r:id=\"rId1\"/></sheets></workbook>')\n"
             "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships><Relationship "
             "Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>')\n"
             "z.writestr('xl/worksheets/sheet1.xml', '<worksheet><sheetData>' + sys.argv[2] + "
             "'</sheetData></worksheet>')\n",
             path, rows});
        // zipfile belongs to Python's standard library, so a failure here is an error and no
        // reason to skip.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        try {
            (void)WorkbookReader(path).sheet("S");
            ADD_FAILURE() << rows << ": read";
        } catch (const ReadError& e) {
            EXPECT_NE(std::string(e.what()).find("too sparse"), std::string::npos) << e.what();
        }
    }
}

TEST(WorkbookReader, RefusesWhatIsNoWorkbookSayingWhy) {
    TempDir dir;
    writeBook(dir / "s.xlsx", StringStorage::Inline);
    const std::string whole = test::readFile(dir / "s.xlsx");
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // A ZIP directory stands at the end of the file, so half a file has none. The damaged case
    // zeroes bytes 40 to 239 and keeps the length, which leaves the directory in place and spoils
    // only what comes before it.
    const std::vector<Case> cases = {
        {"empty", "", "too short"},
        {"text", std::string(200, 'x'), "no ZIP directory"},
        {"cut off", whole.substr(0, whole.size() / 2), "no ZIP directory"},
        {"damaged data", whole.substr(0, 40) + std::string(200, '\0') + whole.substr(240),
         "damaged"},
    };
    for (const Case& c : cases) {
        test::writeFile(dir / "bad.xlsx", c.bytes);
        try {
            const WorkbookReader reader(dir / "bad.xlsx");
            // Opening alone need not touch the sheet data, so every sheet is read to bring damage
            // there to light.
            for (const auto& name : reader.sheetNames()) (void)reader.sheet(name);
            ADD_FAILURE() << c.name << ": read without an error";
        } catch (const ReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
    EXPECT_THROW(WorkbookReader(dir / "missing.xlsx"), ReadError);
    // The file is intact, so the error can only come from the unknown name.
    EXPECT_THROW(WorkbookReader(dir / "s.xlsx").sheet("Nope"), ReadError);
}

}  // namespace
}  // namespace orvane::xlsx
