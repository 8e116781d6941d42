// The floor of the convert benchmark: libxlsxwriter alone, in constant-memory mode, writing the
// same numbers of numeric cells as a conversion does (per report a sensor-values sheet of
// POINTS rows x (SENSORS + 2) columns and a results sheet of 11 x (SENSORS + 1)), with no report
// to read and no table to build. What orvane-cli takes beyond this is its own work.
//
//   convert_writer_floor FOLDER REPORTS POINTS SENSORS
#include <xlsxwriter.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

int writeSheet(const std::string& path, std::size_t rows, std::size_t cols, char* tmpdir) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    if (!wb) return 1;
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Table");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    for (std::size_t c = 0; c < cols; ++c) {
        worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), "Sensor-0", bold);
    }
    worksheet_freeze_panes(ws, 1, 0);
    for (std::size_t r = 1; r <= rows; ++r) {
        const double shape =
            std::pow(std::sin(3.14159265358979 * static_cast<double>(r % 20000) / 19999.0), 2);
        worksheet_write_number(ws, static_cast<lxw_row_t>(r), 0, static_cast<double>(r), nullptr);
        for (std::size_t c = 1; c < cols; ++c) {
            const double v =
                std::round((0.5 + (0.2 + 0.08 * static_cast<double>(c)) * shape) * 1e6) / 1e6;
            worksheet_write_number(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), v,
                                   nullptr);
        }
    }
    return workbook_close(wb) == LXW_NO_ERROR ? 0 : 1;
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
        if (writeSheet(base + ".xlsx", points, sensors + 2, folder.data()) != 0 ||
            writeSheet(base + ".report.xlsx", 11, sensors + 1, folder.data()) != 0) {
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
