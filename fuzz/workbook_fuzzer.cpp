// Fuzzes the reader of workbooks (the trends read summaries back): any bytes, as a file the user
// opens as a summary, must give sheets or a ReadError, never a crash, a hang or an allocation
// far beyond the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "xlsx/WorkbookReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const orvane::xlsx::WorkbookReader reader(
            std::string(reinterpret_cast<const char*>(data), size), "fuzz.xlsx");
        for (const std::string& name : reader.sheetNames()) (void)reader.sheet(name);
    } catch (const orvane::xlsx::ReadError&) {
    }
    return 0;
}
