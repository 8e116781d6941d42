// Every code point through every way a workbook is written, read back by openpyxl and
// LibreOffice: no text may make a workbook unreadable or lose rows, whatever a report holds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "export/ExcelWrapper.h"
#include "support/TempDir.h"
#include "support/Workbook.h"
#include "table/DataTable.h"
#include "text/Utf8.h"

namespace orvane {
namespace {

using test::TempDir;

constexpr std::uint32_t kBlock = 4096;  // code points per cell
constexpr std::uint32_t kLast = 0x10FFFF;

bool isSurrogate(std::uint32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }
bool isNoncharacter(std::uint32_t cp) {
    return (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
}

// The bytes a report may hold for a code point: its UTF-8, or for a surrogate the three bytes
// that encode it, which are not UTF-8 (a lone surrogate).
void appendInput(std::uint32_t cp, std::string& out) {
    if (isSurrogate(cp)) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        text::appendUtf8(cp, out);
    }
}

// What openpyxl must read back for the code point, as code points: NUL, each byte of a lone
// surrogate and a noncharacter as U+FFFD; control characters that XML cannot carry as the
// workbook escape _xHHHH_, which openpyxl leaves as text; everything else as it is.
void appendExpected(std::uint32_t cp, std::vector<std::uint32_t>& out) {
    if (cp == 0 || isNoncharacter(cp)) {
        out.push_back(0xFFFD);
    } else if (isSurrogate(cp)) {
        out.insert(out.end(), 3, 0xFFFD);
    } else if (cp < 0x20 && cp != '\t' && cp != '\n') {
        char escape[8];
        std::snprintf(escape, sizeof escape, "_x%04X_", static_cast<unsigned>(cp));
        for (const char* c = escape; *c; ++c) out.push_back(static_cast<unsigned char>(*c));
    } else {
        out.push_back(cp);
    }
}

struct Text {
    DataTable table{"Text"};
    std::string title;     // the first block, as the document title
    std::string expected;  // the lines of check_text.py
};

Text everyCodePoint() {
    Text t;
    t.table.addColumn("Row");
    t.table.addColumn("Text");
    const auto addLine = [&](std::size_t row, const std::vector<std::uint32_t>& cps) {
        t.expected += std::to_string(row) + '\t';
        char hex[12];
        for (std::uint32_t cp : cps) {
            std::snprintf(hex, sizeof hex, "%X ", static_cast<unsigned>(cp));
            t.expected += hex;
        }
        t.expected += '\n';
    };
    std::size_t row = 0;
    for (std::uint32_t first = 0; first <= kLast; first += kBlock) {
        std::string cell;
        std::vector<std::uint32_t> expected;
        for (std::uint32_t cp = first; cp < first + kBlock && cp <= kLast; ++cp) {
            appendInput(cp, cell);
            appendExpected(cp, expected);
        }
        if (row == 0) {
            t.title = cell;
            addLine(0, expected);
        }
        ++row;
        DataRow r = t.table.newRow();
        r.set(0, std::to_string(row));
        r.set(1, cell);
        t.table.addRow(r);
        addLine(row, expected);
    }
    return t;
}

// The table as rows made while they are written, the way a report's sensor values are saved.
class RowsOf : public SheetRows {
  public:
    explicit RowsOf(const DataTable& t) : t_(t) {}
    std::size_t columnCount() const override { return t_.columnCount(); }
    std::string columnName(std::size_t c) const override { return t_.columnName(c); }
    std::size_t rowCount() const override { return t_.rowCount(); }
    const RegionalFormat& numberFormat() const override { return t_.numberFormat(); }
    void forEachRow(const Visit& visit) const override {
        for (std::size_t r = 0; r < t_.rowCount(); ++r) visit({t_.cell(r, 0), t_.cell(r, 1)});
    }

  private:
    const DataTable& t_;
};

TEST(XmlCharacters, EveryCodePointReadsBackInEveryKindOfWorkbook) {
    TempDir dir;
    const Text t = everyCodePoint();
    SaveOptions options;
    options.properties.title = t.title;
    options.properties.comments = t.title;
    // A table (the results, the verdicts, the window's saves), rows made while written (the
    // sensor values), several sheets (the summary).
    ExcelWrapper::SaveDataTable(t.table, dir / "table.xlsx", "Table", options);
    ExcelWrapper::SaveSheetRows(RowsOf(t.table), dir / "rows.xlsx", "Table", options);
    ExcelWrapper::SaveDataTables({{&t.table, "Summary"}, {&t.table, "Features"}},
                                 dir / "sheets.xlsx", options);
    test::writeFile(dir / "expected.txt", t.expected);
    const std::vector<std::string> books = {dir / "table.xlsx", dir / "rows.xlsx",
                                            dir / "sheets.xlsx"};

    std::vector<std::string> check = {"/usr/bin/python3",
                                      ORVANE_SOURCE_DIR "/tests/export/check_text.py",
                                      dir / "expected.txt", "--openpyxl"};
    check.insert(check.end(), books.begin(), books.end());
    if (::access("/usr/bin/soffice", X_OK) == 0) {
        // One LibreOffice run for all of them: each workbook's first sheet as CSV.
        std::vector<std::string> convert = {
            "/usr/bin/soffice",
            "-env:UserInstallation=file://" + dir.path() + "/profile",
            "--headless",
            "--convert-to",
            "csv:Text - txt - csv (StarCalc):44,34,76",
            "--outdir",
            dir / "csv"};
        convert.insert(convert.end(), books.begin(), books.end());
        const test::ProcessResult converted = test::runProcess(convert);
        ASSERT_EQ(converted.exitCode, 0) << converted.out << converted.err;
        check.push_back("--csv");
        for (const char* name : {"table.csv", "rows.csv", "sheets.csv"}) {
            check.push_back(dir / (std::string("csv/") + name));
        }
    } else {
        std::fprintf(stderr, "LibreOffice (soffice) is not installed: only openpyxl reads\n");
    }
    const test::ProcessResult r = test::runProcess(check);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "ok\n") << r.err;
}

}  // namespace
}  // namespace orvane
