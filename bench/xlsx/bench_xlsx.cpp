// The workbook writer alone: one sheet of ROWS x 18 numbers with 6 significant digits (a
// sensor-values sheet of a big report), deflated at level 1 and 6 on pools of all cores, 2
// threads and none (on the writing thread), and 200 small workbooks of 601 x 10 one after the
// other. Prints seconds, MB written and MB/s of sheet XML.
//
//   bench_xlsx [FOLDER] [ROWS]       default: $TMPDIR or /tmp, 1000000
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "run/WorkerPool.h"
#include "xlsx/Workbook.h"

namespace {

using orvane::run::WorkerPool;
using orvane::xlsx::Sheet;
using orvane::xlsx::Workbook;
using orvane::xlsx::WorkbookOptions;

// Values like a sensor's, rounded to 6 significant digits, with their number text.
struct Cell {
    double value;
    char text[24];
    std::size_t length;
};

std::vector<Cell> sampleCells(std::size_t n) {
    std::vector<Cell> cells(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double shape =
            std::pow(std::sin(3.14159265358979 * static_cast<double>(i % 20000) / 19999.0), 2);
        const double v = 0.5 + (0.2 + 0.08 * static_cast<double>(i % 17)) * shape;
        const auto [end, ec] =
            std::to_chars(cells[i].text, cells[i].text + 24, v, std::chars_format::general, 6);
        (void)ec;
        cells[i].length = static_cast<std::size_t>(end - cells[i].text);
        std::from_chars(cells[i].text, end, cells[i].value);
    }
    return cells;
}

double writeSheet(const std::string& path, std::size_t rows, std::size_t cols, int level,
                  WorkerPool* pool, const std::vector<Cell>& cells, off_t* size) {
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    WorkbookOptions o;
    o.level = level;
    o.pool = pool;
    {
        Workbook book(fd, o);
        orvane::xlsx::SheetOptions so;
        so.freezeHeaderRow = true;
        so.maxXmlBytes =
            orvane::xlsx::sheetXmlBound(rows + 1, (rows + 1) * cols, (rows + 1) * cols * 24);
        Sheet& s = book.addSheet("Table", so);
        s.beginRow();
        for (std::size_t c = 0; c < cols; ++c)
            s.text("Sensor-" + std::to_string(c), orvane::xlsx::CellStyle::Bold);
        std::size_t k = 0;
        for (std::size_t r = 0; r < rows; ++r) {
            s.beginRow();
            s.number(static_cast<double>(r));
            for (std::size_t c = 1; c < cols; ++c) {
                const Cell& cell = cells[k++ % cells.size()];
                s.number(cell.value, std::string_view(cell.text, cell.length));
            }
        }
        book.close();
    }
    *size = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = argc > 1 ? argv[1] : tmp ? tmp : "/tmp";
    const std::size_t rows = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
    const std::string path = folder + "/bench_xlsx.xlsx";
    const std::vector<Cell> cells = sampleCells(1 << 20);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());

    std::printf("sheet of %zu x 18 numbers (6 significant digits):\n", rows + 1);
    std::printf("%-6s %-8s %9s %9s\n", "level", "threads", "seconds", "file MB");
    for (int level : {1, 6}) {
        for (std::size_t threads : {std::size_t{cores}, std::size_t{2}, std::size_t{0}}) {
            // A pool without threads deflates every chunk on the writing thread.
            auto pool = std::make_unique<WorkerPool>(threads);
            off_t size = 0;
            const double s = writeSheet(path, rows, 18, level, pool.get(), cells, &size);
            std::printf("%-6d %-8zu %9.2f %9.1f\n", level, threads, s,
                        static_cast<double>(size) / 1e6);
        }
    }
    {
        const auto start = std::chrono::steady_clock::now();
        off_t size = 0;
        WorkerPool none(0);
        for (int i = 0; i < 200; ++i) writeSheet(path, 600, 10, 1, &none, cells, &size);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "200 workbooks of 601 x 10, level 1, one after the other on one thread: %.2f s\n", s);
    }
    ::unlink(path.c_str());
    return 0;
}
