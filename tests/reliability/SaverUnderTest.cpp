/*
 * Saves a small sample through ExcelWrapper or NeuralNetwork, and judges from a file's bytes
 * whether such a save ran to its end. Failures come back as text: an expected error in its own
 * words, another std::exception behind the kUndocumented prefix, so a caller can tell them apart.
 */
#include "SaverUnderTest.h"

#include <exception>

#include "export/ExcelWrapper.h"
#include "nn/NeuralNetwork.h"
#include "table/DataTable.h"

namespace orvane::reliability {

namespace {

DataTable sampleTable() {
    DataTable t("sensor-values");
    for (const char* c : {"Data Points", "S1", "S2", "S3", "Humidity"}) t.addColumn(c);
    for (int i = 1; i <= 300; ++i) {
        DataRow row = t.newRow();
        row.set(0, std::to_string(i));
        // Columns 1 to 3 rise at different rates: row 300 holds 0.8, 1.1 and 1.4.
        for (std::size_t c = 1; c < 4; ++c)
            row.setNumber(c, 0.5 + 0.001 * i * static_cast<double>(c));
        row.set(4, "45.5");
        t.addRow(row);
    }
    return t;
}

std::string saveWorkbook(const std::string& path) {
    // Built on the first call and reused, outside the `try` so that a failure to build it is not
    // reported as a failed save.
    static const DataTable table = sampleTable();
    try {
        ExcelWrapper::SaveDataTable(table, path, "Table");
        return "";
    } catch (const ExportError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string(kUndocumented) + e.what();
    }
}

bool completeZip(const std::string& bytes) {
    // A ZIP file closes with a record of at least 22 bytes that starts with this signature, so a
    // file cut inside it fails the size check.
    const auto end = bytes.rfind(std::string("PK\x05\x06", 4));
    return bytes.compare(0, 2, "PK") == 0 && end != std::string::npos && bytes.size() - end >= 22;
}

std::string saveWeights(const std::string& path) {
    const NeuralNetwork nn(2, 3, 5);
    try {
        const SaveWeightsResult r = nn.save_weights(path);
        if (r.saved) return "";
        return r.error.empty() ? std::string(kUndocumented) + "no error text" : r.error;
    } catch (const std::exception& e) {
        return std::string(kUndocumented) + e.what();
    }
}

// 2 sensors and 5 hidden neurons: 10 lines, each ended by "\r\n".
bool completeWeights(const std::string& bytes) {
    std::size_t lines = 0;
    for (std::size_t p = bytes.find("\r\n"); p != std::string::npos;
         p = bytes.find("\r\n", p + 2)) {
        ++lines;
    }
    // The count alone would accept stray text after the tenth line end.
    return lines == 10 && bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0;
}

const Saver kWorkbook{"workbook", "table.xlsx", saveWorkbook, completeZip};
const Saver kWeights{"weights", "network.nn", saveWeights, completeWeights};

}  // namespace

const std::vector<const Saver*>& allSavers() {
    // Only addresses are stored, so the list may be built before the two savers are initialised.
    static const std::vector<const Saver*> savers = {&kWorkbook, &kWeights};
    return savers;
}

}  // namespace orvane::reliability
