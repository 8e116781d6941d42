/*
 * Writes workbooks through Workbook, Sheet and SheetPiece and checks the files with independent
 * readers. Most tests pass a fill function to writeWorkbook, which opens the file, runs the
 * function and closes the book; then readBack runs a Python script and sorts its output into
 * Facts, or sheetXml fetches the raw XML where the exact spelling counts. fillTable and
 * kTableCells belong together: a change to one needs the same change in the other. Further tests
 * cover chunks deflated on a WorkerPool, sheets put together from pieces, refused sheet names and
 * a conversion by LibreOffice.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run/WorkerPool.h"
#include "support/Workbook.h"
#include "xlsx/Workbook.h"

#ifndef ORVANE_PYTHON
#define ORVANE_PYTHON "/usr/bin/python3"
#endif

namespace orvane::xlsx {
namespace {

using run::WorkerPool;
using test::readFile;
using test::runProcess;
using test::TempDir;

// What dump_workbook.py --facts printed, by its first field.
struct Facts {
    // A multimap keeps entries of equal key in the order they were inserted, so get() returns
    // lines as printed and tests can compare cells by index.
    std::multimap<std::string, std::string> lines;
    // The whole output, for failure messages.
    std::string all;

    std::vector<std::string> get(const std::string& kind) const {
        std::vector<std::string> out;
        auto [a, b] = lines.equal_range(kind);
        for (auto it = a; it != b; ++it) out.push_back(it->second);
        return out;
    }
    std::string one(const std::string& kind) const {
        auto v = get(kind);
        // A missing or repeated line yields text such as "<0 lines>", so the caller's comparison
        // fails with the count instead of reading past an empty vector.
        return v.size() == 1 ? v[0] : "<" + std::to_string(v.size()) + " lines>";
    }
};

Facts readBack(const std::string& path) {
    // EXPECT, not ASSERT: an ASSERT cannot be used in a function that returns a value, so a failed
    // script still gives back whatever Facts it printed.
    const auto r = runProcess({ORVANE_PYTHON, ORVANE_READ_WORKBOOK, "--facts", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Facts f;
    f.all = r.out;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        // Only the first tab splits: "cell\tTable\t1\t1\ts\tName\t1" is filed under "cell" with
        // the remaining tabs kept. A line without a tab becomes a key with an empty value.
        const auto tab = line.find('\t');
        f.lines.emplace(line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1));
    }
    return f;
}

// Gives the XML as stored, because parsing hides the spelling of numbers: "3" and "3.0" read back
// alike. Sheets count from 1, as in the part names.
std::string sheetXml(const std::string& path, int sheet = 1) {
    const auto r =
        runProcess({ORVANE_PYTHON, "-c",
                    "import sys, zipfile\n"
                    "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())\n",
                    path, "xl/worksheets/sheet" + std::to_string(sheet) + ".xml"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

// Writes a workbook into `path` with `fill` and closes it.
template <typename Fill>
void writeWorkbook(const std::string& path, WorkbookOptions options, Fill fill) {
    // O_TRUNC lets a test write to the same path again without leftovers from a longer file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    {
        // The book must be gone before its descriptor is closed, hence the inner scope.
        Workbook book(fd, std::move(options));
        fill(book);
        book.close();
    }
    ::close(fd);
}

void fillTable(Workbook& book, const SheetOptions& options = {}) {
    Sheet& s = book.addSheet("Table", options);
    s.beginRow();
    for (const char* h : {"Name", "Sensor-0", "Sensor-1"}) s.text(h, CellStyle::Bold);
    s.beginRow();
    s.text("Maximum amplitude");
    s.number(3, "3");
    s.number(1e-05, "1E-05");
    s.beginRow();
    s.text("  spaced & <marked>  ");
    // Neither NaN nor an infinity can be a number cell; both are expected back as texts, with or
    // without a text passed along.
    s.number(std::numeric_limits<double>::quiet_NaN(), "NaN");
    s.number(-std::numeric_limits<double>::infinity());
    s.beginRow(1);  // one empty row above
    s.skipCells();
    // No text is given, so the writer must find one that reads back to the same double; "0.3"
    // would not, "0.30000000000000004" does.
    s.number(0.1 + 0.2);
}

// Fields are sheet, row, column, type (s for text, n for number), value and 1 for bold. Numbers
// appear as Python prints floats, so "3" shows as 3.0. The last cell is in row 5, column 2,
// because one row and one cell were skipped.
const std::vector<std::string> kTableCells = {
    "Table\t1\t1\ts\tName\t1",
    "Table\t1\t2\ts\tSensor-0\t1",
    "Table\t1\t3\ts\tSensor-1\t1",
    "Table\t2\t1\ts\tMaximum amplitude\t0",
    "Table\t2\t2\tn\t3.0\t0",
    "Table\t2\t3\tn\t1e-05\t0",
    "Table\t3\t1\ts\t  spaced & <marked>  \t0",
    "Table\t3\t2\ts\tNaN\t0",
    "Table\t3\t3\ts\t-Infinity\t0",
    "Table\t5\t2\tn\t0.30000000000000004\t0",
};

TEST(Workbook, CellsValuesTypesAndStylesReadBack) {
    TempDir dir;
    // How texts are stored must not show in what is read, so both ways share one expectation.
    for (StringStorage strings : {StringStorage::Inline, StringStorage::Shared}) {
        const std::string path = dir / "t.xlsx";
        WorkbookOptions o;
        o.strings = strings;
        writeWorkbook(path, o, [](Workbook& b) { fillTable(b); });
        const Facts f = readBack(path);
        EXPECT_EQ(f.one("zip"), "ok");
        EXPECT_EQ(f.one("sheets"), "Table");
        EXPECT_EQ(f.get("cell"), kTableCells) << f.all;
        EXPECT_EQ(f.one("freeze"), "Table\tNone");
        EXPECT_EQ(f.one("filter"), "Table\tNone");
    }
}

TEST(Workbook, NumberTextIsStoredAsWrittenWhenItIsAnXsdDouble) {
    TempDir dir;
    const std::string path = dir / "n.xlsx";
    writeWorkbook(path, {}, [](Workbook& b) {
        Sheet& s = b.addSheet("N");
        s.number(1.23456789012346e17, "1.23456789012346E+17");
        s.number(45.2, "45,2");  // a decimal comma is no xsd:double: the value is written
        // The sign of a negative zero must survive, though it compares equal to 0.
        s.number(-0.0, "-0");
        s.number(0.1);
    });
    const std::string xml = sheetXml(path);
    EXPECT_NE(xml.find("<v>1.23456789012346E+17</v>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<v>45.2</v>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<v>-0</v>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<v>0.1</v>"), std::string::npos) << xml;
}

TEST(Workbook, CellsOfEveryLengthAndPlaceAreWrittenWhole) {
    // A cell text that grows past the room a chunk is started with (each "&\x01" becomes 12
    // bytes), and number text first in the sheet and after a gap.
    TempDir dir;
    const std::string path = dir / "l.xlsx";
    std::string longText, escaped;
    // Each round adds 2 bytes of input and 12 of output, so 40000 bytes of text grow to 240000 in
    // a single cell.
    for (int i = 0; i < 20000; ++i) {
        longText += "&\x01";
        escaped += "&amp;_x0001_";
    }
    writeWorkbook(path, {}, [&](Workbook& b) {
        Sheet& s = b.addSheet("L");
        // No beginRow() comes first, so this number has to open row 1. After the skipped cell the
        // next one must be C1, not B1.
        s.numberText("245.37");
        s.skipCells();
        s.numberText("-0.5");
        s.beginRow();
        s.text(longText);
        s.numberText("7");
    });
    const std::string xml = sheetXml(path);
    EXPECT_NE(
        xml.find("<row r=\"1\"><c r=\"A1\"><v>245.37</v></c><c r=\"C1\"><v>-0.5</v></c></row>"),
        std::string::npos)
        << xml.substr(0, 2000);
    EXPECT_NE(xml.find("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>" + escaped +
                       "</t></is></c><c r=\"B2\"><v>7</v></c></row></sheetData>"),
              std::string::npos);
}

TEST(Workbook, PartsSharedWithEarlierWorkbooksReadBack) {
    // The parts other workbooks hold alike are deflated once; each workbook still gets its own.
    TempDir dir;
    for (int level : {kFastLevel, kSmallLevel}) {
        // The names alternate and return, so a sheet name or cell kept from an earlier workbook
        // would show up in a later one.
        for (const char* name : {"Table", "Other", "Table", "Other"}) {
            const std::string path = dir / "p.xlsx";
            WorkbookOptions o;
            o.level = level;
            writeWorkbook(path, o, [&](Workbook& b) { b.addSheet(name).text(name); });
            const Facts f = readBack(path);
            EXPECT_EQ(f.one("zip"), "ok");
            EXPECT_EQ(f.one("sheets"), name);
            EXPECT_EQ(f.one("cell"), std::string(name) + "\t1\t1\ts\t" + name + "\t0");
        }
    }
}

TEST(Workbook, SheetOptionsAndPropertiesReadBack) {
    TempDir dir;
    const std::string path = dir / "o.xlsx";
    WorkbookOptions o;
    // The read-back line shows the first three properties; the fourth is not compared.
    o.properties = {"Results of a.txt", "Gas sensor report", "Made by a test", "Lab"};
    SheetOptions so;
    so.freezeHeaderRow = true;
    so.columnWidths = {20, 10.5};
    so.autoFilter = true;
    // The fourth value counts the columns repeated on every page and the fifth those in the print
    // area; zero leaves either out, as the expected None shows.
    so.pageSetup = PageSetup{true, true, true, 0, 2, "Page &P of &N"};
    // Columns repeated without the header row, on a name that must be quoted.
    SheetOptions second;
    second.pageSetup = PageSetup{false, false, false, 2, 0, ""};
    writeWorkbook(path, o, [&](Workbook& b) {
        fillTable(b, so);
        // The apostrophe makes this name a harder case, as it must be doubled inside a quoted
        // reference.
        Sheet& s = b.addSheet("Bob's sheet", second);
        for (int r = 0; r < 3; ++r) {
            s.beginRow();
            s.text("second");
        }
    });
    const Facts f = readBack(path);
    EXPECT_EQ(f.one("zip"), "ok");
    EXPECT_EQ(f.one("sheets"), "Table\tBob's sheet");
    EXPECT_EQ(f.one("props"), "Results of a.txt\tGas sensor report\tMade by a test");
    EXPECT_EQ(f.get("freeze"), (std::vector<std::string>{"Table\tA2", "Bob's sheet\tNone"}));
    // Stored widths include the padding of the cell, so they are larger than those asked for: 20
    // becomes 20.7109375.
    EXPECT_EQ(f.get("width"),
              (std::vector<std::string>{"Table\tA\t20.7109375", "Table\tB\t11.28515625"}));
    // The filter covers all columns and rows used, up to row 5, with the empty row 4 inside.
    EXPECT_EQ(f.get("filter"), (std::vector<std::string>{"Table\tA1:C5", "Bob's sheet\tNone"}));
    const auto pages = f.get("page");
    // Stops here on a wrong count, since both entries are indexed next.
    ASSERT_EQ(pages.size(), 2u);
    // The print area spans every row written, the first two columns only.
    EXPECT_EQ(pages[0], "Table\tlandscape\tTrue\t$1:$1\tNone\t$A$1:$B$5\tPage &P of &N");
    EXPECT_EQ(pages[1], "Bob's sheet\tportrait\tNone\tNone\t$A:$B\tNone\t");
    EXPECT_EQ(f.get("cell").back(), "Bob's sheet\t3\t1\ts\tsecond\t0");
}

TEST(Workbook, SheetCutIntoManyChunksOnAPoolReadsBackWhole) {
    TempDir dir;
    // Declared before any workbook that uses it, so the pool outlives them all.
    WorkerPool pool(3);
    for (int level : {kFastLevel, kSmallLevel}) {
        const std::string path = dir / "big.xlsx";
        WorkbookOptions o;
        o.level = level;
        // Small enough that 3000 rows fill many chunks, which the pool may finish in any order but
        // the file must hold in row order.
        o.chunkBytes = 4096;
        o.pool = &pool;
        writeWorkbook(path, o, [](Workbook& b) {
            Sheet& s = b.addSheet("Table");
            for (int r = 0; r < 3000; ++r) {
                s.beginRow();
                s.number(r);
                s.text("row " + std::to_string(r));
                s.number(r * 0.5);
            }
        });
        const Facts f = readBack(path);
        EXPECT_EQ(f.one("zip"), "ok");
        const auto cells = f.get("cell");
        // 3000 rows of three cells. Index 8998 is the second cell of the last row, whose number is
        // 2999 * 0.5 = 1499.5.
        ASSERT_EQ(cells.size(), 9000u);
        EXPECT_EQ(cells[0], "Table\t1\t1\tn\t0.0\t0");
        EXPECT_EQ(cells[8998], "Table\t3000\t2\ts\trow 2999\t0");
        EXPECT_EQ(cells[8999], "Table\t3000\t3\tn\t1499.5\t0");
    }
}

// Row r of a sheet for the piece test: numbers, number texts, texts, a gap, rows of any length.
void fillRow(CellWriter& out, int r) {
    // Takes a CellWriter, so the same rows can go into a Sheet or a SheetPiece. Rows 0, 97, 194
    // and so on leave two empty rows above them; r therefore drifts from the sheet's row number,
    // and row 0 lands in sheet row 4 below the header.
    out.beginRow(r % 97 == 0 ? 2 : 0);
    out.numberText(std::to_string(r));
    if (r % 5 == 0) out.skipCells(2);
    // Row 2000's text alone is longer than a piece's block of XML.
    out.text(r == 2000     ? std::string(300000, 'x')
             : r % 11 == 0 ? std::string(300 + r % 700, 'w')
                           : "row & " + std::to_string(r));
    // Between none and six numbers, so rows differ in width: r = 6 gets six, r = 7 none.
    for (int c = 0; c < r % 7; ++c) out.number(r * 0.25 + c, std::to_string(r) + ".5");
    if (r % 13 == 0) out.number(std::numeric_limits<double>::quiet_NaN());
}

TEST(Workbook, SheetWrittenInPiecesIsByteForByteTheSheetWrittenWhole) {
    // Pieces of every size against chunks small enough to end inside, at and across them, some
    // of many blocks of XML; rows written into the sheet itself (negative counts) between them.
    TempDir dir;
    // The counts add up to 2785 rows. The piece of 1200 holds rows 1523 to 2722 and with them the
    // oversized row 2000.
    const std::vector<int> pieceRows = {1, 2, 7, 50, -20, 3, 400, 1, 137, -1, 900, 1, 1200, -60, 2};
    for (std::size_t chunk : {std::size_t{64}, std::size_t{1000}, std::size_t{1} << 20}) {
        SCOPED_TRACE(chunk);
        WorkerPool pool(2);
        WorkbookOptions o;
        o.chunkBytes = chunk;
        o.pool = &pool;
        // A fixed creation time, as a clock reading could differ between the two files and spoil
        // the byte comparison.
        o.created = 1700000000;
        const auto header = [](Sheet& s) {
            s.beginRow();
            for (const char* h : {"ID", "Text", "Value"}) s.text(h, CellStyle::Bold);
        };
        writeWorkbook(dir / "whole.xlsx", o, [&](Workbook& b) {
            Sheet& s = b.addSheet("Table");
            header(s);
            int r = 0;
            for (int rows : pieceRows) {
                // The reference file ignores the sign and writes every row straight into the
                // sheet.
                for (int i = 0; i < std::abs(rows); ++i) fillRow(s, r++);
            }
        });
        writeWorkbook(dir / "pieces.xlsx", o, [&](Workbook& b) {
            Sheet& s = b.addSheet("Table");
            header(s);
            int r = 0;
            for (int rows : pieceRows) {
                if (rows < 0) {
                    // The same r runs on through pieces and direct rows, so both files get the
                    // same rows in the same order.
                    for (int i = 0; i < -rows; ++i) fillRow(s, r++);
                    continue;
                }
                // A piece writes row numbers of its own and must know how many rows stand above
                // it. It is therefore created after the previous append, when rowsWritten() is up
                // to date.
                SheetPiece piece(s.rowsWritten(), true);
                for (int i = 0; i < rows; ++i) fillRow(piece, r++);
                s.append(piece);
            }
            // This piece claims to follow row 1, but the sheet is far beyond that, so append()
            // must throw. The comparison below also shows that the refused piece left nothing in
            // the file.
            SheetPiece late(1, true);
            EXPECT_THROW(s.append(late), std::logic_error);
        });
        EXPECT_EQ(readFile(dir / "pieces.xlsx"), readFile(dir / "whole.xlsx"));
        // Two files broken in the same way would still be equal, so one is also checked as an
        // archive.
        EXPECT_EQ(readBack(dir / "pieces.xlsx").one("zip"), "ok");
    }
}

TEST(Workbook, BadSheetNamesAreRefusedBeforeWriting) {
    TempDir dir;
    const int fd = ::open((dir / "x.xlsx").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    Workbook book(fd);
    // In turn: empty, a forbidden character, apostrophes at the ends, and 35 characters where 31
    // are allowed.
    for (const char* name : {"", "a/b", "'quoted'", "a name longer than thirty-one chars"}) {
        EXPECT_THROW(book.addSheet(name), WriteError) << name;
    }
    // A valid name still works after the refusals; only its second use is refused.
    book.addSheet("Table");
    EXPECT_THROW(book.addSheet("Table"), WriteError);
    ::close(fd);
}

TEST(Workbook, LibreOfficeReadsTheCells) {
    if (::access("/usr/bin/soffice", X_OK) != 0) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; .ci/run installs it";
    }
    TempDir dir;
    const std::string path = dir / "t.xlsx";
    SheetOptions so;
    so.freezeHeaderRow = true;
    so.autoFilter = true;
    so.pageSetup = PageSetup{true, true, true, 1, 0, "&P"};
    writeWorkbook(path, {}, [&](Workbook& b) { fillTable(b, so); });
    // A profile inside the temporary directory keeps this run apart from the user's own
    // LibreOffice settings and from other running instances.
    const auto r =
        runProcess({"/usr/bin/soffice", "-env:UserInstallation=file://" + dir.path() + "/profile",
                    "--headless", "--convert-to", "csv", "--outdir", dir.path(), path});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The CSV holds numbers as displayed, not as stored: 1E-05 appears as 0.00001 and
    // 0.30000000000000004 as 0.3. The empty row 4 becomes ",,".
    EXPECT_EQ(test::readFile(dir / "t.csv"),
              "Name,Sensor-0,Sensor-1\nMaximum amplitude,3,0.00001\n"
              "  spaced & <marked>  ,NaN,-Infinity\n,,\n,0.3,\n");
}

}  // namespace
}  // namespace orvane::xlsx
