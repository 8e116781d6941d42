// libFuzzer target for one report's whole conversion, as `orvane-cli convert` does it for each
// file: reading, the sensor-values table, the nine calculations of the results table and both
// workbooks. convertReport promises never to throw; a Converted report must leave two complete
// workbooks, a failed one a one-line error that names the file and no partial workbook. The input
// also goes through the cell-number test of the export, which may only ever yield finite numbers.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "batch/BatchJob.h"
#include "export/CellNumber.h"
#include "table/RegionalFormat.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& what) {
    std::cerr << "convert_fuzzer: " << what << std::endl;
    std::abort();
}

// Input and output folders of this process's own, removed at exit.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = (base / ("orvane-convert-fuzz-" + std::to_string(getpid()))).string();
        fs::create_directories(path + "/out");
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const std::string& scratch() {
    static const ScratchDir dir;
    return dir.path;
}

bool completeWorkbook(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    const auto end = bytes.rfind(std::string("PK\x05\x06", 4));
    return bytes.compare(0, 2, "PK") == 0 && end != std::string::npos && bytes.size() - end >= 22;
}

void checkCellNumber(std::string_view text) {
    static const orvane::RegionalFormat formats[] = {orvane::RegionalFormat::invariant(),
                                                     orvane::RegionalFormat::decimalComma()};
    for (const auto& f : formats) {
        const auto v = orvane::cellNumber(text, f);
        if (v && !std::isfinite(*v)) fail("cellNumber gave a non-finite number");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size <= 64) checkCellNumber(bytes);

    const std::string in = scratch() + "/fuzz.txt", out = scratch() + "/out";
    {
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f.flush()) fail("cannot write the input file");
    }
    const std::string values = out + "/fuzz.txt.xlsx", results = out + "/fuzz.txt.report.xlsx";
    std::error_code ec;
    fs::remove(values, ec);
    fs::remove(results, ec);

    orvane::ConvertResult r;
    try {
        r = orvane::convertReport(in, out);
    } catch (const std::exception& e) {
        fail(std::string("convertReport threw: ") + e.what());
    } catch (...) {
        fail("convertReport threw a non-standard exception");
    }

    switch (r.status) {
        case orvane::ConvertStatus::Converted:
            if (!completeWorkbook(values) || !completeWorkbook(results)) {
                fail("converted, but a workbook is missing or incomplete");
            }
            break;
        case orvane::ConvertStatus::NoDataPoints:
            if (fs::exists(values) || fs::exists(results)) fail("no data points, yet a workbook");
            break;
        case orvane::ConvertStatus::Failed:
            if (r.error.rfind("fuzz.txt", 0) != 0)
                fail("failure without the file name: " + r.error);
            if (r.error.find('\n') != std::string::npos) fail("failure of more than one line");
            if (fs::exists(values) && !completeWorkbook(values))
                fail("partial sensor-values workbook");
            if (fs::exists(results)) fail("failed, yet a results workbook");
            break;
    }
    for (const auto& e : fs::directory_iterator(out)) {
        const std::string name = e.path().filename().string();
        if (name != "fuzz.txt.xlsx" && name != "fuzz.txt.report.xlsx") fail("left behind: " + name);
    }
    return 0;
}
