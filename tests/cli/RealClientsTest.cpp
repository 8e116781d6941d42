// Every kind of workbook the programs write, read by the spreadsheet programs people open them
// in (Gnumeric's ssconvert, LibreOffice and R's readxl), cell for cell against openpyxl.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "export/ExcelWrapper.h"
#include "map/MapFeatures.h"
#include "map/MapTables.h"
#include "support/Reports.h"
#include "support/Workbook.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;
using test::TempDir;

ProcessResult cli(std::vector<std::string> args) {
    args.insert(args.begin(), ORVANE_CLI);
    return test::runProcess(args);
}

// The workbooks of one folder of reports: sensor values and results of each report, the summary
// with verdicts, the verdict workbook of classify and the window's map table.
class RealClients : public testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<TempDir>();
        const std::string in = *dir_ / "in", out = *dir_ / "out";
        fs::create_directory(in);
        std::vector<std::string> positive, negative;
        for (unsigned i = 0; i < 2; ++i) {
            positive.push_back(in + "/p" + std::to_string(i) + ".txt");
            negative.push_back(in + "/n" + std::to_string(i) + ".txt");
            test::writeFile(positive.back(), test::curveReport(3, 40, 10 + i));
            test::writeFile(negative.back(), test::curveReport(3, 40, i));
        }
        const std::string net = *dir_ / "net.nn";
        ProcessResult t =
            cli({"train", "--inputs", "raw", "--learning-rate", "0.05", "--positive", positive[0],
                 positive[1], "--negative", negative[0], negative[1], "--epochs", "20", "--seed",
                 "5", "--no-cross-validation", "--output", net});
        ASSERT_EQ(t.exitCode, 0) << t.err;
        ProcessResult c = cli({"convert", in, out, "--summary", "--network", net});
        ASSERT_EQ(c.exitCode, 0) << c.err;
        ProcessResult v = cli({"classify", "--network", net, "--output", out + "/verdicts.xlsx",
                               positive[0], negative[0], positive[1], negative[1]});
        ASSERT_EQ(v.exitCode, 0) << v.err;

        const std::vector<std::string> files = {positive[0], positive[1], negative[0], negative[1]};
        const std::vector<MapClass> classes = {MapClass::Positive, MapClass::Positive,
                                               MapClass::Negative, MapClass::Unlabelled};
        const ReportMap map = computeMap(*readMapFeatures(files, classes, MapSettings{}));
        ExcelWrapper::SaveDataTable(mapScoresTable(map, files, classes), out + "/map.xlsx", "Map");

        for (const auto& entry : fs::directory_iterator(out)) {
            // The summary's index beside it is no workbook.
            if (entry.path().extension() == ".xlsx") books_.push_back(entry.path().string());
        }
    }
    static void TearDownTestSuite() {
        dir_.reset();
        books_.clear();
    }

    inline static std::unique_ptr<TempDir> dir_;
    inline static std::vector<std::string> books_;
};

TEST_P(RealClients, ReadEveryCellOfEveryWorkbook) {
    const std::string client = GetParam();
    if (::access(("/usr/bin/" + client).c_str(), X_OK) != 0 ||
        (client == "Rscript" && !fs::exists("/usr/lib/R/site-library/readxl"))) {
        GTEST_SKIP() << client << " is not installed; scripts/install-deps.sh test installs it";
    }
    // Sensor values and results of four reports, the summary, the verdicts, the map.
    ASSERT_EQ(books_.size(), 2u * 4 + 3);
    const std::string folder = *dir_ / client;
    fs::create_directory(folder);
    std::vector<std::string> args = {ORVANE_PYTHON, ORVANE_CLIENT_CELLS, client, folder};
    args.insert(args.end(), books_.begin(), books_.end());
    const ProcessResult r = test::runProcess(args);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("ok ", 0), 0u) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Clients, RealClients, testing::Values("ssconvert", "soffice", "Rscript"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace orvane
