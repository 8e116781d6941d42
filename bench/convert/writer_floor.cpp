// The floor of the convert benchmark: the workbook writer alone (src/xlsx, as the export uses
// it: level 1, the shared pool) writing the same numbers of numeric cells as a conversion does
// (per report a sensor-values sheet of POINTS rows x (SENSORS + 2) columns and a results sheet
// of 11 x (SENSORS + 1)), with no report to read and no table to build. What orvane-cli takes
// beyond this is its own work.
//
//   convert_writer_floor FOLDER REPORTS POINTS SENSORS
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "xlsx/Workbook.h"

namespace {

int writeSheet(const std::string& path, std::size_t rows, std::size_t cols) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    try {
        orvane::xlsx::Workbook wb(fd);
        orvane::xlsx::SheetOptions options;
        options.freezeHeaderRow = true;
        options.maxXmlBytes =
            orvane::xlsx::sheetXmlBound(rows + 1, (rows + 1) * cols, (rows + 1) * cols * 24);
        orvane::xlsx::Sheet& ws = wb.addSheet("Table", options);
        ws.beginRow();
        for (std::size_t c = 0; c < cols; ++c) ws.text("Sensor-0", orvane::xlsx::CellStyle::Bold);
        char text[32];
        for (std::size_t r = 1; r <= rows; ++r) {
            const double shape =
                std::pow(std::sin(3.14159265358979 * static_cast<double>(r % 20000) / 19999.0), 2);
            ws.beginRow();
            ws.number(static_cast<double>(r));
            for (std::size_t c = 1; c < cols; ++c) {
                const double v =
                    std::round((0.5 + (0.2 + 0.08 * static_cast<double>(c)) * shape) * 1e6) / 1e6;
                // As a conversion does: the value with its number text.
                const auto end = std::to_chars(text, text + sizeof text, v).ptr;
                ws.number(v, std::string_view(text, static_cast<std::size_t>(end - text)));
            }
        }
        wb.close();
    } catch (const std::exception&) {
        ::close(fd);
        return 1;
    }
    return ::close(fd) == 0 ? 0 : 1;
}

std::size_t count(const char* text) {
    std::size_t n = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), n);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: convert_writer_floor FOLDER REPORTS POINTS SENSORS" << std::endl;
        return 2;
    }
    std::string folder = argv[1];
    const std::size_t reports = count(argv[2]), points = count(argv[3]), sensors = count(argv[4]);
    const auto start = std::chrono::steady_clock::now();
    std::size_t cells = 0;
    for (std::size_t i = 0; i < reports; ++i) {
        const std::string base = folder + "/floor-" + std::to_string(i);
        if (writeSheet(base + ".xlsx", points, sensors + 2) != 0 ||
            writeSheet(base + ".report.xlsx", 11, sensors + 1) != 0) {
            std::cerr << "writing failed" << std::endl;
            return 1;
        }
        cells += (points + 1) * (sensors + 2) + 12 * (sensors + 1);
        std::remove((base + ".xlsx").c_str());
        std::remove((base + ".report.xlsx").c_str());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed, 2).ptr;
    std::cout << std::string(buf, end) << " s for " << cells << " cells" << std::endl;
    return 0;
}
