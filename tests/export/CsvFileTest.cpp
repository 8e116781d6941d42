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
        std::string out;
        appendCsvField(text, out);
        EXPECT_EQ(out, expected) << text;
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
    sparse.set(0, "x");
    t.addRow(sparse);
    SaveCsv(t, dir / "t.csv");
    EXPECT_EQ(readFile(dir / "t.csv"),
              "Name,Sensor-0,Note\r\nMaximum amplitude,1E-05,\"a, b\"\r\nx,,\r\n");

    // Replacing keeps nothing of the old file.
    DataTable empty("e");
    empty.addColumn("Only");
    SaveCsv(empty, dir / "t.csv");
    EXPECT_EQ(readFile(dir / "t.csv"), "Only\r\n");
}

TEST(SaveCsv, FailureNamesThePathAndLeavesNothing) {
    TempDir dir;
    DataTable t("t");
    t.addColumn("A");
    for (const std::string& path : {dir / "missing/t.csv", std::string()}) {
        try {
            SaveCsv(t, path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const ExportError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_FALSE(e.reason().empty());
        }
    }
    EXPECT_TRUE(test::listFolder(dir.path()).empty());
}

}  // namespace
}  // namespace orvane
