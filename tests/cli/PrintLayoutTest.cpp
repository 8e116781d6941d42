// How the summary of a run of 200 reports and the verdict workbook print: the page setup as
// openpyxl reads it back, and the pages LibreOffice makes of them in one PDF export.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/Reports.h"
#include "support/Workbook.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;
using test::TempDir;

// The suite fixture trains a small network, converts 200 generated reports with a summary and
// classifies the same reports, once for both tests, which then work from the two workbooks in one
// shared temporary folder. The first test has openpyxl print the page settings as
// semicolon-separated lines and compares them with fixed text. The second has LibreOffice export
// both workbooks to PDF and checks the text of the pages as pdftotext gives it. It assigns a page
// of the summary to its sheet by the footer, so the footer settings the first test pins down are
// also what the second sorts by.
constexpr unsigned kReports = 200;
constexpr unsigned kSensors = 3;

ProcessResult cli(std::vector<std::string> args) {
    args.insert(args.begin(), ORVANE_CLI);
    return test::runProcess(args);
}

// Keeps empty parts, so "a\nb\n" split at the newline gives "a", "b" and "", and an empty text
// gives one empty part. Callers drop the part after a final separator themselves.
std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t end = text.find(at); end != std::string::npos;
         from = end + 1, end = text.find(at, from)) {
        parts.push_back(text.substr(from, end - from));
    }
    parts.push_back(text.substr(from));
    return parts;
}

// "r1000.txt", ...: the name of report `i`.
std::string reportName(unsigned i) {
    // Starting at 1000 gives each of the 200 names the same width, r1000.txt to r1199.txt, so
    // alphabetical order is numerical order and no name is the beginning of another.
    std::string name = std::to_string(1000 + i);
    name.insert(0, 1, 'r');
    return name + ".txt";
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One printed page: its lines as pdftotext lays them out.
struct Page {
    // Blank lines are left out, which makes the first entry the sheet's header row and the last
    // one the footer.
    std::vector<std::string> lines;
    std::string text;
    // Needs at least one line, since front() of an empty vector is undefined; pagesOf() drops
    // pages without any.
    const std::string& header() const { return lines.front(); }
};

// The pages of a PDF, each with at least one line of text.
std::vector<Page> pagesOf(const std::string& pdf) {
    // -layout keeps the cells of a row on one text line, which the search for a verdict beside its
    // file name depends on; the final "-" sends the text to standard output.
    const ProcessResult r = test::runProcess({"pdftotext", "-layout", pdf, "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<Page> pages;
    // pdftotext ends each page with a form feed, so the split leaves an empty part after the last
    // page. It has no lines and is dropped below, as a blank page would be.
    for (const std::string& text : split(r.out, '\f')) {
        Page page{{}, text};
        for (const std::string& line : split(text, '\n')) {
            if (line.find_first_not_of(' ') != std::string::npos) page.lines.push_back(line);
        }
        if (!page.lines.empty()) pages.push_back(std::move(page));
    }
    return pages;
}

// 200 reports converted with a summary and classified into the verdict workbook.
class PrintLayout : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Created here and not at program start, so the folder exists only while this suite runs.
        dir_ = std::make_unique<TempDir>();
        const std::string in = *dir_ / "in";
        fs::create_directory(in);
        std::vector<std::string> reports;
        for (unsigned i = 0; i < kReports; ++i) {
            reports.push_back(in + "/" + reportName(i));
            test::writeFile(reports.back(), test::curveReport(kSensors, 40, i));
        }
        const std::string net = *dir_ / "net.nn";
        // Two reports for each class and a fixed seed are enough: the tests look for a verdict
        // beside each report and accept either one.
        const ProcessResult t =
            cli({"train", "--inputs", "raw", "--learning-rate", "0.05", "--positive", reports[10],
                 reports[11], "--negative", reports[0], reports[1], "--epochs", "20", "--seed", "5",
                 "--no-cross-validation", "--output", net});
        ASSERT_EQ(t.exitCode, 0) << t.err;
        const ProcessResult c = cli({"convert", in, *dir_ / "out", "--summary", "--network", net});
        ASSERT_EQ(c.exitCode, 0) << c.err;
        std::vector<std::string> classify = {"classify", "--network", net, "--output",
                                             *dir_ / "verdicts.xlsx"};
        classify.insert(classify.end(), reports.begin(), reports.end());
        const ProcessResult v = cli(classify);
        ASSERT_EQ(v.exitCode, 0) << v.err;
        // Puts the summary beside verdicts.xlsx, so path() finds both by plain name. The copy
        // keeps the name summary.xlsx, which the printed footers are searched for.
        fs::copy_file(*dir_ / "out/summary.xlsx", *dir_ / "summary.xlsx");
    }
    static void TearDownTestSuite() { dir_.reset(); }

    static std::string path(const std::string& name) { return *dir_ / name; }

    // Static because googletest makes a new fixture object for each test, while the workbooks are
    // made once.
    inline static std::unique_ptr<TempDir> dir_;
};

TEST_F(PrintLayout, EverySheetSaysHowItPrints) {
    // Prints one line per sheet, then one for the workbook's properties. A fitToHeight of 0 leaves
    // the number of pages open while the width is held to one. repr() writes the line breaks of
    // the description as \n, which keeps it on a single line for split().
    const std::string script = R"(
import sys, openpyxl
for path in sys.argv[1:]:
    wb = openpyxl.load_workbook(path)
    for ws in wb.worksheets:
        s, pr = ws.page_setup, ws.sheet_properties.pageSetUpPr
        fit = bool(pr and pr.fitToPage and s.fitToWidth == 1 and s.fitToHeight == 0)
        area = ws.print_area
        area = ",".join(area) if isinstance(area, list) else area
        print(ws.title, s.orientation, fit, ws.print_title_rows, ws.print_title_cols, area,
              ws.oddFooter.left.text, ws.oddFooter.right.text, sep=";")
    p = wb.properties
    print(p.title, p.subject, repr(p.description), sep=";")
)";
    const ProcessResult r = test::runProcess(
        {ORVANE_PYTHON, "-c", script, path("summary.xlsx"), path("verdicts.xlsx")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines = split(r.out, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    // Three sheets and a properties line for the summary, then one sheet and a properties line for
    // the verdicts, in the order the paths were passed. The indexing below needs all six.
    ASSERT_EQ(lines.size(), 6u) << r.out;
    // Summary prints File to Data points (the SHA-256 and the sensors' columns are left to the
    // Features sheet), Features repeats File and Sensor.
    const std::string footer = ";&F, &A;Page &P of &N";
    // Row 201 is the header row plus the 200 reports.
    EXPECT_EQ(lines[0], "Summary;landscape;True;$1:$1;$A:$A;$A$1:$K$201" + footer);
    EXPECT_EQ(lines[1], "Features;landscape;True;$1:$1;$A:$B;None" + footer);
    EXPECT_EQ(lines[2], "Settings;landscape;True;$1:$1;None;None" + footer);
    // rfind() from position 0 can match only at the start, so this checks the beginning and leaves
    // the rest of the description open.
    EXPECT_EQ(lines[3].rfind("Summary;Results;'Threshold: ", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4], "Verdicts;landscape;True;$1:$1;$A:$A;None;&F;Page &P of &N");
    // sha256sum prints 64 hex digits before the file name.
    const std::string sha = test::runProcess({"sha256sum", path("net.nn")}).out.substr(0, 64);
    EXPECT_EQ(lines[5], "Verdicts;Verdicts;'Network file: " + path("net.nn") +
                            "\\nNetwork SHA-256: " + sha +
                            "\\nVerdict threshold: 0.5\\nProgram: orvane-cli " +
                            ORVANE_PROJECT_VERSION + "'");
}

TEST_F(PrintLayout, LibreOfficePrintsThePagesTheLayoutPromises) {
    if (::access("/usr/bin/soffice", X_OK) != 0) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/install-deps.sh test "
                        "installs it";
    }
    // A profile folder of its own keeps this run apart from a LibreOffice the user may have open,
    // which could otherwise take over the request.
    const ProcessResult pdf = test::runProcess(
        {"soffice", "-env:UserInstallation=file://" + path("profile"), "--headless", "--convert-to",
         "pdf", "--outdir", path("pdf"), path("summary.xlsx"), path("verdicts.xlsx")});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err;

    const std::vector<Page> summary = pagesOf(path("pdf/summary.pdf"));
    const ProcessResult info = test::runProcess({"pdfinfo", path("pdf/summary.pdf")});
    // pagesOf() leaves out pages without text, so a blank sheet of paper would show here as a
    // difference from pdfinfo's count.
    EXPECT_TRUE(has(info.out, "Pages:           " + std::to_string(summary.size()))) << info.out;
    // Landscape: wider than high.
    const std::string size = info.out.substr(info.out.find("Page size:"));
    // In a line such as "Page size:      842 x 595 pts", position 11 is past the label and stod()
    // skips the blanks to read 842; three characters past the start of " x " it reads 595.
    EXPECT_LT(std::stod(size.substr(size.find(" x ") + 3)), std::stod(size.substr(11)));

    std::map<std::string, std::vector<const Page*>> sheets;
    // Page numbers run on through all the sheets of the workbook, so page p + 1 is counted over
    // the whole PDF.
    for (std::size_t p = 0; p < summary.size(); ++p) {
        const std::string& footer = summary[p].lines.back();
        ASSERT_TRUE(
            has(footer, "Page " + std::to_string(p + 1) + " of " + std::to_string(summary.size())))
            << footer;
        for (const char* sheet : {"Summary", "Features", "Settings"}) {
            if (has(footer, std::string("summary.xlsx, ") + sheet)) {
                sheets[sheet].push_back(&summary[p]);
            }
        }
    }
    // At most one page per 40 reports, one page wide: every page has the header from File to
    // the last printed column, and each report's verdict beside its file name.
    const std::vector<const Page*>& reports = sheets["Summary"];
    ASSERT_GE(reports.size(), 1u);
    // Rounds up: (200 + 39) / 40 is 5 pages.
    EXPECT_LE(reports.size(), (kReports + 39) / 40);
    for (const Page* page : reports) {
        EXPECT_EQ(page->header().find("File"), 0u) << page->header();
        // File is a repeated column and would head a page that continues to the right as well.
        // Only these columns together in one header show that the width was not broken.
        for (const char* column : {"P score", "N score", "Verdict", "Status", "Data points"}) {
            EXPECT_TRUE(has(page->header(), column)) << column << " not in " << page->header();
        }
    }
    for (unsigned i = 0; i < kReports; ++i) {
        const std::string file = reportName(i);
        bool found = false;
        for (const Page* page : reports) {
            for (const std::string& line : page->lines) {
                found = found ||
                        (line.find(file) == 0 && (has(line, "Positive") || has(line, "Negative")));
            }
        }
        EXPECT_TRUE(found) << file << " has no verdict beside it on paper";
    }
    // Features one page wide: each page from File and Sensor to the last feature.
    ASSERT_GE(sheets["Features"].size(), 1u);
    for (const Page* page : sheets["Features"]) {
        EXPECT_EQ(page->header().find("File"), 0u) << page->header();
        EXPECT_TRUE(has(page->header(), "Sensor")) << page->header();
        EXPECT_TRUE(has(page->header(), "Surface area to volume ratio")) << page->header();
        // The line after the header is the first data row, so the sensor's name is printed there
        // too.
        EXPECT_TRUE(has(page->lines[1], "Sensor-")) << page->lines[1];
    }
    EXPECT_EQ(sheets["Settings"].size(), 1u);
    // A page whose footer names none of the three sheets is in no list and makes this sum fall
    // short.
    EXPECT_EQ(reports.size() + sheets["Features"].size() + sheets["Settings"].size(),
              summary.size());

    // The verdicts: one page wide, the header on every page, no more pages than 30 rows each
    // need.
    const std::vector<Page> verdicts = pagesOf(path("pdf/verdicts.pdf"));
    // Rounded up to whole pages of 30 in the same way: (200 + 29) / 30 is 7.
    EXPECT_LE(verdicts.size(), (kReports + 29) / 30);
    for (std::size_t p = 0; p < verdicts.size(); ++p) {
        const Page& page = verdicts[p];
        EXPECT_EQ(page.header().find("File"), 0u) << page.header();
        for (const char* column : {"P score", "N score", "Verdict", "Warning"}) {
            EXPECT_TRUE(has(page.header(), column)) << column << " not in " << page.header();
        }
        EXPECT_TRUE(has(page.lines.back(), "verdicts.xlsx")) << page.lines.back();
        EXPECT_TRUE(has(page.lines.back(),
                        "Page " + std::to_string(p + 1) + " of " + std::to_string(verdicts.size())))
            << page.lines.back();
    }
}

}  // namespace
}  // namespace orvane
