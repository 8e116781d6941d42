/*
 * Saves to two paths that cannot work, once for each kind of file, and checks that the error text
 * holds the same phrase for the same cause. Each kind is reduced to a function from a path to an
 * error text, whether its save reports by exception or by result, so one parameterised test body
 * serves them all.
 */
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

#include "export/CsvFile.h"
#include "export/ExcelWrapper.h"
#include "nn/NeuralNetwork.h"
#include "support/TempDir.h"
#include "table/DataTable.h"

namespace orvane::reliability {
namespace {

using test::TempDir;

DataTable smallTable() {
    DataTable t("sensor-values");
    t.addColumn("ID");
    t.addColumn("Sensor-0");
    DataRow row = t.newRow();
    row.set(0, "1");
    row.set(1, "0.5");
    t.addRow(row);
    return t;
}

// Every kind of saved file words a failure of the same cause the same way.
struct SaveKind {
    const char* name;
    std::function<std::string(const std::string& path)> save;  // the error text, "" when saved
};

// An exception not derived from std::exception is not turned into text: it leaves this function
// and fails the test.
std::string errorOf(const std::function<void()>& save) {
    try {
        save();
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

const SaveKind kKinds[] = {
    {"Workbook",
     [](const std::string& path) {
         return errorOf([&] { ExcelWrapper::SaveDataTable(smallTable(), path, "Table"); });
     }},
    {"Csv", [](const std::string& path) { return errorOf([&] { SaveCsv(smallTable(), path); }); }},
    {"Weights",
     [](const std::string& path) {
         // This save reports through its result, so `error` is looked at only when `saved` is
         // false.
         const SaveWeightsResult r = NeuralNetwork(2, 3, 5).save_weights(path);
         return r.saved ? std::string() : r.error;
     }},
};

class SaveWording : public ::testing::TestWithParam<SaveKind> {};

TEST_P(SaveWording, IsTheSameForEveryKindOfFile) {
    const TempDir dir;
    test::writeFile(dir / "plain", "a file, not a folder");
    const std::string intoAFile = GetParam().save(dir / "plain/out.file");
    EXPECT_NE(intoAFile.find("a part of the path is not a folder"), std::string::npos) << intoAFile;
    const std::string intoNothing = GetParam().save(dir / "missing/out.file");
    // `/` binds tighter than `+`, so the folder's full path is formed first and then put between
    // the quotes.
    const std::string missing = "the folder \"" + dir / "missing" + "\" does not exist";
    EXPECT_NE(intoNothing.find(missing), std::string::npos) << intoNothing;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveWording, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::reliability
